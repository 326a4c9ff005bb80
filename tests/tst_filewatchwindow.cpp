// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "testfiles.h"
#include "testmain.h"
#include "testpixels.h"
#include "testwindow.h"
#include "ui/fontfiletexts.h"
#include "ui/fontlistmodel.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

namespace {

// Installed: a Japanese family and a Latin one. Not installed: two versions of one family whose
// squares differ in width, and another family.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    QList<FixtureFamily> families{
        {QStringLiteral("Fixture Mincho"),
         QStringLiteral("フィクスチャ明朝"),
         japanese,
         {QStringLiteral("Regular")},
         {}},
        {QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}},
    };
    // The order matters: these land at indices 2, 3 and 4, and the index of a family decides both
    // its file name and the width of its square.
    for (const char *name : {"Watch Box", "Watch Other", "Watch Box"}) {
        FixtureFamily file{QString::fromLatin1(name), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
        file.installed = false;
        families.append(file);
    }
    // Entries 2 and 4 share a family name and are told apart by version and width.
    families[2].version = QStringLiteral("1");
    families[4].version = QStringLiteral("2");
    // A variable font in two versions: its square at the default coordinates widens.
    for (const int width : {200, 320}) {
        FixtureFamily variable{
            QStringLiteral("Watch Variable"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
        variable.installed = false;
        variable.variable = QJsonObject{
            {QStringLiteral("axes"), QJsonArray{QJsonArray{"wght", 100, 400, 900, "Weight"}}},
            {QStringLiteral("instances"), QJsonArray{QJsonArray{"Thin", QJsonObject{{"wght", 100}}}}},
            {QStringLiteral("width"), width}};
        families.append(variable);
    }
    return families;
}

// Positions in the list Families() returns. A family inserted before them shifts the file names
// and widths, so these constants and the indices used for the versions have to move with it.
constexpr int kFirst = 2;
constexpr int kSecond = 4;
constexpr int kVariableFirst = 5;
constexpr int kVariableSecond = 6;
const QString kRow = QStringLiteral("Watch Box");

QString Fixture(int index)
{
    // The index is padded with zeros to three digits: 2 gives fixture002-0.ttf.
    return FixtureFilesDirectory() + QStringLiteral("/fixture%1-0.ttf").arg(index, 3, 10, QLatin1Char('0'));
}

// The width of a fixture family's square at a pixel size.
int SquareWidth(int index, int pixels)
{
    // Integer division rounds down. At 80 pixels kFirst gives 80 * 320 / 1000 = 25 and kSecond 80
    // * 440 / 1000 = 35; at 29 pixels they give 9 and 12. The tests allow 2 pixels on the page and
    // 1 in the preview, so the ranges of two versions do not meet: 8 to 10 against 11 to 13 in the
    // preview. New widths must keep that gap.
    if (index == kVariableFirst || index == kVariableSecond)
        return pixels * (index == kVariableFirst ? 200 : 320) / 1000;
    return pixels * (200 + 60 * index) / 1000;
}

// Swaps in a complete file in one step: a reader of the path sees the old bytes or the new ones,
// not a part. The new file is written in the same directory because rename() does not cross file
// systems. ::rename replaces an existing target, which QFile::rename refuses to do.
bool RenameOver(const QString &path, const QByteArray &bytes)
{
    const QString beside = path + QStringLiteral(".new");
    return WriteAll(beside, bytes)
        && ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
}

// Keeps the same file and changes its contents, so a reader may meet it empty or partly written.
// ReadWrite does not truncate, hence the resize. Bytes still buffered after write() reach the file
// when QFile is destroyed on return.
bool RewriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(0) && file.write(bytes) == bytes.size();
}

// The pixels of a colour in the row as the list draws it.
int ColourPixels(const Window &w, int row, const QColor &colour)
{
    w.list->scrollTo(w.Index(row));
    const QImage drawn = w.list->viewport()->grab(w.RowRect(row)).toImage();
    int found = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // The differences of the three channels are summed, so a slightly blended pixel still
            // counts: 13 off in each channel makes 39 and is found, 14 off makes 42 and is not.
            const QColor c = drawn.pixelColor(x, y);
            found += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                    < 40
                ? 1
                : 0;
        }
    return found;
}

// Takes a new shot at each call, so a retrying check measures what is drawn at that moment.
int PageWidth(const Window &w)
{
    return FirstGlyph(w.Shot(w.view), 1).width();
}

int PreviewWidth(const Window &w)
{
    return FirstGlyph(w.Shot(w.text2), 0).width();
}

// When the row's tooltip says its file was last read.
QDateTime ReadAt(const Window &w, const QString &row = kRow)
{
    // The line has to follow another one and end at a line break or the end of the text. Without a
    // match the result is an invalid QDateTime, which callers can test with isValid(). The time
    // has whole seconds and is read as local time.
    static const QRegularExpression line(
        QStringLiteral("\nファイルを読んだ日時: (\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d)(\n|$)"));
    const QRegularExpressionMatch match = line.match(w.rows->index(w.Row(row), 0).data(Qt::ToolTipRole).toString());
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                            : QDateTime();
}

// A window with the file opened, its row ticked and previewed, the page drawn in its first version.
struct Opened
{
    // Steps are joined with && into ok, since a constructor has no result to return: after a
    // failure the later waits are skipped. A test has to check ok before it uses the window.
    Opened(int first = kFirst, const QString &row = kRow) : w(dir.path(), std::make_unique<FontconfigSource>())
    {
        path = files.filePath(QStringLiteral("box.ttf"));
        // The test works on a copy, so the fixture itself stays as it was for the other tests.
        ok = WriteAll(path, ReadAll(Fixture(first)));
        w.window->OpenFontPaths({path});
        ok = ok && QTest::qWaitFor([&] { return w.Row(row) >= 0; }) && w.ShowAndLoad();
        w.text1->setText(QStringLiteral("AAAA"));
        // This 60 and the 80 given to SquareWidth() for the page belong together; a change to one
        // needs a change to the other.
        w.combo->setEditText(QStringLiteral("60"));
        ok = ok && w.FocusList() && w.AndReload([&] { w.ClickCheckBox(w.Row(row)); });
        w.text2->setText(QStringLiteral("AAAA"));
        // Both drawings must show the first version before the test touches the file, or a later
        // change of width would prove nothing.
        ok = ok && QTest::qWaitFor([&] { return qAbs(PageWidth(w) - SquareWidth(first, 80)) <= 2; }, kViewTimeout)
            && QTest::qWaitFor([&] { return qAbs(PreviewWidth(w) - SquareWidth(first, 29)) <= 1; });
    }
    // Declared before the window, which is built from dir's path. Members are destroyed in
    // reverse, so the window goes before the directories it uses.
    QTemporaryDir dir, files;
    Window w;
    QString path;
    bool ok = false;
};

}  // namespace

// Each test starts from an Opened window, changes the file at its path behind the window's back
// and waits for the result. The version in use is recognised by the width of the square on the
// page and in the preview; the state of the file is read from the row's tick, marks and tooltip.
class FileWatchWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Null stands for the current configuration. Its application fonts outlive a window, so they
    // are cleared after each test and data row to keep a file opened in one out of the next.
    void cleanup() { FcConfigAppFontClear(nullptr); }

    void aNewVersionIsDrawnWithItsTickKept_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("name");
        QTest::newRow("renamed over") << true << kFirst << kSecond << kRow;
        QTest::newRow("rewritten in place") << false << kFirst << kSecond << kRow;
        QTest::newRow("a variable font") << true << kVariableFirst << kVariableSecond
                                         << QStringLiteral("Watch Variable");
    }

    void aNewVersionIsDrawnWithItsTickKept()
    {
        QFETCH(bool, renamed);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, name);
        Opened o(first, name);
        QVERIFY(o.ok);
        Window &w = o.w;
        const QDateTime opened = ReadAt(w, name);
        QVERIFY(opened.isValid());
        QVERIFY(qAbs(opened.secsTo(QDateTime::currentDateTime())) < 60);
        // Kept to compare later: the new version has to appear while the bytes of the page file
        // stay the same.
        const QByteArray page = ReadAll(ComparisonPagePath(o.dir.path()));
        QTest::qWait(1100);  // the tooltip's time is in seconds
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(renamed ? RenameOver(o.path, ReadAll(Fixture(second)))
                        : RewriteInPlace(o.path, ReadAll(Fixture(second))));
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(PageWidth(w) - SquareWidth(second, 80)) <= 2,
            qPrintable(QStringLiteral("%1 for %2").arg(PageWidth(w)).arg(SquareWidth(second, 80))), kViewTimeout);
        QTRY_VERIFY2(qAbs(PreviewWidth(w) - SquareWidth(second, 29)) <= 1,
                     qPrintable(QStringLiteral("%1 for %2").arg(PreviewWidth(w)).arg(SquareWidth(second, 29))));
        const int row = w.Row(name);
        QCOMPARE(w.CheckState(row), Qt::Checked);
        QVERIFY(!w.Marked(row));
        QCOMPARE(ReadAll(ComparisonPagePath(o.dir.path())), page);
        // The tooltip drops milliseconds, so before is cut to its second too. With before at
        // 12:00:05.700, a read at 12:00:05.900 shows as 12:00:05 and passes. The first read, at
        // least 1.1 seconds earlier, shows 12:00:04 or less and would fail.
        QVERIFY(ReadAt(w, name) >= before.addMSecs(-before.time().msec()));
        // And back: each version is drawn as it comes.
        QVERIFY(RenameOver(o.path, ReadAll(Fixture(first))));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(PageWidth(w) - SquareWidth(first, 80)) <= 2, kViewTimeout);
        QTRY_VERIFY(qAbs(PreviewWidth(w) - SquareWidth(first, 29)) <= 1);
    }

    void aFileThatIsNoFontKeepsTheVersionDrawn()
    {
        Opened o;
        QVERIFY(o.ok);
        Window &w = o.w;
        // The starting state: a file opened from outside the installed fonts has the one mark and
        // not the other. The checks further down expect the two to have changed places.
        QCOMPARE(ColourPixels(w, w.Row(kRow), FontListDelegate::FileKeptMarkColor()), 0);
        QVERIFY(ColourPixels(w, w.Row(kRow), FontListDelegate::NotInstalledMarkColor()) > 4);
        QVERIFY(RenameOver(o.path, "not a font\n"));
        // section() from field 1 leaves out the note's first line, so the comparisons rest on the
        // lines after it.
        const QString note = FileReadNote({ReadAt(w), FontSource::FileNow::NotAFont});
        QTRY_VERIFY2(
            w.rows->index(w.Row(kRow), 0).data(Qt::ToolTipRole).toString().contains(note.section(QLatin1Char('\n'), 1)),
            qPrintable(w.rows->index(w.Row(kRow), 0).data(Qt::ToolTipRole).toString()));
        // The page is drawn again in what was read, not in a fallback.
        QVERIFY(w.AndReload([&] { QTest::mouseClick(w.Button("Command1"), Qt::LeftButton); }));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(PageWidth(w) - SquareWidth(kFirst, 80)) <= 2, kViewTimeout);
        QCOMPARE(w.CheckState(w.Row(kRow)), Qt::Checked);
        QVERIFY(!w.Marked(w.Row(kRow)));
        // Marked in the list: a ring where the dot was.
        QTRY_VERIFY(ColourPixels(w, w.Row(kRow), FontListDelegate::FileKeptMarkColor()) > 4);
        QCOMPARE(ColourPixels(w, w.Row(kRow), FontListDelegate::NotInstalledMarkColor()), 0);
        // A readable font ends the kept state: the new width is drawn, and both the mark and the
        // note go.
        QVERIFY(RenameOver(o.path, ReadAll(Fixture(kSecond))));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(PageWidth(w) - SquareWidth(kSecond, 80)) <= 2, kViewTimeout);
        QTRY_COMPARE(ColourPixels(w, w.Row(kRow), FontListDelegate::FileKeptMarkColor()), 0);
        QVERIFY(!w.rows->index(w.Row(kRow), 0)
                     .data(Qt::ToolTipRole)
                     .toString()
                     .contains(note.section(QLatin1Char('\n'), 1)));
    }

    void aFileChangingAllTheTimeEndsInItsLastVersion()
    {
        Opened o;
        QVERIFY(o.ok);
        Window &w = o.w;
        // A hundred changes a second for two seconds, whole and half written; the window answers
        // between them (the test's waits are its events).
        const QByteArray second = ReadAll(Fixture(kSecond));
        QElapsedTimer storm;
        storm.start();
        for (int change = 0; storm.elapsed() < 2000; ++change) {
            // Every third change leaves half a font in place, the others put a whole one there.
            // From 0 on, the sequence is half, first, second, half, second, first, and then
            // repeats.
            QVERIFY(change % 3 == 0 ? RewriteInPlace(o.path, second.left(second.size() / 2))
                                    : RenameOver(o.path, ReadAll(Fixture(change % 2 ? kFirst : kSecond))));
            QTest::qWait(10);
        }
        // The last change is a whole file, so the widths to wait for are known however the loop
        // ended.
        QVERIFY(RenameOver(o.path, second));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(PageWidth(w) - SquareWidth(kSecond, 80)) <= 2, kViewTimeout);
        QTRY_VERIFY(qAbs(PreviewWidth(w) - SquareWidth(kSecond, 29)) <= 1);
        QCOMPARE(w.CheckState(w.Row(kRow)), Qt::Checked);
        // None of the half-written states may leave the row marked; if one does, the tooltip is
        // printed with the failure.
        QVERIFY2(!w.Marked(w.Row(kRow)), qPrintable(w.rows->index(w.Row(kRow), 0).data(Qt::ToolTipRole).toString()));
    }

    void aFileRemovedGreysItsRowUntilItReturns()
    {
        Opened o;
        QVERIFY(o.ok);
        Window &w = o.w;
        QVERIFY(QFile::remove(o.path));
        // The row is still looked up by name here: it stays in the list, marked, and loses its
        // tick.
        QTRY_VERIFY(w.Marked(w.Row(kRow)));
        QVERIFY(w.rows->index(w.Row(kRow), 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .endsWith(QLatin1Char('\n') + LostFileNote({o.path, false})));
        QTRY_COMPARE(w.CheckState(w.Row(kRow)), Qt::Unchecked);
        // rename() needs no existing target, so the same helper brings the file back, this time in
        // the other version.
        QVERIFY(RenameOver(o.path, ReadAll(Fixture(kSecond))));
        QTRY_VERIFY(
            !w.rows->index(w.Row(kRow), 0).data(Qt::ToolTipRole).toString().contains(LostFileNote({o.path, false})));
        // The click toggles, so this also checks that the tick did not return by itself: if it
        // had, the click would remove it and the next line would fail.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(kRow)); }));
        QCOMPARE(w.CheckState(w.Row(kRow)), Qt::Checked);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(PageWidth(w) - SquareWidth(kSecond, 80)) <= 2, kViewTimeout);
        QTRY_VERIFY(qAbs(PreviewWidth(w) - SquareWidth(kSecond, 29)) <= 1);
    }
};

GLYVANTA_TEST_MAIN(FileWatchWindowTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_filewatchwindow.moc"
