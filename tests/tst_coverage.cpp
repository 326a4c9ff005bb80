// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coveragefixtures.h"
#include "fixturefonts.h"
#include "fonts/charsets.h"
#include "fonts/coverage.h"
#include "fonts/fontregion.h"
#include "fonts/variationsequences.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

namespace {

QList<FixtureFamily> Families()
{
    const FixtureFamily joyoFont = JoyoFixture();
    const FixtureFamily kana = KanaOnlyFixture();
    // 葛, 辻, 邊, 𠮟 and ①, with three ideographic variation sequences (one a default) and a
    // standardized one.
    FixtureFamily sequences{QStringLiteral("Fixture Sequences"), {}, {}, {QStringLiteral("Regular")}, {}};
    sequences.codepoints = {0x845B, 0x8FBB, 0x908A, 0x20B9F, 0x2460};
    sequences.sequences = {{0x845B, 0xE0100, false}, {0x845B, 0xE0101, true}, {0x8FBB, 0xE0100, false},
                           {0x908A, 0xFE00, false}};
    QList<FixtureFamily> families{joyoFont, kana, sequences};
    const auto region = [](const char *name, QStringList languages, QList<int> codepages) {
        FixtureFamily f{QString::fromLatin1(name), {}, {QStringLiteral("latin"), QStringLiteral("kanji")},
                        {QStringLiteral("Regular")}, {}};
        f.languages = languages;
        f.codepages = codepages;
        return f;
    };
    families << region("Fixture Region JP", {"ja"}, {17, 18, 19, 20, 21})
             << region("Fixture Region SC", {"zh"}, {17, 18, 19, 21})
             << region("Fixture Region KR", {"ko"}, {})
             << region("Fixture Region TW", {"zh-TW"}, {17, 19, 20})
             << region("Fixture Page JP", {}, {17, 18})
             << region("Fixture Page SC", {}, {18})
             << region("Fixture Page None", {}, {});
    return families;
}

FaceFile Fixture(int number)
{
    return {QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture%1-0.ttf").arg(number, 3, 10, QLatin1Char('0'))), 0};
}

QString Ucs4(std::initializer_list<char32_t> codes)
{
    return QString::fromUcs4(codes.begin(), static_cast<qsizetype>(codes.size()));
}

} // namespace

class CoverageTest : public QObject
{
    Q_OBJECT
private slots:
    void counts_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("covered");  // in the order of the sets
        QTest::addColumn<int>("ideographic");
        QTest::addColumn<int>("standardized");
        QTest::newRow("joyo minus three") << 0 << "Fixture Joyo Regular" << QList<int>{2101, 29, 3, 0, 2133, 0, 0, 0, 0} << 0 << 0;
        QTest::newRow("kana only") << 1 << "Fixture Kana Only Regular" << QList<int>{0, 0, 0, 0, 0, 0, 203, 0, 0} << 0 << 0;
        QTest::newRow("sequences") << 2 << "Fixture Sequences Regular" << QList<int>{2, 1, 1, 0, 2, 1, 0, 0, 1} << 3 << 1;
    }

    void counts()
    {
        QFETCH(int, fixture);
        QFETCH(QString, name);
        QFETCH(QList<int>, covered);
        QFETCH(int, ideographic);
        QFETCH(int, standardized);
        // Installed, from fontconfig's cache, and a copy that is not, read from the file.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("copy.ttf"));
        QVERIFY(QFile::copy(Fixture(fixture).file, copy));
        for (const FaceFile &face : {Fixture(fixture), FaceFile{copy, 0}}) {
            const std::optional<FaceCoverage> coverage = CoverageOfFace(face);
            QVERIFY(coverage);
            QCOMPARE(coverage->name, name);
            QList<int> counts, sizes;
            for (const SetCoverage &set : coverage->sets) {
                counts.append(set.covered);
                sizes.append(set.size);
            }
            QCOMPARE(counts, covered);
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
            QCOMPARE(sets->ideographicSequences, 0);
            QCOMPARE(sets->standardizedSequences, 0);
        }
    }

    void missing()
    {
        QCOMPARE(MissingFromSet(Fixture(0), QStringLiteral("joyo")), QList<char32_t>({0x4E9C, 0x9B31, 0x20B9F}));
        QCOMPARE(MissingFromSet(Fixture(1), QStringLiteral("kana")), QList<char32_t>());
        const QList<char32_t> vendor = MissingFromSet(Fixture(2), QStringLiteral("vendor"));
        QCOMPARE(vendor.size(), 446);
        QVERIFY(!vendor.contains(0x2460));
        QCOMPARE(MissingFromSet(Fixture(2), QStringLiteral("ivs")), QList<char32_t>());
        QCOMPARE(MissingFromSet({QStringLiteral("/nonexistent.ttf"), 0}, QStringLiteral("kana")).size(), 203);
    }

    void notAFont()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.ttf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a font") > 0);
        file.close();
        QVERIFY(!CoverageOfFace({path, 0}));
        QVERIFY(!CoverageOfFaceSets({path, 0}));
        QVERIFY(FacesOfFile(path).isEmpty());
        QVERIFY(FacesOfFile(dir.path()).isEmpty());
        QVERIFY(!CoverageOfFace({dir.path(), 0}));
    }

    void faces()
    {
        QCOMPARE(FacesOfFile(Fixture(2).file), QList<FaceFile>({Fixture(2)}));
        QCOMPARE(InstalledFacesOfFamily(QStringLiteral("Fixture Kana Only")), QList<FaceFile>({Fixture(1)}));
        QVERIFY(InstalledFacesOfFamily(QStringLiteral("Fixture Nowhere")).isEmpty());
    }

    // A font the process adds for itself, as the window does with files it opens, is found.
    void applicationFont()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("added.ttf"));
        QVERIFY(QFile::copy(Fixture(1).file, copy));
        QCOMPARE(CoverageOfFace({copy, 0})->set(QStringLiteral("kana"))->covered, 203);
        QVERIFY(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(QFile::encodeName(copy).constData())));
        QCOMPARE(InstalledFacesOfFamily(QStringLiteral("Fixture Kana Only")), QList<FaceFile>({Fixture(1), {copy, 0}}));
        QCOMPARE(CoverageOfFace({copy, 0})->set(QStringLiteral("kana"))->covered, 203);
        FcConfigAppFontClear(nullptr);
        QCOMPARE(InstalledFacesOfFamily(QStringLiteral("Fixture Kana Only")), QList<FaceFile>({Fixture(1)}));
        QCOMPARE(CoverageOfFace(Fixture(1))->set(QStringLiteral("kana"))->covered, 203);
    }

    void textCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        QTest::newRow("plain") << "葛a" << QStringList{"葛", "a"};
        QTest::newRow("ideographic sequence") << Ucs4({0x845B, 0xE0100, 0x8FBB}) << QStringList{Ucs4({0x845B, 0xE0100}), "辻"};
        QTest::newRow("standardized sequence") << Ucs4({0x908A, 0xFE00}) << QStringList{Ucs4({0x908A, 0xFE00})};
        QTest::newRow("selector alone") << Ucs4({0xE0100, 0x845B}) << QStringList{Ucs4({0xE0100}), "葛"};
        QTest::newRow("two selectors") << Ucs4({0x845B, 0xE0100, 0xE0101}) << QStringList{Ucs4({0x845B, 0xE0100}), Ucs4({0xE0101})};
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
        QTest::newRow("base without the sequence") << Ucs4({0x845B, 0xE0102}) << QStringList{Ucs4({0x845B, 0xE0102})};
        QTest::newRow("neither") << Ucs4({0x9B31, 0xE0100}) << QStringList{Ucs4({0x9B31, 0xE0100})};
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

    void unreadableFaceLacksAll()
    {
        QCOMPARE(MissingCharactersOfFace({QStringLiteral("/nonexistent.ttf"), 0}, QStringLiteral("葛a葛")),
                 QStringList({"葛", "a"}));
    }

    void region_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("region");
        QTest::newRow("Japanese name, every CJK code page") << 3 << int(CjkRegion::Japanese);
        QTest::newRow("Chinese name, the JIS code page too") << 4 << int(CjkRegion::OtherRegion);
        QTest::newRow("Korean name") << 5 << int(CjkRegion::OtherRegion);
        QTest::newRow("Taiwanese name") << 6 << int(CjkRegion::OtherRegion);
        QTest::newRow("English name, JIS code page") << 7 << int(CjkRegion::Japanese);
        QTest::newRow("English name, Chinese code page") << 8 << int(CjkRegion::OtherRegion);
        QTest::newRow("no evidence") << 9 << int(CjkRegion::Unknown);
    }

    void region()
    {
        QFETCH(int, fixture);
        QFETCH(int, region);
        QCOMPARE(int(RegionOf(RegionEvidenceOf(Fixture(fixture)))), region);
        QCOMPARE(MeantForJapanese(Fixture(fixture)), region != int(CjkRegion::OtherRegion));
    }

    // The Noto CJK collection holds one face per region, each naming itself in its language.
    void notoCjk()
    {
        const QString file = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFile::exists(file))
            QSKIP("fonts-noto-cjk is not installed");
        QList<int> regions;
        for (int index = 0; index < 5; ++index)
            regions.append(int(RegionOf(RegionEvidenceOf({file, index}))));
        const int other = int(CjkRegion::OtherRegion);
        QCOMPARE(regions, QList<int>({int(CjkRegion::Japanese), other, other, other, other}));
    }
};

GLYVANTA_TEST_MAIN(CoverageTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_coverage.moc"
