// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program says of the characters and the region of the real fonts Debian ships (the
// test packages of scripts/common.sh). A row whose file is missing is skipped, so that the test
// passes on any machine.

#include "fonts/charsets.h"
#include "fonts/coverage.h"
#include "fonts/coverageblanks.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontregion.h"
#include "fonts/variationsequences.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

// These three paths each serve a row or two of japaneseRule_data and a test of their own further
// down, so the Japanese rule and the glyph checks look at the same file.
const QString kKomatuna = QStringLiteral("/usr/share/fonts/truetype/komatuna/komatuna.ttf");
const QString kMaruberi = QStringLiteral("/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf");
const QString kZenHei = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");

// A macro and not a function, since QSKIP returns from the function it stands in: from a helper
// the test itself would go on. The do-while makes it one statement, closed by the caller's
// semicolon.
#define SKIP_WITHOUT(file)                                                                                             \
    do {                                                                                                               \
        if (!QFileInfo::exists(file))                                                                                  \
            QSKIP(qPrintable(QStringLiteral("%1 is not installed here").arg(file)));                                   \
    } while (false)

// Counts how many of the blank characters belong to the named set. The set's codes must stand in
// ascending order for the binary search. The blank list may come in any order, but a character
// twice in it would count twice. The set has to be one that FindCharacterSet knows, as the result
// is used at once.
int BlankIn(const std::vector<char32_t> &blank, const char *set)
{
    const CharacterSet *found = FindCharacterSet(set);
    return int(std::count_if(blank.begin(), blank.end(), [&](char32_t c) {
        return std::binary_search(found->codes, found->codes + found->size, c);
    }));
}

}  // namespace

// Holds what the program finds in real font files against numbers and answers written down here.
// Most tests ask about a face by its path and its index, and some ask FontconfigSource by family
// name as well. The fontconfig configuration is shared by them all: it is loaded and made current
// before the first test and given up after the last.
class RealCoverageTest : public QObject
{
    Q_OBJECT
    FcConfig *m_installed = nullptr;

private slots:
    void initTestCase()
    {
        // Loading does not make the configuration current, so that is a step of its own below. The
        // pointer is kept because this class has to destroy it at the end.
        m_installed = FcInitLoadConfigAndFonts();
        QVERIFY(m_installed);
        FcConfigSetCurrent(m_installed);
    }

    // The system's configuration holds character sets of its own, whose pages fontconfig keeps as
    // offsets that the leak checker cannot follow: it goes before the end, once the coverage's
    // index of the installed faces, asked again, has let go of it for an empty one.
    void cleanupTestCase()
    {
        FcConfig *empty = FcConfigCreate();
        // Makes fontconfig let go of the installed configuration, so that the destroy at the end
        // gives up the reference the test holds.
        FcConfigSetCurrent(empty);
        // The current configuration keeps a reference of its own, so the empty one lives on after
        // this.
        FcConfigDestroy(empty);
        (void)CoverageOfFaceSets({QStringLiteral("/nonexistent.ttf"), 0});
        FcConfigDestroy(m_installed);
    }

    void japaneseRule_data()
    {
        // The names and types here must match the QFETCH lines of japaneseRule, and each row
        // streams its values in this order.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("japanese");
        const QString noto = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        const QString serif = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc");
        const QString mplus = QStringLiteral("/usr/share/fonts/opentype/mplus/");
        // A .ttc file holds several faces, and the index picks one. Indexes 0 to 4 of this one
        // file expect true, false, false, false, false: the answer belongs to the face, not to the
        // file.
        QTest::newRow("Noto Sans CJK JP") << noto << 0 << true;
        QTest::newRow("Noto Sans CJK KR") << noto << 1 << false;
        QTest::newRow("Noto Sans CJK SC") << noto << 2 << false;
        QTest::newRow("Noto Sans CJK TC") << noto << 3 << false;
        QTest::newRow("Noto Sans CJK HK") << noto << 4 << false;
        QTest::newRow("Noto Sans Mono CJK JP") << noto << 5 << true;
        QTest::newRow("Noto Serif CJK JP") << serif << 0 << true;
        QTest::newRow("Noto Serif CJK SC") << serif << 2 << false;
        QTest::newRow("M PLUS 1 Thin") << mplus + QStringLiteral("Mplus1-Thin.otf") << 0 << true;
        QTest::newRow("M PLUS 1 Regular") << mplus + QStringLiteral("Mplus1-Regular.otf") << 0 << true;
        QTest::newRow("M PLUS 1 Code") << mplus + QStringLiteral("Mplus1Code-Regular.otf") << 0 << true;
        QTest::newRow("M PLUS 2 Black") << mplus + QStringLiteral("Mplus2-Black.otf") << 0 << true;
        QTest::newRow("さわらび明朝") << QStringLiteral(
            "/usr/share/fonts/truetype/sawarabi-mincho/sawarabi-mincho-medium.ttf")
                                      << 0 << true;
        QTest::newRow("さわらびゴシック")
            << QStringLiteral("/usr/share/fonts/truetype/sawarabi-gothic/sawarabi-gothic-medium.ttf") << 0 << true;
        QTest::newRow("Komatuna") << kKomatuna << 0 << true;
        QTest::newRow("モトヤLマルベリ") << kMaruberi << 0 << true;
        QTest::newRow("IPAex明朝") << QStringLiteral("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf") << 0
                                   << true;
        QTest::newRow("VL Gothic") << QStringLiteral("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf") << 0
                                   << true;
        QTest::newRow("WenQuanYi Zen Hei") << kZenHei << 0 << false;
        QTest::newRow("WenQuanYi Zen Hei Mono") << kZenHei << 1 << false;
        QTest::newRow("AR PL UMing CN") << QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc") << 0 << false;
        QTest::newRow("AR PL UMing TW") << QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc") << 2 << false;
        QTest::newRow("UnBatang") << QStringLiteral("/usr/share/fonts/truetype/unfonts-core/UnBatang.ttf") << 0
                                  << false;
        QTest::newRow("UnDotum") << QStringLiteral("/usr/share/fonts/truetype/unfonts-core/UnDotum.ttf") << 0 << false;
    }

    void japaneseRule()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        QFETCH(bool, japanese);
        SKIP_WITHOUT(file);
        QCOMPARE(IsJapaneseFace({file, index}), japanese);
    }

    // The whole way of 日本語フォントのみ: the family's kana, then the rule on its face.
    void japaneseOnlyKeepsMplus()
    {
        SKIP_WITHOUT(QStringLiteral("/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf"));
        // The file above only decides whether to skip. From here on the family is looked up by
        // name among the installed fonts.
        FontconfigSource source;
        QVERIFY(source.Details(QStringLiteral("M PLUS 1")).japanese);
        QVERIFY(source.MeantForJapanese(QStringLiteral("M PLUS 1")));
    }

    // Komatuna maps 656 kanji of level 3, 1,184 of level 4, 頰 and 11 人名用漢字 to empty glyphs.
    void komatunaBlankGlyphs()
    {
        SKIP_WITHOUT(kKomatuna);
        const auto blank = BlankCharacters({kKomatuna, 0});
        // QVERIFY leaves the test on a null result, so the list is there wherever it is
        // dereferenced below.
        QVERIFY(blank);
        QCOMPARE(BlankIn(*blank, "jisx0213-3"), 656);
        QCOMPARE(BlankIn(*blank, "jisx0213-4"), 1184);
        // The one jōyō kanji is 頰, U+9830, which the next line asks for by its code.
        QCOMPARE(BlankIn(*blank, "joyo"), 1);
        QVERIFY(IsBlank(blank.get(), 0x9830));
        for (const char32_t c : QStringLiteral("焰瘦禱繡繫萊蔣蠟醬顚鷗").toUcs4())
            QVERIFY2(IsBlank(blank.get(), c), qPrintable(QString::number(uint(c), 16)));
        // U+3000 is the ideographic space, whose glyph is empty by nature: it must not be taken
        // for a character the font fails to draw.
        QVERIFY(!IsBlank(blank.get(), 0x3000));
        const std::optional<FaceCoverage> coverage = CoverageOfFaceSets({kKomatuna, 0});
        QVERIFY(coverage);
        // The expected count is 420. The 839 taken off is 183 more than the 656 blank kanji
        // counted above, so the blank glyphs alone do not account for it.
        QCOMPARE(coverage->set(QStringLiteral("jisx0213-3"))->covered, 1259 - 839);
        // 0x9DD7 is 鷗, which the font maps, but to an empty glyph. It has to come out as missing
        // by all three ways: from a set, from a text on the face, and from a text on the family.
        // The 外 and 森 beside it must not be reported.
        QVERIFY(MissingFromSet({kKomatuna, 0}, QStringLiteral("jinmeiyo")).contains(0x9DD7));
        QCOMPARE(MissingCharactersOfFace({kKomatuna, 0}, QStringLiteral("鷗外")), QStringList{"鷗"});
        FontconfigSource source;
        QCOMPARE(source.MissingCharacters(QStringLiteral("Komatuna"), QStringLiteral("森鷗外")), QStringLiteral("鷗"));
    }

    void zenHeiBlankKana()
    {
        SKIP_WITHOUT(kZenHei);
        const auto blank = BlankCharacters({kZenHei, 0});
        QVERIFY(blank);
        // Small ゕ and ゖ, the iteration marks ゝ and ゞ, the digraph ゟ and the double hyphen ゠. The
        // check on あ (U+3042) after them shows that blanks are told character by character, not
        // for the kana as a whole.
        for (const char32_t c : {U'\u3095', U'\u3096', U'\u309D', U'\u309E', U'\u309F', U'\u30A0'})
            QVERIFY2(IsBlank(blank.get(), c), qPrintable(QString::number(uint(c), 16)));
        QVERIFY(!IsBlank(blank.get(), 0x3042));
    }

    // Every JIS X 0208 cell under one mapping or the other; 剥 叱 填 頬 for 剝 𠮟 塡 頰; its name.
    void maruberi()
    {
        SKIP_WITHOUT(kMaruberi);
        const std::optional<FaceCoverage> coverage = CoverageOfFaceSets({kMaruberi, 0});
        QVERIFY(coverage);
        QCOMPARE(coverage->set(QStringLiteral("symbols"))->covered, 347);
        // The jōyō table has 2,136 kanji: 2136 - 4 = 2132. The four not covered are those the font
        // has in another form, and the next line counts them apart.
        QCOMPARE(coverage->set(QStringLiteral("joyo"))->covered, 2132);
        QCOMPARE(coverage->permittedForms, 4);
        FontconfigSource source;
        const FamilyDetails details = source.Details(QStringLiteral("MotoyaLMaru"));
        QVERIFY2(details.name == QStringLiteral("モトヤLマルベリ3等幅")
                     || details.otherNames.contains(QStringLiteral("モトヤLマルベリ3等幅")),
                 qPrintable(details.name));
        // The main name is added to the others so that one loop sees them all. None may hold É
        // (U+00C9), which has no place in this font's names.
        for (const QString &name : details.otherNames + QStringList{details.name})
            QVERIFY2(!name.contains(QChar(0xC9)), qPrintable(name));
    }
};

// QCoreApplication is enough, as nothing here opens a window.
GLYVANTA_TEST_MAIN(RealCoverageTest, QCoreApplication, )
#include "tst_realcoverage.moc"
