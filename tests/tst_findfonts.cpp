// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "fonts/charsets.h"
#include "fonts/fontconfigsource.h"
#include "modaldialog.h"
#include "settings/settingsfile.h"
#include "testfiles.h"
#include "testmain.h"
#include "testpixels.h"
#include "testwindow.h"
#include "ui/coveragetext.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMap>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <functional>

namespace {

// Every family has printable ASCII with glyphs of its own, so that text copied out of a PDF
// reads as typed. The fillers make the list longer than it can show.
QList<FixtureFamily> Families()
{
    // From ! to ~, 94 characters. Space, 0x20, and DEL, 0x7F, stay out.
    QString ascii;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        ascii += QChar(c);
    const QStringList latin{QStringLiteral("latin")};
    const QStringList kana{QStringLiteral("latin"), QStringLiteral("kana")};
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    // The order is part of the contract: FaceLine() takes the position of a family here as its
    // index, Mincho 0, Gothic 1, Latin 2, Kana 3 and PLUS 4, and the position of a style in its
    // family as its number. A family put in the middle would shift the expected file names.
    QList<FixtureFamily> families{
        {QStringLiteral("Fixture Mincho"),
         QStringLiteral("フィクスチャ明朝"),
         japanese,
         {QStringLiteral("Regular"), QStringLiteral("Bold")},
         ascii},
        {QStringLiteral("Fixture Gothic"),
         QStringLiteral("フィクスチャゴシック"),
         japanese,
         {QStringLiteral("Regular")},
         ascii},
        {QStringLiteral("Fixture Latin"),
         {},
         latin,
         {QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Light")},
         ascii},
        {QStringLiteral("Fixture Kana"), {}, kana, {QStringLiteral("Regular")}, ascii},
        {QStringLiteral("Fixture PLUS 1"), {}, japanese, {QStringLiteral("Regular")}, ascii},
    };
    // Two digits with a leading zero, so that typing 20 finds one filler and the names sort by
    // number. With the 2 + 1 + 3 + 1 + 1 faces above, the forty fillers make the 48 rows of
    // kFamilies.
    for (int i = 1; i <= 40; ++i)
        families.append({QStringLiteral("Filler %1").arg(i, 2, 10, QLatin1Char('0')),
                         {},
                         latin,
                         {QStringLiteral("Regular")},
                         ascii});
    return families;
}

// A row a face: the Mincho's Bold and the Latin family's Bold and Light are rows of their own.
constexpr int kFamilies = 48;

// The tooltip's line of a fixture face: the number-th style of the index-th family above.
QString FaceLine(const QString &style, int weight, int index, int number)
{
    // The index is padded to three digits: index 2 with style 0 ends in fixture002-0.ttf.
    const QString file = QStringLiteral("%1/fixture%2-%3.ttf")
                             .arg(FixtureFontsDirectory())
                             .arg(index, 3, 10, QLatin1Char('0'))
                             .arg(number);
    // The style goes in at both places marked %1. The file comes last, so a percent sign in its
    // path is not taken for a placeholder by a later arg().
    return QStringLiteral("\n%1　%2 %1　幅 100%　TrueType 1.000　%3").arg(style).arg(weight).arg(file);
}

// The coverage line of a fixture face with the whole CJK block: the JIS X 0208 kanji all lie in it,
// and of the 常用漢字 only 𠮟 does not, whose permitted form 叱 does.
QString KanjiBlockLine()
{
    // Counts the codes of a set that lie in U+4E00 to U+9FFF, so the expected numbers follow the
    // program's own tables. For the 常用漢字, with 𠮟 (U+20B9F) alone outside the block, that gives
    // 2135 of 2136.
    const auto inBlock = [](const char *id) {
        const CharacterSet *set = FindCharacterSet(id);
        return static_cast<int>(
            std::count_if(set->codes, set->codes + set->size, [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }));
    };
    return QStringLiteral("\n第2水準まで全字 · 常用漢字 %1/2136 · 許容字体 1 · 第3水準 %2/1,259")
        .arg(inBlock("joyo"))
        .arg(GroupedNumber(inBlock("jisx0213-3")));
}

QString LatinFaces()
{
    // Index 2 is Fixture Latin and style 0 its Regular; Bold and Light are separate rows and do
    // not appear in this tooltip.
    return FaceLine(QStringLiteral("Regular"), 400, 2, 0);
}

QString KanaFaces()
{
    return FaceLine(QStringLiteral("Regular"), 400, 3, 0);
}

// The kana of the fourth fixture family are rectangles 380 by 520 units on an advance of 580.
QString KanaSize()
{
    // On an em of 1000 units, 380 becomes 38.0%, 520 becomes 52.0% and the advance of 580 becomes
    // 58.0%.
    return QStringLiteral("\nかな 38.0 × 52.0%（送り 58.0%）");
}

// The program's window on real fontconfig data, with the filter controls within reach. Tests type
// through Type() and read the outcome from the visible rows, the ticks and the page file.
class FixtureWindow : public Window
{
public:
    explicit FixtureWindow(const QString &directory) : Window(directory, std::make_unique<FontconfigSource>())
    {
        // The controls are found by object name once the base class has made the window. A renamed
        // control leaves a null pointer here, and the tests use these pointers without checking
        // them.
        bar = window->findChild<QWidget *>(QStringLiteral("FilterBar"));
        field = window->findChild<QLineEdit *>(QStringLiteral("FilterText"));
        count = window->findChild<QLabel *>(QStringLiteral("FilterCount"));
    }

    // Goes over every row by number, hidden ones included, and gives the names in list order. That
    // lets a test see that a tick survives while its row is filtered out.
    QStringList Ticked() const
    {
        QStringList names;
        for (int i = 0; i < Count(); ++i)
            if (CheckState(i) == Qt::Checked)
                names << Text(i);
        return names;
    }

    // Typed one key at a time into whatever has the focus, as a keyboard would.
    static void Type(const QString &text)
    {
        for (const QChar c : text) {
            // Asked again for every character, because the first one typed into the list opens the
            // filter field and moves the focus there; the rest must go to the field.
            QWidget *target = QApplication::focusWidget();
            // Qt's key codes for ASCII letters and digits equal the upper-case character, so f
            // becomes Key_F. Other characters, 明 for one, have key 0 and travel as text alone.
            const int key = c == QLatin1Char(' ')            ? Qt::Key_Space
                : c.isLetterOrNumber() && c.unicode() < 0x80 ? c.toUpper().unicode()
                                                             : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }

    // Looks among the descendants of the owner, so an action of the list is not found through the
    // view. An unknown name gives null.
    QAction *Action(QWidget *owner, const char *name) const
    {
        return owner->findChild<QAction *>(QString::fromLatin1(name));
    }

    QWidget *bar;
    QLineEdit *field;
    QLabel *count;
};

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, takes over 30 seconds or ends with an error gives a marked
    // text instead of its output. The caller's search for the expected words then fails and prints
    // that text.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Every test builds its window on a temporary folder of its own, so ticks, settings and the page
// file do not carry over from one test to the next; the fixture fonts are shared. The usual path
// is to load, focus the list, send keys or trigger an action, and then compare rows, ticks and
// page.
class FindFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void typingInTheListFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("visible");
        // The typed word occurs in the English family name, while the row is shown under its
        // Japanese one; both faces of the family match.
        QTest::newRow("other name, any case") << "mincho" << QStringList{"フィクスチャ明朝", "フィクスチャ明朝 Bold"};
        QTest::newRow("Japanese name") << "明朝" << QStringList{"フィクスチャ明朝", "フィクスチャ明朝 Bold"};
        QTest::newRow("full-width with an ideographic space")
            << "ＦＩＸＴＵＲＥ　ｐｌｕｓ" << QStringList{"Fixture PLUS 1"};
        // Space ticks a row while the list has the focus, but here the field already has it after
        // the first letter.
        QTest::newRow("a space is typed, not a tick") << "plus 1" << QStringList{"Fixture PLUS 1"};
        // The trailing space is part of the filter. The expected order is that of the list: Latin
        // names before Japanese ones, and within Fixture Latin the Light, the Regular, the Bold.
        QTest::newRow("shown and other names")
            << "fixture "
            << QStringList{"Fixture Kana",   "Fixture Latin Light",  "Fixture Latin",    "Fixture Latin Bold",
                           "Fixture PLUS 1", "フィクスチャゴシック", "フィクスチャ明朝", "フィクスチャ明朝 Bold"};
        QTest::newRow("none") << "xyz" << QStringList{};
    }

    void typingInTheListFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, visible);
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // The field is out of sight until the first key; that key must both open it and be kept as
        // its first character.
        QVERIFY(!w.bar->isVisible());
        FixtureWindow::Type(typed);
        QVERIFY(w.bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.field);
        QCOMPARE(w.field->text(), typed);
        QCOMPARE(w.Visible(), visible);
        // Rows shown over rows in total: mincho gives 2 / 48. The count is of rows, so the Bold
        // counts beside the Regular.
        QCOMPARE(w.count->text(), QStringLiteral("%1 / %2").arg(visible.size()).arg(kFamilies));
        QCOMPARE(w.Ticked(), QStringList());
        QCOMPARE(SelectedFontCount(w.window->Selection()), 0);
        // Filtering must not write the comparison page. No font is ticked, so the file still reads
        // as empty.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray());
        // This label tells how many fonts are installed, so it keeps the full number while the
        // list is filtered.
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                 QStringLiteral("インストールフォント　%1　個").arg(kFamilies));
        // Over the list's bottom rows, inside it.
        const QRect list = w.list->geometry();
        // The geometries can be compared directly because both are in the coordinates of the same
        // parent.
        QCOMPARE(w.bar->geometry().bottom(), list.bottom());
        QCOMPARE(w.bar->geometry().left(), list.left());
        QCOMPARE(w.bar->width(), list.width());
    }

    void spaceOnlyTicksInTheList()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        w.SetCurrentRow(0);
        // With the field closed, Space is still a command to the list: it ticks the current row
        // and the page reloads.
        QVERIFY(w.AndReload([&] { FixtureWindow::Type(QStringLiteral(" ")); }));
        QCOMPARE(w.Ticked(), QStringList{w.Text(0)});
        // The f opens the field and takes the focus, so the space after it is text. The one tick
        // from before must be the only one.
        FixtureWindow::Type(QStringLiteral("f "));
        QCOMPARE(w.field->text(), QStringLiteral("f "));
        QCOMPARE(w.Ticked(), QStringList{w.Text(0)});
    }

    void closingShowsAllAndKeepsTheCurrentItemInView_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("emptied") << int(Qt::Key_Backspace);
    }

    void closingShowsAllAndKeepsTheCurrentItemInView()
    {
        QFETCH(int, key);
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // Ctrl+F opens the field empty, unlike a typed letter, which opens it with that letter in
        // it.
        QTest::keyClick(w.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.field);
        QCOMPARE(w.field->text(), QString());
        FixtureWindow::Type(QStringLiteral("20"));
        QCOMPARE(w.Visible(), QStringList{"Filler 20"});
        // Down is pressed in the field but moves the current row of the list, so a row can be
        // chosen without leaving the field.
        QTest::keyClick(w.field, Qt::Key_Down);
        QCOMPARE(w.CurrentText(), QStringLiteral("Filler 20"));
        // The text is 20, so the first Backspace leaves 2 and the one sent below empties the
        // field, which closes it. Escape needs no such step.
        if (key == Qt::Key_Backspace)
            QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!w.bar->isVisible());
        QCOMPARE(w.Visible().size(), kFamilies);
        QCOMPARE(QApplication::focusWidget(), w.list);
        QCOMPARE(w.CurrentText(), QStringLiteral("Filler 20"));
        // With all 48 rows back the list is longer than its window, so it has to scroll for Filler
        // 20 to stay in sight.
        QVERIFY(w.list->viewport()->rect().contains(w.list->visualRect(w.list->currentIndex())));
        QCOMPARE(w.Ticked(), QStringList());
    }

    void arrowsSpaceAndMouseActOnVisibleItems()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // Starts from a row that the next filter hides, to force the choice of a new current row.
        w.SetCurrentRow(w.Row(QStringLiteral("Filler 01")));
        FixtureWindow::Type(QStringLiteral("fixture "));
        // The current item was hidden: the first one found takes its place, quietly.
        QCOMPARE(w.CurrentText(), QStringLiteral("Fixture Kana"));
        // Quietly means that the preview keeps its font: the new current row is not treated as if
        // the user had chosen it.
        QCOMPARE(w.text2->toolTip(), w.text2->font().family());
        QVERIFY(w.text2->font().family() != QStringLiteral("Fixture Kana"));
        QTest::keyClick(w.field, Qt::Key_Down);
        QCOMPARE(w.CurrentText(), QStringLiteral("Fixture Latin Light"));
        QTest::keyClick(w.field, Qt::Key_Down);
        QCOMPARE(w.CurrentText(), QStringLiteral("Fixture Latin"));
        // Return hands the focus back to the list and leaves the filter in force, so the Space
        // that follows ticks instead of being typed.
        QTest::keyClick(w.field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.list);
        QVERIFY(w.AndReload([&] { QTest::keyClick(w.list, Qt::Key_Space); }));
        // The row number counts hidden rows too, yet the click has to land on the row where the
        // filter now shows it.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture PLUS 1"))); }));
        QCOMPARE(w.Ticked(), (QStringList{"Fixture Latin", "Fixture PLUS 1"}));
        QVERIFY(w.bar->isVisible());

        // Nothing shown: Space has nothing to tick.
        w.field->setText(QStringLiteral("nothing"));
        QCOMPARE(w.Visible(), QStringList());
        QVERIFY(w.FocusList());
        // The ticked rows are hidden now. Space must not reach them through a current row that is
        // out of sight, or one of the two ticks would go.
        QTest::keyClick(w.list, Qt::Key_Space);
        QCOMPARE(w.Ticked(), (QStringList{"Fixture Latin", "Fixture PLUS 1"}));
        QCOMPARE(SelectedFontCount(w.window->Selection()), 2);
    }

    void theCurrentItemStaysClearOfTheField()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        FixtureWindow::Type(QStringLiteral("filler"));
        QCOMPARE(w.Visible().size(), 40);
        // The position of the field is in window coordinates and visualRect() in those of the
        // viewport, so it is mapped before the two are compared.
        const int fieldTop = w.list->viewport()->mapFrom(w.window.get(), w.bar->pos()).y();
        // Down to the last rows but two: the list can scroll that far.
        for (int i = 0; i < 37; ++i) {
            // From the first of the 40 rows, 37 steps end at Filler 38. Below that the list has
            // nothing left to scroll, and the last two rows may lie under the field.
            QTest::keyClick(w.field, Qt::Key_Down);
            QVERIFY2(w.list->visualRect(w.list->currentIndex()).bottom() < fieldTop, qPrintable(w.CurrentText()));
        }
    }

    void inputMethodTextGoesIntoTheField()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // Qt sends input method events just to widgets with this attribute; without it Japanese
        // could not be typed straight into the list.
        QVERIFY(w.list->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent composing(QStringLiteral("みんちょう"), {});
        // Text still being composed is enough to open the field and move the focus, so that the
        // committed text arrives in the field and not in the list.
        QApplication::sendEvent(w.list, &composing);
        QVERIFY(w.bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.field);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("明朝"));
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        // The field holds the committed text alone; the kana of the composition leave nothing
        // behind.
        QCOMPARE(w.field->text(), QStringLiteral("明朝"));
        QCOMPARE(w.Visible(), (QStringList{"フィクスチャ明朝", "フィクスチャ明朝 Bold"}));
        QCOMPARE(w.count->text(), QStringLiteral("2 / %1").arg(kFamilies));
    }

    void japaneseOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("alone") << ""
                               << QStringList{"Fixture PLUS 1", "フィクスチャゴシック", "フィクスチャ明朝",
                                              "フィクスチャ明朝 Bold"};
        // Both conditions apply together. The typed text already singles out the Mincho rows, and
        // these pass the Japanese test as well.
        QTest::newRow("with the filter") << "fixture m" << QStringList{"フィクスチャ明朝", "フィクスチャ明朝 Bold"};
    }

    void japaneseOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, visible);
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QAction *only = w.Action(w.list, "JapaneseOnly");
        QVERIFY(only);
        // Under this policy the context menu is made of the widget's actions in their order, so
        // checking actions() below checks the menu.
        QCOMPARE(w.list->contextMenuPolicy(), Qt::ActionsContextMenu);
        // The list's menu also filters by coverage, opens the coverage window, opens font files and
        // installs them, shows a variable row's axes, opens the glyph window, saves and opens
        // comparisons, makes a proof sheet and ticks a family.
        QCOMPARE(w.list->actions().mid(0, 9),
                 (QList<QAction *>{only, w.Action(w.list, "CoverageFilter"), w.Action(w.list, "CoverageWindow"),
                                   w.Action(w.list, "OpenFontFiles"), w.Action(w.list, "OpenFontFolder"),
                                   w.Action(w.list, "InstallFonts"), w.Action(w.list, "InstallTickedFonts"),
                                   w.Action(w.list, "ShowAxes"), w.Action(w.list, "GlyphWindow")}));
        QStringList sets;
        for (const QAction *action : w.list->actions().mid(9))
            sets << action->objectName();
        QCOMPARE(sets,
                 (QStringList{"ComparisonSetsSeparator", "SaveComparisonSet", "OpenComparisonSet",
                              "RecentComparisonSets", "ProofSheet", "TickFamilyWeights"}));
        // The install actions exist from the start but stay out of the menu of a freshly loaded
        // window.
        QVERIFY(!w.Action(w.list, "InstallFonts")->isVisible());
        QVERIFY(!w.Action(w.list, "InstallTickedFonts")->isVisible());
        QCOMPARE(only->text(), QStringLiteral("日本語フォントのみ"));
        QVERIFY(only->isCheckable());
        QVERIFY(!only->isChecked());
        QCOMPARE(w.Visible().size(), kFamilies);

        QVERIFY(w.FocusList());
        FixtureWindow::Type(typed);
        only->trigger();
        QCOMPARE(w.Visible(), visible);
        if (!typed.isEmpty())
            QCOMPARE(w.count->text(), QStringLiteral("%1 / %2").arg(visible.size()).arg(kFamilies));
        only->trigger();
        // Switching the action off lifts its own condition and no more: with fixture m typed, 2
        // rows remain; with nothing typed, all 48 return.
        QCOMPARE(w.Visible().size(), typed.isEmpty() ? kFamilies : 2);
        QCOMPARE(w.Ticked(), QStringList());
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray());
    }

    void aFilterInForceIsShownAndEscapeInTheListLiftsIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("japaneseOnly");
        QTest::addColumn<int>("shown");
        QTest::newRow("typed, then Return") << "mincho" << false << 2;
        // The four are Gothic, PLUS 1 and the two Mincho faces. Fixture Kana has kana but no kanji
        // and is not counted as Japanese.
        QTest::newRow("Japanese only") << "" << true << 4;
        QTest::newRow("both") << "fixture m" << true << 2;
    }

    void aFilterInForceIsShownAndEscapeInTheListLiftsIt()
    {
        QFETCH(QString, typed);
        QFETCH(bool, japaneseOnly);
        QFETCH(int, shown);
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // A tick made before any filter, to be found again after the filter is lifted.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("フィクスチャ明朝"))); }));
        // Remembers where each visible control stands. The bar has to lie over the list, so
        // showing it must not move or resize anything else in the window.
        QMap<QString, QRect> placed;
        for (const QWidget *control : w.window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (control->isVisible())
                placed.insert(control->objectName(), control->geometry());
        QAction *only = w.Action(w.list, "JapaneseOnly");
        auto *onlyLabel = w.bar->findChild<QLabel *>(QStringLiteral("FilterJapaneseOnly"));
        QVERIFY(onlyLabel);

        if (!typed.isEmpty()) {
            FixtureWindow::Type(typed);
            // Return puts the focus back into the list, which is where the Escape further down
            // must work.
            QTest::keyClick(w.field, Qt::Key_Return);
        }
        if (japaneseOnly)
            only->trigger();
        QCOMPARE(QApplication::focusWidget(), w.list);
        QVERIFY(w.bar->isVisible());
        QVERIFY(w.list->geometry().contains(w.bar->geometry()));
        QCOMPARE(w.field->text(), typed);
        QCOMPARE(w.count->text(), QStringLiteral("%1 / %2").arg(shown).arg(kFamilies));
        // The label shows the reason for the shorter list when no text is typed; without the
        // action in force it stays hidden.
        QCOMPARE(onlyLabel->isVisible(), japaneseOnly);
        QCOMPARE(onlyLabel->text(), QStringLiteral("日本語のみ"));
        QCOMPARE(w.Visible().size(), shown);
        for (const QWidget *control : w.window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (placed.contains(control->objectName()))
                QCOMPARE(control->geometry(), placed.value(control->objectName()));

        // One Escape in the list lifts both conditions at once: it empties the field, unchecks the
        // action and closes the bar, with the ticks left alone.
        QTest::keyClick(w.list, Qt::Key_Escape);
        QVERIFY(!w.bar->isVisible());
        QVERIFY(!only->isChecked());
        QCOMPARE(w.field->text(), QString());
        QCOMPARE(w.Visible().size(), kFamilies);
        QCOMPARE(QApplication::focusWidget(), w.list);
        QCOMPARE(w.Ticked(), QStringList{"フィクスチャ明朝"});
        QCOMPARE(SelectedFontCount(w.window->Selection()), 1);
        // With no filter left, another Escape changes nothing; it must not take the tick away.
        QTest::keyClick(w.list, Qt::Key_Escape);
        QCOMPARE(w.Visible().size(), kFamilies);
        QCOMPARE(w.Ticked(), QStringList{"フィクスチャ明朝"});
    }

    void theSelectionStaysWithItsRow()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        const int latin = w.Row(QStringLiteral("Fixture Latin"));
        w.ClickText(latin);
        QCOMPARE(w.SelectedRows(), QList<int>{latin});
        // The Latin family is not Japanese, so its selected row disappears, and no other row may
        // become selected in its place.
        w.Action(w.list, "JapaneseOnly")->trigger();
        QVERIFY(w.SelectedRows().isEmpty());
        QTest::keyClick(w.list, Qt::Key_Escape);
        // The selection returns to the same row, and the preview still has that row's font, as if
        // the row had never been hidden.
        QCOMPARE(w.SelectedRows(), QList<int>{latin});
        QCOMPARE(w.text2->font().family(), QStringLiteral("Fixture Latin"));
    }

    void emptyingTheFieldKeepsTheJapaneseOnlyLine()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        w.Action(w.list, "JapaneseOnly")->trigger();
        FixtureWindow::Type(QStringLiteral("gothic"));
        QCOMPARE(w.count->text(), QStringLiteral("1 / %1").arg(kFamilies));
        // Six presses for the six letters of gothic. An emptied field closes the bar when the text
        // was the only filter, but here the Japanese-only condition still holds, so the bar stays
        // and the count goes from 1 back to 4.
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QVERIFY(w.bar->isVisible());
        QCOMPARE(w.count->text(), QStringLiteral("4 / %1").arg(kFamilies));
        // Triggering the action again removes the last condition, and the bar goes with it.
        w.Action(w.list, "JapaneseOnly")->trigger();
        QVERIFY(!w.bar->isVisible());
        QCOMPARE(w.Visible().size(), kFamilies);
    }

    // Tick A, hide it, untick B, show everything again: as if nothing had been hidden.
    void findingLeavesTicksAndPageAsTheyWere_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("filter") << "filter";
        QTest::newRow("Japanese only") << "japanese";
        QTest::newRow("marks") << "marks";
    }

    void findingLeavesTicksAndPageAsTheyWere()
    {
        QFETCH(QString, how);
        // Chosen so that the filter 明 and the Japanese-only action both hide this family and keep
        // the other one in sight.
        const QString a = QStringLiteral("Fixture Latin");
        const QString b = QStringLiteral("フィクスチャ明朝");
        QTemporaryDir used;
        QTemporaryDir plain;
        FixtureWindow w(used.path());
        // Goes through the same ticks without any hiding; its page is the one to compare with.
        FixtureWindow reference(plain.path());
        for (FixtureWindow *window : {&w, &reference}) {
            QVERIFY(window->ShowAndLoad());
            // A sample that the Latin family cannot fully show, so its row is marked in the third
            // case.
            window->text1->setText(QStringLiteral("漢A"));
            QVERIFY(window->FocusList());
            QVERIFY(window->AndReload([&] { window->ClickCheckBox(window->Row(a)); }));
            QVERIFY(window->AndReload([&] { window->ClickCheckBox(window->Row(b)); }));
        }
        // The reference window was opened last and may be the active one. Typed keys go to the
        // focus widget, so this window has to be active first.
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QVERIFY(w.FocusList());
        if (how == QLatin1String("filter")) {
            FixtureWindow::Type(QStringLiteral("明"));
        } else if (how == QLatin1String("japanese")) {
            w.Action(w.list, "JapaneseOnly")->trigger();
        } else {
            // The marked row stays visible: this case shows that marking alone does not disturb
            // ticks or page either.
            QVERIFY(w.Marked(w.Row(a)));
        }
        QCOMPARE(w.Hidden(w.Row(a)), how != QLatin1String("marks"));
        // The page is written anew while the ticked Latin row may be hidden. A page built from the
        // visible rows would lose that font.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(b)); }));
        if (how == QLatin1String("filter"))
            QTest::keyClick(w.field, Qt::Key_Escape);
        else if (how == QLatin1String("japanese"))
            w.Action(w.list, "JapaneseOnly")->trigger();
        QVERIFY(reference.AndReload([&] { reference.ClickCheckBox(reference.Row(b)); }));

        QCOMPARE(w.Visible().size(), kFamilies);
        QCOMPARE(w.Ticked(), QStringList{a});
        QCOMPARE(w.Ticked(), reference.Ticked());
        // Compared byte for byte, so order, numbering and sample have to be the same as without
        // hiding.
        QCOMPARE(ReadAll(ComparisonPagePath(used.path())), ReadAll(ComparisonPagePath(plain.path())));
        QCOMPARE(SelectedFontCount(w.window->Selection()), 1);
        // With one font ticked, its name stands at index 1 of the selection.
        QCOMPARE(w.window->Selection()[1], a);
        QCOMPARE(w.window->Selection()[1], reference.window->Selection()[1]);
        // Neither the filter nor the action leaves a trace in the settings; the folder must hold
        // the same files as the reference, too.
        QCOMPARE(ReadAll(SettingsFilePath(used.path())), QByteArray("[TEXT]"));
        QCOMPARE(QDir(used.path()).entryList(QDir::Files), QDir(plain.path()).entryList(QDir::Files));
    }

    void marks_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("byRedisplay");
        QTest::addColumn<QString>("latinTip");
        QTest::addColumn<QString>("kanaTip");
        // Missing characters are listed once each in the order of the sample, with spaces between.
        // Latin has ABC but none of the other four; Kana lacks just 漢.
        QTest::newRow("plain text, given to the preview")
            << "あいう漢ABC" << false << "Fixture Latin\nRegular のみ\nあ い う 漢 がありません" + LatinFaces()
            << "Fixture Kana\nRegular のみ\n漢 がありません" + KanaSize() + KanaFaces();
        // The 漢 stands inside a tag and is not shown, so no font has to have it. The reference
        // &#x3042; is あ, which Latin lacks and Kana has; &lt; is a plain ASCII sign.
        QTest::newRow("markup not counted, references decoded, by redisplay")
            << "<b title='漢'>AB</b>&#x3042;&lt;" << true
            << "Fixture Latin\nRegular のみ\nあ がありません" + LatinFaces()
            << "Fixture Kana\nRegular のみ" + KanaSize() + KanaFaces();
        QTest::newRow("all there") << "<i>Abc</i> 123" << true << "Fixture Latin\nRegular のみ" + LatinFaces()
                                   << "Fixture Kana\nRegular のみ" + KanaSize() + KanaFaces();
    }

    void marks()
    {
        QFETCH(QString, sample);
        QFETCH(bool, byRedisplay);
        QFETCH(QString, latinTip);
        QFETCH(QString, kanaTip);
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        // A row that cannot show the sample is drawn in the palette's colour for disabled text; a
        // row that can has no colour of its own, an empty QVariant.
        const QVariant muted(w.list->palette().color(QPalette::Disabled, QPalette::Text));
        // The start-up sample has kana: the Latin family cannot show it.
        QCOMPARE(w.Mark(w.Row(QStringLiteral("Fixture Latin"))), muted);
        QCOMPARE(w.Mark(w.Row(QStringLiteral("Fixture Kana"))), QVariant());

        w.text1->setText(sample);
        if (byRedisplay) {
            // The first of two ways for a new sample to take effect: the button writes and loads
            // the page again.
            QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        } else {
            w.text1->setFocus();
            // The second way is leaving the text field for the list, so the focus must really be
            // in the field before it is moved away.
            QTRY_COMPARE(QApplication::focusWidget(), w.text1);
            QVERIFY(w.FocusList());
            QCOMPARE(w.text2->text(), sample);
        }
        QCOMPARE(w.ToolTip(QStringLiteral("Fixture Latin")), latinTip);
        QCOMPARE(w.ToolTip(QStringLiteral("Fixture Kana")), kanaTip);
        // Mark and tooltip must agree: the row is muted exactly when its tooltip reports missing
        // characters.
        QCOMPARE(w.Mark(w.Row(QStringLiteral("Fixture Latin"))),
                 latinTip.contains(QStringLiteral("がありません")) ? muted : QVariant());
        QCOMPARE(w.Mark(w.Row(QStringLiteral("Fixture Kana"))),
                 kanaTip.contains(QStringLiteral("がありません")) ? muted : QVariant());
        // This family has Latin, kana and kanji, so none of the three samples may mark it.
        QCOMPARE(w.Mark(w.Row(QStringLiteral("フィクスチャ明朝"))), QVariant());
        QCOMPARE(w.Ticked(), QStringList());
    }

    void toolTipsSayWhatAFontIs()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        // The lines come in a fixed order: shown name, other name, styles, coverage, sizes, then
        // the face with its file.
        QCOMPARE(w.ToolTip(QStringLiteral("フィクスチャ明朝")),
                 QStringLiteral("フィクスチャ明朝\nFixture Mincho\nRegular のみ") + KanjiBlockLine()
                     + QStringLiteral("\n字面 20.0 × 40.0%　かな 20.0 × 40.0%（送り 40.0%）")
                     + FaceLine(QStringLiteral("Regular"), 400, 0, 0));
        // The style-linked Bold is a row of its own, by its full name.
        QCOMPARE(w.ToolTip(QStringLiteral("フィクスチャ明朝 Bold")),
                 QStringLiteral("フィクスチャ明朝 Bold\nFixture Mincho Bold\nBold のみ") + KanjiBlockLine()
                     + QStringLiteral("\n字面 35.0 × 40.0%　かな 35.0 × 40.0%（送り 55.0%）")
                     + FaceLine(QStringLiteral("Bold"), 700, 0, 1));
        // This family has no second name, so the line for it is left out instead of being empty.
        QCOMPARE(w.ToolTip(QStringLiteral("Fixture PLUS 1")),
                 QStringLiteral("Fixture PLUS 1\nRegular のみ") + KanjiBlockLine()
                     + QStringLiteral("\n字面 44.0 × 56.0%　かな 44.0 × 56.0%（送り 64.0%）")
                     + FaceLine(QStringLiteral("Regular"), 400, 4, 0));
        QCOMPARE(w.text2->toolTip(), w.text2->font().family());
        w.ClickText(w.Row(QStringLiteral("Fixture Kana")));
        // A click on a row changes the preview's font, and its tooltip has to follow.
        QCOMPARE(w.text2->toolTip(), QStringLiteral("Fixture Kana"));
    }

    void f5Redisplays()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture Kana"))); }));
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        // This button clears the page down to one line end but must keep the tick, or F5 could not
        // bring back the same bytes.
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command3"), Qt::LeftButton); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
        QVERIFY(w.AndReload([&] { QTest::keyClick(w.window.get(), Qt::Key_F5); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
    }

    void viewMenuSavesAPdfAndPrints()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QCOMPARE(w.view->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (const QAction *action : w.view->actions())
            texts << action->text();
        // The page's options follow (tst_typesetting), then the sets and the proof sheet.
        QCOMPARE(texts.mid(0, 2), (QStringList{"PDFとして保存…", "印刷…"}));
        // The full number is pinned, so a new action in this menu has to be added here too; index
        // 14 pins the place of one in the middle.
        QCOMPARE(texts.size(), 20);
        QCOMPARE(texts.at(14), QStringLiteral("文字を比べる…"));
        QCOMPARE(texts.last(), QStringLiteral("見本帳PDF…"));

        w.text1->setText(QStringLiteral("Sample 123"));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture Latin"))); }));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture Kana"))); }));
        // The page file is ready before the view has drawn it. The PDF is made from the view, so
        // wait until the second font appears there.
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("2　Fixture Kana")), kViewTimeout);
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));

        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The dialog is expected to open in the documents folder, which may not exist in the
        // test's environment.
        QVERIFY(QDir().mkpath(documents));
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
        QString startedIn;
        QStringList suggested;
        // Set up before the shortcut is sent, because the dialog appears while the key press is
        // being handled.
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            startedIn = dialog->directory().absolutePath();
            suggested = dialog->selectedFiles();
            // Typed where a user would type it.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(pdf);
            // Queued so that this handler returns before the dialog closes. Should the name field
            // not be found, the suggested name is used and the path comparison below fails.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        // Has to listen before the shortcut, or a quick end of the printing could be missed.
        QSignalSpy printed(w.view, &QWebEngineView::pdfPrintingFinished);
        QTest::keyClick(w.window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(printed.wait(kViewTimeout));
        // The signal carries the path and then whether writing succeeded.
        QCOMPARE(printed.at(0).at(0).toString(), pdf);
        QCOMPARE(printed.at(0).at(1).toBool(), true);
        QCOMPARE(startedIn, QDir(documents).absolutePath());
        QCOMPARE(suggested,
                 QStringList{QDir(documents).filePath(
                     QStringLiteral("フォント比較_%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)))});

        // The dash sends the text to standard output. simplified() turns line breaks and runs of
        // spaces into single spaces, so the layout of the PDF does not affect the search.
        const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
        QVERIFY2(text.contains(QStringLiteral("Fixture Latin")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Fixture Kana")), qPrintable(text));
        // Once for each of the two ticked fonts; a third would mean that something besides the
        // samples was printed.
        QVERIFY2(text.count(QStringLiteral("Sample 123")) == 2, qPrintable(text));
        const QStringList fonts = Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
        for (const QString &face : {QStringLiteral("FixtureLatin-Regular"), QStringLiteral("FixtureKana-Regular")}) {
            // The name is searched for as part of a line, since an embedded subset carries a
            // prefix before the font's own name.
            const QStringList lines = fonts.filter(face);
            QVERIFY2(!lines.isEmpty(), qPrintable(fonts.join(QLatin1Char('\n'))));
            // name type encoding emb sub uni object ID
            QVERIFY2(lines.front().contains(QStringLiteral(" yes ")), qPrintable(lines.front()));
        }

        // The file dialog had the activation; without it back, the next shortcut may not reach the
        // window.
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        bool printDialogShown = false;
        WhenShown<QPrintDialog>([&](QPrintDialog *dialog) {
            printDialogShown = true;
            // Nothing is sent to a printer: the test is about the dialog coming up.
            dialog->reject();
        });
        QTest::keyClick(w.window.get(), Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(printDialogShown);
        // Neither saving nor the cancelled printing may rewrite the page or take the view to
        // another one.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
        QCOMPARE(w.view->url(), QUrl::fromLocalFile(ComparisonPagePath(dir.path())));
    }

    void screenshots()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(QDir().mkpath(QStringLiteral(GLYVANTA_SCREENSHOT_DIR)));
        // A font with kana ticked: the sample's first character is its square.
        QVERIFY(w.AndReload([&] { w.SetCheckState(w.Row(QStringLiteral("Fixture Kana")), Qt::Checked); }));
        // 30 points are 40 pixels at 96 dpi. The glyph is drawn by Qt on its own as the measure
        // for what the view shows.
        const QSize square = GlyphDrawnByQt(QStringLiteral("Fixture Kana"), 40, QStringLiteral("あ"));  // 30 pt
        // Cuts the area of the view out of a picture of the whole window, so that glyphs in the
        // list are not mistaken for the sample.
        const auto page = [&](const QImage &shot) {
            return shot.copy(QRect(w.view->mapTo(w.window.get(), QPoint(0, 0)), w.view->size()));
        };
        // The view paints some time after loading, so pictures are taken again until the square is
        // there or the time runs out.
        QTRY_VERIFY_WITH_TIMEOUT(Near(FirstGlyph(page(w.window->grab().toImage()), 1), square), kViewTimeout);
        QVERIFY(w.FocusList());
        FixtureWindow::Type(QStringLiteral("fixture"));
        // The field being open is not enough; the rows must be filtered too before the picture is
        // saved.
        QTRY_VERIFY(w.bar->isVisible() && !w.Visible().contains(QStringLiteral("Filler 01")));
        const QImage filter = w.window->grab().toImage();
        QVERIFY(filter.save(QStringLiteral(GLYVANTA_SCREENSHOT_DIR "/filter.png")));
        QTest::keyClick(w.field, Qt::Key_Escape);
        QTRY_VERIFY(!w.bar->isVisible() && w.Visible().size() == kFamilies);
        const QImage marks = w.window->grab().toImage();
        QVERIFY(marks.save(QStringLiteral(GLYVANTA_SCREENSHOT_DIR "/marks.png")));
        // Both show the page with its square, the first the search field with the typed text.
        for (const QImage &shot : {filter, marks})
            QVERIFY(Near(FirstGlyph(page(shot), 1), square));
        // Taken with the bar already hidden; a hidden widget keeps its place and size, so the same
        // area can be cut from both pictures.
        const QRect bar(w.bar->mapTo(w.window.get(), QPoint(0, 0)), w.bar->size());
        QVERIFY(InkLines(filter.copy(bar)) > 0);
        // In the second picture list rows stand where the field was, so the two areas cannot be
        // alike.
        QVERIFY(filter.copy(bar) != marks.copy(bar));
    }
};

// The fonts come from Families(), whose order FaceLine() relies on. A QApplication is needed here
// because the tests open real windows.
GLYVANTA_TEST_MAIN(FindFontsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_findfonts.moc"
