// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/interpose/fallbackcut.h"
#include "fonts/interpose/startanswers.h"
#include "testmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QProcess>
#include <QWebEngineProfile>

#include <cstdio>

#include <future>
#include <memory>

namespace {

// Each style hint's default family, as Qt resolves it through fontconfig's sorts.
QStringList DefaultFamilies()
{
    QStringList families;
    for (const QFont::StyleHint hint : EngineStyleHints()) {
        ResolveDefaultFamily(hint);
        QFont font;
        font.setStyleHint(hint);
        families << font.defaultFamily();
    }
    return families;
}

// "resolve": the default families, then what the interposers did, on standard output.
int Resolve()
{
    const int before = QtFallbackQueries();
    const QStringList families = DefaultFamilies();
    std::printf("queries=%d cut=%d early=%d\n%s\n", QtFallbackQueries() - before, CutFallbackQueries(),
                EarlyAnswersTaken(), families.join(u',').toUtf8().constData());
    return 0;
}

}  // namespace

// The engine asks for its default families once a process, with the first profile: this test
// must be the only one of its process that makes a profile.
class EngineStartTest : public QObject
{
    Q_OBJECT
private slots:
    void firstProfileFindsItsDefaultFamiliesResolved()
    {
        const QList<QFont::StyleHint> hints = EngineStyleHints();
        int before = QtFallbackQueries();
        // On another thread, as the window does while it is made.
        std::async(std::launch::async, [&] {
            for (const QFont::StyleHint hint : hints)
                ResolveDefaultFamily(hint);
        }).wait();
        QCOMPARE(QtFallbackQueries() - before, int(hints.size()));  // each one a search of its own
        // Qt asked exactly what was asked ahead for it: the list of every font and each sort.
        QCOMPARE(EarlyAnswersTaken(), 1 + int(hints.size()));

        before = QtFallbackQueries();
        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        QCOMPARE(QtFallbackQueries() - before, 0);
    }

    // Switched off, Qt still asks through the program's functions and gets fontconfig's own
    // answers: nothing asked ahead, nothing cut, the same default families.
    void switchedOffGivesFontconfigsAnswers()
    {
        const QStringList families = DefaultFamilies();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GLYVANTA_NO_INTERPOSE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("resolve")});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitCode(), 0);
        const QString said = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(
            said.contains(QStringLiteral("Glyvanta: GLYVANTA_NO_INTERPOSE=1: fontconfig answers every call itself\n")),
            qPrintable(said));
        const QStringList out = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        QCOMPARE(out.value(0), QStringLiteral("queries=%1 cut=0 early=0").arg(EngineStyleHints().size()));
        QCOMPARE(out.value(1), families.join(u','));
    }
};

int main(int argc, char *argv[])
{
    PrepareHtmlView();
    if (!UseFixtureFonts())
        return 1;
    AskAheadForQt();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (app.arguments().mid(1) == QStringList{QStringLiteral("resolve")})
        return Resolve();
    EngineStartTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_enginestart.moc"
