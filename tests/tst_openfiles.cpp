// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "core/nativepath.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "modaldialog.h"
#include "testfiles.h"
#include "testmain.h"
#include "testpage.h"
#include "testwindow.h"
#include "ui/fontfiletexts.h"
#include "ui/fontlistmodel.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace {

// Installed: a Japanese family for the list's own font and a Latin one. Not installed: a family
// of its own, one with the installed Latin one's name, one whose embedding bits restrict it, and
// two for a folder.
QList<FixtureFamily> Families()
{
    // The first family is built with kana and kanji as well as Latin, the others with Latin alone.
    // The missing character test rests on that difference.
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    QList<FixtureFamily> families{
        {QStringLiteral("Fixture Mincho"),
         QStringLiteral("フィクスチャ明朝"),
         japanese,
         {QStringLiteral("Regular")},
         {}},
        {QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}},
    };
    // These five take positions 2 to 6, after the two installed families. The second repeats the
    // installed Latin family's name on purpose, so one name belongs to two different font files.
    for (const char *name : {"Open Plain", "Fixture Latin", "Open Restricted", "Open Folder One", "Open Folder Two"}) {
        FixtureFamily file{QString::fromLatin1(name), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
        // Cleared so that the family exists as a file but is not among the installed fonts. A test
        // then has to open it by its path.
        file.installed = false;
        families.append(file);
    }
    // Index 4 is Open Restricted: two installed families come first, and it is third among the
    // five file names. A family inserted before it would move the restriction to another font.
    families[4].fsType = 2;
    return families;
}

// These are positions in the list from Families(). They pick the fixture file in File() and the
// expected glyph width in SquareWidth(), so reordering the families means changing these too.
constexpr int kInstalledLatin = 1;
constexpr int kPlain = 2;
constexpr int kSameName = 3;
constexpr int kRestricted = 4;

// The index is padded with zeros to three digits, so File(2) ends in fixture002-0.ttf. The
// installed copies are looked up later under the same file name.
QString File(int index)
{
    return FixtureFilesDirectory() + QStringLiteral("/fixture%1-0.ttf").arg(index, 3, 10, QLatin1Char('0'));
}

// The width of a fixture family's square at a pixel size.
int SquareWidth(int index, int pixels)
{
    // The square grows by 60 thousandths of the size with each index, so its drawn width tells
    // which file was used, even where two fonts share a name. At 80 pixels, index 1 gives 20,
    // index 2 gives 25 (25.6 cut by integer division) and index 3 gives 30.
    return pixels * (200 + 60 * index) / 1000;
}

// Returns a reference so that UseUserFontFolder() can assign the path and the install test can
// read it later. It is empty until that function has run.
QString &DataHome()
{
    static QString home;
    return home;
}

// The data folder of a test of its own, and a font configuration that also serves the user's
// font folder in it, as a desktop's does.
bool UseUserFontFolder()
{
    // Static, because a QTemporaryDir removes its folder when destroyed. The data folder and the
    // configuration file have to outlast this call and serve the tests.
    static QTemporaryDir root;
    if (!root.isValid())
        return false;
    DataHome() = root.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
    const QString conf = root.filePath(QStringLiteral("fonts.conf"));
    // The included file is the one FONTCONFIG_FILE names at this moment, so the variable must
    // already be set and is replaced only after the text is written. With ignore_missing="no",
    // fontconfig treats a missing include as an error instead of quietly serving fewer fonts.
    const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                            "<fontconfig>\n  <include ignore_missing=\"no\">"
        + qgetenv("FONTCONFIG_FILE") + "</include>\n  <dir>" + QFile::encodeName(DataHome())
        + "/fonts</dir>\n</fontconfig>\n";
    if (!WriteAll(conf, text))
        return false;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
    return true;
}

bool NotInstalled(const Window &w, int row)
{
    // A role the model leaves unset reads as false, so a row counts as installed unless the model
    // says otherwise.
    return w.rows->index(row, 0).data(FontListModel::NotInstalledRole).toBool();
}

// The pixels of the not-installed mark's colour in a row as the list draws it.
int MarkPixels(const Window &w, int row)
{
    // The row has to be inside the viewport before it is grabbed, as the grab covers just what the
    // list draws there.
    w.list->scrollTo(w.Index(row));
    const QImage drawn = w.list->viewport()->grab(w.RowRect(row)).toImage();
    int found = 0;
    const QColor mark = FontListDelegate::NotInstalledMarkColor();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // The three channel differences are added and compared with 30, which lets slightly
            // blended pixels count. Differences of 10, 8 and 5 make 23 and count; 15, 10 and 5
            // make 30 and do not.
            found += qAbs(c.red() - mark.red()) + qAbs(c.green() - mark.green()) + qAbs(c.blue() - mark.blue()) < 30
                ? 1
                : 0;
        }
    return found;
}

QStringList Rows(const Window &w)
{
    QStringList rows;
    for (int i = 0; i < w.Count(); ++i)
        rows << w.Text(i);
    return rows;
}

QMessageBox *UnopenedBox(const Window &w)
{
    auto *box = w.window->findChild<QMessageBox *>(QStringLiteral("UnopenedFilesBox"));
    // A box that exists but is hidden gives null like one that was never made, so a test can also
    // wait on this for the box to close.
    return box && box->isVisible() ? box : nullptr;
}

// Sends the enter event before the drop, as a real drag does, and requires the target to accept
// both. The events are delivered synchronously, so the mime data can live on the stack. A failing
// QVERIFY here marks the test as failed but returns from this helper alone; the calling test goes
// on.
void DropUrls(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

void Drop(QWidget *target, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    DropUrls(target, urls);
}

}  // namespace

// Runs against a real window and a real fontconfig source, and proves which font file was drawn by
// measuring glyph widths instead of trusting names. Qt Test runs the slots in the order they are
// declared, which is what keeps the test that alters the process's font configuration at the end.
class OpenFilesTest : public QObject
{
    Q_OBJECT
private slots:
    // The files a test opened are fontconfig's application fonts for the rest of the process, and
    // a source made afresh would list them.
    void cleanup() { FcConfigAppFontClear(nullptr); }

    // Follows one opened file through the places it appears: row, count label, tooltip, mark,
    // generated page, sample field, missing character check and filter.
    void aFileOpenedIsAMarkedRowDrawnInItself()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        // The starting point: with nothing opened, the list holds just the two installed families.
        QCOMPARE(Rows(w), (QStringList{"Fixture Latin", "フィクスチャ明朝"}));
        w.window->OpenFontPaths({File(kPlain)});
        // The comparison is retried because the row may appear some time after the call returns.
        // Rows are looked up after this, since the new one is sorted in between the others and
        // shifts their numbers.
        QTRY_COMPARE(Rows(w), (QStringList{"Fixture Latin", "Open Plain", "フィクスチャ明朝"}));
        // The number before the unit counts installed fonts, and the one after the plus counts
        // opened ones that are not installed.
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                 QStringLiteral("インストールフォント　2　個＋1"));
        const int row = w.Row(QStringLiteral("Open Plain"));
        QVERIFY(NotInstalled(w, row));
        QVERIFY(!NotInstalled(w, w.Row(QStringLiteral("Fixture Latin"))));
        const QString tip = w.rows->index(row, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(File(kPlain)), qPrintable(tip));
        QVERIFY2(tip.endsWith(QStringLiteral("\nインストールされていません (ファイルから開いたフォント)")),
                 qPrintable(tip));
        // Asked again, as every hover asks, it says the same.
        QCOMPARE(w.rows->index(row, 0).data(Qt::ToolTipRole).toString(), tip);
        QCOMPARE(UnopenedBox(w), nullptr);

        QVERIFY(w.ShowAndLoad());
        QVERIFY(MarkPixels(w, row) > 4);
        // The control for the check above: the same count on an installed row has to be exactly
        // zero, so the colour is not simply part of how rows are drawn.
        QCOMPARE(MarkPixels(w, w.Row(QStringLiteral("Fixture Latin"))), 0);

        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        // The page names the font alone.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 PageFile({QStringLiteral("Open Plain")}, QStringLiteral("60"), QStringLiteral("AAAA")).toUtf8());
        // Size 60 is expected to draw at 80 pixels, the ratio of points to pixels at 96 to the
        // inch. The square should then be 25 pixels wide, give or take 2. The installed families
        // would give 16 and 20, so a fallback to either fails.
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(FirstGlyph(w.Shot(w.view), 1).width() - SquareWidth(kPlain, 80)) <= 2,
            qPrintable(
                QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.view), 1).width()).arg(SquareWidth(kPlain, 80))),
            kViewTimeout);
        w.text2->setText(QStringLiteral("AAAA"));
        QCOMPARE(w.text2->font().family(), QStringLiteral("Open Plain"));
        // At 29 pixels the square is 29 * 320 / 1000 = 9 wide. The installed Latin font would give
        // 7, so a tolerance of 1 still tells them apart.
        QTRY_VERIFY2(
            qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - SquareWidth(kPlain, 29)) <= 1,
            qPrintable(
                QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.text2), 0).width()).arg(SquareWidth(kPlain, 29))));

        // Marked for a character it lacks, and found by the filter like the others.
        w.text1->setText(QStringLiteral("Aあ"));
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        // The opened font has Latin alone, so it lacks あ. The Japanese family was built with kana
        // and stays unmarked.
        QVERIFY(w.Marked(row));
        QVERIFY(!w.Marked(w.Row(QStringLiteral("フィクスチャ明朝"))));
        auto *filter = qobject_cast<FontFilterModel *>(w.shown);
        QVERIFY(filter);
        // The lower-case text has to match "Open Plain", so the filter is expected to ignore case
        // here.
        filter->SetFilter(QStringLiteral("open"), false);
        QVERIFY(!w.Hidden(row));
        QVERIFY(w.Hidden(w.Row(QStringLiteral("Fixture Latin"))));
    }

    // The two fonts share a family name, so a lookup by name could draw either one. The test ticks
    // one and then the other, and tells them apart by width: 30 pixels for the file, 20 for the
    // installed font.
    void aFileOfAnInstalledNameIsARowOfItsOwn()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        w.window->OpenFontPaths({File(kSameName)});
        // The opened font gets the suffix and the installed one keeps its plain name, whichever
        // file the name came from.
        QTRY_COMPARE(Rows(w), (QStringList{"Fixture Latin", "Fixture Latin #2", "フィクスチャ明朝"}));
        const int row = w.Row(QStringLiteral("Fixture Latin #2"));
        QVERIFY(NotInstalled(w, row));
        QVERIFY(w.rows->index(row, 0).data(Qt::ToolTipRole).toString().contains(File(kSameName)));
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(FirstGlyph(w.Shot(w.view), 1).width() - SquareWidth(kSameName, 80)) <= 2,
            qPrintable(
                QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.view), 1).width()).arg(SquareWidth(kSameName, 80))),
            kViewTimeout);
        // The installed one is still itself.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        // The file's row was unticked just before, so the first glyph measured now belongs to the
        // installed font.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture Latin"))); }));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - SquareWidth(kInstalledLatin, 80)) <= 2,
                                 kViewTimeout);
    }

    // Runs the test once for each drop target, as a drop on the page reaches the web view's own
    // widget and not the window.
    void droppedFoldersAndFilesJoinTheList_data()
    {
        QTest::addColumn<bool>("onThePage");
        QTest::newRow("on the list") << false;
        QTest::newRow("on the page") << true;
    }

    void droppedFoldersAndFilesJoinTheList()
    {
        QFETCH(bool, onThePage);
        QTemporaryDir dir;
        QTemporaryDir folder;
        // One font lies at the top and one in a subfolder, the second with an .otf ending. Both
        // must be found from the dropped folder, while a text file with a font's ending must be
        // reported.
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("sub"))));
        QVERIFY(QFile::copy(File(5), folder.filePath(QStringLiteral("one.ttf"))));
        QVERIFY(QFile::copy(File(6), folder.filePath(QStringLiteral("sub/two.otf"))));
        QVERIFY(WriteAll(folder.filePath(QStringLiteral("notes.ttf")), "not a font"));
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        QWidget *target = w.window.get();
        if (onThePage) {
            // Where Qt delivers a drop on the page: the view's innermost widget there.
            target = w.view->childAt(w.view->rect().center());
            QVERIFY(target);
        }
        // Kept to show that the drop opens fonts and does not make the view navigate to the
        // dropped folder.
        const QUrl page = w.view->url();
        Drop(target, {folder.path()});
        QTRY_COMPARE(Rows(w), (QStringList{"Fixture Latin", "Open Folder One", "Open Folder Two", "フィクスチャ明朝"}));
        QVERIFY(NotInstalled(w, w.Row(QStringLiteral("Open Folder Two"))));
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                 QStringLiteral("インストールフォント　2　個＋2"));
        // A folder with one bad file still gives its two good fonts. The box names the bad file
        // alone, with its full path and reason.
        QTRY_VERIFY(UnopenedBox(w));
        QCOMPARE(UnopenedBox(w)->text(),
                 QStringLiteral("次のファイルを開けませんでした (1 個):\n%1/notes.ttf: フォントファイルではありません")
                     .arg(folder.path()));
        UnopenedBox(w)->accept();
        QCOMPARE(w.view->url(), page);
    }

    // The lists are paired by position: the first reason belongs to the first name, and so on.
    // Where there are fewer reasons than names, the spare names must be repeats at the end.
    void badPathsGiveOneSummary_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("several at once") << QStringList{"missing.ttf", "empty.ttf", "text.ttf",
                                                        "fifo",        "nofonts",   "cut.ttf"}
                                         << QStringList{"ファイルがありません",
                                                        "空のファイルです",
                                                        "フォントファイルではありません",
                                                        "名前付きパイプです (フォントファイルではありません)",
                                                        "フォントファイルがありません (サブフォルダーを含む)",
                                                        "ファイルが途中で切れています"};
        QTest::newRow("names with spaces, marks and a newline")
            << QStringList{"a b#%?.ttf", "quote\"'.ttf", "new\nline.ttf"}
            << QStringList{"フォントファイルではありません", "フォントファイルではありません",
                           "フォントファイルではありません"};
        // Three paths but two reasons: the repeated text.ttf is reported once, at its first place,
        // so the summary counts 2.
        QTest::newRow("the same file twice, and a link loop")
            << QStringList{"text.ttf", "loop.ttf", "text.ttf"}
            << QStringList{"フォントファイルではありません", "リンクがたどり終わりません (循環しています)"};
    }

    void badPathsGiveOneSummary()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, reasons);
        QTemporaryDir dir;
        QTemporaryDir bad;
        QVERIFY(WriteAll(bad.filePath(QStringLiteral("empty.ttf")), QByteArray()));
        QVERIFY(QDir().mkdir(bad.filePath(QStringLiteral("nofonts"))));
        QVERIFY(WriteAll(bad.filePath(QStringLiteral("nofonts/readme.txt")), "text"));
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here. The path has to be recognised without such a wait or the window would hang.
        QVERIFY(::mkfifo(QFile::encodeName(bad.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
        // The link points to itself, so resolving it can never reach a file.
        QVERIFY(QFile::link(bad.filePath(QStringLiteral("loop.ttf")), bad.filePath(QStringLiteral("loop.ttf"))));
        const QByteArray font = ReadAll(File(kPlain));
        // Half a real font: the beginning is valid, so it takes more than a look at the first
        // bytes to tell that it is cut short.
        QVERIFY(WriteAll(bad.filePath(QStringLiteral("cut.ttf")), font.left(font.size() / 2)));
        QStringList paths;
        for (const QString &name : names) {
            paths << bad.filePath(name);
            // Fills in the names not prepared above. missing.ttf has to stay absent, and loop.ttf
            // is excepted because exists() follows links and so reports false for it, while
            // writing through it could not work. A repeated name exists by its second turn and is
            // left alone.
            if (!QFile::exists(paths.back()) && name != QLatin1String("missing.ttf")
                && name != QLatin1String("loop.ttf"))
                QVERIFY(WriteAll(paths.back(), "not a font at all"));
        }
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        // The good file comes last, so it opens only if the bad paths before it do not end the
        // work.
        w.window->OpenFontPaths(paths + QStringList{File(kPlain)});
        QTRY_VERIFY(UnopenedBox(w));
        QString expected = QStringLiteral("次のファイルを開けませんでした (%1 個):").arg(reasons.size());
        for (qsizetype i = 0; i < reasons.size(); ++i)
            expected += QStringLiteral("\n%1: %2")
                            .arg(bad.filePath(names.at(i)).replace(QLatin1Char('\n'), QChar(0x240A)), reasons.at(i));
        QVERIFY2(UnopenedBox(w)->text() == expected, qPrintable(UnopenedBox(w)->text()));
        // What did open is there all the same, and the window answers.
        QVERIFY(w.Row(QStringLiteral("Open Plain")) >= 0);
        UnopenedBox(w)->accept();
        QTRY_COMPARE(UnopenedBox(w), nullptr);
    }

    // A folder and a file named in CP932, as a Japanese Windows archive gives them.
    void aNameThatIsNotUtf8OpensAndDraws_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("named") << false;
        QTest::newRow("dropped") << true;
    }

    // Covers both ways in, a path made from native bytes and a dropped URL, and follows the file
    // up to its drawing on the page and in the sample field.
    void aNameThatIsNotUtf8OpensAndDraws()
    {
        QFETCH(bool, dropped);
        QTemporaryDir dir, files;
        // The letters after the escapes are part of the name: in CP932 the second byte of these
        // characters can be a plain ASCII value, such as t or H. The bytes are not valid UTF-8.
        const QByteArray folder = QFile::encodeName(files.path()) + "/\x83t\x83H\x83\x93\x83g";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const QByteArray file = folder + "/sj\x83t\x83H.ttf";
        // The copy is made under an ASCII name and then renamed with the system call, which takes
        // the raw bytes as they are and avoids any conversion through QString.
        QVERIFY(QFile::copy(File(kPlain), files.filePath(QStringLiteral("plain.ttf"))));
        QCOMPARE(::rename(QFile::encodeName(files.filePath(QStringLiteral("plain.ttf"))).constData(), file.constData()),
                 0);
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        if (dropped) {
            // As a file manager gives it: the name's bytes percent-encoded.
            QVERIFY(w.ShowAndLoad());
            // The slash is left out of the encoding so that the path keeps its parts; a byte such
            // as 0x83 becomes %83.
            DropUrls(w.window.get(), {QUrl::fromEncoded("file://" + folder.toPercentEncoding("/"))});
        } else {
            w.window->OpenFontPaths({PathFromNative(folder)});
        }
        QTRY_VERIFY(w.Row(QStringLiteral("Open Plain")) >= 0);
        QCOMPARE(UnopenedBox(w), nullptr);
        const int row = w.Row(QStringLiteral("Open Plain"));
        const QString tip = w.rows->index(row, 0).data(Qt::ToolTipRole).toString();
        // The tooltip has to show the name as readable Japanese, although the path on disk is
        // still made of the original bytes.
        QVERIFY2(tip.contains(files.path() + QStringLiteral("/フォント/sjフォ.ttf")), qPrintable(tip));
        // The dropped case was shown before its drop. Here the font was opened before the window
        // appeared, so that order is covered too.
        if (!dropped)
            QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(FirstGlyph(w.Shot(w.view), 1).width() - SquareWidth(kPlain, 80)) <= 2,
            qPrintable(
                QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.view), 1).width()).arg(SquareWidth(kPlain, 80))),
            kViewTimeout);
        w.text2->setText(QStringLiteral("AAAA"));
        QTRY_VERIFY(qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - SquareWidth(kPlain, 29)) <= 1);
    }

    // newRow is the row expected for whatever now lies at the path. It is empty where nothing
    // there can be opened.
    void aFileThatChangedOrWentIsNotUsed_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("newRow");
        QTest::newRow("another font") << "another"
                                      << "Fixture Latin #2";
        QTest::newRow("removed") << "removed"
                                 << "";
        QTest::newRow("a FIFO") << "fifo"
                                << "";
    }

    void aFileThatChangedOrWentIsNotUsed()
    {
        QFETCH(QString, now);
        QFETCH(QString, newRow);
        QTemporaryDir dir, files;
        const QString path = files.filePath(QStringLiteral("plain.ttf"));
        QVERIFY(QFile::copy(File(kPlain), path));
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        w.window->OpenFontPaths({path});
        QTRY_VERIFY(w.Row(QStringLiteral("Open Plain")) >= 0);
        QVERIFY(w.ShowAndLoad());
        // The file is removed before something else takes its place, so the same path now leads to
        // a new file, not to altered contents of the old one.
        QVERIFY(QFile::remove(path));
        if (now == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (now == QLatin1String("another"))
            QVERIFY(QFile::copy(File(kSameName), path));
        // Neither the click nor the tick opens it, and the row stays, greyed, unticked.
        int row = w.Row(QStringLiteral("Open Plain"));
        w.SetCurrentRow(row);
        w.ClickCheckBox(w.Row(QStringLiteral("Open Plain")));
        row = w.Row(QStringLiteral("Open Plain"));
        QTRY_COMPARE(w.CheckState(row), Qt::Unchecked);
        QVERIFY(w.Marked(row));
        // The note depends on whether another font was found at the path. A FIFO counts as lost,
        // like a removed file, even though something is there.
        QVERIFY(w.rows->index(row, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .endsWith(QLatin1Char('\n') + LostFileNote({path, !newRow.isEmpty()})));
        if (!newRow.isEmpty())
            QVERIFY(w.Row(newRow) >= 0);
        // Two installed rows and the lost one make 3; a replacement font adds its own row and
        // makes 4.
        QCOMPARE(Rows(w).size(), newRow.isEmpty() ? 3 : 4);
        // Nothing to install from it: the menu does not offer it.
        auto *install = w.list->findChild<QAction *>(QStringLiteral("InstallFonts"));
        QVERIFY(install);
        // Starts as true so that the test also fails if the menu never appears and the handler
        // never runs.
        bool offered = true;
        // Set up before the event is sent, as the menu has to open and close within that call for
        // the result to be ready on the next line.
        WhenMenuShown([&](QMenu *menu) {
            offered = install->isVisible();
            menu->close();
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, w.RowRect(row).center(),
                               w.list->viewport()->mapToGlobal(w.RowRect(row).center()));
        QApplication::sendEvent(w.list->viewport(), &menu);
        QVERIFY(!offered);
    }

    // Last: it changes the process's font configuration.
    void installedRowsLoseTheirMark()
    {
        QTemporaryDir dir;
        // The same folder that UseUserFontFolder() put into the font configuration, so files
        // copied here are found when the configuration is loaded afresh.
        const QString folder = DataHome() + QStringLiteral("/fonts");
        {
            // The block ends this window's life before the process's font configuration is
            // replaced below.
            Window w(dir.path(), std::make_unique<FontconfigSource>());
            w.window->OpenFontPaths({File(kPlain), File(kRestricted)});
            QTRY_COMPARE(Rows(w), (QStringList{"Fixture Latin", "Open Plain", "Open Restricted", "フィクスチャ明朝"}));
            const int plain = w.Row(QStringLiteral("Open Plain"));
            const int restricted = w.Row(QStringLiteral("Open Restricted"));
            QVERIFY(w.rows->index(restricted, 0)
                        .data(Qt::ToolTipRole)
                        .toString()
                        .endsWith(QStringLiteral("\nインストールされていません (ファイルから開いたフォント)\n")
                                  + RestrictedInstallNote()));
            QVERIFY(w.ShowAndLoad());
            auto *install = w.list->findChild<QAction *>(QStringLiteral("InstallFonts"));
            QVERIFY(install);

            auto *installTicked = w.list->findChild<QAction *>(QStringLiteral("InstallTickedFonts"));
            QVERIFY(installTicked);
            // The items the list's menu shows when it is asked on a row.
            const auto menuOn = [&](int row) {
                QStringList shown;
                WhenMenuShown([&](QMenu *menu) {
                    for (QAction *action : {install, installTicked})
                        if (menu->actions().contains(action) && action->isVisible())
                            shown.append(action->text());
                    menu->close();
                });
                QContextMenuEvent menu(QContextMenuEvent::Mouse, w.RowRect(row).center(),
                                       w.list->viewport()->mapToGlobal(w.RowRect(row).center()));
                QApplication::sendEvent(w.list->viewport(), &menu);
                return shown;
            };

            // The list's menu offers it on a row not installed, not on an installed one, whichever
            // row is the current one.
            w.SetCurrentRow(w.Row(QStringLiteral("Fixture Latin")));
            // The current row is the installed one here, so the name in the item can only come
            // from the row that was asked.
            QCOMPARE(menuOn(plain), QStringList{QStringLiteral("「Open Plain」をインストール")});
            w.SetCurrentRow(plain);
            QCOMPARE(menuOn(w.Row(QStringLiteral("Fixture Latin"))), QStringList());

            // The restricted one asks first; refused, nothing is written.
            w.SetCurrentRow(restricted);
            QString asked;
            // The answer is arranged before the trigger, because the question is shown and closed
            // while trigger() runs. Name and text are joined so that one comparison covers both.
            WhenShown<QMessageBox>([&](QMessageBox *box) {
                asked = box->objectName() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::No)->click();
            });
            install->trigger();
            QCOMPARE(asked,
                     QStringLiteral("RestrictedInstallQuestion|")
                         + RestrictedInstallQuestion(QStringLiteral("fixture004-0.ttf")));
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/fixture004-0.ttf")));
            QVERIFY(NotInstalled(w, restricted));

            // With the restricted one ticked, the menu asked on the plain one installs the plain one.
            QVERIFY(w.AndReload([&] { w.SetCheckState(restricted, Qt::Checked); }));
            // The restricted row is both current and ticked, yet the menu is asked on the plain
            // one. Following the current row or the tick would write fixture004-0.ttf, which is
            // checked below to be absent.
            QCOMPARE(menuOn(plain),
                     (QStringList{QStringLiteral("「Open Plain」をインストール"),
                                  QStringLiteral("チェックした 1 個をインストール")}));
            install->trigger();
            QCOMPARE(ReadAll(folder + QStringLiteral("/fixture%1-0.ttf").arg(kPlain, 3, 10, QLatin1Char('0'))),
                     ReadAll(File(kPlain)));
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/fixture004-0.ttf")));
            QVERIFY(!NotInstalled(w, plain));
            QVERIFY(NotInstalled(w, restricted));

            // Both ticked: the ticked one not installed yet is, after the question.
            QVERIFY(w.AndReload([&] { w.SetCheckState(plain, Qt::Checked); }));
            // Two rows are ticked but the count is 1, as the plain font is already installed. For
            // the same reason its own install item is gone from the menu.
            QCOMPARE(menuOn(plain), QStringList{QStringLiteral("チェックした 1 個をインストール")});
            WhenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
            installTicked->trigger();
            for (const int index : {kPlain, kRestricted}) {
                const QString copy = folder + QStringLiteral("/fixture%1-0.ttf").arg(index, 3, 10, QLatin1Char('0'));
                QCOMPARE(ReadAll(copy), ReadAll(File(index)));
            }
            // Hidden files are listed too, so a leftover temporary file would raise the count
            // above the two fonts.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
            QVERIFY(!NotInstalled(w, plain));
            QVERIFY(!NotInstalled(w, restricted));
            // Counted among the installed now, nothing after the plus.
            QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                     QStringLiteral("インストールフォント　4　個"));
            QCOMPARE(MarkPixels(w, plain), 0);
            QVERIFY(!w.rows->index(plain, 0)
                         .data(Qt::ToolTipRole)
                         .toString()
                         .contains(QStringLiteral("インストールされていません")));

            // The same bytes again, from elsewhere: not copied, and said so.
            QTemporaryDir other;
            // Same file name and same bytes in another folder, so the path differs while the font
            // does not.
            const QString again = other.filePath(QFileInfo(File(kPlain)).fileName());
            QVERIFY(QFile::copy(File(kPlain), again));
            w.window->OpenFontPaths({again});
            QTRY_VERIFY(w.Row(QStringLiteral("Open Plain #2")) >= 0);
            const int second = w.Row(QStringLiteral("Open Plain #2"));
            QVERIFY(NotInstalled(w, second));
            QString said;
            WhenShown<QMessageBox>([&](QMessageBox *box) {
                said = box->objectName() + QLatin1Char('|') + box->text();
                box->accept();
            });
            w.SetCurrentRow(second);
            install->trigger();
            // The message has to name the row that was asked for and the path of the copy already
            // in place.
            QTRY_COMPARE(
                said,
                QStringLiteral(
                    "AlreadyInstalledBox|次のフォントは同じものがインストールされているため、コピーしませんでした。\n"
                    "「Open Plain #2」: ")
                    + folder + QStringLiteral("/fixture%1-0.ttf").arg(kPlain, 3, 10, QLatin1Char('0')));
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
            // The row loses its mark although its file was not copied, since an identical font is
            // installed.
            QVERIFY(!NotInstalled(w, second));
        }
        // A fresh start lists them as installed.
        FcConfig *fresh = FcInitLoadConfigAndFonts();
        QVERIFY(fresh);
        QVERIFY(FcConfigSetCurrent(fresh));
        FcConfigDestroy(fresh);
        Window again(dir.path(), std::make_unique<FontconfigSource>());
        // One row for each copied font, with no "#2" row: the second opened file left nothing
        // behind in the folder.
        QCOMPARE(Rows(again), (QStringList{"Fixture Latin", "Open Plain", "Open Restricted", "フィクスチャ明朝"}));
        QVERIFY(!NotInstalled(again, again.Row(QStringLiteral("Open Plain"))));
    }
};

// The user's folder is set up after the fixture fonts, because its configuration includes the one
// that FONTCONFIG_FILE names by then.
GLYVANTA_TEST_MAIN(OpenFilesTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()); UseUserFontFolder())
#include "tst_openfiles.moc"
