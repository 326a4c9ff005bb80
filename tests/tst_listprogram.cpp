// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commandline.h"
#include "fixturefonts.h"
#include "testmain.h"
#include "testprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// A family named as large families are, a Japanese family with a style-linked Bold, and a font
// file that is not installed.
QList<FixtureFamily> Families()
{
    // The order of the styles is their number in the file names Installed() builds: Bold 0,
    // Regular 1, Thin 2, Italic 3. It differs from the order by weight, so the rows come out right
    // only if the program sorts them.
    FixtureFamily faces{
        QStringLiteral("Fixture Faces"),
        {},
        {QStringLiteral("latin")},
        {QStringLiteral("Bold"), QStringLiteral("Regular"), QStringLiteral("Thin"), QStringLiteral("Italic")},
        {}};
    faces.typographic = true;
    const FixtureFamily mincho{QStringLiteral("Fixture Mincho"),
                               QStringLiteral("フィクスチャ明朝"),
                               {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                               {QStringLiteral("Regular"), QStringLiteral("Bold")},
                               {}};
    FixtureFamily opened{
        QStringLiteral("Fixture Opened"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // Stays out of InstalledRows() and is listed only when its file is passed as an argument.
    opened.installed = false;
    // The place in this list is the family's number in the file names: 0, 1 and 2. Reordering it
    // breaks the paths from Installed() and Opened().
    return {faces, mincho, opened};
}

// The family number is padded to three digits and the style number is not: Installed(1, 0) ends in
// fixture001-0.ttf.
QString Installed(int family, int style)
{
    return QDir(FixtureFontsDirectory())
        .filePath(QStringLiteral("fixture%1-%2.ttf").arg(family, 3, 10, QLatin1Char('0')).arg(style));
}

// Family 2, style 0, in the directory of files that are not installed.
QString Opened()
{
    return QDir(FixtureFilesDirectory()).filePath(QStringLiteral("fixture002-0.ttf"));
}

// The installed fonts' rows: a face each, a family's rows by weight, then slope.
QString InstalledRows()
{
    // Each of the two templates counts its places from %1. The Mincho rows carry the Japanese
    // family name, not "Fixture Mincho".
    return QStringLiteral("Fixture Faces Thin\tFixture Faces\tThin\t100\t100\t0\t0\tinstalled\t%1\t0\n"
                          "Fixture Faces\tFixture Faces\tRegular\t400\t100\t0\t0\tinstalled\t%2\t0\n"
                          "Fixture Faces Italic\tFixture Faces\tItalic\t400\t100\t1\t0\tinstalled\t%3\t0\n"
                          "Fixture Faces Bold\tFixture Faces\tBold\t700\t100\t0\t0\tinstalled\t%4\t0\n")
               .arg(Installed(0, 2), Installed(0, 1), Installed(0, 3), Installed(0, 0))
        + QStringLiteral("フィクスチャ明朝\tフィクスチャ明朝\tRegular\t400\t100\t0\t1\tinstalled\t%1\t0\n"
                         "フィクスチャ明朝 Bold\tフィクスチャ明朝\tBold\t700\t100\t0\t1\tinstalled\t%2\t0\n")
              .arg(Installed(1, 0), Installed(1, 1));
}

// Output, errors and exit code come back separately, so a test can tell rows from complaints.
SeparateRunResult Glyvanta(const QStringList &arguments)
{
    return RunWithoutDisplay(QStringLiteral(GLYVANTA_PROGRAM), arguments);
}

}  // namespace

// The first two tests call the parser and the help text in this process; the others start the
// built program and compare all that it prints with the rows expected from Families().
class ListProgramTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        using A = CommandLine::Action;
        const QString tryHelp = QStringLiteral("Try 'glyvanta --help' for more information.\n");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("the installed fonts") << QStringList{"--list"} << A::List << QStringList() << QString();
        // The option may stand between paths, and the paths keep their order.
        QTest::newRow("and files and folders")
            << QStringList{"a.ttf", "--list", "fonts/"} << A::List << QStringList{"a.ttf", "fonts/"} << QString();
        // An error leaves the names empty, although a.ttf was given.
        QTest::newRow("not with --coverage")
            << QStringList{"--list", "--coverage", "a.ttf"} << A::Error << QStringList()
            << "glyvanta: --coverage and --list cannot be used together\n" + tryHelp;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        const CommandLine line = ParseCommandLine(arguments);
        QTEST(line.action, "action");
        QTEST(line.names, "names");
        QTEST(line.error, "error");
    }

    void helpTellsOfIt()
    {
        const QString help = HelpText();
        QVERIFY(help.contains(QStringLiteral("glyvanta --list [FILE|FOLDER]...\n")));
        QVERIFY(help.contains(QStringLiteral("  --list       print, without a window, the rows of the font list")));
        // A line of exactly 80 characters still passes; a longer one is printed with the failure.
        for (const QString &line : help.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }

    void rowsOfTheInstalledFonts()
    {
        const SeparateRunResult run = Glyvanta({QStringLiteral("--list")});
        // Errors are compared first, so a failed run shows its own message before any difference
        // in the rows.
        QCOMPARE(QString::fromUtf8(run.errors), QString());
        QCOMPARE(QString::fromUtf8(run.output), InstalledRows());
        QCOMPARE(run.code, 0);
    }

    void rowsOfOpenedFilesAmongThem()
    {
        // A folder and a file in it: the file is opened once.
        const SeparateRunResult run = Glyvanta({QStringLiteral("--list"), FixtureFilesDirectory(), Opened()});
        QCOMPARE(QString::fromUtf8(run.errors), QString());
        // Six rows that each end in a newline split into seven parts, the last one empty.
        const QStringList lines = InstalledRows().split(QLatin1Char('\n'));
        // Parts 0 to 3 are the Fixture Faces rows; the opened font belongs after them and before
        // the Mincho rows. The empty last part gives the joined text its final newline.
        QCOMPARE(QString::fromUtf8(run.output),
                 QStringList(lines.mid(0, 4)).join(QLatin1Char('\n')) + QLatin1Char('\n')
                     + QStringLiteral("Fixture Opened\tFixture Opened\tRegular\t400\t100\t0\t0\topened\t%1\t0\n")
                           .arg(Opened())
                     + QStringList(lines.mid(4)).join(QLatin1Char('\n')));
        QCOMPARE(run.code, 0);
    }

    void pathsThatGiveNoFont()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("text.ttf"));
        QFile file(text);
        // The suffix is that of a font but the content is not, so the program has to look inside
        // the file to refuse it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a font") > 0);
        // Closing writes the buffered bytes out before the other process reads the file.
        file.close();
        const QString missing = dir.filePath(QStringLiteral("missing.otf"));
        const SeparateRunResult run = Glyvanta({QStringLiteral("--list"), text, missing});
        // One line for each bad path, in the order of the arguments.
        QCOMPARE(QString::fromUtf8(run.errors),
                 QStringLiteral("glyvanta: %1: not a font file\n"
                                "glyvanta: %2: no such file or folder\n")
                     .arg(text, missing));
        // Bad paths do not hold back the installed fonts' rows; only the exit code, 2 instead of
        // 0, and the errors tell of them.
        QCOMPARE(QString::fromUtf8(run.output), InstalledRows());
        QCOMPARE(run.code, 2);
    }
};

GLYVANTA_TEST_MAIN(ListProgramTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_listprogram.moc"
