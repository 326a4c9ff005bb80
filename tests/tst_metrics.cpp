// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/metrics.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The sets of sample characters most fixture families are built with; a family given only "latin"
// is how the tests get a face with neither kana nor kanji.
const QStringList kJapanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};

// Kanji drawn 800 by 800 units, kana 600 by 720 on an advance of 1000 that palt narrows by 200,
// あ mapped to an empty glyph of no advance, a BASE table, OS/2 heights and names.
FixtureFamily Measured()
{
    // Kept at position 0 of Families(), because the tests reach this face by its file as
    // FixtureFile(0).
    FixtureFamily f{QStringLiteral("Fixture Measured"), {}, kJapanese, {QStringLiteral("Regular")}, {}};
    // Comes back in the report as "Version 2.500", the form kMeasured expects.
    f.version = QStringLiteral("2.5");
    // Two embedding bits at once, 8 and 4; the less restrictive one names the result, so kMeasured
    // ends in "editable".
    f.fsType = 0x000C;
    // Each box reads left, bottom, right, top, advance in units of a 1000-unit em. For the kana
    // that gives 750 - 150 = 600 wide and 700 + 20 = 720 high, reported as 60.0 and 72.0 percent
    // of the em; palt leaves 1000 - 200 = 800 of the advance, reported as 80.0.
    f.measures = QJsonObject{
        {"kanji", QJsonArray{100, -20, 900, 780, 1000}},
        {"kana", QJsonArray{150, -20, 750, 700, 1000}},
        {"kanaPalt", -200},
        {"base", QJsonObject{{"icfb", -80}, {"icft", 840}, {"ideo", -120}, {"idtp", 880}}},
        {"capHeight", 700},
        {"xHeight", 500},
        {"lineGap", 90},
        {"empty", QJsonArray{0x3042}},
        {"names",
         QJsonObject{{"designer", "A Designer"},
                     {"manufacturer", "A Foundry"},
                     {"licenseDescription", "Licence line one\nline two"},
                     {"licenseInfoURL", "https://example.org/licence"}}},
    };
    return f;
}

// The order is part of the tests: a family's position is the number in its file name and sets the
// size of its default rectangle. Position 1 is 260 by 440 on an advance of 460, position 2 is 320
// by 480 on 520, position 5 is 500 by 600 on 700. Add new families at the end, or the expected
// values and file numbers below shift.
QList<FixtureFamily> Families()
{
    // The second family's rectangle: 100 … 360 wide, 0 … 440 high, advance 460 (its place in
    // the list sets the size).
    FixtureFamily plain{QStringLiteral("Fixture Plain"), {}, kJapanese, {QStringLiteral("Regular")}, {}};
    FixtureFamily broken{QStringLiteral("Fixture Broken Base"), {}, kJapanese, {QStringLiteral("Regular")}, {}};
    // A string where the other families give an object of baselines asks for a BASE table that
    // cannot be read.
    broken.measures = QJsonObject{{"base", "broken"}};
    FixtureFamily bitmap{
        QStringLiteral("Fixture Bitmap"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    bitmap.bitmap = true;
    FixtureFamily latin{
        QStringLiteral("Fixture Letters"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // Restricted embedding, in place of the builder's own value of 4 that the plain family shows.
    latin.fsType = 2;
    FixtureFamily ideo{QStringLiteral("Fixture Ideo Only"), {}, kJapanese, {QStringLiteral("Regular")}, {}};
    // idtp is left out on purpose: the em box's top must then be worked out as -100 + 1000 = 900.
    ideo.measures = QJsonObject{{"base", QJsonObject{{"icfb", -60}, {"icft", 820}, {"ideo", -100}}}};
    return {Measured(), plain, broken, bitmap, latin, ideo};
}

// Builds the report text expected for one face: a line per id, made of face, id and value with
// tabs between. The loop runs over the ids, so a value that was not measured still has its line,
// with nothing after the second tab.
QByteArray Lines(const QString &face, const QStringList &values)
{
    // The values of every expected list are matched to these ids by position alone, so an id added
    // or moved here needs the same change in kMeasured, kPlain and the lists written out in the
    // test rows.
    static const QStringList ids{"em",
                                 "ascender",
                                 "descender",
                                 "line-gap",
                                 "typo-ascender",
                                 "typo-descender",
                                 "win-ascent",
                                 "win-descent",
                                 "cap-height",
                                 "x-height",
                                 "ideo-embox-top",
                                 "ideo-embox-bottom",
                                 "icf-top",
                                 "icf-bottom",
                                 "kanji-face-width",
                                 "kanji-face-height",
                                 "kana-face-width",
                                 "kana-face-height",
                                 "kana-advance",
                                 "kana-advance-palt",
                                 "glyphs",
                                 "version",
                                 "designer",
                                 "foundry",
                                 "licence",
                                 "licence-url",
                                 "embedding"};
    QString lines;
    // value(i) gives an empty string past the end of a short list, where at(i) would assert; a
    // list that is too short therefore shows up as a failed comparison.
    for (qsizetype i = 0; i < ids.size(); ++i)
        lines += face + QLatin1Char('\t') + ids.at(i) + QLatin1Char('\t') + values.value(i) + QLatin1Char('\n');
    return lines.toUtf8();
}

// In the order of the ids in Lines(). Font units are whole numbers, while sizes of kanji and kana
// are percentages of the em with one decimal. Of the two-line licence text only the first line is
// expected, since a line break would split the row.
const QStringList kMeasured{"1000",
                            "880",
                            "-120",
                            "90",
                            "880",
                            "-120",
                            "880",
                            "120",
                            "700",
                            "500",
                            "880",
                            "-120",
                            "840",
                            "-80",
                            "80.0",
                            "80.0",
                            "60.0",
                            "72.0",
                            "100.0",
                            "80.0",
                            "6",
                            "Version 2.500",
                            "A Designer",
                            "A Foundry",
                            "Licence line one",
                            "https://example.org/licence",
                            "editable"};
// No BASE, no palt (both advances the same), no heights, the builder's embedding bits (4).
const QStringList kPlain{"1000", "880",  "-120", "0", "880", "-120", "880",  "120",  "",
                         "",     "",     "",     "",  "",    "26.0", "44.0", "26.0", "44.0",
                         "46.0", "46.0", "3",    "",  "",    "",     "",     "",     "preview & print"};

// The number is padded to three digits, so family 0 is fixture000-0.ttf. It is the position in
// Families(), and the suffix is fixed to .ttf, so the bitmap family cannot be reached this way.
QString FixtureFile(int family)
{
    return QDir(FixtureFontsDirectory())
        .filePath(QStringLiteral("fixture%1-0.ttf").arg(family, 3, 10, QLatin1Char('0')));
}

}  // namespace

// Calls the report functions in this process and compares whole reports, errors and exit codes
// with text built by Lines(). The expected numbers follow from the rectangles that Families()
// describes, so the two have to be changed together.
class MetricsTest : public QObject
{
    Q_OBJECT
private slots:
    void measuresOfRectangles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("by file") << QStringList{FixtureFile(0)} << Lines("Fixture Measured Regular", kMeasured);
        // The names are asked in the reverse of their order in Families(), so a report sorted by
        // file or by installation would fail here.
        QTest::newRow("by family, in the order given")
            << QStringList{"Fixture Plain", "Fixture Measured"}
            << Lines("Fixture Plain Regular", kPlain) + Lines("Fixture Measured Regular", kMeasured);
        // A BASE table that cannot be read is none; the rest is measured.
        QTest::newRow("broken BASE")
            << QStringList{"Fixture Broken Base"}
            << Lines("Fixture Broken Base Regular",
                     {"1000", "880",  "-120", "0", "880", "-120", "880",  "120",  "",
                      "",     "",     "",     "",  "",    "32.0", "48.0", "32.0", "48.0",
                      "52.0", "52.0", "3",    "",  "",    "",     "",     "",     "preview & print"});
        // The em box's top a BASE table leaves out is an em above its bottom.
        QTest::newRow("BASE without idtp")
            << QStringList{"Fixture Ideo Only"}
            << Lines("Fixture Ideo Only Regular",
                     {"1000", "880",  "-120", "0",   "880", "-120", "880",  "120",  "",
                      "",     "900",  "-100", "820", "-60", "50.0", "60.0", "50.0", "60.0",
                      "70.0", "70.0", "3",    "",    "",    "",     "",     "",     "preview & print"});
        // All six kanji and kana rows are blank, not zero, while the rows that need no such glyphs
        // are still filled.
        QTest::newRow("no kanji, no kana")
            << QStringList{"Fixture Letters"}
            << Lines("Fixture Letters Regular",
                     {"1000", "880", "-120", "0", "880", "-120", "880", "120", "", "", "", "", "",          "",
                      "",     "",    "",     "",  "",    "",     "3",   "",    "", "", "", "", "restricted"});
    }

    void measuresOfRectangles()
    {
        // The errors are compared first, so a name that was refused shows its message instead of a
        // long difference in the output. Splitting into lines lets a failure point at the first
        // row that differs.
        QFETCH(QStringList, names);
        QFETCH(QByteArray, output);
        const MetricsReportResult report = MetricsReport(names);
        QCOMPARE(QString::fromUtf8(report.errors), QString());
        QCOMPARE(QString::fromUtf8(report.output).split(QLatin1Char('\n')),
                 QString::fromUtf8(output).split(QLatin1Char('\n')));
        QCOMPARE(report.exitCode, 0);
    }

    // Many names are measured on several threads: the report keeps the order given.
    void manyNamesInOrder()
    {
        QStringList names;
        QByteArray expected;
        // The names go round in threes: a file, a family, a name that does not exist. Of 24 names,
        // 8 are unknown (2, 5, … 23) and add nothing to the expected output.
        for (int i = 0; i < 24; ++i) {
            names << (i % 3 == 0       ? FixtureFile(0)
                          : i % 3 == 1 ? QStringLiteral("Fixture Plain")
                                       : QStringLiteral("No Such %1").arg(i));
            if (i % 3 == 0)
                expected += Lines("Fixture Measured Regular", kMeasured);
            else if (i % 3 == 1)
                expected += Lines("Fixture Plain Regular", kPlain);
        }
        const MetricsReportResult report = MetricsReport(names);
        QCOMPARE(report.output, expected);
        QCOMPARE(report.errors.count('\n'), 8);
        // The errors keep the order given too: 2 is the first index that leaves a remainder of 2.
        QVERIFY(report.errors.startsWith("glyvanta: No Such 2: neither"));
        // One unknown name is enough for exit code 2, even though the other 16 were measured and
        // printed.
        QCOMPARE(report.exitCode, 2);
    }

    // The command line refuses a bitmap font as the window does; measured all the same (as the
    // window 文字を比べる may be given one), it has nothing of ink or layout.
    void bitmapFaceHasNoInk()
    {
        // The bitmap family is at position 3 of Families(), hence 003 in the name.
        const QString file = QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture003-0.bdf"));
        // The same font is asked by family and by file, and each way is refused with its own
        // message.
        const MetricsReportResult report = MetricsReport({QStringLiteral("Fixture Bitmap"), file});
        QCOMPARE(
            QString::fromUtf8(report.errors),
            QStringLiteral("glyvanta: Fixture Bitmap: neither a font file nor an installed family\n"
                           "glyvanta: %1: a font format that is not read (only TrueType, OpenType, WOFF and WOFF2)\n")
                .arg(file));
        QCOMPARE(report.exitCode, 2);
        const std::optional<FaceMeasures> measures = MeasuresOfFace({file, 0});
        // Has to come before the lines that dereference the result: the face does give measures,
        // only with the fields for ink and layout unset.
        QVERIFY(measures);
        QVERIFY(!measures->outlines);
        QVERIFY(!measures->em);
        QVERIFY(!measures->kanjiFaceWidth && !measures->kanaAdvance && !measures->icfTop);
        // Unset fields keep their rows, so the count equals the number of ids in Lines().
        QCOMPARE(MeasureRows(*measures).size(), 27);
    }

    void namesThatAreNeither()
    {
        QTemporaryDir dir;
        // The suffix is that of a font but the content is not, so the refusal must come from
        // reading the file.
        const QString text = dir.filePath(QStringLiteral("text.ttf"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a font") > 0);
        // Closed before the report so that the buffered text is on disk when the file is read.
        file.close();
        const MetricsReportResult report = MetricsReport({text, QStringLiteral("No Such Family"), FixtureFile(0)});
        QCOMPARE(QString::fromUtf8(report.errors),
                 QStringLiteral("glyvanta: %1: not a font file\n"
                                "glyvanta: No Such Family: neither a font file nor an installed family\n")
                     .arg(text));
        // The good file comes last, after two refused names, and is still measured in full.
        QCOMPARE(report.output, Lines("Fixture Measured Regular", kMeasured));
        QCOMPARE(report.exitCode, 2);
    }

    void embedding_data()
    {
        QTest::addColumn<int>("fsType");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << 0 << "installable";
        QTest::newRow("restricted") << 2 << "restricted";
        QTest::newRow("preview and print") << 4 << "preview & print";
        QTest::newRow("editable") << 8 << "editable";
        // 2 | 4 | 8 is 14: with several bits set the most permissive one, 8, gives the name.
        QTest::newRow("the least restrictive rules") << (2 | 4 | 8) << "editable";
        // 0x0300 sets none of the bits 2, 4 and 8, so the face counts as installable although the
        // value is not zero.
        QTest::newRow("subsetting bits alone") << 0x0300 << "installable";
    }

    void embedding()
    {
        QFETCH(int, fsType);
        QTEST(EmbeddingName(fsType), "name");
    }
};

GLYVANTA_TEST_MAIN(MetricsTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_metrics.moc"
