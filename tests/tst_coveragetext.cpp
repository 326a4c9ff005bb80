// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain.h"
#include "ui/coveragetext.h"

#include <QCoreApplication>

namespace {

// The levels 1 to 4, then the 常用漢字, as counts covered; the other sets are whole.
FaceCoverage Coverage(const QList<int> &levels, int joyo, int ivs)
{
    // Built by hand, so the tests of the text need no font file and can use counts that no fixture
    // has.
    FaceCoverage coverage;
    // The level at position i goes with the id and the size at position i, so callers have to pass
    // four counts in this order.
    const QStringList ids{"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4"};
    const QList<int> sizes{2965, 3390, 1259, 2436};
    for (qsizetype i = 0; i < ids.size(); ++i)
        coverage.sets.append({ids.at(i), levels.at(i), sizes.at(i)});
    coverage.sets.append({QStringLiteral("joyo"), joyo, 2136});
    // Whole in every case, yet no expected line mentions this set or the kana: the line speaks of
    // the levels and the joyo kanji alone.
    coverage.sets.append({QStringLiteral("jinmeiyo"), 863, 863});
    coverage.sets.append({QStringLiteral("kana"), 203, 203});
    coverage.ideographicSequences = ivs;
    // Set so that a mix-up would show. No expected line contains this 7, so only the ideographic
    // sequences may appear as IVS.
    coverage.standardizedSequences = 7;
    return coverage;
}

}  // namespace

// Checks the functions that turn counts into text: the summary line of a face, the names of the
// sets, the count and percentage of a table cell, and the notation of a code point. They are
// called directly with made-up values, so each row states a rule of the wording.
class CoverageTextTest : public QObject
{
    Q_OBJECT
private slots:
    void line_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<int>("joyo");
        QTest::addColumn<int>("ivs");
        QTest::addColumn<QString>("line");
        // The line starts with the highest level up to which all are whole, then gives the joyo
        // kanji, the next level with its count, and the sequences. Here levels 1 and 2 are whole
        // and level 3 has 1,249 of 1,259; level 4 is not mentioned, although it has 2,000.
        QTest::newRow("level 2 whole, level 3 in part")
            << QList<int>{2965, 3390, 1249, 2000} << 2136 << 14664
            << "第2水準まで全字 · 常用漢字 2136/2136 · 第3水準 1,249/1,259 · IVS 14,664";
        // With no level left to complete and no sequences, both closing parts disappear; an IVS
        // count of 0 is not written.
        QTest::newRow("every level, no sequences")
            << QList<int>{2965, 3390, 1259, 2436} << 2136 << 0 << "第4水準まで全字 · 常用漢字 2136/2136";
        QTest::newRow("level 1 whole") << QList<int>{2965, 10, 0, 0} << 2102 << 1
                                       << "第1水準まで全字 · 常用漢字 2102/2136 · 第2水準 10/3,390 · IVS 1";
        // One kanji short in level 1 is enough to lose the opening part, even though levels 2 to 4
        // are whole.
        QTest::newRow("no level whole") << QList<int>{2964, 3390, 1259, 2436} << 2135 << 0
                                        << "常用漢字 2135/2136 · 第1水準 2,964/2,965";
        // The first level that is not whole is shown even at 0, so the line still has something to
        // say about the levels.
        QTest::newRow("no kanji") << QList<int>{0, 0, 0, 0} << 0 << 0 << "常用漢字 0/2136 · 第1水準 0/2,965";
        // Whole levels count only without a gap. Level 2 lacks one kanji, so the line stops at
        // level 1 and does not mention that levels 3 and 4 are whole.
        QTest::newRow("a level whole after one that is not")
            << QList<int>{2965, 3389, 1259, 2436} << 2136 << 0
            << "第1水準まで全字 · 常用漢字 2136/2136 · 第2水準 3,389/3,390";
    }

    void line()
    {
        QFETCH(QList<int>, levels);
        QFETCH(int, joyo);
        QFETCH(int, ivs);
        QFETCH(QString, line);
        QCOMPARE(CoverageLine(Coverage(levels, joyo, ivs)), line);
    }

    // モトヤLマルベリ has 剥 叱 填 頬 in place of 剝 𠮟 塡 頰.
    void permittedForms()
    {
        FaceCoverage coverage = Coverage({2965, 3390, 187, 89}, 2132, 0);
        // Coverage() leaves this field alone, so the part about permitted forms is tested here
        // alone. The four are written after the joyo count and not added to it: it stays at 2132,
        // which is 2136 - 4.
        coverage.permittedForms = 4;
        QCOMPARE(CoverageLine(coverage),
                 QStringLiteral("第2水準まで全字 · 常用漢字 2132/2136 · 許容字体 4 · 第3水準 187/1,259"));
    }

    void names_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("level 1") << "jisx0208-1"
                                 << "JIS第1水準";
        QTest::newRow("level 4") << "jisx0213-4"
                                 << "JIS第4水準";
        QTest::newRow("joyo") << "joyo"
                              << "常用漢字";
        QTest::newRow("jinmeiyo") << "jinmeiyo"
                                  << "人名用漢字";
        QTest::newRow("kana") << "kana"
                              << "かな";
        QTest::newRow("symbols") << "symbols"
                                 << "記号";
        QTest::newRow("vendor") << "vendor"
                                << "機種依存文字 (NEC・IBM)";
        // Not a set of characters but the last row of the table, which takes its name from the
        // same function.
        QTest::newRow("ivs") << "ivs"
                             << "異体字シーケンス (IVS)";
        // An id without a name comes back unchanged, so a set added elsewhere would still get a
        // readable label.
        QTest::newRow("unknown") << "other"
                                 << "other";
    }

    void names()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(CharacterSetName(id), name);
    }

    void cells_data()
    {
        QTest::addColumn<int>("covered");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("percent");
        QTest::newRow("whole") << 2136 << 2136 << "2,136 / 2,136"
                               << "100%";
        // 3389 of 3390 is 99.97%, which ordinary rounding would turn into 100.0%. Rounding down
        // keeps 100% for sets that are really whole.
        QTest::newRow("one short of a large set") << 3389 << 3390 << "3,389 / 3,390"
                                                  << "99.9%";
        // 2133 of 2136 is 99.86%, cut to 99.8 and not raised to 99.9.
        QTest::newRow("rounded down") << 2133 << 2136 << "2,133 / 2,136"
                                      << "99.8%";
        QTest::newRow("a few") << 3 << 1259 << "3 / 1,259"
                               << "0.2%";
        // One character of 2436 is 0.04%, so it reads the same as none; the count beside it tells
        // them apart.
        QTest::newRow("under a tenth") << 1 << 2436 << "1 / 2,436"
                                       << "0.0%";
        QTest::newRow("none") << 0 << 203 << "0 / 203"
                              << "0.0%";
        // A set of size 0 has no percentage, and the text is left empty instead of dividing by
        // zero.
        QTest::newRow("empty set") << 0 << 0 << "0 / 0"
                                   << "";
    }

    void cells()
    {
        QFETCH(int, covered);
        QFETCH(int, size);
        QFETCH(QString, count);
        QFETCH(QString, percent);
        // The id is the same in every row although the sizes differ, so the result has to come
        // from the two numbers alone.
        const SetCoverage set{QStringLiteral("joyo"), covered, size};
        QCOMPARE(CoverageCount(set), count);
        QCOMPARE(CoveragePercent(set), percent);
    }

    void codePoints_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("outside the plane") << 0x20BB7u << "U+20BB7";
        QTest::newRow("four digits") << 0x4E9Cu << "U+4E9C";
        // At least four hex digits, filled up with zeros: 0x3F becomes U+003F, while 0x20BB7 keeps
        // its five digits.
        QTest::newRow("padded") << 0x3Fu << "U+003F";
        QTest::newRow("letters upper case") << 0xFA11u << "U+FA11";
    }

    void codePoints()
    {
        QFETCH(uint, code);
        QFETCH(QString, text);
        QCOMPARE(CodePointText(static_cast<char32_t>(code)), text);
    }
};

// No fixture fonts are needed, so the last argument of the macro is left empty.
GLYVANTA_TEST_MAIN(CoverageTextTest, QCoreApplication, )
#include "tst_coveragetext.moc"
