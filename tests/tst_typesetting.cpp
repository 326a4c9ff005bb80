// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "core/pageoptions.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "settings/pageoptionsfile.h"
#include "settings/settingsfile.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/glyphwindow.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Drives the program's window with fixture fonts and checks that the page options change what the
// view draws while the page's file stays the same byte for byte. A typical test opens a
// TypesettingWindow on a temporary folder, ticks a font through StartOn, triggers an action by its
// object name and measures screenshots with Ink, SampleInk or InkColumns. Drawing lags behind the
// trigger, so measurements are polled until they fit or time runs out. The options file is one for
// all tests; init removes it before each, so that no option carries over.
const QString kHostile = QStringLiteral("Fixture \"Q\" \\ </style>'");

// Fonts of their own: one whose palt and vpal halve every advance, one without features, and one
// that has 𠮷, which the others lack.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    FixtureFamily palt;
    palt.family = QStringLiteral("Fixture Palt");
    palt.coverage = japanese;
    palt.features = QJsonObject{{QStringLiteral("palt"), 0.5}, {QStringLiteral("vpal"), 0.5}};
    FixtureFamily plain;
    plain.family = QStringLiteral("Fixture Plain");
    plain.coverage = japanese;
    FixtureFamily yoshi;
    yoshi.family = QStringLiteral("Fixture Yoshi");
    yoshi.coverage = QStringList{QStringLiteral("latin")};
    // As no other fixture has this character, a page in another font falls back to this one for
    // it.
    yoshi.extra = QStringLiteral("𠮷");
    // A name the style sheet can only give as an escaped string.
    FixtureFamily hostile = plain;
    // A copy of the plain font in all but the name, so a different result can only come from the
    // name.
    hostile.family = kHostile;
    // 鷗 mapped to a glyph without outline, as Komatuna has it.
    FixtureFamily blank = plain;
    blank.family = QStringLiteral("Fixture Blank Gull");
    blank.blanks = {0x9DD7};
    return {palt, plain, yoshi, hostile, blank};
}

// Grabs the window from the screen and cuts out the view. Widget coordinates serve as image
// pixels, which holds at a device pixel ratio of 1.
QImage Shot(const Window &w)
{
    const QImage screen = w.window->screen()->grabWindow(w.window->winId()).toImage();
    return screen.copy(QRect(w.view->mapTo(w.window.get(), QPoint(0, 0)), w.view->size()));
}

// The dark pixels' bounds, within the rows of the image from top down.
QRect Ink(const QImage &image, int fromRow = 0)
{
    // Starts null and grows by each dark pixel, so an image without ink gives an invalid
    // rectangle. Rows are counted from the image's top, whatever fromRow is.
    QRect ink;
    // Keep off the scroll bars.
    for (int y = fromRow; y < image.height() - 20; ++y)
        for (int x = 0; x < image.width() - 20; ++x)
            if (Dark(image, x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The rows where the second band of ink (the first entry's sample line) begins and ends.
QRect SampleInk(const QImage &image)
{
    // Passes over the blank rows on top, then the label's band down to the first blank row, and
    // measures all that is below. With two entries on the page that takes in the second as well,
    // so callers compare pages of one entry. A blank image ends at its height and gives an invalid
    // rectangle.
    int y = 0;
    const auto rowHasInk = [&](int row) {
        for (int x = 0; x < image.width() - 20; ++x)
            if (Dark(image, x, row))
                return true;
        return false;
    };
    while (y < image.height() && !rowHasInk(y))
        ++y;
    while (y < image.height() && rowHasInk(y))
        ++y;
    return Ink(image, y);
}

// The bounds of each column of ink, from the left: in 縦書き the entries' lines, the sample's to the
// left of its label. Off the bottom's scroll bar; 縦書き has none at the side.
QList<QRect> InkColumns(const QImage &image)
{
    QList<QRect> columns;
    QRect column;
    // Gathers neighbouring pixel columns with ink into one rectangle, and a blank one closes it:
    // ink at x 3 to 5 and 9 to 12 gives two rectangles.
    for (int x = 0; x < image.width(); ++x) {
        QRect here;
        for (int y = 0; y < image.height() - 20; ++y)
            if (Dark(image, x, y))
                here |= QRect(x, y, 1, 1);
        if (here.isValid()) {
            column |= here;
        } else if (column.isValid()) {
            columns << column;
            column = QRect();
        }
    }
    // Ink that reaches the right edge has no blank column after it to close it.
    if (column.isValid())
        columns << column;
    return columns;
}

// The share of dark pixels on the first page of a PDF, drawn small by poppler.
double DarkShareOfPdf(const QString &pdf)
{
    const QString stem = pdf + QStringLiteral(".page");
    QProcess process;
    // With -singlefile pdftoppm draws the first page only and writes stem.png, without a page
    // number. At 20 dots an inch the picture is small, enough for a share of dark pixels.
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                   QStringLiteral("-png"), pdf, stem});
    // Also when pdftoppm cannot be started. The callers' limits reject -1, so a failed drawing
    // never passes for a light page.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    const QImage image(stem + QStringLiteral(".png"));
    if (image.isNull())
        return -1;
    qsizetype dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += Dark(image, x, y) ? 1 : 0;
    return double(dark) / double(image.width() * image.height());
}

// The window on fontconfig's fonts, which here are the fixtures, with the steps the tests repeat.
class TypesettingWindow : public Window
{
public:
    explicit TypesettingWindow(const QString &directory) : Window(directory, std::make_unique<FontconfigSource>()) { }

    // Clicks the font's check box and waits for the page to load again. A failed QVERIFY leaves
    // only this helper: the test is marked as failed, but its next lines still run.
    void Tick(const QString &name)
    {
        const int row = Row(name);
        QVERIFY(row >= 0);
        QVERIFY(AndReload([&] { ClickCheckBox(row); }));
    }

    // Null for a name the window does not have. The tests use the result unchecked, so an action
    // renamed in the window must be renamed here.
    QAction *Action(const QString &name) const { return window->findChild<QAction *>(name); }

    // The ink once the page has settled: the same twice running.
    QRect SettledInk(bool sampleOnly = false)
    {
        // Up to 200 shots 50 ms apart, about ten seconds, then the last one as it is, perhaps
        // invalid. Just after a trigger the old page may still stand and count as settled, so
        // callers that wait for a change poll this again until the ink fits.
        QRect last;
        QRect now;
        for (int i = 0; i < 200; ++i) {
            const QImage image = ::Shot(*this);
            now = sampleOnly ? SampleInk(image) : Ink(image);
            if (now.isValid() && now == last)
                return now;
            last = now;
            QTest::qWait(50);
        }
        return now;
    }
};

}  // namespace

class TypesettingTest : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so every window of the run finds the same configuration
    // folder.
    QTemporaryDir m_config;

    void StartOn(TypesettingWindow &w, const QString &font, const QString &sample)
    {
        QVERIFY(w.ShowAndLoad());
        // Before the tick, because the tick writes the page and takes the sample with it.
        w.text1->setText(sample);
        w.Tick(font);
        // The font's name in the view's text shows that the new page is in, not the one before.
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(font), kViewTimeout);
    }

private slots:
    void initTestCase()
    {
        // The options file where a user's would be, under a configuration folder of the test's own.
        QStandardPaths::setTestModeEnabled(false);
        // With Qt's test mode on, QStandardPaths would use a folder of its own and pass over this
        // variable. It must be set before the first window reads its options.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCOMPARE(PageOptionsFilePath(), QDir(m_config.path()).filePath(QStringLiteral("glyvanta/page.conf")));
    }

    // Runs before each test and each data row, and does nothing when there is no file. It cannot
    // remove a folder, so optionsThatCannotBeKeptAreSaidOnce clears up its own.
    void init() { QFile::remove(PageOptionsFilePath()); }

    void menuFollowsPdfAndPrint()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        QStringList texts;
        for (const QAction *action : w.view->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Compared in full and in order: an entry added, moved or renamed in the menu has to be
        // changed here too.
        QCOMPARE(texts,
                 (QStringList{"PDFとして保存…",
                              "印刷…",
                              "-",
                              "縦書き(&T)",
                              "OpenType機能(&O)",
                              "行間(&L)",
                              "字間(&S)",
                              "白地に黒(&W)",
                              "黒地に白(&B)",
                              "欠けた字を□で示す(&M)",
                              "ウォーターフォール(&A)",
                              "縦中横(&Y)",
                              "字詰め(&J)",
                              "既定に戻す(&D)",
                              "文字を比べる…",
                              "-",
                              "比較を保存…",
                              "比較を開く…",
                              "最近の比較",
                              "見本帳PDF…"}));
        QCOMPARE(w.Action(QStringLiteral("Vertical"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QStringList features;
        for (const QAction *action : w.view->findChild<QMenu *>(QStringLiteral("FeaturesMenu"))->actions())
            features << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(features.front(), QStringLiteral("プロポーショナル字幅(&P)"));
        QCOMPARE(features.mid(features.size() - 2), (QStringList{"-", "すべてオフ"}));
        // Fourteen features, then the separator and the entry that turns them all off.
        QCOMPARE(features.size(), 14 + 2);
        // At first start: the page's own look, and no file written for it.
        QVERIFY(w.Action(QStringLiteral("BlackOnWhite"))->isChecked());
        QVERIFY(!w.Action(QStringLiteral("BoxMissing"))->isChecked());
        QVERIFY(w.Action(QStringLiteral("LineHeight_0"))->isChecked());
        QVERIFY(w.Action(QStringLiteral("LetterSpacing_0"))->isChecked());
        QVERIFY(!QFile::exists(PageOptionsFilePath()));
    }

    void paltMakesTheFirstEntryNarrower()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Palt"), QStringLiteral("あいうえおかきくけこ"));
        // The bytes before any option, to show below that options act on the view and not on the
        // file.
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        const QRect before = w.SettledInk(true);
        QVERIFY(before.isValid());

        w.Action(QStringLiteral("Feature_palt"))->trigger();
        // Halved advances should bring 400 px to about 200. The limit of three quarters, 300,
        // leaves room for the last glyph, whose ink does not shrink.
        QTRY_VERIFY_WITH_TIMEOUT(w.SettledInk(true).width() < before.width() * 3 / 4, kViewTimeout);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);

        w.Action(QStringLiteral("FeaturesOff"))->trigger();
        QVERIFY(!w.Action(QStringLiteral("Feature_palt"))->isChecked());
        // Back to the very width from before, so nothing of the feature stays behind.
        QTRY_COMPARE_WITH_TIMEOUT(w.SettledInk(true).width(), before.width(), kViewTimeout);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
    }

    // 字間 spreads the sample by a share of the sample's own size (+0.2em: ten letters of 40 px
    // gain 80 px), and not the numbered name line above it.
    void letterSpacingSpreadsTheSampleOnly()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Plain"), QStringLiteral("abcdefghij"));
        // The ink above the sample. With the sample beginning at row 60 the cut is 80 rows high,
        // and Ink searches rows 0 to 59.
        const auto nameLine = [&] {
            const QImage image = Shot(w);
            // Ink leaves out the last 20 rows it is given: here the sample's.
            return Ink(image.copy(0, 0, image.width(), SampleInk(image).top() + 20));
        };
        const QRect sample = w.SettledInk(true);
        const QRect name = nameLine();
        QVERIFY(sample.isValid() && name.isValid());

        w.Action(QStringLiteral("LetterSpacing_20"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.SettledInk(true).width() > sample.width() * 5 / 4, kViewTimeout);
        // Safe to compare at once, as the spread sample shows that the option has been applied.
        QCOMPARE(nameLine(), name);
    }

    void ctrlTSetsThePageVerticallyFromAnyControl()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Palt"), QStringLiteral("あいうえおABC"));
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        // A short line set horizontally is wider than tall and set vertically the reverse; the
        // loop below tells the two settings apart by that alone.
        QRect ink = w.SettledInk();
        QVERIFY2(ink.width() > ink.height(), qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));

        for (QWidget *control : {static_cast<QWidget *>(w.list), static_cast<QWidget *>(w.text1),
                                 static_cast<QWidget *>(w.combo), static_cast<QWidget *>(w.view)}) {
            control->setFocus();
            // The web view hands its focus to a child widget, so a focused descendant counts as
            // well. The key goes to the widget that has the focus for the same reason.
            QTRY_VERIFY(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
            QVERIFY(w.Action(QStringLiteral("Vertical"))->isChecked());
            // Assigned inside the condition, so each poll measures afresh.
            QTRY_VERIFY_WITH_TIMEOUT((ink = w.SettledInk()).height() > ink.width(), kViewTimeout);
            QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
            // The second press must undo the first, so that the next control starts from a
            // horizontal page.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
            QVERIFY(!w.Action(QStringLiteral("Vertical"))->isChecked());
            QTRY_VERIFY_WITH_TIMEOUT((ink = w.SettledInk()).width() > ink.height(), kViewTimeout);
        }
        // The next tick writes the page as ever, and the view keeps the option over the reload.
        w.Action(QStringLiteral("Vertical"))->trigger();
        w.Tick(QStringLiteral("Fixture Plain"));
        QTRY_VERIFY_WITH_TIMEOUT((ink = w.SettledInk()).height() > ink.width(), kViewTimeout);
        QVERIFY(ReadAll(ComparisonPagePath(dir.path())).contains("Fixture Plain"));
    }

    void thePagesScriptsStayOff()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        // Triggered before the page is loaded, so the option is already there for its first
        // drawing.
        w.Action(QStringLiteral("Vertical"))->trigger();
        // The sample goes into the page as markup. Were scripts on, this one would add its text to
        // the body, where ViewText would show it.
        StartOn(w, QStringLiteral("Fixture Plain"),
                QStringLiteral("<script>document.body.append('SCRIPT RAN')</script>あいうえお"));
        QRect ink;
        // Waits until the option shows, as a check made sooner would say nothing about the page
        // with the option applied.
        QTRY_VERIFY_WITH_TIMEOUT((ink = w.SettledInk()).height() > ink.width(), kViewTimeout);
        QVERIFY(!ViewText(w.view).contains(QStringLiteral("SCRIPT RAN")));
        w.Action(QStringLiteral("Feature_palt"))->trigger();
        // On a vertical page the palt option also brings vpal into the style sheet. The scripts
        // are checked once more after this change to a loaded page.
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<ComparisonPageView *>(w.view)->UserStyleSheet().contains(QLatin1String("vpal")), kViewTimeout);
        QVERIFY(!ViewText(w.view).contains(QStringLiteral("SCRIPT RAN")));
    }

    void everyOptionLeavesThePageFileAsItWas()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Plain"), QStringLiteral("<b>x</b>あ"));
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        const QByteArray ini = ReadAll(SettingsFilePath(dir.path()));
        QList<QAction *> all;
        // Every action that can be checked, and the two that reset. They are searched for and not
        // listed, so an option added later is tried as well.
        for (QAction *action : w.window->findChildren<QAction *>())
            if (action->isCheckable() || action->objectName() == QLatin1String("ResetOptions")
                || action->objectName() == QLatin1String("FeaturesOff"))
                all << action;
        // Guards the loop below, which would pass without testing anything if the search found
        // nothing.
        QVERIFY(all.size() >= 30);
        // Each is triggered on top of those before it, so combinations are tried too, and the
        // settings file is compared along with the page.
        for (QAction *action : all) {
            action->trigger();
            QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
            QCOMPARE(ReadAll(SettingsFilePath(dir.path())), ini);
        }
        // The loop may have turned options on after its own reset, so one more is needed before
        // the defaults can be expected.
        w.Action(QStringLiteral("ResetOptions"))->trigger();
        QCOMPARE(LoadPageOptions(PageOptionsFilePath()), PageOptions{});
        QCOMPARE(qobject_cast<ComparisonPageView *>(w.view)->UserStyleSheet(), QString());
    }

    void optionsComeBackAfterARestart()
    {
        QTemporaryDir dir;
        {
            // In a scope of its own: the first window is gone before the second is made, so the
            // second can have the options from the file only.
            TypesettingWindow w(dir.path());
            QVERIFY(w.ShowAndLoad());
            w.Action(QStringLiteral("Vertical"))->trigger();
            w.Action(QStringLiteral("Feature_palt"))->trigger();
            w.Action(QStringLiteral("LineHeight_150"))->trigger();
            w.Action(QStringLiteral("WhiteOnBlack"))->trigger();
        }
        PageOptions expected;
        expected.vertical = true;
        expected.features = {QStringLiteral("palt")};
        expected.lineHeightPercent = 150;
        expected.whiteOnBlack = true;
        QCOMPARE(LoadPageOptions(PageOptionsFilePath()), expected);
        // Never shown: the actions, the style sheet and the tooltip must be right from
        // construction on.
        TypesettingWindow w(dir.path());
        QVERIFY(w.Action(QStringLiteral("Vertical"))->isChecked());
        QVERIFY(w.Action(QStringLiteral("Feature_palt"))->isChecked());
        QVERIFY(w.Action(QStringLiteral("LineHeight_150"))->isChecked());
        QVERIFY(w.Action(QStringLiteral("WhiteOnBlack"))->isChecked());
        QVERIFY(!w.Action(QStringLiteral("BlackOnWhite"))->isChecked());
        QVERIFY(qobject_cast<ComparisonPageView *>(w.view)->UserStyleSheet().contains(QLatin1String("\"vpal\" 1")));
        QVERIFY(w.text2->toolTip().contains(QStringLiteral("縦書き")));
    }

    void brokenOptionsFileGivesTheDefaults()
    {
        QTemporaryDir dir;
        // The folder need not exist yet, since only a saved option would have made it.
        QVERIFY(QDir().mkpath(QFileInfo(PageOptionsFilePath()).absolutePath()));
        // A good first line and a readable vertical=1, but the last line is cut off. The file is
        // refused as a whole, so vertical stays off below.
        const QByteArray broken("[glyvanta page options 1]\nvertical=1\nfeat");
        QVERIFY(WriteAll(PageOptionsFilePath(), broken));
        {
            TypesettingWindow w(dir.path());
            QVERIFY(w.ShowAndLoad());
            QVERIFY(!w.Action(QStringLiteral("Vertical"))->isChecked());
            QCOMPARE(qobject_cast<ComparisonPageView *>(w.view)->UserStyleSheet(), QString());
        }
        // Starting with a broken file does not write to it; the user's bytes stay until an option
        // is changed.
        QCOMPARE(ReadAll(PageOptionsFilePath()), broken);
        TypesettingWindow w(dir.path());
        // The first change replaces the broken file with a whole one. It holds this feature alone,
        // without the vertical=1 that stood there.
        w.Action(QStringLiteral("Feature_jp90"))->trigger();
        PageOptions expected;
        expected.features = {QStringLiteral("jp90")};
        QCOMPARE(LoadPageOptions(PageOptionsFilePath()), expected);
    }

    // A page.conf that is another program's file, or no file to write, is left as it is; the
    // options hold for the session, and the window says so once.
    void optionsThatCannotBeKeptAreSaidOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to another program's file")
            << "link"
            << "Glyvanta のページ設定のファイルではないため、書き換えません";
        QTest::newRow("folder") << "folder"
                                << "通常のファイルではなく、ディレクトリです";
        QTest::newRow("fifo") << "fifo"
                              << "通常のファイルではなく、名前付きパイプです";
    }

    void optionsThatCannotBeKeptAreSaidOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = PageOptionsFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        const QByteArray text("買い物: 牛乳\n");
        if (kind == QLatin1String("link")) {
            QVERIFY(WriteAll(notes, text));
            // The options path becomes a symbolic link to the notes, so writing through it would
            // destroy a file that is not the program's.
            QVERIFY(QFile::link(notes, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Opening a named pipe to read normally waits for a writer, and there is none here:
            // the window must come up all the same.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        {
            TypesettingWindow w(dir.path());
            QVERIFY(w.ShowAndLoad());
            // Searched for anew at each call, by object name, to count the boxes there are at that
            // moment.
            const auto boxes = [&] {
                return w.window->findChildren<QMessageBox *>(QStringLiteral("PageOptionsNotKeptBox"));
            };
            // Starting up says nothing; the box comes with the first change that cannot be kept.
            QVERIFY(boxes().isEmpty());
            w.Action(QStringLiteral("Vertical"))->trigger();
            // Counted without waiting: the box must be there when the trigger returns, and only
            // its showing is polled for.
            QCOMPARE(boxes().size(), 1);
            QCOMPARE(
                boxes().first()->text(),
                QStringLiteral("ページの設定を保存できません。変更した設定は、このプログラムを終えるまでのあいだだけ"
                               "使われます。\n\n%1: %2")
                    .arg(path, reason));
            QTRY_VERIFY(boxes().first()->isVisible());
            w.Action(QStringLiteral("WhiteOnBlack"))->trigger();
            // A second change fails in the same way and adds no box, while both options still act
            // on the view.
            QCOMPARE(boxes().size(), 1);
            QVERIFY(w.Action(QStringLiteral("Vertical"))->isChecked());
            QVERIFY(
                qobject_cast<ComparisonPageView *>(w.view)->UserStyleSheet().contains(QLatin1String("vertical-rl")));
            boxes().first()->accept();
        }
        if (kind == QLatin1String("link")) {
            // The notes are as they were, and the link is still a link and not replaced by a file
            // of options.
            QCOMPARE(ReadAll(notes), text);
            QVERIFY(QFileInfo(path).isSymLink());
        }
        // remove() takes the link or the pipe and fails on the folder, which the next line takes
        // with its contents.
        QFile::remove(path);
        QDir(path).removeRecursively();
    }

    void pdfShowsTheOptions()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Plain"), QStringLiteral("あいう"));
        const auto print = [&](const QString &name) {
            const QString pdf = QDir(dir.path()).filePath(name);
            // Made before the printing starts, so the signal cannot be missed. Without it in time
            // the share is -1, which fails both limits below.
            QSignalSpy done(w.view, &QWebEngineView::pdfPrintingFinished);
            w.view->printToPdf(pdf);
            return done.wait(kViewTimeout) ? DarkShareOfPdf(pdf) : -1;
        };
        const double plain = print(QStringLiteral("plain.pdf"));
        QVERIFY2(plain >= 0 && plain < 0.2, qPrintable(QString::number(plain)));
        w.Action(QStringLiteral("WhiteOnBlack"))->trigger();
        // A pixel near the corner is background. Waiting for it to turn dark keeps the PDF from
        // being printed before the option is applied.
        QTRY_VERIFY_WITH_TIMEOUT(Dark(Shot(w), 5, 5), kViewTimeout);
        const double inverted = print(QStringLiteral("inverted.pdf"));
        QVERIFY2(inverted > 0.8, qPrintable(QString::number(inverted)));
    }

    // The glyph is there but draws nothing: without the option a gap, with it the box.
    void blankGlyphShownAsABox()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Blank Gull"), QStringLiteral("鷗"));
        w.Action(QStringLiteral("BoxMissing"))->trigger();
        QRect box;
        QImage image;
        // The image is kept along with the box, so the pixels checked below are from the very shot
        // that the box was measured in.
        QTRY_VERIFY_WITH_TIMEOUT((image = Shot(w), box = SampleInk(image), box.isValid()), kViewTimeout);
        const QPoint c = box.center();
        // Dark just inside both sides and light in the middle: an outline, and not a filled shape.
        QVERIFY(Dark(image, box.left() + 1, c.y()) && Dark(image, box.right() - 1, c.y()));
        QVERIFY(!Dark(image, c.x(), c.y()));
        // 30 pt at 96 dpi are 40 px, and the limits leave room for the box being somewhat smaller
        // or larger than the em.
        QVERIFY2(box.height() > 25 && box.height() < 50, qPrintable(QString::number(box.height())));
    }

    // Every font at each size of the ladder, each line labelled in pt and 級; the page's file as it was.
    void waterfallSetsTheLadderOfSizes()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Plain"), QStringLiteral("あい"));
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        const QRect before = w.SettledInk();
        QVERIFY(before.isValid());
        w.Action(QStringLiteral("Waterfall"))->trigger();
        // 72 pt are 25.4 mm, and at 0.25 mm to the 級 that makes 101.6.
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("72 pt・101.6 級")), kViewTimeout);
        const QString text = ViewText(w.view);
        // Label, ideographic space and sample must stand together, so each size is shown to have a
        // line of its own with the sample in it.
        for (const int size : kWaterfallSizes)
            QVERIFY2(text.contains(WaterfallLabel(size) + QChar(0x3000) + QStringLiteral("あい")),
                     qPrintable(WaterfallLabel(size)));
        QRect ink;
        // The text can be there before the layout is done, so the height is polled for separately.
        QTRY_VERIFY_WITH_TIMEOUT((ink = w.SettledInk()).height() > 3 * before.height(), kViewTimeout);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
        QVERIFY(LoadPageOptions(PageOptionsFilePath()).waterfall);

        // The page written again by a tick is set so too, every font of it.
        w.Tick(QStringLiteral("Fixture Palt"));
        // One line of 72 pt for each of the two ticked fonts.
        QTRY_COMPARE_WITH_TIMEOUT(ViewText(w.view).count(QStringLiteral("72 pt・101.6 級")), 2, kViewTimeout);
        w.Action(QStringLiteral("Waterfall"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!ViewText(w.view).contains(QStringLiteral("級")), kViewTimeout);
        // With the option off the page has its numbered name lines again, this one for the second
        // font.
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("2　Fixture Palt")), kViewTimeout);
    }

    // "12" set sideways is a column of two rectangles, taller than wide; upright in one em, wider.
    void tateChuYokoSetsTwoDigitsUpright()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        w.Action(QStringLiteral("Vertical"))->trigger();
        StartOn(w, QStringLiteral("Fixture Plain"), QStringLiteral("12"));
        QRect sample;
        const auto sampleInk = [&] {
            // All but the label's column at the right: upright, the two rectangles stand apart.
            const QList<QRect> columns = InkColumns(Shot(w));
            QRect ink;
            // Vertical lines run from right to left, so the label is the last column. With one
            // column or none the result is invalid, and the callers go on polling.
            for (qsizetype i = 0; i + 1 < columns.size(); ++i)
                ink |= columns.at(i);
            return ink;
        };
        // Taller than 1.3 times the width, in whole numbers: 40 by 30 passes with 400 against 390,
        // 40 by 31 does not with 403.
        QTRY_VERIFY_WITH_TIMEOUT((sample = sampleInk()).isValid() && sample.height() * 10 > sample.width() * 13,
                                 kViewTimeout);
        w.Action(QStringLiteral("TateChuYoko_2"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT((sample = sampleInk()).isValid() && sample.width() * 10 > sample.height() * 13,
                                 kViewTimeout);
        // Back to sideways, so the option can also be taken off a page that is already set.
        w.Action(QStringLiteral("TateChuYoko_0"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT((sample = sampleInk()).isValid() && sample.height() * 10 > sample.width() * 13,
                                 kViewTimeout);
    }

    // Thirty characters at 10 pt fit one column of the view; at 20 a column they take two, the
    // first 20 em long.
    void columnLengthBreaksTheColumn()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        w.Action(QStringLiteral("Vertical"))->trigger();
        QVERIFY(w.ShowAndLoad());
        // Size and sample are set before the tick, which writes both into the page.
        w.combo->setEditText(QStringLiteral("10"));
        w.text1->setText(QString(30, QChar(0x3042)));
        w.Tick(QStringLiteral("Fixture Plain"));
        QList<QRect> columns;
        // The label and one column of sample: thirty characters of 13.3 px are 400 px long.
        QTRY_VERIFY_WITH_TIMEOUT((columns = InkColumns(Shot(w))).size() == 2, kViewTimeout);
        w.Action(QStringLiteral("ColumnLength_20"))->trigger();
        // From the left: the last ten characters, the first twenty, the label.
        QTRY_VERIFY_WITH_TIMEOUT((columns = InkColumns(Shot(w))).size() == 3, kViewTimeout);
        // 20 em of 10 pt at 96 dpi: 266.7 px, less a glyph's bearings.
        const QRect first = columns.at(1);
        QVERIFY2(first.height() > 250 && first.height() <= 267, qPrintable(QString::number(first.height())));
        // Ten characters beside twenty, about 133 px against 267, so well under three quarters.
        QVERIFY(columns.at(0).height() < first.height() * 3 / 4);
    }

    // Ctrl+G from any control: the ticked fonts numbered as on the page, the sample's characters,
    // the page's features; with nothing ticked, the faces of the current row.
    void ctrlGComparesTheTickedFonts()
    {
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        StartOn(w, QStringLiteral("Fixture Palt"), QStringLiteral("あ<b>永</b>"));
        w.Tick(QStringLiteral("Fixture Plain"));
        w.Action(QStringLiteral("Feature_palt"))->trigger();
        w.text1->setFocus();
        QTRY_VERIFY(w.text1->hasFocus());
        // Sent while the sample's field has the focus, to show that the field does not keep the
        // key for itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        GlyphWindow *glyphs = nullptr;
        QTRY_VERIFY((glyphs = w.window->findChild<GlyphWindow *>()) != nullptr);
        QCOMPARE(glyphs->Rows().size(), 2);
        QCOMPARE(glyphs->Rows().at(0).font.number, 1);
        QCOMPARE(glyphs->Rows().at(0).font.name, QStringLiteral("Fixture Palt"));
        QCOMPARE(glyphs->Rows().at(1).font.number, 2);
        // The tags in the sample are markup and not characters to compare, so two are left.
        QCOMPARE(glyphs->Canvas()->Characters(), (QStringList{"あ", "永"}));
        // palt halves the fixture's advances.
        const GlyphOutline &palt = glyphs->Rows().at(0).glyphs->at(0);
        const GlyphOutline &plain = glyphs->Rows().at(1).glyphs->at(0);
        QCOMPARE(palt.state, GlyphOutline::State::Drawn);
        // Less than seven tenths: advances of 500 and 1000 give 5000 against 7000.
        QVERIFY2(palt.advance * 10 < plain.advance * 7,
                 qPrintable(QStringLiteral("%1 %2").arg(palt.advance).arg(plain.advance)));
        glyphs->close();
        // Waits until the window is really gone, or the search below could find this one again.
        QTRY_VERIFY(!w.window->findChild<GlyphWindow *>());

        QTest::mouseClick(w.Button("Command3"), Qt::LeftButton);
        w.list->setFocus();
        // With no font ticked the current row decides what is compared, so it is set by hand.
        w.list->setCurrentIndex(w.list->model()->index(w.Row(QStringLiteral("Fixture Plain")), 0));
        QTest::keyClick(w.list, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY((glyphs = w.window->findChild<GlyphWindow *>()) != nullptr);
        QCOMPARE(glyphs->Rows().size(), 1);
        // 0 marks a font that has no number on the page.
        QCOMPARE(glyphs->Rows().at(0).font.number, 0);
        // Only the beginning is compared, as a face's name may go on after the family's.
        QVERIFY(glyphs->Rows().at(0).font.name.startsWith(QStringLiteral("Fixture Plain")));
    }

    void missingCharacterShownAsABox_data()
    {
        QTest::addColumn<QString>("font");
        QTest::newRow("plain name") << QStringLiteral("Fixture Plain");
        // Put into a style sheet unescaped, the quote would end the string and the tag the whole
        // style element.
        QTest::newRow("quotes, a backslash and an end tag in the name") << kHostile;
    }

    void missingCharacterShownAsABox()
    {
        QFETCH(QString, font);
        QTemporaryDir dir;
        TypesettingWindow w(dir.path());
        // The font lacks 𠮷: without the option, Fixture Yoshi's filled rectangle stands in.
        StartOn(w, font, QStringLiteral("𠮷"));
        // True for the filled rectangle of the fallback font, false for an outline. It is false
        // without any ink too, so the wait for the box also asks for a valid rectangle.
        const auto centreIsDark = [&] {
            const QImage image = Shot(w);
            const QRect ink = SampleInk(image);
            return ink.isValid() && Dark(image, ink.center().x(), ink.center().y());
        };
        QTRY_VERIFY_WITH_TIMEOUT(centreIsDark(), kViewTimeout);

        w.Action(QStringLiteral("BoxMissing"))->trigger();
        QRect box;
        QImage image;
        QTRY_VERIFY_WITH_TIMEOUT((image = Shot(w), box = SampleInk(image), box.isValid() && !centreIsDark()),
                                 kViewTimeout);
        // An outline: dark along each side, light inside.
        const QPoint c = box.center();
        QVERIFY(Dark(image, box.left() + 1, c.y()) && Dark(image, box.right() - 1, c.y()));
        QVERIFY(Dark(image, c.x(), box.top() + 1) && Dark(image, c.x(), box.bottom() - 1));
        // Light a quarter of the way in as well, so it is not a mark that merely misses the
        // centre.
        QVERIFY(!Dark(image, box.left() + box.width() / 4, c.y()));
        // The box is of the font's size: about as tall as the line's 30 points.
        QVERIFY2(box.height() > 25 && box.height() < 50, qPrintable(QString::number(box.height())));

        // Triggered again it goes off, and the fallback font's filled rectangle has to come back.
        w.Action(QStringLiteral("BoxMissing"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(centreIsDark(), kViewTimeout);
    }
};

GLYVANTA_TEST_MAIN(TypesettingTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_typesetting.moc"
