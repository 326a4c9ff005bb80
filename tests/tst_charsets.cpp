// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/charsets.h"
#include "testmain.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Checks the built-in tables of Japanese characters: their sizes, their order, sample members on
// both sides of each border, and that sets meant to be separate share nothing. Lookups go by id
// through FindCharacterSet(), which gives null for an id it does not know. Contains() turns that
// null into false, so a row expecting false proves something only because sizes() and order()
// confirm that the ids exist. Its binary search in turn needs ascending codes, which sizes() also
// checks.
bool Contains(const char *id, char32_t code)
{
    const CharacterSet *set = FindCharacterSet(id);
    return set && std::binary_search(set->codes, set->codes + set->size, code);
}

}  // namespace

class CharsetsTest : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data()
    {
        // The columns are typed: a code below needs its u suffix to match the uint column, while a
        // plain literal is accepted for a QString.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("size");
        QTest::newRow("JIS X 0208 level 1") << "jisx0208-1" << 2965;
        QTest::newRow("JIS X 0208 level 2") << "jisx0208-2" << 3390;
        QTest::newRow("JIS X 0213 level 3") << "jisx0213-3" << 1259;
        QTest::newRow("JIS X 0213 level 4") << "jisx0213-4" << 2436;
        QTest::newRow("joyo") << "joyo" << 2136;
        QTest::newRow("jinmeiyo") << "jinmeiyo" << 863;
        // The non-kanji of JIS X 0208 (524) are the symbols and its kana.
        QTest::newRow("symbols") << "symbols" << 347;
        // Of the 524 characters named above, 524 - 347 = 177 are kana, so the other 26 of these
        // 203 lie outside JIS X 0208.
        QTest::newRow("kana") << "kana" << 203;
        QTest::newRow("vendor") << "vendor" << 447;
    }

    void sizes()
    {
        QFETCH(QString, id);
        QFETCH(int, size);
        const CharacterSet *set = FindCharacterSet(id.toLatin1().constData());
        QVERIFY(set);
        QCOMPARE(set->size, size);
        // With greater_equal, adjacent_find stops at the first pair whose left code is not smaller
        // than its right one. Reaching the end therefore means strictly ascending codes: sorted,
        // and with no duplicate that would inflate the size.
        QVERIFY(std::adjacent_find(set->codes, set->codes + set->size, std::greater_equal<char32_t>())
                == set->codes + set->size);
    }

    void order()
    {
        QStringList ids;
        for (const CharacterSet &set : JapaneseCharacterSets())
            ids.append(QString::fromLatin1(set.id));
        // The whole list is compared, so adding, removing or moving a set fails here until the
        // expected order is changed too.
        QCOMPARE(ids,
                 QStringList({"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4", "joyo", "jinmeiyo", "kana",
                              "symbols", "vendor"}));
        // No table has this id, so the lookup must give null instead of some neighbouring set.
        QVERIFY(!FindCharacterSet("ivs"));
    }

    void members_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("member");
        QTest::newRow("亜 level 1") << "jisx0208-1" << 0x4E9Cu << true;
        QTest::newRow("鬱 level 2") << "jisx0208-2" << 0x9B31u << true;
        QTest::newRow("鬱 not level 1") << "jisx0208-1" << 0x9B31u << false;
        // This code lies above 0xFFFF and does not fit one QChar, which is why codes are kept as
        // 32-bit numbers throughout.
        QTest::newRow("𠮟 level 3") << "jisx0213-3" << 0x20B9Fu << true;
        QTest::newRow("﨑 level 3, a compatibility ideograph") << "jisx0213-3" << 0xFA11u << true;
        QTest::newRow("𠂉 level 4") << "jisx0213-4" << 0x20089u << true;
        QTest::newRow("丂 level 4") << "jisx0213-4" << 0x4E02u << true;
        QTest::newRow("𠮟 joyo, its official form") << "joyo" << 0x20B9Fu << true;
        QTest::newRow("叱 not joyo, a popular form") << "joyo" << 0x53F1u << false;
        QTest::newRow("剝 joyo") << "joyo" << 0x525Du << true;
        QTest::newRow("剥 not joyo") << "joyo" << 0x5265u << false;
        QTest::newRow("辻 jinmeiyo") << "jinmeiyo" << 0x8FBBu << true;
        QTest::newRow("ゔ kana") << "kana" << 0x3094u << true;
        QTest::newRow("ゖ kana") << "kana" << 0x3096u << true;
        QTest::newRow("ㇰ kana") << "kana" << 0x31F0u << true;
        // With the row before it, this tests both ends of the run 0x31F0 to 0x31FF, 16 small
        // katakana.
        QTest::newRow("ㇿ kana") << "kana" << 0x31FFu << true;
        QTest::newRow("ぁ kana") << "kana" << 0x3041u << true;
        QTest::newRow("〇 a symbol") << "symbols" << 0x3007u << true;
        QTest::newRow("〇 not a kanji") << "jisx0208-1" << 0x3007u << false;
        QTest::newRow("全角 A a symbol") << "symbols" << 0xFF21u << true;
        QTest::newRow("ぁ not a symbol") << "symbols" << 0x3041u << false;
        QTest::newRow("① vendor") << "vendor" << 0x2460u << true;
        QTest::newRow("㈱ vendor") << "vendor" << 0x3231u << true;
        QTest::newRow("髙 vendor") << "vendor" << 0x9AD9u << true;
        // Vendor holds only what the other standard does not, so a character found in both must be
        // absent here.
        QTest::newRow("≒ of JIS X 0208, not vendor") << "vendor" << 0x2252u << false;
        QTest::newRow("～ the Windows form of 〜, not vendor") << "vendor" << 0xFF5Eu << false;
        QTest::newRow("user-defined area not vendor") << "vendor" << 0xE000u << false;
        QTest::newRow("half-width ｱ not vendor") << "vendor" << 0xFF71u << false;
    }

    void members()
    {
        QFETCH(QString, id);
        QFETCH(uint, code);
        QFETCH(bool, member);
        QCOMPARE(Contains(id.toLatin1().constData(), code), member);
    }

    void levelsApart()
    {
        const char *levels[] = {"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4"};
        for (const char *a : levels)
            for (const char *b : levels) {
                // Both loops walk the same array, so comparing the pointers is enough to skip a
                // set against itself. That leaves 4 × 3 = 12 ordered pairs.
                if (a == b)
                    continue;
                const CharacterSet *set = FindCharacterSet(a);
                for (int i = 0; i < set->size; ++i)
                    QVERIFY2(!Contains(b, set->codes[i]), a);
            }
        // The two name sets may overlap the levels but not each other; looking up each joyo code
        // in jinmeiyo covers both directions.
        const CharacterSet *joyo = FindCharacterSet("joyo");
        for (int i = 0; i < joyo->size; ++i)
            QVERIFY(!Contains("jinmeiyo", joyo->codes[i]));
    }
};

// The last argument is empty because the tables need no setup, and a core application is enough
// without a window.
GLYVANTA_TEST_MAIN(CharsetsTest, QCoreApplication, )
#include "tst_charsets.moc"
