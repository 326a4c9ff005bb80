// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coveragefixtures.h"
#include "fixturefonts.h"
#include "fonts/charsets.h"
#include "fonts/fontconfigsource.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/coveragetext.h"
#include "ui/coveragewindow.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>

#include <algorithm>
#include <atomic>

namespace {

// Tests how the font list reports and filters by character coverage: tooltip lines, the coverage
// filter, the Japanese filter, marks for variation sequences and the window that compares faces.
// Fixture families with known character sets are set up once for the whole run, and each test then
// opens a list window of its own on a fresh folder and loads it before touching a row. The
// window's font source counts coverage lookups for one watched family, which shows when the list
// does the costly count and that it keeps the result. Many expected numbers are computed from the
// same character set tables that the fixtures are made from.
const int kJoyoRow = 4;

// Joins the sets in the order given. A character in two sets appears twice, and each id has to be
// one that FindCharacterSet knows, as its result is used directly.
QList<char32_t> CodesOf(std::initializer_list<const char *> ids)
{
    QList<char32_t> codes;
    for (const char *id : ids) {
        const CharacterSet *set = FindCharacterSet(id);
        codes.append(QList<char32_t>(set->codes, set->codes + set->size));
    }
    return codes;
}

// Counts the entries of codes that are also in the set, so a code listed twice counts twice.
// Common(JoyoShort(), "joyo") is 2133.
int Common(const QList<char32_t> &codes, const char *id)
{
    const QList<char32_t> set = CodesOf({id});
    return static_cast<int>(std::count_if(codes.begin(), codes.end(), [&](char32_t c) { return set.contains(c); }));
}

// The 2136 常用漢字 less the three of kJoyoLeftOut, which makes 2133. A face with these comes close to
// the whole set but must still fail the filter for it.
QList<char32_t> JoyoShort()
{
    QList<char32_t> joyo = CodesOf({"joyo"});
    for (const char32_t code : kJoyoLeftOut)
        joyo.removeOne(code);
    return joyo;
}

// Faces with this coverage get the whole block U+4E00 to U+9FFF, not a chosen set. That block has
// 叱 but not 𠮟, which lies beyond U+FFFF.
const QStringList kJapanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};

// Makes a family with a single Regular style. Callers set code pages, languages, sequences or
// further styles on the result where a test needs them.
FixtureFamily Family(const QString &name, const QStringList &coverage, const QList<char32_t> &codepoints = {})
{
    FixtureFamily family{name, {}, coverage, {QStringLiteral("Regular")}, {}};
    family.codepoints = codepoints;
    return family;
}

// Sets of kanji whole and in part; Japanese, Chinese and Korean designs of the same characters;
// a face with the variation sequence 葛󠄀 and one with 葛 alone.
QList<FixtureFamily> Families()
{
    const QStringList latin{QStringLiteral("latin")};
    FixtureFamily japanese = Family(QStringLiteral("Fixture Japanese"), kJapanese);
    // The Japanese and Chinese fixtures cover the same characters, so the code page is what the
    // Japanese filter has to tell them apart by.
    japanese.codepages = {17};
    FixtureFamily chinese = Family(QStringLiteral("Fixture Chinese"), kJapanese);
    chinese.codepages = {18};
    FixtureFamily korean = Family(QStringLiteral("Fixture Korean"), kJapanese);
    // No code page here: the region has to come from the language of the name.
    korean.languages = {QStringLiteral("ko")};
    FixtureFamily sequences = Family(QStringLiteral("Fixture Sequences"), kJapanese);
    // 葛 and 辻, each with the selector U+E0100. The flag marks the second as a default sequence,
    // one drawn with the glyph of the base character. Both count as sequences, hence the 2 passed
    // to KanjiBlockLine.
    sequences.sequences = {{0x845B, 0xE0100, false}, {0x8FBB, 0xE0100, true}};
    FixtureFamily styles = Family(QStringLiteral("Fixture Two Styles"), latin, JoyoShort());
    styles.styles = {QStringLiteral("Regular"), QStringLiteral("Bold")};
    // 剥 叱 填 頬 in place of 剝 𠮟 塡 頰, as モトヤLマルベリ has them.
    QList<char32_t> permitted = CodesOf({"joyo"});
    // Each official form is exchanged for its permitted one, so the list stays at 2136 characters,
    // of which 2132 are official.
    for (const CharacterAlternate &form : JoyoPermittedForms()) {
        permitted.removeOne(form.official);
        permitted.append(form.alternate);
    }
    // Eleven families make the twelve rows of kFamilies, as Fixture Two Styles has two faces. A
    // family added here changes that number and may belong in the expected lists of the filter
    // tests.
    return {
        Family(QStringLiteral("Fixture Joyo All"), latin, CodesOf({"joyo"})),
        Family(QStringLiteral("Fixture Joyo Short"), latin, JoyoShort()),
        Family(QStringLiteral("Fixture Level 2"), latin, CodesOf({"jisx0208-1", "jisx0208-2"})),
        Family(QStringLiteral("Fixture Level 4"), latin,
               CodesOf({"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4"})),
        Family(QStringLiteral("Fixture Latin"), latin),
        japanese,
        chinese,
        korean,
        sequences,
        styles,
        Family(QStringLiteral("Fixture With Permitted Forms"), latin, permitted),
    };
}

// A row a face: the Bold of Fixture Two Styles is a row of its own.
constexpr int kFamilies = 12;

// The installed fonts, counting how often the coverage of one family is asked for.
class CountingSource : public FontconfigSource
{
public:
    explicit CountingSource(QString watched) : m_watched(std::move(watched)) { }
    // Counts the call and then answers as the base class does, so the list behaves as with the
    // real source.
    std::optional<FaceCoverage> Coverage(const QString &family) const override
    {
        if (family == m_watched)
            ++asked;
        return FontconfigSource::Coverage(family);
    }
    // Mutable because Coverage is const, and atomic so that calls from several threads are all
    // counted.
    mutable std::atomic<int> asked{0};

private:
    QString m_watched;
};

class CoverageListWindow : public Window
{
public:
    // The base class has built the window by the time the body runs, so the filter bar's parts can
    // be looked up by object name. The names have to match those set in the window, or the
    // pointers stay null.
    explicit CoverageListWindow(const QString &directory, const QString &watched = QString())
        : Window(directory, std::make_unique<CountingSource>(watched))
    {
        bar = window->findChild<QWidget *>(QStringLiteral("FilterBar"));
        count = window->findChild<QLabel *>(QStringLiteral("FilterCount"));
        need = window->findChild<QLabel *>(QStringLiteral("FilterCoverage"));
    }

    // The cast holds because the constructor passes a CountingSource and nothing else.
    int Asked() const { return static_cast<const CountingSource *>(source.get())->asked; }

    QAction *Action(const char *name) const { return list->findChild<QAction *>(QString::fromLatin1(name)); }

    // The sample as typed and left, which sets the list's marks.
    bool SetSample(const QString &sample)
    {
        text1->setText(sample);
        // Leaving the field is what applies the sample, so it must really have had the focus
        // first. The focus may arrive later than the call, hence the wait before it moves on to
        // the list.
        text1->setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == text1; }))
            return false;
        return FocusList();
    }

    QWidget *bar;
    QLabel *count;
    QLabel *need;
};

QStringList Headers(QTableView *table)
{
    QStringList names;
    for (int i = 0; i < table->model()->columnCount(); ++i)
        names << table->model()->headerData(i, Qt::Horizontal).toString();
    return names;
}

// The coverage line of a fixture face with the whole CJK block and that many ideographic sequences:
// of the 常用漢字 it lacks only 𠮟, and has its permitted form 叱.
QString KanjiBlockLine(int sequences)
{
    // Compared with the sets below, the block yields 2135 of the 2136 常用漢字, since 𠮟 is outside it.
    QList<char32_t> block;
    for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
        block.append(c);
    // The 常用漢字 figures stand without a thousands separator, while those of the levels have one, so
    // only the latter goes through GroupedNumber.
    return QStringLiteral("第2水準まで全字 · 常用漢字 %1/2136 · 許容字体 1 · 第3水準 %2/1,259 · IVS %3")
        .arg(Common(block, "joyo"))
        .arg(GroupedNumber(Common(block, "jisx0213-3")))
        .arg(sequences);
}

}  // namespace

class ListCoverageTest : public QObject
{
    Q_OBJECT
private slots:
    void toolTipSaysWhatTheFaceCovers_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("line");
        QTest::newRow("three 常用漢字 left out") << "Fixture Joyo Short"
                                                 << QStringLiteral("常用漢字 2133/2136 · 第1水準 %1/2,965")
                                                        .arg(GroupedNumber(Common(JoyoShort(), "jisx0208-1")));
        // A level that is whole is named once, for the highest one reached, and no partial figures
        // for lower levels follow.
        QTest::newRow("four levels") << "Fixture Level 4" << QStringLiteral("第4水準まで全字 · 常用漢字 2136/2136");
        QTest::newRow("no kanji: no line") << "Fixture Latin" << QString();
        // Despite its name this holds the whole 常用漢字 list with the permitted forms exchanged, just
        // as Families() builds the fixture. Common() then picks out the part in 第1水準.
        QList<char32_t> level1 = CodesOf({"joyo"});
        for (const CharacterAlternate &form : JoyoPermittedForms()) {
            level1.removeOne(form.official);
            level1.append(form.alternate);
        }
        // The four official forms are missing, 2136 - 4 = 2132, and all four permitted ones are
        // there to be counted apart.
        QTest::newRow("permitted forms") << "Fixture With Permitted Forms"
                                         << QStringLiteral("常用漢字 2132/2136 · 許容字体 4 · 第1水準 %1/2,965")
                                                .arg(GroupedNumber(Common(level1, "jisx0208-1")));
    }

    void toolTipSaysWhatTheFaceCovers()
    {
        QFETCH(QString, family);
        QFETCH(QString, line);
        // Declared before the window and so destroyed after it: the folder lasts as long as the
        // window does.
        QTemporaryDir dir;
        CoverageListWindow w(dir.path(), family);
        QVERIFY(w.ShowAndLoad());
        // Loading the list must not count any coverage of the family; the first tooltip does that.
        QCOMPARE(w.Asked(), 0);
        QVERIFY(w.SetSample(QStringLiteral("Abc")));
        const QStringList lines = w.ToolTip(family).split(QLatin1Char('\n'));
        // After the name and the styles, before the face's line and the line of its sizes.
        QCOMPARE(lines.size(), line.isEmpty() ? 3 : 5);
        QCOMPARE(lines.at(0), family);
        QCOMPARE(lines.at(1), QStringLiteral("Regular のみ"));
        if (!line.isEmpty()) {
            QCOMPARE(lines.at(2), line);
            QVERIFY(lines.at(3).startsWith(QStringLiteral("字面 ")));
        }
        QVERIFY(lines.back().startsWith(QStringLiteral("Regular　400 Regular")));
        // Counted once: a new sample makes the tooltip again, not the count.
        QVERIFY(w.SetSample(QStringLiteral("xyz")));
        // A face without kanji has only three lines, so index 2 is its line of sizes, which has to
        // be the same as before.
        QCOMPARE(w.ToolTip(family).split(QLatin1Char('\n')).value(2), line.isEmpty() ? lines.at(2) : line);
        // Two tooltips, one lookup. This holds for the face without kanji too: an empty result is
        // also kept.
        QCOMPARE(w.Asked(), 1);
    }

    void sequencesInTheLineAfterTheFilterCountedTheSets()
    {
        QTemporaryDir dir;
        CoverageListWindow w(dir.path(), QStringLiteral("Fixture Sequences"));
        QVERIFY(w.ShowAndLoad());
        w.Action("CoverageFilterLevel2")->trigger();
        QVERIFY(!w.Hidden(w.Row(QStringLiteral("Fixture Sequences"))));
        // The filter decided on this row without asking Coverage(), so the full count is still to
        // come.
        QCOMPARE(w.Asked(), 0);
        // The filter counted the sets alone; the tooltip counts the sequences too, once.
        QVERIFY(w.ToolTip(QStringLiteral("Fixture Sequences")).split(QLatin1Char('\n')).contains(KanjiBlockLine(2)));
        // Changing the sample makes the tooltip anew, and the count below shows that the sequences
        // were not read again.
        QVERIFY(w.SetSample(QStringLiteral("xyz")));
        QVERIFY(w.ToolTip(QStringLiteral("Fixture Sequences")).split(QLatin1Char('\n')).contains(KanjiBlockLine(2)));
        QCOMPARE(w.Asked(), 1);
    }

    void filterByCoverage_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("line");
        // The four levels of JIS X 0213 hold every 常用漢字; those of JIS X 0208 (and the CJK block)
        // hold all but 𠮟 塡 剝 頰, and their permitted forms 叱 填 剥 頬.
        QTest::newRow("常用漢字") << "CoverageFilterJoyo"
                                  << "" << QStringList{"Fixture Joyo All", "Fixture Level 4"} << "常用漢字";
        // The Japanese, Chinese and Korean faces pass as well, since the CJK block holds both
        // levels. The names stand in the list's order, which the comparison checks too.
        QTest::newRow("level 2") << "CoverageFilterLevel2"
                                 << "" << QStringList{"Fixture Chinese", "Fixture Japanese", "Fixture Korean",
                                                      "Fixture Level 2", "Fixture Level 4",  "Fixture Sequences"}
                                 << "第2水準";
        // Both conditions apply together, and the typed name is matched without regard to case.
        QTest::newRow("level 2 and a name")
            << "CoverageFilterLevel2"
            << "level" << QStringList{"Fixture Level 2", "Fixture Level 4"} << "第2水準";
        QTest::newRow("level 4") << "CoverageFilterLevel4"
                                 << "" << QStringList{"Fixture Level 4"} << "第4水準";
        // The name finds Fixture Joyo Short, but that face lacks three 常用漢字, so nothing is left
        // and the count reads 0 / 12.
        QTest::newRow("常用漢字 and a name that has none") << "CoverageFilterJoyo"
                                                           << "short" << QStringList{} << "常用漢字";
        // 叱 填 剥 頬 now stand in for the official forms, which lets in the level 2 and block faces.
        // Fixture Joyo Short stays out, as nothing in it replaces the three it lacks.
        QTest::newRow("常用漢字, permitted forms too")
            << "CoverageFilterJoyoPermitted"
            << ""
            << QStringList{"Fixture Chinese", "Fixture Japanese", "Fixture Joyo All",  "Fixture Korean",
                           "Fixture Level 2", "Fixture Level 4",  "Fixture Sequences", "Fixture With Permitted Forms"}
            << "常用漢字・許容";
    }

    void filterByCoverage()
    {
        QFETCH(QString, choice);
        QFETCH(QString, typed);
        QFETCH(QStringList, visible);
        QFETCH(QString, line);
        QTemporaryDir dir;
        CoverageListWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        // Off at the start.
        QVERIFY(w.Action("CoverageFilterOff")->isChecked());
        QCOMPARE(w.Visible().size(), kFamilies);
        QVERIFY(!w.bar->isVisible());
        QMenu *menu = w.Action("CoverageFilter")->menu();
        QVERIFY(menu);
        // The entries are checked by position, so their order in the menu is part of the test.
        QCOMPARE(menu->actions().size(), 5);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("絞り込まない"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("常用漢字をすべて含む"));
        QCOMPARE(menu->actions().at(2)->text(), QStringLiteral("常用漢字をすべて含む (許容字体も可)"));
        QCOMPARE(menu->actions().at(3)->text(), QStringLiteral("第2水準まで含む"));
        QCOMPARE(menu->actions().at(4)->text(), QStringLiteral("第4水準まで含む"));

        QAction *chosen = w.Action(choice.toLatin1().constData());
        chosen->trigger();
        QVERIFY(chosen->isChecked());
        QVERIFY(!w.Action("CoverageFilterOff")->isChecked());
        QVERIFY(w.bar->isVisible());
        QVERIFY(w.need->isVisible());
        QCOMPARE(w.need->text(), line);
        // The bar has room for a short label only; the full wording of the menu entry is in its
        // tooltip.
        QCOMPARE(w.need->toolTip(), chosen->text());
        if (!typed.isEmpty()) {
            // The name is typed into the list itself, so the list needs the focus before the keys
            // are sent.
            QVERIFY(w.FocusList());
            QTest::keyClicks(w.list, typed);
        }
        QCOMPARE(w.Visible(), visible);
        QCOMPARE(w.count->text(), QStringLiteral("%1 / %2").arg(visible.size()).arg(kFamilies));

        // Off again, by the menu or by Escape: every row, and the line goes once nothing filters.
        if (typed.isEmpty()) {
            w.Action("CoverageFilterOff")->trigger();
        } else {
            // Sent to whichever widget has the focus after the typing. One Escape has to clear the
            // typed name and the coverage choice together.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(w.Action("CoverageFilterOff")->isChecked());
        }
        QCOMPARE(w.Visible().size(), kFamilies);
        QVERIFY(!w.bar->isVisible());
    }

    void coverageFilterWithJapaneseOnly()
    {
        QTemporaryDir dir;
        CoverageListWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        w.Action("CoverageFilterLevel2")->trigger();
        w.Action("JapaneseOnly")->trigger();
        // Six faces reach level 2. The Chinese and Korean ones go for their region, and Fixture
        // Level 2 and Level 4 do not count as Japanese either.
        QCOMPARE(w.Visible(), (QStringList{"Fixture Japanese", "Fixture Sequences"}));
        w.Action("CoverageFilterOff")->trigger();
        // The bar stays because one filter is still on; only the coverage label goes. The same two
        // rows remain, as the Japanese filter alone leaves just these.
        QVERIFY(w.bar->isVisible());
        QCOMPARE(w.Visible(), (QStringList{"Fixture Japanese", "Fixture Sequences"}));
        QVERIFY(!w.need->isVisible());
    }

    void japaneseOnlyLeavesOutOtherRegions()
    {
        QTemporaryDir dir;
        CoverageListWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        w.Action("JapaneseOnly")->trigger();
        // The Chinese code page and the Korean name say another region's forms; no word says Japanese.
        QCOMPARE(w.Visible(), (QStringList{"Fixture Japanese", "Fixture Sequences"}));
        // The role is read from the model as well, which shows that the rows are hidden for not
        // being Japanese and not for some other reason.
        for (const char *name : {"Fixture Chinese", "Fixture Korean", "Fixture Latin"})
            QVERIFY2(!w.rows->index(w.Row(QString::fromLatin1(name)), 0).data(FontListModel::JapaneseRole).toBool(),
                     name);
        QVERIFY(w.rows->index(w.Row(QStringLiteral("Fixture Japanese")), 0).data(FontListModel::JapaneseRole).toBool());
    }

    void variationSequencesInTheSample_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("japaneseMarked");
        QTest::addColumn<QString>("japaneseLacks");
        // The selector lies beyond U+FFFF, so each pair is three UTF-16 units in a QString: one
        // for the kanji and two for the selector. Building it from code points avoids writing
        // surrogates by hand.
        const char32_t kudzu[] = {0x845B, 0xE0100};
        const char32_t tsuji[] = {0x8FBB, 0xE0100};
        const QString withSelector = QString::fromUcs4(kudzu, 2);
        QTest::newRow("base alone") << QStringLiteral("葛") << false << QString();
        // The face has both 葛 and あ, so the message must name the sequence and nothing else.
        QTest::newRow("a sequence the face lacks") << withSelector
                + QStringLiteral("あ") << true << QStringLiteral("%1 (U+845B U+E0100) がありません").arg(withSelector);
        // Having 辻 itself is not enough: the face has to list the sequence even where the glyph
        // would be the same.
        QTest::newRow("a default sequence, also lacked")
            << QString::fromUcs4(tsuji, 2) << true
            << QStringLiteral("%1 (U+8FBB U+E0100) がありません").arg(QString::fromUcs4(tsuji, 2));
    }

    void variationSequencesInTheSample()
    {
        QFETCH(QString, sample);
        QFETCH(bool, japaneseMarked);
        QFETCH(QString, japaneseLacks);
        QTemporaryDir dir;
        CoverageListWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.SetSample(sample));
        // A row whose face lacks part of the sample is marked with the colour of disabled text; an
        // unmarked row gives an empty QVariant.
        const QVariant muted(w.list->palette().color(QPalette::Disabled, QPalette::Text));
        // The face with the sequences has them all, as one character each.
        QCOMPARE(w.Mark(w.Row(QStringLiteral("Fixture Sequences"))), QVariant());
        QVERIFY(!w.ToolTip(QStringLiteral("Fixture Sequences")).contains(QStringLiteral("がありません")));
        QCOMPARE(w.Mark(w.Row(QStringLiteral("Fixture Japanese"))), japaneseMarked ? muted : QVariant());
        // The missing characters come third, after the name and the styles. value(2) gives an
        // empty string if the tooltip is shorter, so the comparison fails without an assertion.
        const QString tip = w.ToolTip(QStringLiteral("Fixture Japanese"));
        if (japaneseLacks.isEmpty())
            QVERIFY2(!tip.contains(QStringLiteral("がありません")), qPrintable(tip));
        else
            QCOMPARE(tip.split(QLatin1Char('\n')).value(2), japaneseLacks);
    }

    void coverageWindowFromTheMenu()
    {
        QTemporaryDir dir;
        CoverageListWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QAction *open = w.Action("CoverageWindow");
        QCOMPARE(open->text(), QStringLiteral("文字セット…"));
        // The entry has to stand directly below the coverage filter in the list's menu.
        QCOMPARE(w.list->actions().indexOf(open), w.list->actions().indexOf(w.Action("CoverageFilter")) + 1);

        // Nothing ticked: every face of the current row (a row is one face, the Bold a row of its own).
        w.SetCurrentRow(w.Row(QStringLiteral("Fixture Two Styles Bold")));
        open->trigger();
        QList<CoverageWindow *> windows = w.window->findChildren<CoverageWindow *>();
        QCOMPARE(windows.size(), 1);
        auto *table = windows.front()->findChild<QTableView *>(QStringLiteral("CoverageTable"));
        QCOMPARE(Headers(table), (QStringList{"Fixture Two Styles Bold"}));
        // The numbers may arrive after the window opens, so the cell is polled. The Bold has the
        // characters of JoyoShort(), hence 2,133.
        QTRY_COMPARE(table->model()->index(kJoyoRow, 0).data().toString(), QStringLiteral("2,133 / 2,136"));
        QVERIFY(windows.front()->isVisible());
        windows.front()->close();
        // A closed window may be deleted only later. Waiting until it is gone makes sure that the
        // single window found further down is the new one.
        QTRY_VERIFY(w.window->findChildren<CoverageWindow *>().isEmpty());

        // Ticked rows side by side, in the list's order, each by its regular face.
        QVERIFY(w.AndReload([&] { w.SetCheckState(w.Row(QStringLiteral("Fixture Level 4")), Qt::Checked); }));
        // Ticked second but expected as the first column: the columns follow the list, not the
        // order of ticking.
        QVERIFY(w.AndReload([&] { w.SetCheckState(w.Row(QStringLiteral("Fixture Joyo All")), Qt::Checked); }));
        open->trigger();
        windows = w.window->findChildren<CoverageWindow *>();
        QCOMPARE(windows.size(), 1);
        table = windows.front()->findChild<QTableView *>(QStringLiteral("CoverageTable"));
        QCOMPARE(Headers(table), (QStringList{"Fixture Joyo All", "Fixture Level 4"}));
        QTRY_COMPARE(table->model()->index(kJoyoRow, 0).data().toString(), QStringLiteral("2,136 / 2,136"));
        // Column 1 is Fixture Level 4, which holds 第1水準 whole.
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("2,965 / 2,965"));
    }
};

// A QApplication, since these tests open real widgets. The fixtures are set up in one call for the
// whole run, so every test starts from the same twelve rows.
GLYVANTA_TEST_MAIN(ListCoverageTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_listcoverage.moc"
