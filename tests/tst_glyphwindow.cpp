// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "glyphdrawing.h"
#include "fixturefonts.h"
#include "testmain.h"
#include "ui/facesizetext.h"
#include "ui/glyphwindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Checks the glyph comparison window against fixture fonts whose glyphs have known sizes, so that
// the expected pixels can be worked out by hand. Families() describes the fonts, Fixture() finds a
// font's file by its place in that list, and TwoFonts() pairs the first two. A drawing case builds
// a window, sets zoom and guides, takes a picture with Drawing() and counts colours inside the
// rectangles that the canvas reports. Other cases read the note, the table and the captions, or
// save a drawing and look into the file.
const QStringList kJapanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};

// Kanji 800 by 800 units, and 400 by 400 from (300, 100); both on a 1000-unit em whose box runs
// from -120 to 880 (an ascent of 880 and a descent of 120). ☃ is in neither; ゐ maps to an
// empty glyph in the first.
QList<FixtureFamily> Families()
{
    // The order is a contract with Fixture(): the square is 0, the small one 1, the bitmap 2. A
    // family put in front would shift these numbers.
    FixtureFamily square{QStringLiteral("Fixture Square"), {}, kJapanese, {QStringLiteral("Regular")}, {}};
    // The kanji array is left, bottom, right, top and em: 900 - 100 and 780 - (-20) both give 800
    // units. 0x3090 is the code point of ゐ.
    square.measures = QJsonObject{{"kanji", QJsonArray{100, -20, 900, 780, 1000}}, {"empty", QJsonArray{0x3090}}};
    FixtureFamily small{QStringLiteral("Fixture Small"), {}, kJapanese, {QStringLiteral("Regular")}, {}};
    small.measures = QJsonObject{{"kanji", QJsonArray{300, 100, 700, 500, 1000}}, {"base", "broken"}};
    FixtureFamily bitmap{
        QStringLiteral("Fixture Bitmap"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    bitmap.bitmap = true;
    return {square, small, bitmap};
}

FaceFile Fixture(int family)
{
    const QString suffix = family == 2 ? QStringLiteral("bdf") : QStringLiteral("ttf");
    // The number is padded to three digits: family 1 is fixture001-0.ttf and family 2 is
    // fixture002-0.bdf.
    return {QDir(FixtureFontsDirectory())
                .filePath(QStringLiteral("fixture%1-0.%2").arg(family, 3, 10, QLatin1Char('0')).arg(suffix)),
            0};
}

QList<GlyphFont> TwoFonts()
{
    return {{1, QStringLiteral("Fixture Square"), Fixture(0)}, {2, QStringLiteral("Fixture Small"), Fixture(1)}};
}

// Pixels of the rectangle that are (nearly) the colour.
int Count(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 8)
{
    // QRect's bottom() and right() are the last row and column inside it, hence the <=. The
    // tolerance applies to each channel by itself and includes its limit, so (8, 8, 8) still
    // counts as black.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

bool Reddish(const QColor &c)
{
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}

int RedPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Reddish(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// A colour laid over another at the overlay's opacity.
QColor Over(const QColor &below, const QColor &above)
{
    // The overlay's opacity is 70 of 255. A channel of 0 over white gives 255 * 185 / 255 = 185
    // and one of 255 stays 255, so pure red over white is (255, 185, 185).
    const auto mix = [](int b, int a) { return qRound(b * (255 - 70) / 255.0 + a * 70 / 255.0); };
    return QColor(mix(below.red(), above.red()), mix(below.green(), above.green()), mix(below.blue(), above.blue()));
}

}  // namespace

class GlyphWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // At 100 px per em a unit is a tenth of a pixel: the square's 800 units are 80 pixels, the
    // small one's 400 units 40, each where its em box puts it.
    void cellsSideBySide()
    {
        // CellRect() takes the font's row first and then the character's column.
        GlyphWindow window(TwoFonts(), QStringLiteral("永☃"), {});
        window.SetZoom(100);
        window.SetGuides(0);
        const QImage image = Drawing(window);
        const QRect first = window.Canvas()->CellRect(0, 0);
        const QRect second = window.Canvas()->CellRect(1, 0);
        QCOMPARE(first.size(), QSize(100, 100));
        // Equal counts for the whole cell and for the expected square show that the square is full
        // and that no black lies outside it. It starts 100 / 10 = 10 from the left and (880 - 780)
        // / 10 = 10 from the top.
        QCOMPARE(Count(image, first, Qt::black), 80 * 80);
        QCOMPARE(Count(image, QRect(first.left() + 10, first.top() + 10, 80, 80), Qt::black), 80 * 80);
        QCOMPARE(Count(image, second, Qt::black), 40 * 40);
        // From the left 300 / 10 = 30, from the top (880 - 500) / 10 = 38.
        QCOMPARE(Count(image, QRect(second.left() + 30, second.top() + 38, 40, 40), Qt::black), 40 * 40);
        // ☃ is in neither font: an empty cell marked, nothing drawn in black.
        for (int row : {0, 1}) {
            const QRect missing = window.Canvas()->CellRect(row, 1);
            QCOMPARE(Count(image, missing, Qt::black, 60), 0);
            QVERIFY(RedPixels(image, missing) > 50);
        }
    }

    void zoomScalesTheCells_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("64") << 64;
        QTest::newRow("250") << 250;
        QTest::newRow("512") << 512;
        QTest::newRow("above the range") << 900;
    }

    void zoomScalesTheCells()
    {
        QFETCH(int, zoom);
        GlyphWindow window(TwoFonts(), QStringLiteral("永"), {});
        window.SetZoom(zoom);
        window.SetGuides(0);
        // A zoom of 900 is held at 512, which makes the side qRound(409.6) = 410.
        const int em = std::min(zoom, 512);
        QCOMPARE(window.Canvas()->CellRect(0, 0).size(), QSize(em, em));
        const QImage image = Drawing(window);
        const int side = qRound(em * 0.8);
        // Edges that fall between pixels come out grey. Half a pixel along each of the four sides
        // adds up to 2 * side.
        QVERIFY(std::abs(Count(image, window.Canvas()->CellRect(0, 0), Qt::black, 60) - side * side) <= 2 * side);
    }

    // Both outlines in one em square, each filled in its own colour; a click on a font of the
    // legend shows it alone.
    void overlayShowsEachFontInItsColour()
    {
        GlyphWindow window(TwoFonts(), QStringLiteral("永"), {});
        window.SetZoom(100);
        window.SetGuides(0);
        window.SetOverlay(true);
        const QColor red = window.Rows().at(0).colour;
        const QColor blue = window.Rows().at(1).colour;
        QVERIFY(red != blue);
        const QRect square = window.Canvas()->OverlayRect(0);
        // Here the large glyph covers 10 to 90 both ways, the small one 30 to 70 across and 38 to
        // 78 down. This strip ends at 28, left of the small glyph; the next rectangle lies inside
        // both. The margins of two pixels keep blended edges out.
        const QRect bigOnly(square.left() + 12, square.top() + 12, 16, 76);
        const QRect both(square.left() + 32, square.top() + 40, 36, 36);
        QImage image = Drawing(window);
        QCOMPARE(Count(image, bigOnly, Over(Qt::white, red), 3), bigOnly.width() * bigOnly.height());
        // The second font is painted over the first, hence the nesting; the tolerance of 3 leaves
        // room for rounding in each blend.
        QCOMPARE(Count(image, both, Over(Over(Qt::white, red), blue), 3), both.width() * both.height());
        QCOMPARE(Count(image, QRect(square.left() + 1, square.top() + 1, 6, 6), Qt::white, 0), 36);

        window.SetAlone(1);
        // The earlier image is a snapshot, so a new one is needed. With only the small font left,
        // its blue lies directly on white.
        image = Drawing(window);
        QCOMPARE(Count(image, bigOnly, Qt::white, 0), bigOnly.width() * bigOnly.height());
        QCOMPARE(Count(image, both, Over(Qt::white, blue), 3), both.width() * both.height());
    }

    void badInputIsMarked_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("text");
        // Three ways to have nothing to draw: no outlines, a glyph without contours, and a
        // variation sequence that the font lacks. The last must not fall back to plain 永, which
        // this font has.
        QTest::newRow("bitmap only") << 2 << QStringLiteral("A");
        QTest::newRow("empty glyph") << 0 << QStringLiteral("ゐ");
        QTest::newRow("missing sequence") << 0 << QStringLiteral("永\U000E0101");
    }

    void badInputIsMarked()
    {
        QFETCH(int, family);
        QFETCH(QString, text);
        GlyphWindow window({{1, QStringLiteral("F"), Fixture(family)}}, text, {});
        window.SetZoom(100);
        window.SetGuides(0);
        const QImage image = Drawing(window);
        const QRect cell = window.Canvas()->CellRect(0, 0);
        QCOMPARE(Count(image, cell, Qt::black, 60), 0);
        QVERIFY(RedPixels(image, cell) > 50);
    }

    void longTextIsCut()
    {
        // All characters are the same, so this also shows that repeats are counted and not merged.
        GlyphWindow window(TwoFonts(), QString(1000, QChar(0x6C38)), {});
        QCOMPARE(window.Canvas()->Characters().size(), GlyphWindow::kMaxCharacters);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("GlyphNote"))->text(),
                 QStringLiteral("比べられるのは 32 文字までです。初めの 32 文字を表示しています。"));
    }

    void fontRemovedWhileOpen()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("copy.ttf"));
        // A copy is removed, because other cases still need the fixture itself.
        QVERIFY(QFile::copy(Fixture(0).file, copy));
        GlyphWindow window({{1, QStringLiteral("Copy"), {copy, 0}}}, QStringLiteral("永"), {});
        window.SetZoom(100);
        window.SetGuides(0);
        QCOMPARE(Count(Drawing(window), window.Canvas()->CellRect(0, 0), Qt::black), 80 * 80);
        QVERIFY(QFile::remove(copy));
        // 永 was drawn a moment ago and stays the first character, so a red mark in its cell shows
        // that neither the old glyphs nor the old picture are kept.
        window.SetText(QStringLiteral("永国"));
        QVERIFY(!window.Rows().at(0).glyphs);
        const QImage image = Drawing(window);
        QCOMPARE(Count(image, window.Canvas()->CellRect(0, 0), Qt::black, 60), 0);
        QVERIFY(RedPixels(image, window.Canvas()->CellRect(0, 0)) > 50);
    }

    void measuresBesideTheFirst()
    {
        GlyphWindow window(TwoFonts(), QStringLiteral("永"), {});
        const auto *table = window.findChild<QTableWidget *>(QStringLiteral("GlyphMeasures"));
        // The row is found by the id under Qt::UserRole, not by position. If it is absent, -1
        // remains and the check after the loop stops the case before item() is asked for it.
        int row = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->verticalHeaderItem(r)->data(Qt::UserRole).toString() == QLatin1String("kanji-face-width"))
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(table->verticalHeaderItem(row)->text(), QStringLiteral("漢字の字面の幅 (%)"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("2. Fixture Small"));
        QCOMPARE(table->item(row, 0)->text(), QStringLiteral("80.0"));
        // 400 of 1000 units are 40.0 %; the bracket holds the difference from the first font's
        // 80.0.
        QCOMPARE(table->item(row, 1)->text(), QStringLiteral("40.0 (-40.0)"));
    }

    // Every measure has words of its own in the table, none twice; the id stays for --metrics.
    void everyMeasureHasJapaneseWords()
    {
        // MeasureCaption() returns the id itself when it has no words for it, so a caption equal
        // to the id means that one is lacking.
        QSet<QString> seen;
        for (const MeasureRow &measure : MeasureRows(FaceMeasures{})) {
            const QString caption = MeasureCaption(measure.id);
            QVERIFY2(caption != measure.id, qPrintable(measure.id));
            QVERIFY2(!seen.contains(caption), qPrintable(caption));
            seen.insert(caption);
        }
        QCOMPARE(MeasureCaption(QStringLiteral("no-such-measure")), QStringLiteral("no-such-measure"));
    }

    void sizeLineOfTheTooltip_data()
    {
        QTest::addColumn<bool>("kanji");
        QTest::addColumn<bool>("kana");
        QTest::addColumn<double>("palt");
        QTest::addColumn<QString>("line");
        // Values are rounded to one decimal: 88.06 becomes 88.1 and 89.06 becomes 89.1. With palt
        // at 100.0, the same as the plain advance, its part is left out.
        QTest::newRow("both, palt narrows")
            << true << true << 89.06
            << QStringLiteral("字面 88.1 × 89.5%　かな 75.6 × 77.7%（送り 100.0%、palt 89.1%）");
        QTest::newRow("no palt") << true << true << 100.0
                                 << QStringLiteral("字面 88.1 × 89.5%　かな 75.6 × 77.7%（送り 100.0%）");
        QTest::newRow("kana alone") << false << true << 100.0 << QStringLiteral("かな 75.6 × 77.7%（送り 100.0%）");
        QTest::newRow("neither") << false << false << 100.0 << QString();
    }

    void sizeLineOfTheTooltip()
    {
        QFETCH(bool, kanji);
        QFETCH(bool, kana);
        QFETCH(double, palt);
        FaceMeasures m;
        if (kanji) {
            m.kanjiFaceWidth = 88.06;
            m.kanjiFaceHeight = 89.5;
        }
        if (kana) {
            m.kanaFaceWidth = 75.6;
            m.kanaFaceHeight = 77.7;
            m.kanaAdvance = 100.0;
            m.kanaAdvancePalt = palt;
        }
        QTEST(FaceSizeLine(m), "line");
    }

    void savesWithTheNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("svg") << QStringLiteral("glyphs.svg");
        QTest::newRow("pdf") << QStringLiteral("glyphs.pdf");
    }

    void savesWithTheNames()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        GlyphWindow window(TwoFonts(), QStringLiteral("永"), {});
        QString problem;
        QVERIFY(window.SaveDrawing(dir.filePath(name), &problem));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (name.endsWith(QLatin1String(".svg")))
            QVERIFY(bytes.contains("<title>文字を比べる: 1. Fixture Square, 2. Fixture Small</title>"));
        else
            QVERIFY(bytes.startsWith("%PDF"));
        // The folders do not exist and SaveDrawing() must not make them. The message names the
        // file without its path.
        const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/") + name);
        QVERIFY(!window.SaveDrawing(unwritable, &problem));
        QCOMPARE(problem, QStringLiteral("%1 に書き込めませんでした。").arg(name));
    }
};

GLYVANTA_TEST_MAIN(GlyphWindowTest, QApplication, UseFixtureFonts(Families()))
#include "tst_glyphwindow.moc"
