// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coveragefixtures.h"
#include "fixturefonts.h"
#include "fonts/charsets.h"
#include "testmain.h"
#include "ui/coveragewindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// Opens the coverage window on generated fonts and checks what a user sees and does: the table of
// counts with its bars, the list of missing characters, copying, tooltips, and the size and place
// of the window. Opened builds the window, finds its parts by object name and waits until the
// counting is done; the tests then click cells and read the models or the pixels. The fixtures are
// few on purpose of the checks: just one family can draw all three missing kanji, and each family
// draws a rectangle of its own shape, which tells from a picture which font was used. The table's
// rows are numbered from 0, so the joyo kanji come fifth.
const int kJoyoRow = 4;
// Rows 0 to 3 are the JIS levels, followed by joyo, jinmeiyo and kana. The sequences come last, as
// row 9.
const int kKanaRow = 6;

// The 常用漢字 without three, kana alone, a family with all three (the only one) and the
// window's own font, which has Latin letters only.
QList<FixtureFamily> Families()
{
    // The order gives each family its number: 0 joyo, 1 kana, 2 fallback, 3 Latin. Column() uses
    // it to find the file and MarkShape() to tell the rectangle, so a reordering would change
    // both.
    const FixtureFamily joyoFont = JoyoFixture();
    const FixtureFamily kana = KanaOnlyFixture();
    FixtureFamily fallback{QStringLiteral("Fixture Fallback"),
                           {},
                           {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                           {QStringLiteral("Regular")},
                           {}};
    // 𠮟 lies outside the main block of kanji from U+4E00 to U+9FFF, so it is named separately.
    // Without it no fixture could draw the third missing character.
    fallback.codepoints = {0x20B9F};
    FixtureFamily latin{
        QStringLiteral("Fixture Latin Only"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    return {joyoFont, kana, fallback, latin};
}

// The rectangles of family n of the fixtures, as make_fixture_fonts.py draws them: width by height.
double MarkShape(int family)
{
    // The ratio differs from family to family: 200/400 = 0.5 for family 0, 260/440 = 0.59 for 1,
    // 320/480 = 0.67 for 2 and 380/520 = 0.73 for 3. That is wide enough apart to recognise family
    // 2 within the 0.05 allowed in drawn().
    return (200.0 + 60 * family) / (400.0 + 40 * family);
}
// Shape of the box a fixture font draws for a character it lacks, about 0.57, and so distinct from
// the 0.67 of the fallback family.
constexpr double kNotdefShape = 400.0 / 700.0;

// Describes a column by its title and the first style of a fixture. The number is filled up to
// three digits, so fixture 2 becomes fixture002-0.ttf. The title is free text and need not match
// the font's own name.
CoverageColumn Column(int fixture, const QString &name)
{
    return {name,
            {QDir(FixtureFontsDirectory())
                 .filePath(QStringLiteral("fixture%1-0.ttf").arg(fixture, 3, 10, QLatin1Char('0'))),
             0}};
}

// The usual pair: column 0 lacks three joyo kanji, column 1 has nothing but kana. The column
// numbers in the tests below refer to this order.
QList<CoverageColumn> SideBySide()
{
    return {Column(0, QStringLiteral("Fixture Joyo Regular")), Column(1, QStringLiteral("Fixture Kana Only Regular"))};
}

// Reads the text from the model, so it works for cells scrolled out of sight too. An index outside
// the table gives an empty text.
QString Cell(QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// The box around the dark pixels of an image; empty when there are none.
QRect DarkBox(const QImage &image)
{
    // Starts as an empty rectangle and grows by one pixel at a time, so it ends as the smallest
    // box around all pixels darker than the limit.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Width divided by height does not change with the size of the font or the scale of the screen,
// which is why the shapes can be compared with MarkShape(). An empty box gives 0, which matches no
// font and avoids a division by zero.
double Shape(const QRect &box)
{
    return box.isEmpty() ? 0.0 : static_cast<double>(box.width()) / box.height();
}

// The pixels of a cell in the colour of a bar: strongly coloured, not grey, black or white.
int BarPixels(QTableView *table, int row, int column)
{
    const QImage image = table->viewport()->grab(table->visualRect(table->model()->index(row, column))).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance between the strongest and the weakest channel is 0 for any grey, black
            // or white. Text and background therefore drop out, while a colour such as 60, 120,
            // 220 has a distance of 160 and counts.
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60)
                ++count;
        }
    return count;
}

// Keeps a window and its parts together for one test. The plain pointers belong to the window and
// are valid only as long as it lives.
struct Opened
{
    explicit Opened(const QList<CoverageColumn> &columns)
        : window(std::make_unique<CoverageWindow>(columns)),
          table(window->findChild<QTableView *>(QStringLiteral("CoverageTable"))),
          grid(window->findChild<QListView *>(QStringLiteral("MissingCharacters"))),
          label(window->findChild<QLabel *>(QStringLiteral("MissingLabel")))
    {
    }

    bool ShowAndCount()
    {
        // The spy has to exist before the window is shown, or a signal sent early would be missed.
        QSignalSpy counted(window.get(), &CoverageWindow::Counted);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // The signal may already have come while the test waited for the window to appear. Calling
        // wait alone would then look for a second one and fail at its time limit.
        return counted.count() > 0 || counted.wait();
    }

    // The rectangle is in the coordinates of the viewport, so the click goes there and not to the
    // table itself. The cell has to be in view to be hit.
    void ClickCell(int row, int column)
    {
        const QRect rect = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QRect CharacterCell(int row) const { return grid->visualRect(grid->model()->index(row, 0)); }

    // Members are initialised in the order of their declaration, and the three pointers are looked
    // up in the window, so it has to stay first.
    std::unique_ptr<CoverageWindow> window;
    QTableView *table;
    QListView *grid;
    QLabel *label;
};

}  // namespace

// Each test opens its own window, so a choice made in one does not carry over to the next.
class CoverageWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As the program's window sets its font: the design font alone, without fallbacks.
        QFont font(QStringLiteral("Fixture Latin Only"), 10);
        font.setStyleStrategy(QFont::NoFontMerging);
        QApplication::setFont(font);
        const QRawFont ui = QRawFont::fromFont(QApplication::font());
        // Qt quietly substitutes another font when the one asked for is not there, so the test
        // makes sure of the real one.
        QCOMPARE(ui.familyName(), QStringLiteral("Fixture Latin Only"));
        // The window font must lack all three characters. Otherwise drawn() could pass without any
        // other font having been used.
        for (const char32_t code : kJoyoLeftOut)
            QVERIFY(!ui.supportsCharacter(code));
    }

    void table()
    {
        Opened w(SideBySide());
        // findChild gives null when no part has the name, so this stops the test before the
        // pointers are used.
        QVERIFY(w.table && w.grid && w.label);
        QVERIFY(w.ShowAndCount());
        QCOMPARE(w.window->windowTitle(), QStringLiteral("文字セット"));
        QAbstractItemModel *model = w.table->model();
        QStringList sets, fonts, joyo, kana;
        for (int row = 0; row < model->rowCount(); ++row) {
            sets << model->headerData(row, Qt::Vertical).toString();
            joyo << Cell(w.table, row, 0);
            kana << Cell(w.table, row, 1);
        }
        for (int column = 0; column < model->columnCount(); ++column)
            fonts << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(sets,
                 QStringList({"JIS第1水準", "JIS第2水準", "JIS第3水準", "JIS第4水準", "常用漢字", "人名用漢字", "かな",
                              "記号", "機種依存文字 (NEC・IBM)", "異体字シーケンス (IVS)"}));
        QCOMPARE(fonts, QStringList({"Fixture Joyo Regular", "Fixture Kana Only Regular"}));
        // The counts agree with those of the command line for the same font, here grouped by
        // thousands. The last row has no total and shows a bare number.
        QCOMPARE(joyo,
                 QStringList({"2,101 / 2,965", "29 / 3,390", "3 / 1,259", "0 / 2,436", "2,133 / 2,136", "0 / 863",
                              "0 / 203", "0 / 347", "0 / 447", "0"}));
        QCOMPARE(kana,
                 QStringList({"0 / 2,965", "0 / 3,390", "0 / 1,259", "0 / 2,436", "0 / 2,136", "0 / 863", "203 / 203",
                              "0 / 347", "0 / 447", "0"}));
    }

    // The bar of a cell is as long as the part covered.
    void bars()
    {
        Opened w(SideBySide());
        QVERIFY(w.ShowAndCount());
        // A selected cell is painted in the highlight colour, whose pixels would be counted as
        // part of the bar.
        w.table->clearSelection();
        // The kana of the second font are whole, so this full bar serves as the measure for the
        // others. The lower limit of 100 makes sure that there is a bar at all.
        const int whole = BarPixels(w.table, kKanaRow, 1);
        QVERIFY2(whole > 100, qPrintable(QString::number(whole)));
        QCOMPARE(BarPixels(w.table, kJoyoRow, 1), 0);
        QCOMPARE(BarPixels(w.table, kKanaRow, 0), 0);
        // 2101 of 2965 is 0.709, and the bar has to come within 0.03 of that share of the full
        // one.
        const double level1 = static_cast<double>(BarPixels(w.table, 0, 0)) / whole;
        QVERIFY2(qAbs(level1 - 2101.0 / 2965) < 0.03, qPrintable(QString::number(level1)));
        const double joyo = static_cast<double>(BarPixels(w.table, kJoyoRow, 0)) / whole;
        // 2133 of 2136 is 0.9986. The bar has to end short of the full length, so a set that lacks
        // a few characters never looks whole.
        QVERIFY2(joyo > 0.97 && joyo < 1.0, qPrintable(QString::number(joyo)));
    }

    void missing()
    {
        Opened w(SideBySide());
        QVERIFY(w.ShowAndCount());
        w.ClickCell(kJoyoRow, 0);
        // The pointer is kept over the clicks that follow, so the window has to refill this model
        // and not put a new one in its place.
        QAbstractItemModel *characters = w.grid->model();
        QStringList shown;
        for (int row = 0; row < characters->rowCount(); ++row)
            shown << characters->index(row, 0).data().toString();
        QCOMPARE(shown, QStringList({"亜", "鬱", "𠮟"}));
        QCOMPARE(w.label->text(), QStringLiteral("Fixture Joyo Regular にない常用漢字: 3字 (別のフォントで表示)"));

        // For a whole set the list becomes empty and the label says so, instead of giving a count
        // of 0.
        w.ClickCell(kKanaRow, 1);
        QCOMPARE(characters->rowCount(), 0);
        QCOMPARE(w.label->text(), QStringLiteral("Fixture Kana Only Regular はかなをすべて含みます"));
        // Nothing of the set is covered, so all 2136 characters are listed.
        w.ClickCell(kJoyoRow, 1);
        QCOMPARE(characters->rowCount(), 2136);
        // The sequences have a count but no list of what is missing, so the label explains the
        // empty grid.
        w.ClickCell(9, 0);
        QCOMPARE(characters->rowCount(), 0);
        QCOMPARE(w.label->text(), QStringLiteral("異体字シーケンスは数だけを示します"));
    }

    // Until one is chosen, the window shows what the first font lacks of the first set it lacks
    // characters of.
    void firstChoice()
    {
        Opened w(
            {Column(2, QStringLiteral("Fixture Fallback Regular")), Column(0, QStringLiteral("Fixture Joyo Regular"))});
        QVERIFY(w.ShowAndCount());
        QCOMPARE(Cell(w.table, 1, 0), QStringLiteral("3,390 / 3,390"));
        // Levels 1 and 2 are whole in the first font, so the choice falls on row 2 of column 0
        // without any click.
        QCOMPARE(w.table->currentIndex(), w.table->model()->index(2, 0));
        // The family has the CJK block and 𠮟 of the level's kanji.
        QList<char32_t> lacking = Codes("jisx0213-3");
        // Repeats what the fallback family has, so that what remains is what the window must list.
        // The expected number is worked out from the set and not written down.
        lacking.removeIf([](char32_t code) { return (code >= 0x4E00 && code <= 0x9FFF) || code == 0x20B9F; });
        QCOMPARE(
            w.label->text(),
            QStringLiteral("Fixture Fallback Regular にないJIS第3水準: %1字 (別のフォントで表示)").arg(lacking.size()));
        QCOMPARE(w.grid->model()->rowCount(), lacking.size());
        QCOMPARE(w.grid->model()->index(0, 0).data().toString(), QString::fromUcs4(&lacking.first(), 1));
    }

    void copy()
    {
        Opened w(SideBySide());
        QVERIFY(w.ShowAndCount());
        // Key presses and the clipboard need an active window, so the test waits for that before
        // it clicks.
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.ClickCell(kJoyoRow, 0);
        // Empties the clipboard, so text left over from before cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        // The third, then the first with Ctrl: copied in code point order.
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.CharacterCell(2).center());
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, Qt::ControlModifier, w.CharacterCell(0).center());
        QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("亜𠮟"));
        // A selected cell shows as selected as a whole, with its character still to be seen.
        const QImage selected = w.grid->viewport()->grab(w.CharacterCell(0)).toImage();
        const QRgb highlight = w.grid->palette().color(QPalette::Highlight).rgb();
        int marked = 0;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                marked += selected.pixel(x, y) == highlight ? 1 : 0;
        // Counts pixels of exactly the highlight colour. More than half shows that the whole cell
        // is marked; the upper limit of 95% in the next check leaves room for the character, which
        // would vanish if the highlight were painted over it.
        QVERIFY2(marked > selected.width() * selected.height() / 2, qPrintable(QString::number(marked)));
        QVERIFY(marked < selected.width() * selected.height() * 95 / 100);
        QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("亜鬱𠮟"));
    }

    void hover()
    {
        Opened w(SideBySide());
        QVERIFY(w.ShowAndCount());
        w.ClickCell(kJoyoRow, 0);
        const QStringList codes{"U+4E9C", "U+9B31", "U+20B9F"};
        for (int row = 0; row < 3; ++row) {
            const QPoint at = w.CharacterCell(row).center();
            // Sending the event directly avoids moving the pointer and waiting for the tooltip's
            // delay. It needs the position twice, once within the viewport and once on the screen.
            QHelpEvent help(QEvent::ToolTip, at, w.grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(w.grid->viewport(), &help);
            QTRY_COMPARE(QToolTip::text(), codes.at(row));
            // Hidden before the next character, so the text read there cannot be that of the
            // tooltip before.
            QToolTip::hideText();
        }
    }

    // Each character is drawn by the one font that has it, not as the window font's empty box.
    void drawn()
    {
        Opened w(SideBySide());
        QVERIFY(w.ShowAndCount());
        w.ClickCell(kJoyoRow, 0);
        // The highlight of a selected cell could be dark enough to count as part of the character.
        w.grid->clearSelection();
        // The grid lays itself out once the events of the click are handled.
        QTRY_VERIFY(!DarkBox(w.grid->viewport()->grab(w.CharacterCell(0)).toImage()).isEmpty());
        const QImage grid = w.grid->viewport()->grab().toImage();
        // Images hold device pixels while the cells are measured in logical ones. At a ratio of 2
        // a cell 40 wide covers 80 pixels, so every cut below is multiplied.
        const qreal ratio = grid.devicePixelRatio();
        const QRect cell0 = w.CharacterCell(0);
        QImage notdef(cell0.size() * ratio, QImage::Format_RGB32);
        notdef.setDevicePixelRatio(ratio);
        notdef.fill(Qt::white);
        {
            // The painter works in a block of its own because it has to be finished before the
            // image is read.
            QPainter painter(&notdef);
            painter.setFont(w.grid->font());
            painter.setPen(Qt::black);
            // U+E000 is a private use character that the Latin font lacks, and with merging turned
            // off Qt draws that font's empty box.
            painter.drawText(QRect(QPoint(0, 0), cell0.size()), Qt::AlignCenter, QString(QChar(0xE000)));
        }
        const QRect notdefBox = DarkBox(notdef);
        // Proves the reference first: the window font does draw the box of shape 0.57. Only then
        // does a different shape in the grid show that another font was used.
        QVERIFY2(qAbs(Shape(notdefBox) - kNotdefShape) < 0.05, qPrintable(QString::number(Shape(notdefBox))));
        for (int row = 0; row < 3; ++row) {
            const QRect cell = w.CharacterCell(row);
            const QImage drawn = grid.copy(QRect(cell.topLeft() * ratio, cell.size() * ratio));
            const QRect box = DarkBox(drawn);
            QVERIFY2(!box.isEmpty(), qPrintable(QString::number(row)));
            // Family 2 is the fallback, with the shape 320/480 = 0.67. The empty box at 0.57 is
            // further away than the 0.05 allowed, so it would fail here.
            QVERIFY2(qAbs(Shape(box) - MarkShape(2)) < 0.05,
                     qPrintable(QStringLiteral("%1: %2").arg(row).arg(Shape(box))));
        }
    }

    void unreadable()
    {
        // The path does not exist. The window still has to finish counting, or ShowAndCount()
        // would fail at its time limit.
        Opened w({{QStringLiteral("missing.ttf"), {QStringLiteral("/nonexistent/missing.ttf"), 0}}});
        QVERIFY(w.ShowAndCount());
        QCOMPARE(Cell(w.table, 0, 0), QStringLiteral("読めません"));
        // The row of the sequences is filled in another way than the sets, so it is checked as
        // well as the first row.
        QCOMPARE(Cell(w.table, 9, 0), QStringLiteral("読めません"));
        QCOMPARE(w.label->text(), QStringLiteral("missing.ttf はフォントとして読めません"));
        QCOMPARE(w.grid->model()->rowCount(), 0);
    }

    // Opened from the list, the window shows every font's column with its whole name, as far as
    // the screen allows; beyond that it takes the screen's width.
    void opensWideEnoughForEveryColumn_data()
    {
        QTest::addColumn<int>("fonts");
        QTest::addColumn<QString>("name");
        QTest::newRow("two, short names") << 2 << "Kana %1";
        QTest::newRow("four, short names") << 4 << "Kana %1";
        QTest::newRow("one") << 1 << "Fixture Kana Only Regular, a long name %1";
        QTest::newRow("four") << 4 << "Fixture Kana Only Regular, a long name %1";
        // Fourteen long names are meant to need more width than the screen has, which leads to the
        // other branch of the test.
        QTest::newRow("more than the screen holds") << 14 << "Fixture Kana Only Regular, a long name %1";
    }

    void opensWideEnoughForEveryColumn()
    {
        QFETCH(int, fonts);
        QFETCH(QString, name);
        QWidget main;
        main.setGeometry(300, 200, 900, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QList<CoverageColumn> columns;
        // Two font files serve all the columns in turn; the number put into each name keeps the
        // titles apart.
        for (int i = 0; i < fonts; ++i)
            columns << Column(i % 2, name.arg(i));
        QPointer<CoverageWindow> window = ShowCoverageWindow(&main, columns);
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        auto *table = window->findChild<QTableView *>(QStringLiteral("CoverageTable"));
        QHeaderView *header = table->horizontalHeader();
        // The header must show each name in full, even when the window itself is too narrow for
        // all of them.
        for (int column = 0; column < fonts; ++column)
            QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(columns.at(column).name),
                     qPrintable(QString::number(header->sectionSize(column))));
        const QRect available = window->screen()->availableGeometry();
        QVERIFY(window->frameGeometry().width() <= available.width());
        QVERIFY(available.contains(window->frameGeometry()));
        // The width needed is that of the columns and the row titles, with 40 pixels to spare. If
        // the screen has that much, nothing may need scrolling sideways; if not, the window takes
        // the full width available.
        if (header->length() + table->verticalHeader()->width() + 40 < available.width()) {
            QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
            QVERIFY(header->length() <= table->viewport()->width());
        } else {
            QCOMPARE(window->width(), available.width());
        }
        window->close();
    }

    // The hook the list's context menu calls: a window of its own over the main one, gone once closed.
    void hook()
    {
        QWidget main;
        main.setGeometry(300, 200, 900, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // A QPointer turns null when its object is deleted, which lets the end of the test see
        // that the window is gone.
        QPointer<CoverageWindow> window = ShowCoverageWindow(&main,
                                                             {Column(1, QStringLiteral("Fixture Kana Only Regular"))});
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        QVERIFY(window->isWindow());
        // Over the window it was opened from, not wherever the window manager likes.
        const QPoint at = window ? window->frameGeometry().center() : QPoint();
        // Adds the horizontal and the vertical distance between the two centres. An offset of 15
        // and 20 gives 35 and passes, which leaves some room for the frame.
        QVERIFY2((at - main.frameGeometry().center()).manhattanLength() < 40,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        // It is a window of its own and yet a child of the main one, so it is also deleted if the
        // main one goes first.
        QCOMPARE(window->parentWidget(), &main);
        // Counting goes on after the window has appeared, so the cell is read again until the
        // number is there.
        QTRY_COMPARE(Cell(window->findChild<QTableView *>(QStringLiteral("CoverageTable")), kKanaRow, 0),
                     QStringLiteral("203 / 203"));
        QTest::keyClick(window.data(), Qt::Key_Escape);
        // Escape must delete the window and not just hide it. This may happen a little later, so
        // the test keeps looking until the pointer is null.
        QTRY_VERIFY(!window);
    }
};

// The window and its fonts need a QApplication, and the fixture families have to be set up for the
// font chosen in initTestCase().
GLYVANTA_TEST_MAIN(CoverageWindowTest, QApplication, UseFixtureFonts(Families()))
#include "tst_coveragewindow.moc"
