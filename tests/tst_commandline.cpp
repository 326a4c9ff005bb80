// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commandline.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Checks the command line from both ends: how arguments become an action, names or an error, and
// how a finished report becomes an exit code. Parsing is tested as a plain function from a list of
// arguments to a result, with no process started. FinishReport() writes to the real standard
// streams, so its test swaps the process's own descriptors for files and puts them back. The
// declaration here lets the test table store an action in a QVariant, and it has to stand outside
// any namespace, before the first use.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// Each expected error message ends with this line, so a change of its wording is made once.
const QString kTry = QStringLiteral("Try 'glyvanta --help' for more information.\n");

}  // namespace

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
        // A lone hyphen counts as a name, not as an option, and names keep their order and their
        // trailing slash.
        QTest::newRow("files and folders")
            << QStringList{"a.ttf", "fonts/", "-"} << A::Window << QStringList{"a.ttf", "fonts/", "-"} << QString();
        QTest::newRow("help") << QStringList{"--help"} << A::Help << QStringList() << QString();
        QTest::newRow("short help") << QStringList{"-h"} << A::Help << QStringList() << QString();
        // Arguments are judged from left to right: --help settles the action before --bogus is
        // looked at, and the name already collected is dropped. The unknown option row below has
        // the reverse order and ends in an error.
        QTest::newRow("help after a file")
            << QStringList{"a.ttf", "--help", "--bogus"} << A::Help << QStringList() << QString();
        QTest::newRow("version") << QStringList{"--version"} << A::Version << QStringList() << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus", "--help"} << A::Error << QStringList()
                                        << "glyvanta: unknown option '--bogus'\n" + kTry;
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << A::Error << QStringList() << "glyvanta: unknown option '-x'\n" + kTry;
        QTest::newRow("coverage") << QStringList{"--coverage", "a.otf", "IPAGothic"} << A::Coverage
                                  << QStringList{"a.otf", "IPAGothic"} << QString();
        // The option applies to names on either side of it, so the need for a name can be judged
        // only after the last argument.
        QTest::newRow("coverage after the names")
            << QStringList{"a.otf", "--coverage"} << A::Coverage << QStringList{"a.otf"} << QString();
        QTest::newRow("coverage of nothing")
            << QStringList{"--coverage"} << A::Error << QStringList()
            << "glyvanta: --coverage needs a font file or an installed family\n" + kTry;
        QTest::newRow("metrics") << QStringList{"--metrics", "a.otf", "IPAGothic"} << A::Metrics
                                 << QStringList{"a.otf", "IPAGothic"} << QString();
        QTest::newRow("metrics of nothing") << QStringList{"--metrics"} << A::Error << QStringList()
                                            << "glyvanta: --metrics needs a font file or an installed family\n" + kTry;
        // The conflict is reported although a name is given, and an error carries no names.
        QTest::newRow("metrics and coverage")
            << QStringList{"--coverage", "a.otf", "--metrics"} << A::Error << QStringList()
            << "glyvanta: --metrics cannot be used with --coverage or --list\n" + kTry;
        // After the double hyphen nothing is an option any more, so a file may be called --help.
        QTest::newRow("a name after --") << QStringList{"--", "--help", "-x"} << A::Window
                                         << QStringList{"--help", "-x"} << QString();
        // Options meant for Qt are passed over without an error. The value after -platform is
        // skipped with it; otherwise offscreen would turn up as a file name.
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
        // The version macro is a string literal, joined to its neighbours at compile time.
        QCOMPARE(VersionText(), QStringLiteral("glyvanta " GLYVANTA_VERSION "\n"));
        const QString help = HelpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: glyvanta [FILE|FOLDER]...\n")));
        for (const char *word :
             {"--coverage", "--help", "--version", "jisx0208-1", "jisx0213-4", "joyo", "jinmeiyo", "kana", "symbols",
              "vendor", "'ivs'", "--metrics", "kanji-face-width", "kana-advance-palt", "icf-top", "embedding"})
            QVERIFY2(help.contains(QLatin1String(word)), word);
        // The reference kanji are named, so that a measure can be checked by hand.
        QVERIFY(help.contains(QStringLiteral("永国東京書語間鷹")));
        QVERIFY(help.contains(QStringLiteral("あ to ん")));
        // Lines are measured in UTF-16 units, not in bytes, so a kanji counts as 1 and not as the
        // 3 bytes it takes in UTF-8.
        for (const QString &line : help.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }

    // Any report's end: its exit code where standard output took it whole, else 1 and a line on
    // standard error. The test's own output and error go to files meanwhile.
    void finishReport_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("outputWritten");
        QTest::addColumn<QByteArray>("errors");
        // The code 2 is the one handed to FinishReport(), so it must come back unchanged when the
        // output is written.
        QTest::newRow("a file") << "file" << 2 << QByteArray("report\n") << QByteArray("errors\n");
        // Writing to /dev/full fails with "no space left". The failure replaces the code 2 with 1,
        // and its message comes before the report's own errors.
        QTest::newRow("a full disk")
            << "/dev/full" << 1 << QByteArray()
            << QByteArray("glyvanta: cannot write the standard output: No space left on device\nerrors\n");
    }

    void finishReport()
    {
        QFETCH(QString, output);
        QFETCH(int, code);
        QFETCH(QByteArray, outputWritten);
        QFETCH(QByteArray, errors);
        QTemporaryDir dir;
        const QByteArray outputPath = output == QLatin1String("file")
            ? QFile::encodeName(dir.filePath(QStringLiteral("out")))
            : output.toUtf8();
        const QByteArray errorPath = QFile::encodeName(dir.filePath(QStringLiteral("err")));
        // Text still buffered by stdio would otherwise be flushed later, into the files, and spoil
        // the comparison.
        std::fflush(stdout);
        std::fflush(stderr);
        // Copies of the real streams are taken first, because dup2() closes the descriptor it
        // replaces.
        const int savedOutput = ::dup(STDOUT_FILENO);
        const int savedError = ::dup(STDERR_FILENO);
        const int out = ::open(outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Checked before anything is redirected: a failing check returns at once, and here the
        // streams are still in place.
        QVERIFY(savedOutput >= 0 && savedError >= 0 && out >= 0 && err >= 0);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // The result is only stored. A check at this point could return with the streams still
        // redirected, and its message would land in the files.
        const int result = FinishReport("report\n", "errors\n", 2);
        ::dup2(savedOutput, STDOUT_FILENO);
        ::dup2(savedError, STDERR_FILENO);
        // Once restored, descriptors 1 and 2 are copies of their own, so all four helpers can be
        // closed without losing the real streams.
        for (const int fd : {savedOutput, savedError, out, err})
            ::close(fd);
        QCOMPARE(result, code);
        QFile written(QFile::decodeName(errorPath));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), errors);
        // Only a regular file can be read back; /dev/full yields endless zero bytes, so for that
        // row the error text and the code are the proof.
        if (output == QLatin1String("file")) {
            QFile report(QFile::decodeName(outputPath));
            QVERIFY(report.open(QIODevice::ReadOnly));
            QCOMPARE(report.readAll(), outputWritten);
        }
    }
};

GLYVANTA_TEST_MAIN(CommandLineTest, QCoreApplication, )
#include "tst_commandline.moc"
