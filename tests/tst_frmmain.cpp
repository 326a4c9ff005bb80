// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fonts/fontsource.h"
#include "settings/settingsfile.h"
#include "errorbox.h"
#include "testfiles.h"
#include "testpage.h"
#include "testpixels.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"
#include "ui/layout.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace {

// Rows follow this order, so kSixFonts[3] is the font of row 3. The tests that use these names
// look at rows, focus and the preview font's family name.
const QStringList kSixFonts{QStringLiteral("Alpha One"),  QStringLiteral("Beta Two"),     QStringLiteral("Gamma Three"),
                            QStringLiteral("Delta Four"), QStringLiteral("Epsilon Five"), QStringLiteral("Zeta Six")};

// The window leaves out the name with @, so five names give four rows: 0 is IPA明朝, 1 is IPAゴシック, 2
// is DejaVu Serif and 3 is DejaVu Sans. The row numbers in the tests below count this way.
const QStringList kFixtureFonts{QStringLiteral("IPA明朝"), QStringLiteral("@IPA明朝"), QStringLiteral("IPAゴシック"),
                                QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")};

// The sample selected in part by the user, with a preview of its own to tell a copy from it.
void SelectABCOfTheSample(Window &w)
{
    // A failed check in this helper returns from the helper alone, so callers have to ask
    // QTest::currentTestFailed() before they go on.
    QVERIFY(w.ShowAndLoad());
    w.text2->setText(QStringLiteral("preview"));
    // The click comes before setSelection because gaining the focus selects the whole sample and
    // would replace a selection made earlier. Position 5 is just after the five kana, so three
    // characters from there are "ABC".
    QTest::mouseClick(w.text1, Qt::LeftButton, {}, QPoint(5, w.text1->height() / 2));
    QCOMPARE(QApplication::focusWidget(), w.text1);
    w.text1->setSelection(5, 3);
    QCOMPARE(w.text1->selectedText(), QStringLiteral("ABC"));
}

// Counts what the window asks of the fonts for its marks and tooltips.
class CountingSource : public ListFontSource
{
public:
    using ListFontSource::ListFontSource;
    // The answer is the base class's own, so counting doesn't change what the window shows.
    bool HasAllCharacters(const QString &family, const QString &text) const override
    {
        asked.insert(family);
        ++questions;
        return ListFontSource::HasAllCharacters(family, text);
    }
    // Both counters are mutable because the overridden method is const. This set holds each family
    // once, and the number below also counts repeated questions about the same family.
    mutable QSet<QString> asked;
    mutable int questions = 0;
};

}  // namespace

// Each test that opens a window gives it a temporary folder for its settings file and comparison
// page, and declares the folder first so that the window is destroyed before it. The usual course
// is to build the Window, call ShowAndLoad, act on a control inside AndReload, and then check. The
// page file is compared at once, while the text in the web view is waited for, since the view
// renders in its own time.
class FrmMainTest : public QObject
{
    Q_OBJECT
private slots:
    void firstStartUp()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        // Before the first tick the page file has no content. A page built from no fonts holds
        // "\r\n" instead, so other tests can tell "not rebuilt" from "rebuilt empty".
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray());
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]"));
        QCOMPARE(w.text1->text(), QStringLiteral("あいうえおABC"));
        QCOMPARE(w.text2->text(), w.text1->text());
        // The label counts the rows of the list, 4, and not the five names the source was given.
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                 QStringLiteral("インストールフォント　4　個"));
        QStringList listed;
        for (int i = 0; i < w.Count(); ++i) {
            listed << w.Text(i);
            QCOMPARE(w.CheckState(i), Qt::Unchecked);
        }
        QCOMPARE(listed, (QStringList{"IPA明朝", "IPAゴシック", "DejaVu Serif", "DejaVu Sans"}));
        QStringList sizes;
        for (int i = 0; i < w.combo->count(); ++i)
            sizes << w.combo->itemText(i);
        QCOMPARE(sizes, (QStringList{"15", "20", "30", "40", "50", "70", "100", "150", "200"}));
        QCOMPARE(w.combo->currentText(), QStringLiteral("30"));
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Glyvanta"));
        QVERIFY(!w.window->windowIcon().isNull());
        QCOMPARE(w.list->font().family(), w.source->JapaneseStandIn(QStringLiteral("ＭＳ 明朝")));

        QVERIFY(w.ShowAndLoad());
        QCOMPARE(QApplication::focusWidget(), w.list);
        QCOMPARE(w.view->url(), QUrl::fromLocalFile(ComparisonPagePath(dir.path())));
        // A line edit that got the focus would have its text selected; an empty selection shows
        // that start-up didn't pass through the sample box.
        QCOMPARE(w.text1->selectedText(), QString());
        const QRect screen = w.window->screen()->availableGeometry();
        // Only the horizontal centre is checked, with 40 pixels to spare on either side.
        QVERIFY(qAbs(w.window->frameGeometry().center().x() - screen.center().x()) <= 40);
    }

    void startUpReadsTheSavedTextAndShowsTheLastPage()
    {
        QTemporaryDir dir;
        // Both files must be in place before the Window is built, because the sample is already
        // checked before the window is shown.
        QFile ini(SettingsFilePath(dir.path()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[TEXT]\r\nkey1=保存した文\r\n").toUtf8());
        ini.close();
        QFile page(ComparisonPagePath(dir.path()));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(QStringLiteral("前回のページ").toUtf8());
        page.close();

        Window w(dir.path(), kFixtureFonts);
        QCOMPARE(w.text1->text(), QStringLiteral("保存した文"));
        QCOMPARE(w.text2->text(), QStringLiteral("保存した文"));
        QVERIFY(w.ShowAndLoad());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QStringLiteral("前回のページ"), kViewTimeout);
        // Start-up shows the old page without writing it again: the file still holds bytes that no
        // build of the page would give.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QStringLiteral("前回のページ").toUtf8());
    }

    void tickByMouseAndBySpace()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());

        // The file is compared right after the reload, and the view's text is polled because
        // reading it back from the engine can lag behind.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        QCOMPARE(w.CheckState(0), Qt::Checked);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"IPA明朝"}, "30", "あいうえおABC").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QStringLiteral("1　IPA明朝\nあいうえおABC"), kViewTimeout);

        w.list->setFocus();
        // Space acts on the current row, so the row is set first. Row 2 joins the font already on
        // the page and becomes number 2 there.
        w.SetCurrentRow(2);
        QVERIFY(w.AndReload([&] { QTest::keyClick(w.list, Qt::Key_Space); }));
        QCOMPARE(w.CheckState(2), Qt::Checked);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 PageFile({"IPA明朝", "DejaVu Serif"}, "30", "あいうえおABC").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view),
                                  QStringLiteral("1　IPA明朝\nあいうえおABC\n2　DejaVu Serif\nあいうえおABC"),
                                  kViewTimeout);
        QCOMPARE(w.text2->font().family(), QStringLiteral("DejaVu Serif"));
    }

    void pageUsesTheCurrentSizeAndText()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        // "abc" is not one of the sizes offered, yet it reaches the page as typed. The sample
        // isn't escaped either: the file holds <b>x</b> and the view shows x.
        w.combo->setEditText(QStringLiteral("abc"));
        w.text1->setText(QStringLiteral("<b>x</b>"));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray());  // not rebuilt on a change
        // This tick is what builds the page, and the size and text are taken as they stand at that
        // moment.
        QVERIFY(w.AndReload([&] { w.SetCheckState(1, Qt::Checked); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"IPAゴシック"}, "abc", "<b>x</b>").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QStringLiteral("1　IPAゴシック\nx"), kViewTimeout);
    }

    void untickLeavesAnEmptyPage()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(1); }));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(1); }));
        QCOMPARE(w.CheckState(1), Qt::Unchecked);
        // A line break is what a page with no fonts consists of, so the file was written again
        // after the untick and not just left.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QString(), kViewTimeout);
        // Unticking takes the font out of the selection too. Command3 behaves differently: it
        // clears the ticks and the page but keeps the selection.
        QCOMPARE(SelectedFontCount(w.window->Selection()), 0);
    }

    void clearThenRedisplayAndReTick()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(1); }));

        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command3"), Qt::LeftButton); }));
        for (int i = 0; i < w.Count(); ++i)
            QCOMPARE(w.CheckState(i), Qt::Unchecked);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QString(), kViewTimeout);
        // The ticks are gone, yet the selection still holds both fonts. The click on Command1
        // below depends on this to bring the page back.
        QCOMPARE(SelectedFontCount(w.window->Selection()), 2);

        // 再表示 right after クリア brings the page back, and the list ticks its fonts again.
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 PageFile({"IPA明朝", "IPAゴシック"}, "30", "あいうえおABC").toUtf8());
        QCOMPARE(w.CheckState(0), Qt::Checked);
        QCOMPARE(w.CheckState(1), Qt::Checked);
        QCOMPARE(w.CheckState(2), Qt::Unchecked);

        // A click on a font of the page is then an untick, as the tick shows.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        QCOMPARE(w.CheckState(0), Qt::Unchecked);
        // The remaining font moves up: IPAゴシック was number 2 and is now number 1.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"IPAゴシック"}, "30", "あいうえおABC").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QStringLiteral("1　IPAゴシック\nあいうえおABC"), kViewTimeout);
    }

    // After クリア a tick starts a new comparison: no font of the cleared page comes back, none
    // is on the page twice, and every row of the page is a ticked row.
    void clearThenATickStartsANewComparison_data()
    {
        // "after" lists the rows clicked once the page has been cleared, and "page" the fonts
        // expected at the end. Rows 0 and 1 were on the cleared page; row 2 was not.
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QStringList>("page");
        QTest::newRow("a font that was on the page") << QList<int>{0} << QStringList{"IPA明朝"};
        QTest::newRow("a font that was not") << QList<int>{2} << QStringList{"DejaVu Serif"};
        // Row 1 goes on, row 2 goes on, row 1 goes off again, which leaves DejaVu Serif alone. The
        // next case clicks row 0 three times: on, off, on.
        QTest::newRow("two, then the first off") << QList<int>{1, 2, 1} << QStringList{"DejaVu Serif"};
        QTest::newRow("ticked, off, on again") << QList<int>{0, 0, 0} << QStringList{"IPA明朝"};
    }

    void clearThenATickStartsANewComparison()
    {
        QFETCH(QList<int>, after);
        QFETCH(QStringList, page);
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(1); }));
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command3"), Qt::LeftButton); }));
        for (const int row : after)
            QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile(page, "30", "あいうえおABC").toUtf8());
        // The fonts are gathered in list order and compared with the page's order. Each case ends
        // with a single font, so the two can't differ here; a case that ends with more would need
        // its fonts in both orders alike.
        QStringList ticked;
        for (int i = 0; i < w.Count(); ++i)
            if (w.CheckState(i) == Qt::Checked)
                ticked << w.Text(i);
        QCOMPARE(ticked, page);
        // 再表示 now shows the same page: nothing held from before クリア is left.
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile(page, "30", "あいうえおABC").toUtf8());
        // The selection is counted as well, since a font left over from before the clearing could
        // sit there without showing in the ticks.
        QCOMPARE(SelectedFontCount(w.window->Selection()), page.size());
    }

    void redisplayWithNothingTickedWritesAnEmptyPage()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        // Command1 builds the page even when there is nothing to show, so the file goes from no
        // content to a line break.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
    }

    void clickShowsThePreviewFont()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        // A click on the name, beside the check box, changes the preview and nothing else: no tick
        // is set and the page file stays without content.
        w.ClickText(2);
        QCOMPARE(w.text2->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(w.CheckState(2), Qt::Unchecked);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray());
        // The size has a fraction, which pointSize() would lose, so pointSizeF() is compared.
        QCOMPARE(w.text2->font().pointSizeF(), 21.75);
    }

    void previewFallsBackOnlyWhereTheFontLacksGlyphs()
    {
        QTemporaryDir dir;
        // The second part of each entry below is the set of characters the source reports for the
        // font. This one covers "ABC" and "Latin only" but no kana, so the answer for the DejaVu
        // fonts depends on the text asked about.
        const QString latin = QStringLiteral("ABCLatin only");
        Window w(dir.path(),
                 std::make_unique<ListFontSource>(QList<ListedFamily>{
                     {{QStringLiteral("IPA明朝"), {}, {}, true}, QStringLiteral("あいうえおABC")},
                     {{QStringLiteral("IPAゴシック"), {}, {}, true}, QStringLiteral("あいうえおABC")},
                     {{QStringLiteral("DejaVu Serif"), {}, {}, false}, latin},
                     {{QStringLiteral("DejaVu Sans"), {}, {}, false}, latin}}));
        QVERIFY(w.ShowAndLoad());
        w.ClickText(1);  // IPAゴシック has every glyph of the sample
        QCOMPARE(w.text2->font().styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
        w.ClickText(3);  // DejaVu Sans has no kana: they must come from another font
        QCOMPARE(w.text2->font().family(), QStringLiteral("DejaVu Sans"));
        // With NoFontMerging still set, Qt would not take the kana from another font and would
        // draw them as missing glyphs.
        QCOMPARE(w.text2->font().styleStrategy() & QFont::NoFontMerging, 0);
        // The font stays the same and only the text changes. Each character of "Latin only" is in
        // the set, so merging is turned off again, which shows that the choice is made anew on a
        // change of text and not just on a change of font.
        w.text2->setText(QStringLiteral("Latin only"));
        QCOMPARE(w.text2->font().styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
        w.text1->setText(QStringLiteral("𠮷"));  // beyond what the window's font has (the source knows it not)
        QCOMPARE(w.text1->font().styleStrategy() & QFont::NoFontMerging, 0);
    }

    void tickUsesTheItemWhoseTickChanged()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        // The current row and the ticked row differ on purpose here. If the window took the
        // current row, IPA明朝 would end up in the selection and in the preview.
        w.SetCurrentRow(0);
        QVERIFY(w.AndReload([&] { w.SetCheckState(3, Qt::Checked); }));
        // The first font of the selection is at index 1, not 0.
        QCOMPARE(w.window->Selection()[1], QStringLiteral("DejaVu Sans"));
        QCOMPARE(w.text2->font().family(), QStringLiteral("DejaVu Sans"));
    }

    void focusSelectsTheWholeSampleText()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QCOMPARE(QApplication::focusWidget(), w.list);
        // ShowAndLoad leaves the focus in the list, and one Tab from there reaches the sample.
        QTest::keyClick(w.list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.text1);
        QCOMPARE(w.text1->selectedText(), QStringLiteral("あいうえおABC"));

        w.list->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.list);
        QCOMPARE(w.text1->selectedText(), QString());
        // By itself a line edit just places the cursor on a click. Here the click that brings the
        // focus must select the whole text, as Tab does.
        QTest::mouseClick(w.text1, Qt::LeftButton, {}, QPoint(5, w.text1->height() / 2));
        QCOMPARE(QApplication::focusWidget(), w.text1);
        QCOMPARE(w.text1->selectedText(), QStringLiteral("あいうえおABC"));

        // Once it has the focus, a click places the cursor as usual.
        QTest::mouseClick(w.text1, Qt::LeftButton, {}, QPoint(5, w.text1->height() / 2));
        QCOMPARE(w.text1->selectedText(), QString());
    }

    void qtTextsAreJapanese()
    {
        // The translation has to be loaded before the lookup, otherwise translate() gives back the
        // source text "&Undo".
        QVERIFY(UseJapaneseQtTexts());
        const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
        // The text is searched and not compared whole, because a translated menu text can carry a
        // shortcut letter besides the words.
        QVERIFY2(undo.contains(QStringLiteral("元に戻す")), qPrintable(undo));
    }

    void tabCyclesTheEightStops_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QStringList>("order");
        // There are nine names for eight stops: List1 comes first because it has the focus at
        // start-up, and again at the end to show that the round closes.
        QTest::newRow("Tab") << Qt::Key_Tab << QStringList{"List1",  "Text1",    "Command1", "WebBrowser1", "Text2",
                                                           "Combo1", "Command2", "Command3", "List1"};
        QTest::newRow("Shift+Tab") << Qt::Key_Backtab
                                   << QStringList{"List1",       "Command3", "Command2", "Combo1", "Text2",
                                                  "WebBrowser1", "Command1", "Text1",    "List1"};
    }

    void tabCyclesTheEightStops()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            QWidget *widget = QApplication::focusWidget();
            // The focus can be in an inner widget without a name, as with the web view, which
            // hands it to a child. Climbing to the nearest named parent gives the control the
            // order speaks of.
            while (widget && widget->objectName().isEmpty())
                widget = widget->parentWidget();
            visited << (widget ? widget->objectName() : QStringLiteral("<none>"));
            // The last entry is recorded without a further key press.
            if (i + 1 == order.size())
                break;
            // The spy must exist before the key is sent, or a focus change made during keyClick
            // would be missed. The wait afterwards is for the web view, whose engine handles keys
            // in another process and can pass the focus on after keyClick has returned.
            QSignalSpy focused(qApp, &QApplication::focusChanged);
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QTRY_VERIFY(focused.count() > 0);
        }
        QCOMPARE(visited, order);
    }

    void mouseTickMakesTheItemCurrent()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kSixFonts);
        QVERIFY(w.ShowAndLoad());
        // Row 0 is made current first, so that row 3 can become current through the click on its
        // check box alone.
        w.ClickText(0);
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(3); }));
        QCOMPARE(w.CheckState(3), Qt::Checked);
        QCOMPARE(w.CurrentRow(), 3);
        QCOMPARE(w.SelectedRows(), QList<int>{3});
        QCOMPARE(w.text2->font().family(), kSixFonts[3]);
        QCOMPARE(QApplication::focusWidget(), w.list);
        // Down goes from row 3 to row 4, and Space then ticks row 4. If the mouse tick had left
        // row 0 current, this would tick row 1.
        QTest::keyClick(w.list, Qt::Key_Down);
        QVERIFY(w.AndReload([&] { QTest::keyClick(w.list, Qt::Key_Space); }));
        QCOMPARE(w.CheckState(4), Qt::Checked);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 PageFile({kSixFonts[3], kSixFonts[4]}, "30", "あいうえおABC").toUtf8());
        QCOMPARE(w.text2->font().family(), kSixFonts[4]);
    }

    void engineHasStartedWhenTheWindowAppears()
    {
        // The engine's start holds up the window for a while: before the window appears, never
        // while a click on it waits.
        QTemporaryDir dir;
        Window w(dir.path(), kSixFonts);
        // The exchange in the callback lets the first paint alone set "started". Later paints
        // would find the profile even if the engine had started too late.
        bool firstPaint = true;
        bool started = false;
        EventWatch watch(w.list->viewport(), QEvent::Paint, [&] {
            if (std::exchange(firstPaint, false))
                started = w.window->findChild<QWebEngineProfile *>() != nullptr;
        });
        QVERIFY(w.ShowAndLoad());
        // This shows that a paint was seen at all, so that a failure of the next check means the
        // engine and not an unpainted list.
        QVERIFY(!firstPaint);
        QVERIFY(started);
    }

    void startUpLeavesThePreviewAlone()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kSixFonts);
        // The font is read before the window is shown, so the comparison covers the whole of
        // showing and loading.
        const QString design = w.text2->font().family();
        QVERIFY(w.ShowAndLoad());
        QCOMPARE(QApplication::focusWidget(), w.list);
        // Awaits nothing that comes: a while for a late event to change the preview, if any would.
        QTest::qWait(200);
        QCOMPARE(w.text2->font().family(), design);
        QVERIFY(w.SelectedRows().isEmpty());
        // Moving by the keyboard is the user's doing.
        QTest::keyClick(w.list, Qt::Key_Down);
        // The first Down leads to row 1 and not to row 0: the list already has row 0 as its
        // current row, though no row is selected. Up then shows the font of row 0.
        QCOMPARE(w.text2->font().family(), kSixFonts[1]);
        QTest::keyClick(w.list, Qt::Key_Up);
        QCOMPARE(w.text2->font().family(), kSixFonts[0]);
    }

    void sampleMenuActsOnTheSelection_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        // The last two columns are the state after the action. Copy leaves the sample whole;
        // Delete takes out "ABC" and leaves the clipboard empty.
        QTest::newRow("copy") << "&Copy"
                              << "ABC"
                              << "あいうえおABC";
        QTest::newRow("delete") << "Delete"
                                << ""
                                << "あいうえお";
    }

    void sampleMenuActsOnTheSelection()
    {
        QFETCH(QString, action);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        SelectABCOfTheSample(w);
        // A failed check inside the helper doesn't end this test, so it has to be asked for here.
        if (QTest::currentTestFailed())
            return;
        // Without this, text left on the clipboard by an earlier test could pass for a copy, or
        // fail the Delete case.
        QApplication::clipboard()->clear();

        const QPoint at(w.text1->width() / 2, w.text1->height() / 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w.text1->mapToGlobal(at));
        QApplication::sendEvent(w.text1, &menuEvent);
        // The menu is a window of its own and is polled for until it is the active popup.
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *item = nullptr;
        // The part of an entry after the tab is its shortcut, so the part before it is compared.
        // The wanted text goes through the same translation as the menu, so the match holds
        // whether or not the Japanese texts are loaded.
        for (QAction *candidate : menu->actions())
            if (candidate->text().section(QLatin1Char('\t'), 0, 0)
                == QCoreApplication::translate("QLineEdit", qPrintable(action)))
                item = candidate;
        // If no entry matches, the test ends here, before the null pointer is used for the entry's
        // place.
        QVERIFY(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_COMPARE(QApplication::focusWidget(), w.text1);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(w.text1->text(), text);
        // Opening the menu takes the focus from the sample for a time. That must not count as
        // leaving it, or the preview would now show the sample.
        QCOMPARE(w.text2->text(), QStringLiteral("preview"));
    }

    void anotherWindowLeavesTheSampleAsItWas()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        SelectABCOfTheSample(w);
        if (QTest::currentTestFailed())
            return;

        // Making another window active takes the focus from the sample without the user moving to
        // another control. On return the selection must still be "ABC" and not the whole text, and
        // the preview must not have been overwritten.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QCOMPARE(QApplication::focusWidget(), w.text1);
        QCOMPARE(w.text1->selectedText(), QStringLiteral("ABC"));
        QCOMPARE(w.text2->text(), QStringLiteral("preview"));
    }

    void leavingTheSampleCopiesItToThePreview()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        w.text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.text1);
        // Gaining the focus has selected the whole sample, so the typed letters replace it: the
        // result is "new" and not "new" added to the old text.
        QTest::keyClicks(w.text1, QStringLiteral("new"));
        QCOMPARE(w.text2->text(), QStringLiteral("あいうえおABC"));
        // The copy is made when the focus moves to another control of the window. Up to then the
        // preview keeps the old text, and the page file isn't touched even after it.
        w.combo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.combo);
        QCOMPARE(w.text2->text(), QStringLiteral("new"));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray());
    }

    void exitSavesAndEmpties_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("256 characters kept")
            << QStringLiteral("字").repeated(256) << QStringLiteral("字").repeated(256);
        QTest::newRow("257 cut to 256") << QStringLiteral("字").repeated(257) << QStringLiteral("字").repeated(256);
        // The first 𠮷 takes the UTF-16 units 256 and 257, so a cut after 256 units would split it.
        // The whole character is kept, which makes the saved text 257 units long, and the second 𠮷
        // is dropped.
        QTest::newRow("pair on the cut stays whole") << QStringLiteral("a").repeated(255) + QStringLiteral("𠮷𠮷")
                                                     << QStringLiteral("a").repeated(255) + QStringLiteral("𠮷");
    }

    void exitSavesAndEmpties()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        {
            // The inner block destroys the first window before the second is built, so the second
            // can know the text from the settings file alone.
            Window w(dir.path(), kFixtureFonts);
            QVERIFY(w.ShowAndLoad());
            // A font is ticked so that the page has content, and the line break found after the
            // exit shows that it was emptied.
            QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
            w.text1->setText(typed);
            QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
            QTest::mouseClick(w.Button("Command2"), Qt::LeftButton);
            QCOMPARE(ended.count(), 1);
            // The first signal's first argument is the exit code, 0 for an ordinary end.
            QCOMPARE(ended.at(0).at(0).toInt(), 0);
            QVERIFY(w.window->Ended());
            QCOMPARE(w.window->ExitCode(), 0);
            QVERIFY(!w.window->isVisible());
            QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
            QCOMPARE(LoadSampleText(dir.path()), saved);
            // Nothing more is handled once the program has ended.
            QTest::mouseClick(w.Button("Command1"), Qt::LeftButton);
            QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
        }
        Window again(dir.path(), kFixtureFonts);
        QCOMPARE(again.text1->text(), saved);
    }

    void closingThroughTheFrameSavesNothing()
    {
        QTemporaryDir dir;
        {
            Window w(dir.path(), kFixtureFonts);
            QVERIFY(w.ShowAndLoad());
            QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
            w.text1->setText(QStringLiteral("not saved"));
            // Closing by the frame isn't the exit of Command2: the program isn't marked as ended,
            // the settings file stays as it was, and the page keeps its last content.
            QVERIFY(w.window->close());
            QVERIFY(!w.window->Ended());
        }
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]"));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"IPA明朝"}, "30", "あいうえおABC").toUtf8());
        Window again(dir.path(), kFixtureFonts);
        // The page outlives the window but the selection does not, so the next start shows IPA明朝
        // with no font selected.
        QCOMPARE(SelectedFontCount(again.window->Selection()), 0);
        QVERIFY(again.ShowAndLoad());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(again.view), QStringLiteral("1　IPA明朝\nあいうえおABC"), kViewTimeout);
    }

    void resizeFitsTheViewAndTheList_data()
    {
        // The client size here is the outer size: no window manager frames the window.
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<int>("uncutList");
        // The expected sizes follow from the client size. The view is 246 narrower and 182 lower:
        // 940 - 246 = 694 and 711 - 182 = 529. The list is 86 lower before it is cut to whole
        // rows: 711 - 86 = 625. The other cases follow the same sums, and where the view's would
        // be negative, as 200 - 246, the size is 0.
        QTest::newRow("design size") << QSize(940, 711) << QSize(694, 529) << 625;
        QTest::newRow("wider by 60") << QSize(1000, 711) << QSize(754, 529) << 625;
        QTest::newRow("taller by 50") << QSize(940, 761) << QSize(694, 579) << 675;
        QTest::newRow("too small") << QSize(200, 150) << QSize(0, 0) << 64;
    }

    void resizeFitsTheViewAndTheList()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, view);
        QFETCH(int, uncutList);
        QTemporaryDir dir;
        // With 120 fonts there are more rows than the list can show, so its height is set by the
        // window and not by a lack of rows.
        Window w(dir.path(), NumberedFonts(120));
        QVERIFY(w.ShowAndLoad());
        w.window->resize(client);
        QTRY_COMPARE(w.window->size(), client);
        QCOMPARE(w.window->frameGeometry().size(), client);

        QCOMPARE(w.view->size(), view);
        // The corner positions, the list's width and the preview box don't depend on the window's
        // size, so these checks hold for the small window too.
        QCOMPARE(w.view->pos(), QPoint(232, 128));
        QCOMPARE(w.list->pos(), QPoint(8, 32));
        QCOMPARE(w.list->width(), 217);
        QCOMPARE(w.text2->geometry(), QRect(232, 72, 705, 42));
        // The list is cut to whole rows, so at most a row shorter than the rule's height.
        const int row = w.list->sizeHintForRow(0);
        QVERIFY(row > 0);
        // With rows of 20 pixels, for example, a rule of 625 allows heights from 606 to 625:
        // cutting to whole rows takes off 19 at most.
        QVERIFY2(w.list->height() <= uncutList && w.list->height() > uncutList - row,
                 qPrintable(QStringLiteral("%1 for %2").arg(w.list->height()).arg(uncutList)));
        // The viewport is measured because the list's own height includes its frame.
        QCOMPARE(w.list->viewport()->height() % row, 0);
    }

    void listShowsNoHalfRow_data()
    {
        QTest::addColumn<int>("height");
        // The heights are 700, 703 and so on up to 718. The small steps leave different remainders
        // over whole rows.
        for (int height = 700; height < 720; height += 3)
            QTest::addRow("%d", height) << height;
    }

    void listShowsNoHalfRow()
    {
        QFETCH(int, height);
        QTemporaryDir dir;
        Window w(dir.path(), NumberedFonts(120));
        QVERIFY(w.ShowAndLoad());
        w.window->resize(940, height);
        QTRY_COMPARE(w.window->height(), height);
        const int row = w.list->sizeHintForRow(0);
        const QRect shown = w.list->viewport()->rect();
        // The last row that shows ends at the viewport's bottom edge.
        const int last = w.list->indexAt(QPoint(5, shown.bottom())).row();
        QVERIFY(last > 0);
        QCOMPARE(w.RowRect(last).bottom(), shown.bottom());
        QCOMPARE(shown.height() % row, 0);
    }

    void failureAtStartUpIsReported()
    {
        QTemporaryDir dir;
        // An ordinary file stands where the path needs a folder, so nothing can be created beneath
        // it.
        QFile blocker(QDir(dir.path()).filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString unwritable = blocker.fileName() + QStringLiteral("/folder");

        // The watcher must exist before the window, because the failure comes while the window is
        // being built and its message box would otherwise wait for an answer.
        ErrorBoxWatcher watcher;
        Window w(unwritable, kFixtureFonts);
        QVERIFY(w.window->Ended());
        QCOMPARE(w.window->ExitCode(), 1);
        QCOMPARE(watcher.title, QStringLiteral("Glyvanta"));
        // The message must carry both the error heading and the path of the page that could not be
        // written, so the user can see which file it was.
        QVERIFY2(watcher.text.contains(QStringLiteral("実行時エラー")), qPrintable(watcher.text));
        QVERIFY2(watcher.text.contains(ComparisonPagePath(unwritable)), qPrintable(watcher.text));
    }

    void failureInAHandlerIsReported()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        const QString page = ComparisonPagePath(dir.path());
        // A folder takes the place of the page file, so the next attempt to write the page fails.
        // The window is already running by then, unlike in the test above.
        QVERIFY(QFile::remove(page));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("url.html")));

        ErrorBoxWatcher watcher;
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        // No AndReload here: the write fails, so there is no new page whose loading could be
        // waited for.
        w.ClickCheckBox(0);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 1);
        QVERIFY(w.window->Ended());
        QCOMPARE(w.window->ExitCode(), 1);
        QVERIFY2(watcher.text.contains(QStringLiteral("実行時エラー")), qPrintable(watcher.text));
        QVERIFY2(watcher.text.contains(page), qPrintable(watcher.text));
        QVERIFY(!w.window->isVisible());
        // The folder is still there: the failure is reported and what lies at the path is left
        // alone.
        QVERIFY(QFileInfo(page).isDir());
    }

    void linksInTheSampleOpenNothing()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        // The link is a block in very large type, so that the fixed point clicked below, 100
        // across and 150 down, falls on it.
        w.text1->setText(QStringLiteral("<a href='file:///' style='display:block;font-size:300pt'>LINK</a>"));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("LINK")), kViewTimeout);
        // The web view takes its input through this inner widget, so a click sent to the view
        // itself would not reach the page.
        QWidget *surface = w.view->focusProxy();
        QVERIFY(surface);
        // The spy is set before the click, since the refusal arrives later, from the engine.
        QSignalSpy refused(qobject_cast<ComparisonPageView *>(w.view), &ComparisonPageView::Refused);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 150));
        QVERIFY(refused.wait(kViewTimeout));
        QCOMPARE(refused.first().first().toUrl(), QUrl(QStringLiteral("file:///")));
        QCOMPARE(w.view->url(), QUrl::fromLocalFile(ComparisonPagePath(dir.path())));
        QVERIFY(ViewText(w.view).contains(QStringLiteral("LINK")));
    }

    void remoteContentIsNotLoaded()
    {
        QTcpServer server;
        // No port is given, so the system picks a free one, and the sample's image address is then
        // built from serverPort().
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("<img src='http://127.0.0.1:%1/x.png'>remote").arg(server.serverPort()));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("remote")), kViewTimeout);
        // What is awaited is the absence of a connection, which the profile blocks without a
        // word: a while for one to come, if any would.
        QTest::qWait(1000);
        QVERIFY(!server.hasPendingConnections());
    }

    void reloadKeepsTheScrollPosition()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        // Size 200 and four fonts make the page much taller than the view, which leaves more than
        // 300 pixels to scroll.
        w.combo->setEditText(QStringLiteral("200"));
        for (int row = 0; row < 4; ++row)
            QVERIFY(w.AndReload([&] { w.SetCheckState(row, Qt::Checked); }));
        QTRY_VERIFY_WITH_TIMEOUT(w.view->page()->contentsSize().height() > w.view->height() + 300, kViewTimeout);
        QTest::keyClick(w.view->focusProxy(), Qt::Key_End);
        QTRY_VERIFY_WITH_TIMEOUT(w.view->page()->scrollPosition().y() > 300, kViewTimeout);
        const QPointF scrolled = w.view->page()->scrollPosition();
        // Unticking rebuilds the page with one font fewer, so it gets shorter and the old position
        // may no longer exist. The last check allows a loss of up to 400 pixels, while a jump to
        // the top would fail the one before it.
        QVERIFY(w.AndReload([&] { w.SetCheckState(0, Qt::Unchecked); }));
        QTRY_VERIFY_WITH_TIMEOUT(w.view->page()->scrollPosition().y() > 300, kViewTimeout);
        QVERIFY(w.view->page()->scrollPosition().y() >= scrolled.y() - 400);
    }

    void marksAreMadeForTheRowsShownOnce()
    {
        QTemporaryDir dir;
        auto owned = std::make_unique<CountingSource>(NumberedFonts(5000));
        // The window takes over the source, and "owned" is empty after the move. This pointer
        // stays for reading the counters and is used while the window lives.
        const CountingSource *source = owned.get();
        Window w(dir.path(), std::move(owned));
        QVERIFY(w.ShowAndLoad());
        // One row is added for a row partly in view.
        const int page = w.list->viewport()->height() / w.list->sizeHintForRow(0) + 1;
        QTRY_VERIFY(source->asked.contains(w.Text(0)));
        // At most two questions for each row on screen, out of 5000 rows: a window that asked
        // about the whole list would go far beyond this.
        QVERIFY2(source->questions <= 2 * page, qPrintable(QString::number(source->questions)));
        QVERIFY(!source->asked.contains(w.Text(4999)));

        const int before = source->questions;
        // repaint() draws before it returns, so an unchanged count means that the answers for
        // these rows were kept and not asked for again.
        w.list->viewport()->repaint();
        QCOMPARE(source->questions, before);

        QVERIFY(w.FocusList());
        QTest::keyClick(w.list, Qt::Key_End);
        QTRY_VERIFY(source->asked.contains(w.Text(4999)));
        // Two screens of rows have now been shown, the first and the last, hence twice the earlier
        // limit. Row 2500 was jumped over and must not have been asked about.
        QVERIFY2(source->questions <= 4 * page, qPrintable(QString::number(source->questions)));
        QVERIFY(!source->asked.contains(w.Text(2500)));

        // A new sample: the rows shown are asked again, and only they.
        source->asked.clear();
        w.text1->setText(QStringLiteral("漢字"));
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        QTRY_VERIFY(source->asked.contains(w.Text(4999)));
        QVERIFY(!source->asked.contains(w.Text(0)));
        QVERIFY2(source->asked.size() <= 2 * page, qPrintable(QString::number(source->asked.size())));
    }

    void returnInTheSampleRedisplays_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Both keys are tried because Qt tells the main key, Return, from the one on the keypad,
        // Enter, which comes with a modifier of its own.
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void returnInTheSampleRedisplays()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(2); }));
        // The click brings the focus and selects the whole sample, so the typed "new" replaces it.
        QTest::mouseClick(w.text1, Qt::LeftButton, {}, QPoint(5, w.text1->height() / 2));
        QCOMPARE(QApplication::focusWidget(), w.text1);
        QTest::keyClicks(w.text1, QStringLiteral("new"));
        const QString typed = w.text1->text();
        QCOMPARE(typed, QStringLiteral("new"));
        // The cursor is noted before the key press, to show that the key rebuilds the page without
        // moving it or selecting text.
        const int cursor = w.text1->cursorPosition();
        QVERIFY(w.AndReload([&] { QTest::keyClick(w.text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); }));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"DejaVu Serif"}, "30", "new").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view), QStringLiteral("1　DejaVu Serif\nnew"), kViewTimeout);
        // Nothing else of the sample box changes, and the focus stays in it.
        QCOMPARE(w.text1->text(), typed);
        QCOMPARE(w.text1->cursorPosition(), cursor);
        QCOMPARE(QApplication::focusWidget(), w.text1);
        // The preview still has the old text: the focus never left the sample, and that is when
        // the copy is made.
        QCOMPARE(w.text2->text(), QStringLiteral("あいうえおABC"));
    }

    void restartOfTheProgramSavesTheTextAndKeepsThePage()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        // The 300 letters are over the limit, so the saved text shows the same cut to 256 as an
        // exit by Command2.
        w.text1->setText(QString(300, QLatin1Char('x')));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        // The test emits the view's signal itself, in place of a request from the view. The end of
        // the program is checked straight after, without a wait.
        emit static_cast<ComparisonPageView *>(w.view)->ProgramRestartAsked();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(w.window->RestartWanted());
        QCOMPARE(LoadSampleText(dir.path()), QString(256, QLatin1Char('x')));
        // The page keeps its content, where an exit by Command2 would leave a line break.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
    }

    void screenshotWithThreeFonts()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFixtureFonts);
        QVERIFY(w.ShowAndLoad());
        for (int row : {0, 1, 2})
            QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        // The last tick made row 2 current. Moving to row 1 sets the preview to another font of
        // the page.
        w.SetCurrentRow(1);
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("3　DejaVu Serif")), kViewTimeout);
        QVERIFY(QDir().mkpath(QStringLiteral(GLYVANTA_SCREENSHOT_DIR)));
        // What the screen shows, once drawn: the page's three name lines and three sample lines,
        // and the sample in the preview box.
        const auto area = [&](const QImage &shot, QWidget *control) {
            // The shot covers the whole window, so the control's corner is first turned into the
            // window's coordinates.
            return shot.copy(QRect(control->mapTo(w.window.get(), QPoint(0, 0)), control->size()));
        };
        QImage shot;
        // The comma expression takes a new shot on each try and then judges it, so "shot" ends up
        // holding the picture that passed, and that one is saved.
        QTRY_VERIFY_WITH_TIMEOUT((shot = w.window->screen()->grabWindow(w.window->winId()).toImage(),
                                  InkLines(area(shot, w.view)) >= 6 && InkLines(area(shot, w.text2)) > 0),
                                 kViewTimeout);
        QVERIFY(shot.save(QStringLiteral(GLYVANTA_SCREENSHOT_DIR "/window.png")));
    }
};

// These tests need QApplication because they use widgets. PrepareHtmlView() is handed to the macro
// as the set-up for the web view.
GLYVANTA_TEST_MAIN(FrmMainTest, QApplication, PrepareHtmlView())
#include "tst_frmmain.moc"
