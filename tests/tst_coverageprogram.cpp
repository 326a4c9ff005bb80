// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commandline.h"
#include "coveragefixtures.h"
#include "fixturefonts.h"
#include "fonts/charsets.h"
#include "testmain.h"
#include "testprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Runs the built glyvanta program as a separate process and checks its exit code, standard output
// and standard error for --help, --version and --coverage. Families() describes the fonts made for
// the run, Fixture() finds their files, and Lines() builds the expected report that each test
// compares with the bytes the program printed. The sets below, their sizes and the counts covered
// are parallel lists joined by position, so an entry added to one has to be added to the others at
// the same place. The tests expect 0 for a full answer, 2 when an argument could not be used and 1
// when the output could not be written.
const QStringList kSets{"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4", "joyo",
                        "jinmeiyo",   "kana",       "symbols",    "vendor"};
// Total size of each set in kSets, in the same order. These are the last column of the report, so
// the first row of any face ends in 2965.
const QList<int> kSizes{2965, 3390, 1259, 2436, 2136, 863, 203, 347, 447};

// The position in the returned list becomes the number in the font file's name, and Fixture()
// relies on the sequences family being number 0.
QList<FixtureFamily> Families()
{
    // 葛, 辻, 邊, 𠮟, ① and the kana ぁ and ゔ, with two ideographic variation sequences (one a
    // default) and a standardized one.
    FixtureFamily sequences{
        QStringLiteral("Fixture Sequences"), {}, {}, {QStringLiteral("Regular"), QStringLiteral("Bold")}, {}};
    sequences.codepoints = {0x845B, 0x8FBB, 0x908A, 0x20B9F, 0x2460, 0x3041, 0x3094};
    // The ivs row counts the two entries with the selectors U+E0100 and U+E0101, whether default
    // or not. The U+FE00 entry is a standardized variation and must not raise the count, which is
    // why the tests expect 2 and not 3.
    sequences.sequences = {{0x845B, 0xE0100, false}, {0x845B, 0xE0101, true}, {0x908A, 0xFE00, false}};
    // A second name for the same family. One row of coverageOfSets asks for the family by it and
    // expects the faces to be reported under their English names.
    sequences.japaneseName = QStringLiteral("フィクスチャ異体字");
    FixtureFamily bitmap;
    bitmap.family = QStringLiteral("Fixture Bitmap");
    // Gives an installed family that the program must treat as not installed;
    // bitmapFamilyIsNotRead depends on it.
    bitmap.bitmap = true;
    return {sequences, JoyoFixture(), KanaOnlyFixture(), bitmap};
}

// Path of one face of the first family in Families(). The style number follows the order of its
// style list, so 0 is Regular and 1 is Bold.
QString Fixture(int style)
{
    return QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture000-%1.ttf").arg(style));
}

// Expected report for one face: a tab-separated row for each set with the face, the set, the count
// covered and the size, then the row for the sequences. For the Regular face the first row is
// "Fixture Sequences Regular", "jisx0208-1", 2, 2965. The list of counts needs an entry for each
// set in kSets, because it is read by the same index.
QByteArray Lines(const QString &face, const QList<int> &covered, int ivs)
{
    QString lines;
    for (qsizetype i = 0; i < kSets.size(); ++i)
        lines += QStringLiteral("%1\t%2\t%3\t%4\n").arg(face, kSets.at(i)).arg(covered.at(i)).arg(kSizes.at(i));
    // The sequences have no total to compare with, so their row ends in a tab and an empty last
    // column. Dropping that tab would break the comparison, which is made byte for byte.
    return (lines + QStringLiteral("%1\tivs\t%2\t\n").arg(face).arg(ivs)).toUtf8();
}

// What the seven code points of Fixture Sequences cover in each set of kSets. The counts add up to
// 10 because the sets overlap: 𠮟, for one, is counted both in jisx0213-3 and in joyo.
const QList<int> kCovered{2, 1, 1, 0, 2, 1, 2, 0, 1};

// Shared way to start the program for tests that need neither a shell nor a name in raw bytes. The
// process gets no display, so these answers must not depend on a window system.
SeparateRunResult Glyvanta(const QStringList &arguments)
{
    // GLYVANTA_PROGRAM has to be defined by the build as a string literal, since QStringLiteral
    // accepts nothing else.
    return RunWithoutDisplay(QStringLiteral(GLYVANTA_PROGRAM), arguments);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and its partner then runs once for each row, fetching the columns by name and type.
class CoverageProgramTest : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("errors");
        const QByteArray tryHelp = "Try 'glyvanta --help' for more information.\n";
        // The expected text comes from the same HelpText() function that the test links in, so a
        // change of wording there needs no change here. What is checked is that it goes to the
        // standard output, with nothing on the other stream.
        QTest::newRow("help") << QStringList{"--help"} << 0 << HelpText().toUtf8() << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("glyvanta " GLYVANTA_VERSION "\n")
                                 << QByteArray();
        // A usage mistake prints nothing on the standard output, so a script reading the output
        // never takes a message for data. The hint to try --help follows the message on its own
        // line.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QByteArray()
                                        << "glyvanta: unknown option '--bogus'\n" + tryHelp;
        QTest::newRow("coverage of nothing")
            << QStringList{"--coverage"} << 2 << QByteArray()
            << "glyvanta: --coverage needs a font file or an installed family\n" + tryHelp;
    }

    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, errors);
        const SeparateRunResult run = Glyvanta(arguments);
        // QCOMPARE leaves the test at the first mismatch. With the error text compared first, a
        // failed run shows the program's own message and not just a wrong exit code.
        QCOMPARE(run.errors, errors);
        QCOMPARE(run.output, output);
        QCOMPARE(run.code, code);
    }

    void coverageOfFiles()
    {
        // A copy that is not installed, under a name with a space and a '#'.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("not installed #1.ttf"));
        QVERIFY(QFile::copy(Fixture(1), copy));
        const SeparateRunResult run = Glyvanta({QStringLiteral("--coverage"), Fixture(0), copy});
        QCOMPARE(run.errors, QByteArray());
        // The second face is reported as Bold although its file is called "not installed #1.ttf":
        // the name comes from inside the font. The faces follow the order of the arguments.
        QCOMPARE(run.output,
                 Lines(QStringLiteral("Fixture Sequences Regular"), kCovered, 2)
                     + Lines(QStringLiteral("Fixture Sequences Bold"), kCovered, 2));
        QCOMPARE(run.code, 0);
    }

    void coverageOfAFileNamedInBytesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The byte 0x83 cannot begin a character in UTF-8, so the name has no faithful QString
        // form and is kept as bytes. The hex escapes end where they should because t and H are not
        // hex digits; a letter from a to f after them would be read as part of the number.
        const QByteArray file = QFile::encodeName(dir.path()) + "/sj\x83t\x83H.ttf";
        QVERIFY(QFile::copy(Fixture(0), dir.filePath(QStringLiteral("copy.ttf"))));
        // QFile takes its names as QString, so the copy is first made under a plain name and then
        // renamed through the C library, which takes the bytes as they are.
        QCOMPARE(::rename(QFile::encodeName(dir.filePath(QStringLiteral("copy.ttf"))).constData(), file.constData()),
                 0);
        // The shell hands the program the name's own bytes, which a QString argument would not.
        const SeparateRunResult run = RunSeparately(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("cd \"$1\" && exec \"$0\" --coverage \"$(printf 'sj\\203t\\203H.ttf')\""),
             QStringLiteral(GLYVANTA_PROGRAM), dir.path()},
            EnvironmentWithoutDisplay());
        // In the shell command $0 is the program and $1 the folder, and printf turns the octal
        // \203 into the byte 0x83. The exec makes the exit code that of the program itself.
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.output, Lines(QStringLiteral("Fixture Sequences Regular"), kCovered, 2));
        QCOMPARE(run.code, 0);
        // A name that names nothing is said as it was given, byte for byte.
        const SeparateRunResult missing = RunSeparately(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec \"$0\" --coverage \"$(printf 'no\\203t.ttf')\""),
             QStringLiteral(GLYVANTA_PROGRAM), dir.path()},
            EnvironmentWithoutDisplay());
        // Compared as bytes: decoding both sides as UTF-8 would replace the stray byte and hide a
        // difference.
        QCOMPARE(missing.errors, QByteArray("glyvanta: no\x83t.ttf: neither a font file nor an installed family\n"));
    }

    void coverageOfFamily()
    {
        // One family name stands for all its styles, and the report lists them as separate faces,
        // Regular before Bold.
        const SeparateRunResult run = Glyvanta({QStringLiteral("--coverage"), QStringLiteral("Fixture Sequences")});
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.output,
                 Lines(QStringLiteral("Fixture Sequences Regular"), kCovered, 2)
                     + Lines(QStringLiteral("Fixture Sequences Bold"), kCovered, 2));
        QCOMPARE(run.code, 0);
    }

    void coverageOfSets_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("output");
        // The joyo kanji covered are spread over three levels: 2101 + 29 + 3 = 2133, three short
        // of 2136. The one font therefore adds to four rows, while jinmeiyo stays at 0.
        QTest::newRow("joyo minus three")
            << QStringList{"Fixture Joyo"}
            << Lines(QStringLiteral("Fixture Joyo Regular"), {2101, 29, 3, 0, 2133, 0, 0, 0, 0}, 0);
        QTest::newRow("kana only") << QStringList{"Fixture Kana Only"}
                                   << Lines(QStringLiteral("Fixture Kana Only Regular"), {0, 0, 0, 0, 0, 0, 203, 0, 0},
                                            0);
        QTest::newRow("by the Japanese name, in the order given")
            << QStringList{"Fixture Kana Only", "フィクスチャ異体字"}
            << Lines(QStringLiteral("Fixture Kana Only Regular"), {0, 0, 0, 0, 0, 0, 203, 0, 0}, 0)
                + Lines(QStringLiteral("Fixture Sequences Regular"), kCovered, 2)
                + Lines(QStringLiteral("Fixture Sequences Bold"), kCovered, 2);
    }

    void coverageOfSets()
    {
        QFETCH(QStringList, names);
        QFETCH(QByteArray, output);
        const SeparateRunResult run = Glyvanta(QStringList{QStringLiteral("--coverage")} + names);
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.output, output);
        QCOMPARE(run.code, 0);
    }

    // Mixes unusable arguments with one good font. The messages must come in the order of the
    // arguments, the good font must still be reported, and the exit code must be 2 even though
    // part of the work succeeded.
    void namesThatAreNeither()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("text.ttf"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a font") > 0);
        // Closing writes out what QFile still buffers. Without it the program could find the file
        // empty and give the reason meant for the next one.
        file.close();
        const QString empty = dir.filePath(QStringLiteral("empty.otf"));
        // The temporary QFile creates the file and closes it at the end of the statement, leaving
        // it with no bytes.
        QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
        const SeparateRunResult run = Glyvanta(
            {QStringLiteral("--coverage"), text, QStringLiteral("No Such Family"), Fixture(0), empty, dir.path()});
        // All three paths go into one call of arg, which fills the places in a single pass, so a
        // percent sign in a path is not taken for another place.
        QCOMPARE(QString::fromUtf8(run.errors),
                 QStringLiteral("glyvanta: %1: not a font file\n"
                                "glyvanta: No Such Family: neither a font file nor an installed family\n"
                                "glyvanta: %2: an empty file\n"
                                "glyvanta: %3: a folder, not a font file\n")
                     .arg(text, empty, dir.path()));
        QCOMPARE(run.output, Lines(QStringLiteral("Fixture Sequences Regular"), kCovered, 2));
        QCOMPARE(run.code, 2);
    }

    // Each reason the window gives, and the formats it does not read refused as it refuses them.
    void reasons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fifo") << "fifo"
                              << "a named pipe (FIFO), not a font file";
        QTest::newRow("folder") << "folder"
                                << "a folder, not a font file";
        QTest::newRow("empty") << "empty"
                               << "an empty file";
        QTest::newRow("truncated") << "truncated"
                                   << "truncated (its tables run past its end)";
        QTest::newRow("bdf") << "bdf"
                             << "a font format that is not read (only TrueType, OpenType, WOFF and WOFF2)";
        QTest::newRow("dangling link") << "dangling"
                                       << "no such file (a link that leads nowhere)";
        QTest::newRow("device") << "device"
                                << "a device, not a font file";
    }

    void reasons()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Most kinds keep the ending .ttf, so the reason has to come from what the path really is
        // and not from its name.
        QString path = dir.filePath(kind + QStringLiteral(".ttf"));
        if (kind == QLatin1String("fifo")) {
            // Nothing ever writes to this pipe. A program that simply opened it for reading would
            // wait for a writer, so it has to notice the pipe beforehand.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("truncated")) {
            // The first half of a font keeps the table directory at its start, whose entries now
            // point past the end. Both files close at the end of this branch, so the cut file is
            // complete on disk before the program runs.
            QFile font(Fixture(0));
            QVERIFY(font.open(QIODevice::ReadOnly));
            const QByteArray bytes = font.readAll();
            QFile cut(path);
            QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(bytes.left(bytes.size() / 2)) > 0);
        } else if (kind == QLatin1String("bdf")) {
            path = dir.filePath(QStringLiteral("square.bdf"));
            QFile bdf(path);
            QVERIFY(bdf.open(QIODevice::WriteOnly));
            // A complete BDF font with one glyph, an 8 by 8 square. Nothing in it is damaged, so
            // the refusal can only be about the format.
            bdf.write("STARTFONT 2.1\nFONT -misc-square-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                      "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
                      "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\n"
                      "DWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n");
        } else if (kind == QLatin1String("dangling")) {
            // The target is never created, so the link itself exists but leads nowhere.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ttf")), path));
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/null");
        }
        // A good font follows the bad path, which shows that one refusal does not stop the rest.
        const SeparateRunResult run = Glyvanta({QStringLiteral("--coverage"), path, Fixture(0)});
        QCOMPARE(QString::fromUtf8(run.errors), QStringLiteral("glyvanta: %1: %2\n").arg(path, reason));
        QCOMPARE(run.output, Lines(QStringLiteral("Fixture Sequences Regular"), kCovered, 2));
        QCOMPARE(run.code, 2);
    }

    // An installed bitmap family is no more read than a bitmap file: the window lists neither.
    void bitmapFamilyIsNotRead()
    {
        // The bitmap family is the one fixture written as BDF. The count is checked first because
        // taking the first entry of an empty list is not allowed.
        const QStringList bdf = QDir(FixtureFontsDirectory()).entryList({QStringLiteral("*.bdf")});
        QCOMPARE(bdf.size(), 1);
        const QString file = QDir(FixtureFontsDirectory()).filePath(bdf.first());
        // Asks for the same font in both ways, by family name and by file. Each gives its own
        // message: the name counts as not installed, while the file is refused for its format.
        const SeparateRunResult run = Glyvanta({QStringLiteral("--coverage"), QStringLiteral("Fixture Bitmap"), file});
        QCOMPARE(
            QString::fromUtf8(run.errors),
            QStringLiteral("glyvanta: Fixture Bitmap: neither a font file nor an installed family\n"
                           "glyvanta: %1: a font format that is not read (only TrueType, OpenType, WOFF and WOFF2)\n")
                .arg(file));
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.code, 2);
    }

    // A report that did not reach its reader is no success.
    void failedOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<QByteArray>("errors");
        // These endings are the system's own texts for ENOSPC and EBADF. Writing to /dev/full
        // fails with the first, and writing to a closed descriptor with the second.
        const QByteArray full = "glyvanta: cannot write the standard output: No space left on device\n";
        const QByteArray closed = "glyvanta: cannot write the standard output: Bad file descriptor\n";
        const QStringList coverage{QStringLiteral("--coverage"), Fixture(0)};
        // Each way of printing is tried with both failures, six rows in all, so help and version
        // are held to the same rule as the report.
        for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"--version"}, coverage}) {
            QTest::addRow("%s, full disk", qPrintable(arguments.first())) << arguments << ">/dev/full" << full;
            QTest::addRow("%s, closed", qPrintable(arguments.first())) << arguments << ">&-" << closed;
        }
    }

    void failedOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, redirection);
        QFETCH(QByteArray, errors);
        // The redirection is joined to the command text because the shell has to parse it, while
        // the arguments travel as "$@" and keep any spaces. Since exec replaces the shell, the
        // code seen is the program's.
        const SeparateRunResult run = RunSeparately(QStringLiteral("/bin/sh"),
                                                    QStringList{QStringLiteral("-c"),
                                                                QStringLiteral("exec \"$0\" \"$@\" ") + redirection,
                                                                QStringLiteral(GLYVANTA_PROGRAM)}
                                                        + arguments,
                                                    EnvironmentWithoutDisplay());
        QCOMPARE(run.errors, errors);
        // 1 sets a failed write apart from the 2 given for arguments that cannot be used.
        QCOMPARE(run.code, 1);
    }
};

// The fixture fonts have to be in place for the tests that ask for families by name. The moc file
// is included below because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same file.
GLYVANTA_TEST_MAIN(CoverageProgramTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_coverageprogram.moc"
