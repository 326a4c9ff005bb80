// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "testmain.h"
#include "testprocess.h"

#include <QCoreApplication>

namespace {

// Two styles make one family name stand for two faces, which is what the tests below count on.
QList<FixtureFamily> Families()
{
    FixtureFamily measured{QStringLiteral("Fixture Measured"),
                           {},
                           {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                           {QStringLiteral("Regular"), QStringLiteral("Bold")},
                           {}};
    measured.measures = QJsonObject{{"kanji", QJsonArray{100, -20, 900, 780, 1000}},
                                    {"kana", QJsonArray{150, -20, 750, 700, 1000}},
                                    {"kanaPalt", -200}};
    return {measured};
}

// Runs the built program as a process of its own, without a display; GLYVANTA_PROGRAM has to be
// defined by the build as a string literal.
SeparateRunResult Glyvanta(const QStringList &arguments)
{
    return RunWithoutDisplay(QStringLiteral(GLYVANTA_PROGRAM), arguments);
}

// Picks one measure out of the report as "face=value", in the order printed: a line of "Fixture
// Measured Bold", "em" and "1000" becomes "Fixture Measured Bold=1000". A blank value still makes
// three fields and is kept as "face="; lines of another shape are dropped.
QStringList Values(const QByteArray &output, const QString &id)
{
    QStringList values;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 3 && fields.at(1) == id)
            values.append(fields.at(0) + QLatin1Char('=') + fields.at(2));
    }
    return values;
}

}  // namespace

// Checks what only a real run shows: the command line, the two output streams and the exit code.
class MetricsProgramTest : public QObject
{
    Q_OBJECT
private slots:
    void everyFaceOfTheFamily()
    {
        const SeparateRunResult run = Glyvanta({QStringLiteral("--metrics"), QStringLiteral("Fixture Measured")});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.code, 0);
        // Two faces of 27 rows each, one line per row.
        QCOMPARE(QString::fromUtf8(run.output).count(QLatin1Char('\n')), 2 * 27);
        QCOMPARE(Values(run.output, QStringLiteral("kanji-face-width")),
                 QStringList({"Fixture Measured Regular=80.0", "Fixture Measured Bold=80.0"}));
        // 1000 - 200 = 800 units of the em, in both styles; Regular comes before Bold.
        QCOMPARE(Values(run.output, QStringLiteral("kana-advance-palt")),
                 QStringList({"Fixture Measured Regular=80.0", "Fixture Measured Bold=80.0"}));
    }

    void nameThatIsNeither()
    {
        const SeparateRunResult run = Glyvanta(
            {QStringLiteral("--metrics"), QStringLiteral("No Such Family"), QStringLiteral("Fixture Measured")});
        // The whole error stream is compared, so nothing else may be written there.
        QCOMPARE(run.errors, QByteArray("glyvanta: No Such Family: neither a font file nor an installed family\n"));
        QCOMPARE(Values(run.output, QStringLiteral("em")),
                 QStringList({"Fixture Measured Regular=1000", "Fixture Measured Bold=1000"}));
        // The unknown name sets the exit code although the family after it was measured.
        QCOMPARE(run.code, 2);
    }
};

GLYVANTA_TEST_MAIN(MetricsProgramTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_metricsprogram.moc"
