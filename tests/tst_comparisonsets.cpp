// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "core/comparisonset.h"
#include "errorbox.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "settings/pageoptionsfile.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/comparisonsets.h"
#include "ui/htmlview.h"
#include "ui/proofsheets.h"
#include "modaldialog.h"
#include "testprocess.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// Runs the program's window with fixture fonts to check what a user sees when a comparison set is
// saved, opened or refused, along with ticking a family's weights, the proof sheet PDF and the
// menus. The font families built here are handed over in the main macro at the end, and each test
// builds a SetsWindow on a temporary folder of its own. Tests act through the window's actions and
// rows, then compare the selection, the page file, the options file and the messages shown. The
// options file and the list of recent sets lie outside those folders and are shared, so init()
// removes both before each test.
QList<FixtureFamily> Families()
{
    QList<FixtureFamily> families = StandardFixtureFonts();
    for (FixtureFamily &family : families)
        if (family.family == QLatin1String("Fixture Latin"))
            family.typographic = true;  // its Light face a row of its own
    // A family that is not installed but whose font file is still among the fixtures.
    // fontsGoneAndFilesOpened() reaches it through the path of that file.
    FixtureFamily unopened;
    unopened.family = QStringLiteral("Fixture Elsewhere");
    unopened.installed = false;
    families << unopened;
    return families;
}

// Adds to the test window what these tests ask for repeatedly. Ticked() and TickedRows() look at
// the same state from two sides, the selection and the check boxes, so a test can notice when the
// two disagree.
class SetsWindow : public Window
{
public:
    explicit SetsWindow(const QString &directory) : Window(directory, std::make_unique<FontconfigSource>()) { }

    // The name has to match the action's object name exactly: findChild returns null when nothing
    // matches, and callers use the result directly.
    QAction *Action(const QString &name) const { return window->findChild<QAction *>(name); }
    ComparisonSets *Sets() const { return window->Sets(); }

    // A failed QVERIFY here leaves this helper and not the test that called it, so the test is
    // marked as failed but goes on to its next line.
    void Tick(const QString &name)
    {
        const int row = Row(name);
        // The name is the message, so a failure says which row was not in the list.
        QVERIFY2(row >= 0, qPrintable(name));
        QVERIFY(AndReload([&] { ClickCheckBox(row); }));
    }

    QStringList Ticked() const
    {
        QStringList names;
        const FontSelection &selection = window->Selection();
        // Slots count from 1 and are filled without gaps, so the first empty one ends the list.
        // The result has the order of the selection, which can differ from the order of the rows.
        for (int slot = 1; slot <= kSelectedFontSlots && !selection[slot].isEmpty(); ++slot)
            names << selection[slot];
        return names;
    }

    // Goes through the rows from top to bottom, so the names come in list order, not in the order
    // of ticking.
    QStringList TickedRows() const
    {
        QStringList names;
        for (int row = 0; row < Count(); ++row)
            if (CheckState(row) == Qt::Checked)
                names << Text(row);
        return names;
    }
};

const QString kMincho = QStringLiteral("フィクスチャ明朝");
// The set written in fontsGoneAndFilesOpened() calls this family Fixture Gothic and still expects
// this row to be ticked.
const QString kGothic = QStringLiteral("フィクスチャゴシック");

}  // namespace

class ComparisonSetsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and before each row of a test with data. Without it a
    // test would start with the options and recent sets that the one before left behind. A file
    // that is not there is no problem, since the result of remove is not used.
    void init()
    {
        QFile::remove(PageOptionsFilePath());
        QFile::remove(RecentSetsPath());
    }

    // A set saved, the program started again and the set opened: the same page and options.
    void savedAndOpenedAgain()
    {
        // The two windows get separate folders, so the second can know the comparison only from
        // the set, which lies in the third.
        QTemporaryDir first, second, sets;
        const QString path = sets.filePath(QStringLiteral("本文候補.glyvanta"));
        // Kept outside the block below, because the first window is gone by the time they are
        // compared.
        QByteArray page;
        QByteArray options;
        {
            SetsWindow window(first.path());
            QVERIFY(window.ShowAndLoad());
            window.text1->setText(QStringLiteral("永あAa"));
            window.combo->setEditText(QStringLiteral("40"));
            window.Action(QStringLiteral("Vertical"))->trigger();
            window.Action(QStringLiteral("Feature_palt"))->trigger();
            window.Action(QStringLiteral("LetterSpacing_10"))->trigger();
            // The order of ticking is part of what is saved: the second window has to give these
            // three names back in this order.
            window.Tick(QStringLiteral("Fixture Latin Light"));
            window.Tick(kMincho);
            window.Tick(QStringLiteral("Fixture Latin"));
            QVERIFY(window.Sets()->SaveTo(path));
            QCOMPARE(window.window->windowTitle(), QStringLiteral("本文候補 — Glyvanta"));
            // Both files are taken after the last change, as the state that opening the set has to
            // reproduce.
            page = ReadAll(ComparisonPagePath(first.path()));
            options = ReadAll(PageOptionsFilePath());
        }
        // Makes sure the page really shows the ticked fonts. Two pages without them could be equal
        // too, and the comparison below would prove little.
        QVERIFY(page.contains("Fixture Latin Light"));
        // Without this the second window would start with the options of the first, and the checks
        // on them would pass even if the set carried none.
        QFile::remove(PageOptionsFilePath());
        // Saving also puts the set in the list of recent ones.
        QCOMPARE(LoadRecentSets(RecentSetsPath()), QStringList{path});

        SetsWindow window(second.path());
        QVERIFY(window.ShowAndLoad());
        QCOMPARE(window.window->windowTitle(), QStringLiteral("Glyvanta"));
        QVERIFY(window.AndReload([&] { window.window->OpenComparisonSet(path); }));
        // The pages are compared byte for byte although they lie in different folders, so the page
        // must not contain anything that depends on its folder.
        QCOMPARE(ReadAll(ComparisonPagePath(second.path())), page);
        QCOMPARE(ReadAll(PageOptionsFilePath()), options);
        QVERIFY(window.Action(QStringLiteral("Vertical"))->isChecked());
        QVERIFY(window.Action(QStringLiteral("Feature_palt"))->isChecked());
        QCOMPARE(window.Ticked(),
                 (QStringList{QStringLiteral("Fixture Latin Light"), kMincho, QStringLiteral("Fixture Latin")}));
        // Only the number is compared, because the rows come in list order and not in the order of
        // ticking.
        QCOMPARE(window.TickedRows().size(), 3);
        QCOMPARE(window.text1->text(), QStringLiteral("永あAa"));
        QCOMPARE(window.combo->currentText(), QStringLiteral("40"));
        QCOMPARE(window.window->windowTitle(), QStringLiteral("本文候補 — Glyvanta"));
        // The text is polled for, since the view can finish showing the page after the file has
        // been written.
        QTRY_VERIFY(ViewText(window.view).contains(QStringLiteral("Fixture Latin Light")));
    }

    // Fonts that are gone are named in one message and written back by the next save, with
    // what the program does not know of them; a font's file that is there is opened.
    void fontsGoneAndFilesOpened()
    {
        QTemporaryDir dir, sets;
        const QString elsewhere = QDir(FixtureFilesDirectory()).filePath(QStringLiteral("fixture006-0.ttf"));
        // When the file is missing, the message lists what the folder does hold, which shows
        // whether the numbering of the fixture files has changed.
        QVERIFY2(QFileInfo::exists(elsewhere), qPrintable(QDir(FixtureFilesDirectory()).entryList().join(' ')));
        const QString path = sets.filePath(QStringLiteral("候補.glyvanta"));
        // No part of this entry leads to a font: the names are unknown and the file does not
        // exist. Its axes are there to be found again in the saved set.
        const QJsonObject gone{{QStringLiteral("row"), QStringLiteral("Gone Mincho")},
                               {QStringLiteral("family"), QStringLiteral("Gone Mincho")},
                               {QStringLiteral("style"), QStringLiteral("W3")},
                               {QStringLiteral("postscript"), QStringLiteral("GoneMincho-W3")},
                               {QStringLiteral("file"), QStringLiteral("/nowhere/GoneMincho.otf")},
                               {QStringLiteral("axes"), QJsonObject{{QStringLiteral("wght"), 300}}}};
        // Without a file or a PostScript name, this font has to be found by its family and style.
        const QJsonObject gothic{{QStringLiteral("row"), QStringLiteral("Fixture Gothic")},
                                 {QStringLiteral("family"), QStringLiteral("Fixture Gothic")},
                                 {QStringLiteral("style"), QStringLiteral("Regular")}};
        // The row and the PostScript name match nothing, so the path is the one way to this font.
        const QJsonObject file{{QStringLiteral("row"), QStringLiteral("Elsewhere")},
                               {QStringLiteral("postscript"), QStringLiteral("No-Such-PS")},
                               {QStringLiteral("file"), elsewhere}};
        const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("glyvanta-set"), 1},
                                                          {QStringLiteral("name"), QStringLiteral("候補")},
                                                          {QStringLiteral("sample"), QStringLiteral("永")},
                                                          {QStringLiteral("size"), QStringLiteral("20")},
                                                          {QStringLiteral("later"), QJsonArray{1}},
                                                          {QStringLiteral("fonts"), QJsonArray{gone, gothic, file}}})
                                    .toJson(QJsonDocument::Compact);
        QVERIFY(WriteAll(path, text));
        SetsWindow window(dir.path());
        QVERIFY(window.ShowAndLoad());
        const int rowsBefore = window.Count();
        // Set up before the set is opened, so that the message about the missing font is collected
        // from the start.
        ErrorBoxWatcher boxes;
        window.window->OpenComparisonSet(path);
        // Two of the three fonts can be ticked. The count is waited for, as it need not be reached
        // by the time the call above returns.
        QTRY_COMPARE(window.Ticked().size(), 2);
        QCOMPARE(window.Ticked(), (QStringList{kGothic, QStringLiteral("Fixture Elsewhere")}));
        // The font opened from its file gets a row of its own. The missing one adds none.
        QCOMPARE(window.Count(), rowsBefore + 1);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QCOMPARE(
            boxes.texts[0],
            QStringLiteral(
                "比較のフォントのうち 1 個が見つかりませんでした。比較には残してあるので、保存し直しても消えません。\n\n"
                "Gone Mincho（GoneMincho-W3、/nowhere/GoneMincho.otf）"));
        // Opening a set leaves its file as it was, even when a font was not found.
        QCOMPARE(ReadAll(path), text);

        // Saved under another name, so the fields below come from a fresh file and not from the
        // one that was opened.
        const QString again = sets.filePath(QStringLiteral("again.glyvanta"));
        QVERIFY(window.Sets()->SaveTo(again));
        const QJsonObject saved = QJsonDocument::fromJson(ReadAll(again)).object();
        QCOMPARE(saved.value(QStringLiteral("later")).toArray(), QJsonArray{1});
        const QJsonArray fonts = saved.value(QStringLiteral("fonts")).toArray();
        QCOMPARE(fonts.size(), 3);
        // The missing font was first in the opened set and is last in the saved one: the two
        // ticked fonts come before it, in their own order.
        QCOMPARE(fonts[0].toObject().value(QStringLiteral("row")).toString(), kGothic);
        QCOMPARE(fonts[1].toObject().value(QStringLiteral("file")).toString(), elsewhere);
        // The saved name is the one the opened font gives itself, in place of the No-Such-PS that
        // the set had.
        QCOMPARE(fonts[1].toObject().value(QStringLiteral("postscript")).toString(),
                 QStringLiteral("FixtureElsewhere-Regular"));
        // The entry of the missing font comes back with its details, down to the coordinate of
        // 300, so the set can still find it where it is installed.
        QCOMPARE(fonts[2].toObject().value(QStringLiteral("postscript")).toString(), QStringLiteral("GoneMincho-W3"));
        QCOMPARE(fonts[2].toObject().value(QStringLiteral("axes")).toObject().value(QStringLiteral("wght")).toInt(),
                 300);
        // The name follows the new file's name, not the name in the set that was opened.
        QCOMPARE(saved.value(QStringLiteral("name")).toString(), QStringLiteral("again"));
    }

    // The %1 in each message stands for the path, which is known only once the test has made its
    // folder.
    void badSetKeepsTheComparison_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("not JSON") << QByteArray("吾輩は猫である。")
                                  << QStringLiteral(
                                         "%1 は比較のファイルではありません（UTF-8 の JSON として読めません）。");
        QTest::newRow("version 2") << QByteArray("{\"glyvanta-set\": 2, \"fonts\": []}")
                                   << QStringLiteral(
                                          "%1 は版 2 の比較のファイルです。この Glyvanta が読めるのは版 1 までです。");
        // The index is a string, so the whole set is refused. The font it names must not end up
        // ticked, and the test checks this through the unchanged selection.
        QTest::newRow("a font's index") << QByteArray(
            "{\"glyvanta-set\": 1, \"fonts\": [{\"row\": \"Fixture Kana\", \"index\": \"1\"}]}")
                                        << QStringLiteral("%1 の「fonts[0].index」の値が読めません。");
        // The empty bytes are a sign to the test to make a FIFO instead of writing a file.
        QTest::newRow("a FIFO")
            << QByteArray()
            << QStringLiteral(
                   "%1 は普通のファイルではありません（フォルダー、名前付きパイプ、デバイス、リンク切れのリンクなど）。");
    }

    void badSetKeepsTheComparison()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QTemporaryDir dir, sets;
        const QString path = sets.filePath(QStringLiteral("bad.glyvanta"));
        if (bytes.isEmpty())
            QVERIFY(MakeSpecialFile(QStringLiteral("fifo"), path, {}));
        else
            QVERIFY(WriteAll(path, bytes));
        SetsWindow window(dir.path());
        QVERIFY(window.ShowAndLoad());
        // Gives the window a comparison of its own. Without a ticked font and a changed option
        // there would be nothing to lose when the bad set is opened.
        window.Tick(kGothic);
        window.Action(QStringLiteral("Vertical"))->trigger();
        // Taken after both changes and before the opening. Equal bytes at the end show that the
        // refused set touched neither file.
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        const QByteArray options = ReadAll(PageOptionsFilePath());
        ErrorBoxWatcher boxes;
        window.window->OpenComparisonSet(path);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts[0],
                 QStringLiteral("比較を開けませんでした。今の比較はそのままです。\n\n") + why.arg(path));
        // The selection and the check boxes are checked apart, since one could change without the
        // other.
        QCOMPARE(window.Ticked(), QStringList{kGothic});
        QCOMPARE(window.TickedRows(), QStringList{kGothic});
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
        QCOMPARE(ReadAll(PageOptionsFilePath()), options);
        // The FIFO is left out: it has no bytes to compare, and reading it would wait for a
        // writer.
        if (!bytes.isEmpty())
            QCOMPARE(ReadAll(path), bytes);
        // A set that could not be opened neither gives the window its name nor enters the list of
        // recent ones.
        QCOMPARE(window.window->windowTitle(), QStringLiteral("Glyvanta"));
        QCOMPARE(LoadRecentSets(RecentSetsPath()), QStringList());
    }

    // The family's faces after what is ticked, lightest first, whatever the rows' order.
    void familyWeights()
    {
        QTemporaryDir dir;
        SetsWindow window(dir.path());
        QVERIFY(window.ShowAndLoad());
        // Two fonts are ticked beforehand: one of another family, which has to stay first, and one
        // of the family itself, which must not be added twice.
        window.Tick(kGothic);
        window.Tick(QStringLiteral("Fixture Latin"));
        // The action takes the family from the current row, so the row is set before it is
        // triggered.
        window.SetCurrentRow(window.Row(QStringLiteral("Fixture Latin")));
        QVERIFY(window.AndReload([&] { window.Action(QStringLiteral("TickFamilyWeights"))->trigger(); }));
        QCOMPARE(window.Ticked(),
                 (QStringList{kGothic, QStringLiteral("Fixture Latin"), QStringLiteral("Fixture Latin Light")}));
        QCOMPARE(window.TickedRows().size(), 3);
        // Again from the light row: nothing ticked twice, nothing moved.
        window.SetCurrentRow(window.Row(QStringLiteral("Fixture Latin Light")));
        // Nothing is left to tick, so there is no reload to wait for, unlike the first time.
        window.Action(QStringLiteral("TickFamilyWeights"))->trigger();
        QCOMPARE(window.Ticked(),
                 (QStringList{kGothic, QStringLiteral("Fixture Latin"), QStringLiteral("Fixture Latin Light")}));
        QTRY_VERIFY(ViewText(window.view).contains(QStringLiteral("Fixture Latin Light")));
    }

    // The comparison as it is in the window, its fonts in the PDF by name.
    void proofSheetFromTheWindow()
    {
        QTemporaryDir dir, out;
        SetsWindow window(dir.path());
        QVERIFY(window.ShowAndLoad());
        window.Tick(kGothic);
        window.Tick(kMincho);
        auto *proofs = window.window->findChild<ProofSheets *>();
        QVERIFY(proofs);
        QCOMPARE(window.Action(QStringLiteral("ProofSheet"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
        // Connected before the work is started, so the signal cannot be missed.
        QSignalSpy finished(proofs, &ProofSheets::Finished);
        const QString pdf = out.filePath(QStringLiteral("proof.pdf"));
        proofs->MakeTo(pdf, ProofPaper::B5);
        // MakeTo returns while the work is still going on, so the end is awaited through the
        // signal, with 30 seconds allowed.
        QVERIFY(proofs->Busy());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        QVERIFY(!proofs->Busy());
        const QString fonts = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf}).output);
        // A font embedded as a subset is listed with a tag and a plus sign before its name. The
        // space after the name keeps a longer name from matching.
        QVERIFY2(fonts.contains(QStringLiteral("+FixtureGothic-Regular ")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QStringLiteral("+FixtureMincho-Regular ")), qPrintable(fonts));
        // In a Type 3 font the glyphs are drawings, so its absence shows that the text was set in
        // the real fonts.
        QVERIFY2(!fonts.contains(QStringLiteral("Type 3")), qPrintable(fonts));
        // This is the Japanese B5 of 182 x 257 mm: 182 / 25.4 * 72 = 515.906 and 257 / 25.4 * 72 =
        // 728.504. The ISO size of the same name, 176 x 250 mm, would give smaller numbers.
        QVERIFY(QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}).output)
                    .contains(QStringLiteral("515.906 x 728.504 pts")));
    }

    // The page's PDF dialog says which PDF has the fonts as fonts, and opens that one's.
    void pagePdfOffersTheProofSheet()
    {
        QTemporaryDir dir;
        SetsWindow window(dir.path());
        QVERIFY(window.ShowAndLoad());
        QString note;
        bool proofAsked = false;
        // Registered before the action is triggered, so that the dialog is handled from inside
        // while it is open.
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("ProofSheetNote")))
                note = label->text();
            // The handler for the second dialog has to be in place before the click that leads to
            // it. It rejects that dialog, so no PDF is made.
            WhenShown<QFileDialog>([&](QFileDialog *proof) {
                proofAsked = proof->objectName() == QLatin1String("ProofSheetDialog");
                proof->reject();
            });
            // If the button is missing, the dialog is closed all the same, and the test then fails
            // at the check of proofAsked instead of waiting in an open dialog.
            if (auto *offer = dialog->findChild<QPushButton *>(QStringLiteral("ProofSheetOffer")))
                offer->click();
            else
                dialog->reject();
        });
        window.Action(QStringLiteral("SavePdf"))->trigger();
        QTRY_VERIFY(proofAsked);
        QCOMPARE(note,
                 QStringLiteral("この PDF は画面のとおりの控えです。フォントの一部は図形になります。"
                                "フォントを名前のまま埋め込んだ入稿・確認用の PDF は「見本帳PDF…」で作れます。"));
    }

    void menus()
    {
        QTemporaryDir dir;
        SetsWindow window(dir.path());
        // The list and the view have different types, and the braces need a single one, hence the
        // casts. Both are expected to offer the same three entries for sets.
        for (QWidget *owner : {static_cast<QWidget *>(window.list), static_cast<QWidget *>(window.view)}) {
            QStringList texts;
            for (QAction *action : owner->actions())
                if (!action->isSeparator())
                    texts << action->text();
            QVERIFY2(texts.contains(QStringLiteral("比較を保存…")), qPrintable(texts.join(',')));
            QVERIFY(texts.contains(QStringLiteral("比較を開く…")));
            QVERIFY(texts.contains(QStringLiteral("最近の比較")));
        }
        QStringList listTexts;
        for (QAction *action : window.list->actions())
            listTexts << action->text();
        // The entry for a family's weights is looked for in the list alone, as it works on a row.
        QVERIFY(listTexts.contains(QStringLiteral("ファミリーの全ウェイトをチェック")));
    }
};

// The last argument holds two statements, which prepare the view and put the fixture fonts in
// place. The tests look up rows by the names of these fonts, so a change in Families() can affect
// any of them.
GLYVANTA_TEST_MAIN(ComparisonSetsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_comparisonsets.moc"
