// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coveragefixtures.h"
#include "fixturefonts.h"
#include "fonts/charsets.h"
#include "fonts/coverage.h"
#include "fonts/coverageblanks.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontregion.h"
#include "fonts/variationsequences.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

namespace {

// The position of a family in the returned list is the number that Fixture() and the data rows
// use: 0 to 2 for the first three, 3 to 9 for the regions, 10 and 11 for the two blank ones, 12
// for the last. A family inserted anywhere but at the end shifts those numbers and makes rows test
// the wrong font.
QList<FixtureFamily> Families()
{
    const FixtureFamily joyoFont = JoyoFixture();
    const FixtureFamily kana = KanaOnlyFixture();
    // 葛, 辻, 邊, 𠮟 and ①, with three ideographic variation sequences (one a default) and a
    // standardized one.
    FixtureFamily sequences{QStringLiteral("Fixture Sequences"), {}, {}, {QStringLiteral("Regular")}, {}};
    sequences.codepoints = {0x845B, 0x8FBB, 0x908A, 0x20B9F, 0x2460};
    // The third value marks a default sequence, one shown with the base's ordinary glyph. The
    // three with selectors from U+E0100 up count as ideographic, the default among them, and the
    // one with U+FE00 as standardized.
    sequences.sequences = {
        {0x845B, 0xE0100, false}, {0x845B, 0xE0101, true}, {0x8FBB, 0xE0100, false}, {0x908A, 0xFE00, false}};
    QList<FixtureFamily> families{joyoFont, kana, sequences};
    // These fonts share the same character sets and differ in name, languages and code page bits,
    // so a different region result can come from that evidence alone.
    const auto region = [](const char *name, QStringList languages, QList<int> codepages) {
        FixtureFamily f{QString::fromLatin1(name),
                        {},
                        {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                        {QStringLiteral("Regular")},
                        {}};
        f.languages = languages;
        f.codepages = codepages;
        return f;
    };
    // Numbers 3 to 9, in this order. The code pages are bit numbers: 17 is the JIS page and 18 a
    // Chinese one. JP and SC both claim 17 and 18, so only the name's language tells them apart;
    // the three "Page" fonts give no language and leave the decision to the bits.
    families << region("Fixture Region JP", {"ja"}, {17, 18, 19, 20, 21})
             << region("Fixture Region SC", {"zh"}, {17, 18, 19, 21}) << region("Fixture Region KR", {"ko"}, {})
             << region("Fixture Region TW", {"zh-TW"}, {17, 19, 20}) << region("Fixture Page JP", {}, {17, 18})
             << region("Fixture Page SC", {}, {18}) << region("Fixture Page None", {}, {});
    // 頰, 鷗, ア and the ideographic space mapped to a glyph without outline, with 頬 beside:
    // in TrueType outlines and in CFF ones.
    for (const bool cff : {false, true}) {
        FixtureFamily blanks{QString::fromLatin1(cff ? "Fixture Blanks CFF" : "Fixture Blanks"),
                             {},
                             {},
                             {QStringLiteral("Regular")},
                             {}};
        // 頰 and ア come with the joyo and kana sets; the three codes added here are those the
        // fixture needs beyond them.
        blanks.codepoints = Codes("kana") + Codes("joyo") + QList<char32_t>{0x982C, 0x9DD7, 0x3000};
        // Each of these is also among the codepoints above, so the font maps it and only the
        // outline is absent. A test of the character map alone would take all four as covered.
        blanks.blanks = {0x9830, 0x9DD7, 0x30A2, 0x3000};
        blanks.cff = cff;
        families << blanks;
    }
    // The symbols of JIS X 0208 with ～ (code page 932) for 〜 (EUC-JP), and neither ‖ nor ∥.
    FixtureFamily cp932{QStringLiteral("Fixture CP932"), {}, {}, {QStringLiteral("Regular")}, {}};
    cp932.codepoints = Codes("symbols");
    // Removing two and adding U+FF5E leaves one cell truly empty: the wave dash can still be met
    // by its alternate, the double bar by nothing.
    cp932.codepoints.removeOne(0x301C);
    cp932.codepoints.removeOne(0x2016);
    cp932.codepoints << 0xFF5E;
    families << cp932;
    return families;
}

// Builds the path from the number padded to three digits, so Fixture(2) is fixture002-0.ttf, with
// face index 0. The CFF family is stored with the suffix "otf", which the caller has to pass.
FaceFile Fixture(int number, const char *suffix = "ttf")
{
    return {
        QDir(FixtureFontsDirectory())
            .filePath(QStringLiteral("fixture%1-0.%2").arg(number, 3, 10, QLatin1Char('0')).arg(QLatin1String(suffix))),
        0};
}

// The facts of a real font, as they were read from Debian's files.
JapaneseFacts Facts(bool japaneseName, bool otherName, quint32 codePages, QStringList families, int kana, int joyo)
{
    // Code pages are marked as known even when the value is 0, which means a font that claims
    // none. A row for a font without that information has to clear hasCodePages itself. The design
    // languages stay at their default.
    JapaneseFacts facts;
    facts.region.japaneseName = japaneseName;
    facts.region.otherCjkName = otherName;
    facts.region.hasCodePages = true;
    facts.region.codePages = codePages;
    facts.region.familyNames = families;
    facts.kana = kana;
    facts.joyo = joyo;
    return facts;
}

// Variation selectors have no visible form in a string literal, so rows spell them by code point.
// Codes above U+FFFF become surrogate pairs, two QChars for one character.
QString Ucs4(std::initializer_list<char32_t> codes)
{
    return QString::fromUcs4(codes.begin(), static_cast<qsizetype>(codes.size()));
}

}  // namespace

// Lets addColumn and QFETCH carry the struct as test data. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(JapaneseFacts)

class CoverageTest : public QObject
{
    Q_OBJECT
private slots:
    void counts_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("name");
        // Nine counts a row. The sets overlap, so they don't add up to the characters of the font:
        // the five of the sequences fixture give 2 + 1 + 1 + 2 + 1 + 1 = 8.
        QTest::addColumn<QList<int>>("covered");  // in the order of the sets
        QTest::addColumn<int>("ideographic");
        QTest::addColumn<int>("standardized");
        // The fifth number is the 常用 set: 2136 less the three left out is 2133. The same kanji are
        // spread over the first three sets as 2101 + 29 + 3.
        QTest::newRow("joyo minus three")
            << 0 << "Fixture Joyo Regular" << QList<int>{2101, 29, 3, 0, 2133, 0, 0, 0, 0} << 0 << 0;
        QTest::newRow("kana only") << 1 << "Fixture Kana Only Regular" << QList<int>{0, 0, 0, 0, 0, 0, 203, 0, 0} << 0
                                   << 0;
        QTest::newRow("sequences") << 2 << "Fixture Sequences Regular" << QList<int>{2, 1, 1, 0, 2, 1, 0, 0, 1} << 3
                                   << 1;
    }

    // Runs each font through two ways of reading and two functions, and expects the same counts
    // from all four combinations.
    void counts()
    {
        QFETCH(int, fixture);
        QFETCH(QString, name);
        QFETCH(QList<int>, covered);
        QFETCH(int, ideographic);
        QFETCH(int, standardized);
        // Installed, from fontconfig's cache, and a copy that is not, read from the file.
        QTemporaryDir dir;
        // The temporary directory is not one of the fixture fonts' directory, so fontconfig does
        // not list the copy and its characters have to be read from the file itself.
        const QString copy = dir.filePath(QStringLiteral("copy.ttf"));
        QVERIFY(QFile::copy(Fixture(fixture).file, copy));
        for (const FaceFile &face : {Fixture(fixture), FaceFile{copy, 0}}) {
            const std::optional<FaceCoverage> coverage = CoverageOfFace(face);
            // QVERIFY returns from the slot on failure, which keeps the lines below from
            // dereferencing an empty optional.
            QVERIFY(coverage);
            // The name is family and style together, unlike the plain family name that
            // InstalledFacesOfFamily takes.
            QCOMPARE(coverage->name, name);
            QList<int> counts, sizes;
            for (const SetCoverage &set : coverage->sets) {
                counts.append(set.covered);
                sizes.append(set.size);
            }
            QCOMPARE(counts, covered);
            // The sizes belong to the sets and are the same for every font. Their order is the one
            // the covered column has to follow.
            QCOMPARE(sizes, QList<int>({2965, 3390, 1259, 2436, 2136, 863, 203, 347, 447}));
            QCOMPARE(coverage->ideographicSequences, ideographic);
            QCOMPARE(coverage->standardizedSequences, standardized);
            // The sets alone: the same counts, the sequences not counted.
            const std::optional<FaceCoverage> sets = CoverageOfFaceSets(face);
            QVERIFY(sets);
            QCOMPARE(sets->name, name);
            QList<int> setCounts;
            for (const SetCoverage &set : sets->sets)
                setCounts.append(set.covered);
            QCOMPARE(setCounts, covered);
            // Zero here even for the sequences fixture, where CoverageOfFace gives 3 and 1: a
            // caller of the sets variant can't take 0 to mean that the font has no sequences.
            QCOMPARE(sets->ideographicSequences, 0);
            QCOMPARE(sets->standardizedSequences, 0);
        }
    }

    void missing()
    {
        // The fixture's three gaps, in ascending code order, with the one outside the basic plane
        // last.
        QCOMPARE(MissingFromSet(Fixture(0), QStringLiteral("joyo")), QList<char32_t>({0x4E9C, 0x9B31, 0x20B9F}));
        QCOMPARE(MissingFromSet(Fixture(1), QStringLiteral("kana")), QList<char32_t>());
        const QList<char32_t> vendor = MissingFromSet(Fixture(2), QStringLiteral("vendor"));
        // The set has 447 characters and the font only ① of them, which leaves 446.
        QCOMPARE(vendor.size(), 446);
        QVERIFY(!vendor.contains(0x2460));
        // The id "ivs" gives an empty list, though there are sequences this font lacks.
        QCOMPARE(MissingFromSet(Fixture(2), QStringLiteral("ivs")), QList<char32_t>());
        // For a file that can't be read the whole set is missing, all 203 characters, and not an
        // empty list, which would look like full coverage.
        QCOMPARE(MissingFromSet({QStringLiteral("/nonexistent.ttf"), 0}, QStringLiteral("kana")).size(), 203);
    }

    void notAFont()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.ttf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a font") > 0);
        // Closing flushes the buffered bytes; before that the readers below could find an empty
        // file.
        file.close();
        QVERIFY(!CoverageOfFace({path, 0}));
        QVERIFY(!CoverageOfFaceSets({path, 0}));
        QVERIFY(FacesOfFile(path).isEmpty());
        // A directory is treated like a file that holds no font: no faces here, and no coverage
        // below.
        QVERIFY(FacesOfFile(dir.path()).isEmpty());
        QVERIFY(!CoverageOfFace({dir.path(), 0}));
    }

    void faces()
    {
        QCOMPARE(FacesOfFile(Fixture(2).file), QList<FaceFile>({Fixture(2)}));
        QCOMPARE(InstalledFacesOfFamily(QStringLiteral("Fixture Kana Only")), QList<FaceFile>({Fixture(1)}));
        // An unknown family has to give nothing. Fontconfig's matching, as opposed to its listing,
        // would offer a substitute font here.
        QVERIFY(InstalledFacesOfFamily(QStringLiteral("Fixture Nowhere")).isEmpty());
    }

    // A font the process adds for itself, as the window does with files it opens, is found.
    void applicationFont()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("added.ttf"));
        QVERIFY(QFile::copy(Fixture(1).file, copy));
        // Asked before the font is added, so this answer comes from the file. The same question
        // follows once fontconfig knows the font, and the count must not change with the source.
        QCOMPARE(CoverageOfFace({copy, 0})->set(QStringLiteral("kana"))->covered, 203);
        // A null configuration means the current one, shared by the whole process. The encoded
        // name is a temporary that lives until the end of this expression, long enough for the
        // call.
        QVERIFY(
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(QFile::encodeName(copy).constData())));
        // The installed face comes before the one added by the process.
        QCOMPARE(InstalledFacesOfFamily(QStringLiteral("Fixture Kana Only")), QList<FaceFile>({Fixture(1), {copy, 0}}));
        QCOMPARE(CoverageOfFace({copy, 0})->set(QStringLiteral("kana"))->covered, 203);
        // Removes the process's own fonts from the shared configuration, so that the copy is not
        // listed for later tests after its directory is gone.
        FcConfigAppFontClear(nullptr);
        // The list has to follow the removal at once; a result kept from the previous call would
        // still name the copy.
        QCOMPARE(InstalledFacesOfFamily(QStringLiteral("Fixture Kana Only")), QList<FaceFile>({Fixture(1)}));
        QCOMPARE(CoverageOfFace(Fixture(1))->set(QStringLiteral("kana"))->covered, 203);
    }

    // A character here is a base with at most one variation selector after it.
    void textCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        QTest::newRow("plain") << "葛a" << QStringList{"葛", "a"};
        QTest::newRow("ideographic sequence")
            << Ucs4({0x845B, 0xE0100, 0x8FBB}) << QStringList{Ucs4({0x845B, 0xE0100}), "辻"};
        QTest::newRow("standardized sequence") << Ucs4({0x908A, 0xFE00}) << QStringList{Ucs4({0x908A, 0xFE00})};
        // With no base before it a selector stands as a character of its own and does not attach
        // to the kanji that follows.
        QTest::newRow("selector alone") << Ucs4({0xE0100, 0x845B}) << QStringList{Ucs4({0xE0100}), "葛"};
        // The first selector completes the sequence, so the second has nothing to attach to and is
        // split off.
        QTest::newRow("two selectors") << Ucs4({0x845B, 0xE0100, 0xE0101})
                                       << QStringList{Ucs4({0x845B, 0xE0100}), Ucs4({0xE0101})};
        // Both codes are surrogate pairs: four QChars make one character. Splitting by QChar would
        // break it.
        QTest::newRow("outside the plane") << Ucs4({0x20B9F, 0xE0100}) << QStringList{Ucs4({0x20B9F, 0xE0100})};
    }

    void textCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, characters);
        QCOMPARE(TextCharacters(text), characters);
    }

    void missingSequences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("mapped sequence") << Ucs4({0x845B, 0xE0100}) << QStringList();
        QTest::newRow("default sequence") << Ucs4({0x845B, 0xE0101}) << QStringList();
        QTest::newRow("standardized sequence") << Ucs4({0x908A, 0xFE00}) << QStringList();
        // Having 葛 is not enough: the sequence is asked for as a whole, and the font lists only
        // E0100 and E0101 for this base.
        QTest::newRow("base without the sequence") << Ucs4({0x845B, 0xE0102}) << QStringList{Ucs4({0x845B, 0xE0102})};
        // With the base lacking too, the sequence is still one entry, not a base and a selector.
        QTest::newRow("neither") << Ucs4({0x9B31, 0xE0100}) << QStringList{Ucs4({0x9B31, 0xE0100})};
        // 辻 with E0101 occurs twice and is reported once, at its first place; 辻 alone and with
        // E0100 is present. The space and the line feed are not reported, although the fixture
        // doesn't list them among its characters.
        QTest::newRow("each once, in order")
            << Ucs4({0x8FBB, 0xE0101, 0x20, 0x8FBB, 0x61, 0x8FBB, 0xE0101, 0x8FBB, 0xE0100, 0x0A})
            << QStringList{Ucs4({0x8FBB, 0xE0101}), "a"};
        QTest::newRow("the base alone") << "葛辻邊𠮟①" << QStringList();
    }

    void missingSequences()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, missing);
        QCOMPARE(MissingCharactersOfFace(Fixture(2), text), missing);
    }

    // What the page boxes, by row: the sequences of the text that each installed face lacks.
    void missingSequencesByFont_data()
    {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lacking");  // of each font in turn; "" where it has them all
        const QString sequences = QStringLiteral("Fixture Sequences");
        const QString blanks = QStringLiteral("Fixture Blanks");
        QTest::newRow("had, default and lacked")
            << QStringList{sequences} << Ucs4({0x845B, 0xE0100, 0x845B, 0xE0101, 0x845B, 0xE0102, 0x908A, 0xFE00})
            << QStringList{Ucs4({0x845B, 0xE0102})};
        // The font has neither 鷗 nor a, yet nothing is expected: this function reports sequences
        // and leaves single characters to others.
        QTest::newRow("single characters lacked are not counted")
            << QStringList{sequences} << "鷗a葛" << QStringList{""};
        // The last sequence is lacked and has no character after it, so a loop that reports a
        // sequence only on reaching the next character would lose it.
        QTest::newRow("each once, in order, the last at the end")
            << QStringList{sequences} << Ucs4({0x8FBB, 0xE0101, 0x61, 0x845B, 0xE0102, 0x8FBB, 0xE0101, 0x908A, 0xFE01})
            << QStringList{Ucs4({0x8FBB, 0xE0101}) + Ucs4({0x845B, 0xE0102}) + Ucs4({0x908A, 0xFE01})};
        // 鬱 is reported with its selector and not again for the bare 鬱 that follows.
        QTest::newRow("the base lacked too")
            << QStringList{sequences} << Ucs4({0x9B31, 0xE0100, 0x9B31}) << QStringList{Ucs4({0x9B31, 0xE0100})};
        QTest::newRow("a selector alone is no sequence")
            << QStringList{sequences} << Ucs4({0xE0100, 0x845B}) << QStringList{""};
        // The blanks font has 葛 but no sequences at all, so it lacks both while the first font has
        // both. An answer of one font must not be carried over to the next.
        QTest::newRow("each font for its own face")
            << QStringList{sequences, blanks} << Ucs4({0x845B, 0xE0100, 0x908A, 0xFE00})
            << QStringList{"", Ucs4({0x845B, 0xE0100}) + Ucs4({0x908A, 0xFE00})};
        QTest::newRow("a font not installed lacks them all")
            << QStringList{QStringLiteral("No Such Font")} << Ucs4({0x845B, 0xE0100})
            << QStringList{Ucs4({0x845B, 0xE0100})};
    }

    void missingSequencesByFont()
    {
        QFETCH(QStringList, fonts);
        QFETCH(QString, text);
        QFETCH(QStringList, lacking);
        FontconfigSource source;
        // The empty family name added at the end must leave no entry in the result, as the
        // expected hash has none for it.
        const QHash<QString, QStringList> missing = MissingSequences(source, fonts + QStringList{QString()}, text);
        QHash<QString, QStringList> expected;
        // A font that lacks nothing has no key at all, rather than a key with an empty list. The
        // row's joined text is split by TextCharacters, so these rows also depend on its rules.
        for (qsizetype i = 0; i < fonts.size(); ++i)
            if (!lacking.at(i).isEmpty())
                expected.insert(fonts.at(i), TextCharacters(lacking.at(i)));
        QCOMPARE(missing, expected);
    }

    void unreadableFaceLacksAll()
    {
        // Unlike the coverage functions, which return no value for such a file, this one reports
        // the text's characters as missing, with the repeated 葛 once.
        QCOMPARE(MissingCharactersOfFace({QStringLiteral("/nonexistent.ttf"), 0}, QStringLiteral("葛a葛")),
                 QStringList({"葛", "a"}));
    }

    void region_data()
    {
        QTest::addColumn<int>("fixture");
        // The enum travels as an int, which needs no metatype declaration of its own.
        QTest::addColumn<int>("region");
        QTest::newRow("Japanese name, every CJK code page") << 3 << int(CjkRegion::Japanese);
        // Bit 17 is set here as well; the language of the name outweighs it.
        QTest::newRow("Chinese name, the JIS code page too") << 4 << int(CjkRegion::OtherRegion);
        QTest::newRow("Korean name") << 5 << int(CjkRegion::OtherRegion);
        QTest::newRow("Taiwanese name") << 6 << int(CjkRegion::OtherRegion);
        // No CJK language in the names from here on, so the code pages decide, and with none of
        // them the answer is Unknown.
        QTest::newRow("English name, JIS code page") << 7 << int(CjkRegion::Japanese);
        QTest::newRow("English name, Chinese code page") << 8 << int(CjkRegion::OtherRegion);
        QTest::newRow("no evidence") << 9 << int(CjkRegion::Unknown);
    }

    void region()
    {
        QFETCH(int, fixture);
        QFETCH(int, region);
        QCOMPARE(int(RegionOf(RegionEvidenceOf(Fixture(fixture)))), region);
        // Only clear evidence of another region excludes a font: Unknown, as for fixture 9, still
        // counts as meant for Japanese.
        QCOMPARE(MeantForJapanese(Fixture(fixture)), region != int(CjkRegion::OtherRegion));
    }

    void blankGlyphsAreMissing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("TrueType") << Fixture(10).file;
        QTest::newRow("CFF") << Fixture(11, "otf").file;
    }

    void blankGlyphsAreMissing()
    {
        QFETCH(QString, file);
        const FaceFile face{file, 0};
        const std::shared_ptr<const std::vector<char32_t>> blank = BlankCharacters(face);
        QVERIFY(blank);
        // In ascending order, whatever the order in the fixture. U+3000 is left out although its
        // glyph is empty too, because a space is meant to have no outline.
        QCOMPARE(*blank, (std::vector<char32_t>{0x30A2, 0x9830, 0x9DD7}));
        const std::optional<FaceCoverage> coverage = CoverageOfFaceSets(face);
        QVERIFY(coverage);
        // 2136 less the blank 頰. The 頬 beside it does not fill the gap in this count; it is
        // counted apart, as the one permitted form below.
        QCOMPARE(coverage->set(QStringLiteral("joyo"))->covered, 2135);
        QCOMPARE(coverage->set(QStringLiteral("kana"))->covered, 202);
        QCOMPARE(coverage->permittedForms, 1);
        QCOMPARE(MissingFromSet(face, QStringLiteral("joyo")), QList<char32_t>{0x9830});
        QCOMPARE(MissingFromSet(face, QStringLiteral("kana")), QList<char32_t>{0x30A2});
        // Only membership is checked, since the font lacks other characters of this set as well.
        QVERIFY(MissingFromSet(face, QStringLiteral("jinmeiyo")).contains(0x9DD7));
        // 鷗 and ア are blank, the space, 亜 and 頬 are fine, and 葛 has a glyph but not the sequence
        // asked for.
        QCOMPARE(MissingCharactersOfFace(face, QStringLiteral("鷗ア\u3000亜頬葛\U000E0100")),
                 (QStringList{"鷗", "ア", QStringLiteral("葛\U000E0100")}));
    }

    // The marks and the tooltip's line of the list ask the installed families.
    void blankGlyphsAreMissingInTheList()
    {
        FontconfigSource source;
        const QString family = QStringLiteral("Fixture Blanks");
        // The result is one string in the order of the text, with 鷗 once although it occurs twice.
        QCOMPARE(source.MissingCharacters(family, QStringLiteral("亜鷗あア\u3000鷗")), QStringLiteral("鷗ア"));
        QVERIFY(!source.HasAllCharacters(family, QStringLiteral("亜鷗")));
        // The ideographic space must not make a font fail, nor does 頬, which has an outline.
        QVERIFY(source.HasAllCharacters(family, QStringLiteral("亜\u3000あ頬")));
        QVERIFY(!source.HasAllCharacters(QStringLiteral("Fixture Blanks CFF"), QStringLiteral("頰")));
    }

    void jisCellsUnderEitherMapping()
    {
        const std::optional<FaceCoverage> coverage = CoverageOfFaceSets(Fixture(12));
        QVERIFY(coverage);
        // 347 less one: U+FF5E fills the cell of U+301C, while that of U+2016 stays empty under
        // either mapping.
        QCOMPARE(coverage->set(QStringLiteral("symbols"))->covered, 346);
        QCOMPARE(MissingFromSet(Fixture(12), QStringLiteral("symbols")), QList<char32_t>{0x2016});
        // Pins the size of the table of alternates, so that a pair lost or added shows up here.
        QCOMPARE(JisCp932Alternates().count, 6);
    }

    // The facts of the fonts of a Japanese desktop and of its Chinese and Korean neighbours.
    void japaneseRule_data()
    {
        QTest::addColumn<JapaneseFacts>("facts");
        QTest::addColumn<bool>("japanese");
        // 169 is the full count of basic kana. JP and SC have the same code pages, kana and 常用 and
        // differ only in the name flags and the family name, so coverage can't decide between
        // them.
        QTest::newRow("Noto Sans CJK JP") << Facts(true, false, 0x602e0107, {"Noto Sans CJK JP"}, 169, 2136) << true;
        QTest::newRow("Noto Sans CJK SC") << Facts(false, true, 0x602e0107, {"Noto Sans CJK SC"}, 169, 2136) << false;
        QTest::newRow("Noto Sans CJK TC") << Facts(false, true, 0x603a0107, {"Noto Sans CJK TC"}, 169, 2136) << false;
        QTest::newRow("Noto Sans CJK HK") << Facts(false, true, 0x603a0107, {"Noto Sans CJK HK"}, 169, 2136) << false;
        QTest::newRow("Noto Sans CJK KR") << Facts(false, true, 0x602e0107, {"Noto Sans CJK KR"}, 169, 2136) << false;
        QTest::newRow("WenQuanYi Zen Hei") << Facts(false, true, 0x603e000d, {"WenQuanYi Zen Hei"}, 169, 2135) << false;
        // Neither name flag is set, and the value has bits 17, 18 and 20. M PLUS 1 below has 17
        // and 20 without 18 and is Japanese.
        QTest::newRow("AR PL UMing CN") << Facts(false, false, 0x20160097, {"AR PL UMing CN"}, 169, 2042) << false;
        QTest::newRow("AR PL UMing TW MBE")
            << Facts(false, false, 0x20160097, {"AR PL UMing TW MBE"}, 169, 2042) << false;
        QTest::newRow("UnBatang") << Facts(false, true, 0x603a000d, {"UnBatang"}, 169, 1814) << false;
        QTest::newRow("M PLUS 1") << Facts(false, false, 0x120193, {"M PLUS 1"}, 169, 2136) << true;
        QTest::newRow("M PLUS 1 Code") << Facts(false, false, 0x120193, {"M PLUS 1 Code"}, 169, 2136) << true;
        QTest::newRow("Sawarabi Mincho") << Facts(true, false, 0x40020000, {"Sawarabi Mincho"}, 169, 2123) << true;
        QTest::newRow("Komatuna") << Facts(true, false, 0x4002009f, {"Komatuna"}, 169, 2133) << true;
        QTest::newRow("MotoyaLMaru") << Facts(true, false, 0x20001, {"MotoyaLMaru"}, 169, 2132) << true;
        QTest::newRow("VL Gothic") << Facts(true, false, 0x6012019f, {"VL Gothic"}, 169, 2136) << true;
        QTest::newRow("IPAexMincho") << Facts(true, false, 0x20001, {"IPAexMincho"}, 169, 2136) << true;
        QTest::newRow("kana, English name only") << Facts(false, false, 0, {"Kana Font"}, 169, 0) << false;
        // The JIS page alone turns the row above from false to true, even with no 常用 kanji.
        QTest::newRow("kana, English name, JIS page") << Facts(false, false, 1u << 17, {"Kana Font"}, 169, 0) << true;
        // Without kana a font is not Japanese, whatever its name, code page and kanji say.
        QTest::newRow("kanji, no kana") << Facts(true, false, 1u << 17, {"Kanji Font"}, 0, 2136) << false;
        // With no other evidence the 常用 count decides: 2000 is enough and 1800 in the next row is
        // not, so the limit lies between them.
        QTest::newRow("kana and 常用, nothing said") << Facts(false, false, 0, {"Some Font"}, 169, 2000) << true;
        QTest::newRow("kana, few 常用, nothing said") << Facts(false, false, 0, {"Some Font"}, 169, 1800) << false;
        QTest::newRow("kana and 常用, Chinese page")
            << Facts(false, false, 1u << 18, {"Some Font"}, 169, 2100) << false;
        // The same facts as the row above but for the family name: the word JP in it outweighs the
        // Chinese page.
        QTest::newRow("region word JP") << Facts(false, false, 1u << 18, {"Some Font JP"}, 169, 2100) << true;
        JapaneseFacts designed = Facts(false, false, 0, {"Designed"}, 169, 2136);
        // Kana and 2136 常用 would pass with nothing said, as in the row with 2000, so the false
        // comes from the design language. The row takes a copy of the struct, which is then
        // changed for the next one.
        designed.region.designLanguages = QStringList{"Hans"};
        QTest::newRow("design language Hans") << designed << false;
        designed.region.designLanguages = QStringList{"Jpan", "Latn"};
        designed.region.hasCodePages = false;
        QTest::newRow("design language Jpan") << designed << true;
    }

    void japaneseRule()
    {
        QFETCH(JapaneseFacts, facts);
        QTEST(IsJapaneseFont(facts), "japanese");
    }

    void basicKanaCounted()
    {
        // Counts the basic kana of a character set made from ranges, both ends included. The set
        // is created and destroyed here, so BasicKanaCount only borrows it.
        const auto count = [](std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
            FcCharSet *set = FcCharSetCreate();
            for (const auto &[first, last] : ranges)
                for (char32_t c = first; c <= last; ++c)
                    FcCharSetAddChar(set, c);
            const int n = BasicKanaCount(set);
            FcCharSetDestroy(set);
            return n;
        };
        // 83 hiragana from U+3041 to U+3093 and 86 katakana from U+30A1 to U+30F6 make 169.
        QCOMPARE(count({{0x3041, 0x3093}, {0x30A1, 0x30F6}}), 169);
        // The whole of both blocks gives no more than 169: marks and rarer kana outside the two
        // ranges are not counted, nor are the kanji.
        QCOMPARE(count({{0x3000, 0x30FF}, {0x4E00, 0x9FFF}}), 169);
        QCOMPARE(count({{0x3041, 0x3093}}), 83);
        // No kana page: fontconfig would give the next page's bits.
        QCOMPARE(count({{0x41, 0x5A}, {0x4E00, 0x4EFF}}), 0);
        QCOMPARE(count({}), 0);
        // A null set counts as one without kana.
        QCOMPARE(BasicKanaCount(nullptr), 0);
    }

    void japaneseRuleOnFixtures()
    {
        QVERIFY(!IsJapaneseFace(Fixture(1)));  // kana, no kanji, nothing said
        QVERIFY(!IsJapaneseFace(Fixture(0)));  // 常用 without kana
        QVERIFY(IsJapaneseFace(Fixture(10)));  // kana and 常用
        QVERIFY(IsJapaneseFace(Fixture(3)));
        QVERIFY(!IsJapaneseFace(Fixture(4)));
        const JapaneseFacts facts = JapaneseFactsOf(Fixture(10));
        // One less than the full 169, since blank glyphs are taken off before the rule is applied.
        // This is the basic count, not the kana set of 203.
        QCOMPARE(facts.kana, 168);  // ア is blank
        QCOMPARE(facts.joyo, 2135);
        QCOMPARE(facts.region.familyNames, QStringList{"Fixture Blanks"});
    }

    // The Noto CJK collection holds one face per region, each naming itself in its language.
    void notoCjk()
    {
        const QString file = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        // The collection is a system file and not one of the fixtures, so the test is skipped
        // where it is absent.
        if (!QFile::exists(file))
            QSKIP("fonts-noto-cjk is not installed");
        QList<int> regions;
        // The index picks the face within the one file. Face 0 is the Japanese one; the other four
        // belong to other regions.
        for (int index = 0; index < 5; ++index)
            regions.append(int(RegionOf(RegionEvidenceOf({file, index}))));
        const int other = int(CjkRegion::OtherRegion);
        QCOMPARE(regions, QList<int>({int(CjkRegion::Japanese), other, other, other, other}));
    }
};

// The families are handed over once for the whole run, and the tests share them. A
// QCoreApplication is enough, as no window is opened.
GLYVANTA_TEST_MAIN(CoverageTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_coverage.moc"
