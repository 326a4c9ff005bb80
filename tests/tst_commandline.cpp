// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commandline.h"
#include "testmain.h"

#include <QCoreApplication>

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

const QString kTry = QStringLiteral("Try 'glyvanta --help' for more information.\n");

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        using A = CommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList() << A::Window << QStringList() << QString();
        QTest::newRow("files and folders") << QStringList{"a.ttf", "fonts/", "-"} << A::Window
                                           << QStringList{"a.ttf", "fonts/", "-"} << QString();
        QTest::newRow("help") << QStringList{"--help"} << A::Help << QStringList() << QString();
        QTest::newRow("short help") << QStringList{"-h"} << A::Help << QStringList() << QString();
        QTest::newRow("help after a file") << QStringList{"a.ttf", "--help", "--bogus"} << A::Help << QStringList() << QString();
        QTest::newRow("version") << QStringList{"--version"} << A::Version << QStringList() << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus", "--help"} << A::Error << QStringList()
                                        << "glyvanta: unknown option '--bogus'\n" + kTry;
        QTest::newRow("unknown short option") << QStringList{"-x"} << A::Error << QStringList()
                                              << "glyvanta: unknown option '-x'\n" + kTry;
        QTest::newRow("coverage") << QStringList{"--coverage", "a.otf", "IPAGothic"} << A::Coverage
                                  << QStringList{"a.otf", "IPAGothic"} << QString();
        QTest::newRow("coverage after the names") << QStringList{"a.otf", "--coverage"} << A::Coverage
                                                  << QStringList{"a.otf"} << QString();
        QTest::newRow("coverage of nothing") << QStringList{"--coverage"} << A::Error << QStringList()
                                             << "glyvanta: --coverage needs a font file or an installed family\n" + kTry;
        QTest::newRow("a name after --") << QStringList{"--", "--help", "-x"} << A::Window
                                         << QStringList{"--help", "-x"} << QString();
        QTest::newRow("toolkit options") << QStringList{"-platform", "offscreen", "--style=Fusion", "-reverse", "a.ttf"}
                                         << A::Window << QStringList{"a.ttf"} << QString();
        QTest::newRow("toolkit option without its value") << QStringList{"-platform"} << A::Error << QStringList()
                                                          << "glyvanta: option '-platform' needs a value\n" + kTry;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        const CommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.names, names);
        QCOMPARE(line.error, error);
    }

    void texts()
    {
        QCOMPARE(VersionText(), QStringLiteral("glyvanta " GLYVANTA_VERSION "\n"));
        const QString help = HelpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: glyvanta [FILE|FOLDER]...\n")));
        for (const char *word : {"--coverage", "--help", "--version", "jisx0208-1", "jisx0213-4", "joyo",
                                 "jinmeiyo", "kana", "symbols", "vendor", "'ivs'"})
            QVERIFY2(help.contains(QLatin1String(word)), word);
        for (const QString &line : help.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }
};

GLYVANTA_TEST_MAIN(CommandLineTest, QCoreApplication, )
#include "tst_commandline.moc"
