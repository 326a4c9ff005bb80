// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/glyphwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QHash>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>

namespace {

// These sizes, together with the zoom, fix the drawing's layout. sizeHint, CellRect, OverlayRect,
// the legend and the hit test in mousePressEvent all reckon with them, so a change to the layout
// has to reach each of these or clicks will land on the wrong cell or legend line.
constexpr int kMargin = 12;
constexpr int kNameWidth = 220;
constexpr int kGap = 10;
constexpr int kLegendLine = 20;

// Colours told apart on white and by most who see colours poorly.
const QList<QColor> kColours{QColor(0xD6, 0x27, 0x28), QColor(0x1F, 0x77, 0xB4), QColor(0x2C, 0xA0, 0x2C),
                             QColor(0xFF, 0x7F, 0x0E), QColor(0x94, 0x67, 0xBD), QColor(0x8C, 0x56, 0x4B),
                             QColor(0xE3, 0x77, 0xC2), QColor(0x17, 0xBE, 0xCF), QColor(0xBC, 0xBD, 0x22),
                             QColor(0x7F, 0x7F, 0x7F)};

// Builds the name used in the grid, the legend, the table's headers and the saved file's title.
// Number 3, name Foo and axis wght at 700 give "3. Foo（wght 700）"; a number of 0 or less leaves
// out the number, and no axes leaves out the brackets.
QString RowTitle(const GlyphFont &font)
{
    QString title = font.number > 0 ? QStringLiteral("%1. %2").arg(font.number).arg(font.name) : font.name;
    QStringList axes;
    for (auto axis = font.axes.cbegin(); axis != font.axes.cend(); ++axis)
        axes << QStringLiteral("%1 %2").arg(axis.key()).arg(axis.value());
    return axes.isEmpty() ? title : title + QStringLiteral("（%1）").arg(axes.join(QStringLiteral(", ")));
}

// The mark a cell shows instead of a glyph.
QString StateMark(GlyphOutline::State state)
{
    // There is no default case, so a compiler that checks switches over enumerations can point
    // here when a state is added. The return after the switch serves a value outside the listed
    // states.
    switch (state) {
    case GlyphOutline::State::Drawn:
        return {};
    case GlyphOutline::State::Missing:
        return QStringLiteral("字形なし");
    case GlyphOutline::State::SequenceMissing:
        return QStringLiteral("異体字なし");
    case GlyphOutline::State::Empty:
        return QStringLiteral("空の字形");
    case GlyphOutline::State::NoOutline:
        return QStringLiteral("輪郭なし");
    }
    return {};
}

// Zero stands for measures that could not be read as well as for a face without an em. Callers
// test for a result above 0 first, and that test is also what allows them to dereference
// row.measures afterwards.
int EmOf(const GlyphRow &row)
{
    return row.measures && row.measures->em ? *row.measures->em : 0;
}

// The glyph's outline in the cell's pixels: its em box on the cell, y downwards.
QPainterPath GlyphPath(const GlyphOutline &glyph, const GlyphRow &row, const QRectF &cell)
{
    QPainterPath path;
    const int em = EmOf(row);
    if (em <= 0)
        return path;
    // The em is scaled to the cell's width, and font units count upwards while pixels count down.
    // With an em of 1000, an em box bottom of -120 and a 128 px cell, the scale is 0.128 and top
    // is 880, so the baseline (y = 0) falls 880 * 0.128 = 112.64 px below the cell's top.
    const double scale = cell.width() / em;
    const double top = EmBoxBottom(*row.measures) + em;
    // The glyph's offset is added in font units, before scaling, so it moves the outline sideways
    // by the same share of the em at each zoom.
    const auto at = [&](double x, double y) {
        return QPointF(cell.left() + (x + glyph.offset) * scale, cell.top() + (top - y) * scale);
    };
    for (const OutlineStep &step : glyph.steps) {
        switch (step.kind) {
        case 'M':
            path.moveTo(at(step.x, step.y));
            break;
        case 'L':
            path.lineTo(at(step.x, step.y));
            break;
        case 'Q':
            path.quadTo(at(step.x1, step.y1), at(step.x, step.y));
            break;
        case 'C':
            path.cubicTo(at(step.x1, step.y1), at(step.x2, step.y2), at(step.x, step.y));
            break;
        // A step of any other kind ends the contour and uses none of its coordinates.
        default:
            path.closeSubpath();
            break;
        }
    }
    // With the winding rule, contours that overlap in the same direction stay filled where they
    // cross; the path's default odd-even rule would leave holes there.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void PaintMark(QPainter &painter, const QRect &cell, const QString &mark)
{
    // The pen, brush and font are put back at the end, since callers go on to draw names and
    // legend text with the same painter.
    painter.save();
    painter.setPen(QPen(QColor(0xC0, 0x00, 0x00), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // A rectangle drawn with a 1 px pen reaches one pixel further right and down than its size
    // says, so 3 is taken off there against 2 at the left and top. That leaves two pixels free on
    // each side.
    painter.drawRect(cell.adjusted(2, 2, -3, -3));
    painter.setPen(QColor(0xC0, 0x00, 0x00));
    QFont font = painter.font();
    // The text grows with the cell between 10 and 16 px: a 64 px cell gives 64 / 6 = 10, and from
    // 96 px upwards it stays at 16.
    font.setPixelSize(std::max(10, std::min(16, cell.height() / 6)));
    painter.setFont(font);
    painter.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, mark);
    painter.restore();
}

}  // namespace

// Size and modification time in milliseconds, joined into one string to be compared for equality.
// A file that does not exist gives a null string, which differs from the stamp of a file that
// does, so a removal counts as a change too.
QString FileStamp(const QString &file)
{
    const QFileInfo info(file);
    return info.exists() ? QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                         : QString();
}

// Finds the bottom of the em box in font units, trying the sources in order: the ideographic em
// box, the typo metrics, the kanji's ink, the ascender and descender, and last a fixed share.
// Kanji ink from -80 to 840 in an em of 1000 gives (840 - 80 - 1000) / 2 = -120. GlyphPath and
// PaintGuides both place their drawing by this value, so outlines and guides keep together.
double EmBoxBottom(const FaceMeasures &m)
{
    // A face without an em is reckoned as 1000 units, so that the divisions and shares below still
    // have a size to work with.
    const double em = m.em.value_or(1000);
    if (m.ideoEmboxBottom)
        return *m.ideoEmboxBottom;
    // The typo metrics are taken only if they span exactly one em, as 880 and -120 do for 1000.
    // Otherwise they describe a line height and not the em box.
    if (m.typoAscender && m.typoDescender && *m.typoAscender - *m.typoDescender == em)
        return *m.typoDescender;
    // Kanji are set in the middle of their em box.
    if (m.kanjiInkTop && m.kanjiInkBottom)
        return (*m.kanjiInkTop + *m.kanjiInkBottom - em) / 2;
    // The span is shrunk or stretched to one em, keeping the descender's share of it. An ascender
    // of 1160 and a descender of -288 span 1448, so the bottom is -288 * 1000 / 1448, about -199.
    // The test for a span above 0 also keeps the division from dividing by zero.
    if (m.ascender && m.descender && *m.ascender - *m.descender > 0)
        return *m.descender * em / (*m.ascender - *m.descender);
    // With nothing else to go by, the box reaches 12 % of the em below the baseline, which is -120
    // for an em of 1000.
    return -0.12 * em;
}

// Gives the box that characters fill inside the em box, in font units. Values stated by the font
// come first; otherwise the box is made from the kanji's ink and marked as measured, which
// PaintGuides shows by a dashed frame and a note. With neither, there is no face and no frame is
// drawn.
std::optional<CharacterFace> CharacterFaceOf(const FaceMeasures &m)
{
    const double em = m.em.value_or(1000);
    if (m.icfTop && m.icfBottom) {
        // The face is as far in from the sides as from the bottom of the em box.
        const double inset = std::clamp(*m.icfBottom - EmBoxBottom(m), 0.0, em / 2);
        // With an em box bottom of -120 and an icfBottom of -80 the inset is 40, so in an em of
        // 1000 the face runs from 40 to 960. The clamp keeps left from passing right when the two
        // values do not fit each other.
        return CharacterFace{double(*m.icfTop), double(*m.icfBottom), inset, em - inset, false};
    }
    if (m.kanjiInkTop && m.kanjiInkBottom && m.kanjiFaceWidth) {
        // The width is a percentage of the em and is centred: 92 in an em of 1000 is 920 units,
        // from 40 to 960.
        const double width = *m.kanjiFaceWidth * em / 100;
        return CharacterFace{*m.kanjiInkTop, *m.kanjiInkBottom, (em - width) / 2, (em + width) / 2, true};
    }
    return std::nullopt;
}

GlyphCanvas::GlyphCanvas(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // exposed area itself. Its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The canvas keeps the pointer and copies no rows, so the list has to outlive the canvas's use of
// it. A change to the rows shows properly only after another call, which also fits the widget's
// size to the new contents.
void GlyphCanvas::Set(const QList<GlyphRow> *rows, const QStringList &characters)
{
    m_rows = rows;
    m_characters = characters;
    updateGeometry();
    // The scroll area leaves its widget at the size the widget has, so the canvas must resize
    // itself; otherwise the scroll bars would still cover the old drawing. This comes after the
    // fields are set because sizeHint reads them.
    resize(sizeHint());
    update();
}

void GlyphCanvas::SetZoom(int pixelsPerEm)
{
    // The bounds are those of the window's zoom slider, and the two have to stay the same for the
    // label beside the slider to tell the truth.
    m_zoom = std::clamp(pixelsPerEm, 64, 512);
    updateGeometry();
    resize(sizeHint());
    update();
}

void GlyphCanvas::SetOverlay(bool overlay)
{
    m_overlay = overlay;
    updateGeometry();
    resize(sizeHint());
    update();
}

void GlyphCanvas::SetGuides(int guides)
{
    m_guides = guides;
    // Guides are drawn inside the cells and leave the layout as it is, so a repaint is enough.
    update();
}

// A negative row shows all fonts together. The value matters only to the overlay; the grid draws
// its rows regardless of it.
void GlyphCanvas::SetAlone(int row)
{
    m_alone = row;
    update();
}

// The size of the whole drawing, which the clipboard image and the saved files use as well. Three
// fonts and four characters at 128 px give 24 + 220 + 4 * 138 = 796 by 24 + 3 * 138 = 438 in the
// grid. The overlay gives 576 by 24 + 128 + 10 + 3 * 20 = 222, and is at least 464 wide so that
// the legend has room for names.
QSize GlyphCanvas::sizeHint() const
{
    const int rows = m_rows ? int(m_rows->size()) : 0;
    const int columns = std::max(1, int(m_characters.size()));
    if (m_overlay)
        return {std::max(2 * kMargin + columns * (m_zoom + kGap), 2 * kMargin + 2 * kNameWidth),
                2 * kMargin + m_zoom + kGap + rows * kLegendLine};
    return {2 * kMargin + kNameWidth + columns * (m_zoom + kGap), 2 * kMargin + std::max(1, rows) * (m_zoom + kGap)};
}

// Cells lie to the right of the name column. At 128 px, row 1 and character 2 start at x = 12 +
// 220 + 2 * 138 = 508 and y = 12 + 138 = 150.
QRect GlyphCanvas::CellRect(int row, int character) const
{
    return {kMargin + kNameWidth + character * (m_zoom + kGap), kMargin + row * (m_zoom + kGap), m_zoom, m_zoom};
}

QRect GlyphCanvas::OverlayRect(int character) const
{
    return {kMargin + character * (m_zoom + kGap), kMargin, m_zoom, m_zoom};
}

void GlyphCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // PaintGrid reads this clip to leave out cells that are out of sight, so it has to be set
    // before Paint is called.
    painter.setClipRect(event->rect());
    painter.fillRect(event->rect(), Qt::white);
    Paint(painter);
}

// Draws either view on any painter: the widget's own, an image, an SVG or a PDF. It paints no
// background, so a caller that needs white behind the drawing fills it first.
void GlyphCanvas::Paint(QPainter &painter) const
{
    if (!m_rows)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_overlay)
        PaintOverlay(painter);
    else
        PaintGrid(painter);
}

void GlyphCanvas::PaintGuides(QPainter &painter, const GlyphRow &row, const QRect &cell) const
{
    const int em = EmOf(row);
    if (em <= 0)
        return;
    const FaceMeasures &m = *row.measures;
    const double scale = double(cell.width()) / em;
    // This is the same reckoning as in GlyphPath, which is what puts the baseline under the
    // outline at each zoom. A change to one has to be made in both.
    const double top = EmBoxBottom(m) + em;
    const auto y = [&](double units) { return cell.top() + (top - units) * scale; };
    const auto line = [&](double units, const QColor &colour, Qt::PenStyle style) {
        painter.setPen(QPen(colour, 1, style));
        // QRect's right() is the last pixel inside the cell, hence the added 1 to take the line to
        // the cell's edge.
        painter.drawLine(QPointF(cell.left(), y(units)), QPointF(cell.right() + 1, y(units)));
    };
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Smoothing would spread a 1 px line that falls between pixels over two fainter ones. The
    // restore at the end turns it on again for the outlines drawn next.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_guides & kGuideEmBox) {
        painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        painter.drawRect(QRectF(cell).adjusted(0, 0, -1, -1));
    }
    // The frame needs both edges from the font. If either is missing it is left out, and no
    // estimate takes its place.
    if ((m_guides & kGuideIdeographicEmBox) && m.ideoEmboxBottom && m.ideoEmboxTop) {
        painter.setPen(QPen(QColor(0x2C, 0xA0, 0x2C), 1, Qt::DotLine));
        painter.drawRect(
            QRectF(QPointF(cell.left(), y(*m.ideoEmboxTop)), QPointF(cell.right(), y(*m.ideoEmboxBottom))));
    }
    if (m_guides & kGuideCharacterFace) {
        if (const std::optional<CharacterFace> face = CharacterFaceOf(m)) {
            painter.setPen(QPen(QColor(0xFF, 0x7F, 0x0E), 1, face->measured ? Qt::DashLine : Qt::SolidLine));
            painter.drawRect(QRectF(QPointF(cell.left() + face->left * scale, y(face->top)),
                                    QPointF(cell.left() + face->right * scale, y(face->bottom))));
            if (face->measured) {
                QFont small = painter.font();
                small.setPixelSize(10);
                painter.setFont(small);
                painter.drawText(cell.adjusted(3, 1, -3, -1), Qt::AlignRight | Qt::AlignTop,
                                 QStringLiteral("字面は計測"));
            }
        }
    }
    if ((m_guides & kGuideAscender) && m.ascender && m.descender) {
        line(*m.ascender, QColor(0x94, 0x67, 0xBD), Qt::DashDotLine);
        line(*m.descender, QColor(0x94, 0x67, 0xBD), Qt::DashDotLine);
    }
    if (m_guides & kGuideLatinHeights) {
        if (m.capHeight)
            line(*m.capHeight, QColor(0x17, 0xBE, 0xCF), Qt::DashLine);
        if (m.xHeight)
            line(*m.xHeight, QColor(0x17, 0xBE, 0xCF), Qt::DotLine);
    }
    if (m_guides & kGuideBaseline)
        line(0, QColor(0x1F, 0x77, 0xB4), Qt::SolidLine);
    painter.restore();
}

void GlyphCanvas::PaintGrid(QPainter &painter) const
{
    // In the window only what is in sight is drawn: at 512 px per em the grid is metres wide.
    const QRectF shown = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(QPointF(0, 0), QSizeF(sizeHint()));
    for (int r = 0; r < m_rows->size(); ++r) {
        // The test rectangle spans the full width in sight, so in effect only the row's height
        // decides. The name column is thereby still drawn when no cell of the row is in view.
        if (!shown.intersects(QRectF(0, CellRect(r, 0).top(), shown.right() + 1, m_zoom)))
            continue;
        const GlyphRow &row = m_rows->at(r);
        const QRect nameRect(kMargin, kMargin + r * (m_zoom + kGap), kNameWidth - kGap, m_zoom);
        painter.setPen(Qt::black);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, RowTitle(row.font));
        for (int c = 0; c < m_characters.size(); ++c) {
            const QRect cell = CellRect(r, c);
            if (!shown.intersects(cell))
                continue;
            // Missing glyphs and an unusable em are sorted out before any guide or outline is
            // drawn, as both need the em for their scale. The two cases get different marks: a
            // font that could not be read, and one that was read but has no em to draw by.
            if (!row.glyphs || EmOf(row) <= 0) {
                PaintMark(painter, cell, row.glyphs ? QStringLiteral("輪郭なし") : QStringLiteral("読めません"));
                continue;
            }
            PaintGuides(painter, row, cell);
            // Reload fills the row's glyphs from the same list of characters that it hands to Set,
            // so one index serves for both.
            const GlyphOutline &glyph = row.glyphs->at(c);
            if (glyph.state != GlyphOutline::State::Drawn) {
                PaintMark(painter, cell, StateMark(glyph.state));
                continue;
            }
            painter.fillPath(GlyphPath(glyph, row, cell), Qt::black);
        }
    }
}

void GlyphCanvas::PaintOverlay(QPainter &painter) const
{
    // The guides can follow just one font, so they come from the first one that can be drawn. They
    // stay with that font when another is shown alone.
    const GlyphRow *first = nullptr;
    for (const GlyphRow &row : *m_rows)
        if (row.glyphs && EmOf(row) > 0) {
            first = &row;
            break;
        }
    // Each character in an em square of its own, every font's outline on top of the others.
    for (int c = 0; c < std::max(1, int(m_characters.size())); ++c) {
        // The loop runs at least once, so an empty text still shows one square with its guides, or
        // the mark if no font can be read. The size check below keeps that turn from reading a
        // glyph that is not there.
        const QRect square = OverlayRect(c);
        if (!first) {
            PaintMark(painter, square, QStringLiteral("読めません"));
            continue;
        }
        PaintGuides(painter, *first, square);
        for (int r = 0; r < m_rows->size(); ++r) {
            const GlyphRow &row = m_rows->at(r);
            if ((m_alone >= 0 && m_alone != r) || !row.glyphs || EmOf(row) <= 0 || c >= row.glyphs->size()
                || row.glyphs->at(c).state != GlyphOutline::State::Drawn)
                continue;
            const QPainterPath path = GlyphPath(row.glyphs->at(c), row, square);
            QColor fill = row.colour;
            // An alpha of 70 out of 255 lets the fonts beneath show through, while the outline
            // stroked in the full colour keeps each shape's edge clear.
            fill.setAlpha(70);
            painter.fillPath(path, fill);
            painter.strokePath(path, QPen(row.colour, 1.5));
        }
    }
    // The legend: each font's colour, number and name, and what it lacks of the text.
    QFont legendFont = painter.font();
    legendFont.setPixelSize(13);
    painter.setFont(legendFont);
    for (int r = 0; r < m_rows->size(); ++r) {
        const GlyphRow &row = m_rows->at(r);
        // Fonts that are hidden for the moment keep their line in the legend, only fainter, so
        // that a click can still bring them back.
        const bool shown = m_alone < 0 || m_alone == r;
        QStringList lacks;
        if (!row.glyphs)
            lacks << QStringLiteral("読めません");
        else if (EmOf(row) <= 0)
            lacks << QStringLiteral("輪郭なし");
        else
            for (const GlyphOutline &glyph : *row.glyphs)
                if (glyph.state != GlyphOutline::State::Drawn)
                    lacks << QStringLiteral("%1: %2").arg(glyph.text, StateMark(glyph.state));
        // At 128 px the square's bottom() is 12 + 128 - 1 = 139, so the legend starts at 149 and
        // line r at 149 + 20 * r. mousePressEvent reckons with the same start.
        const QRect line(kMargin, OverlayRect(0).bottom() + kGap + r * kLegendLine, sizeHint().width() - 2 * kMargin,
                         kLegendLine);
        QColor swatch = row.colour;
        if (!shown)
            swatch.setAlpha(60);
        painter.fillRect(QRect(line.left(), line.top() + 4, 12, 12), swatch);
        painter.setPen(shown ? Qt::black : Qt::gray);
        painter.drawText(line.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         lacks.isEmpty()
                             ? RowTitle(row.font)
                             : QStringLiteral("%1（%2）").arg(RowTitle(row.font), lacks.join(QStringLiteral("、"))));
    }
}

void GlyphCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_overlay) {
        // A click on a font of the legend shows it alone; another click, all again.
        const int top = OverlayRect(0).bottom() + kGap;
        // At 128 px the legend starts at 149, so a click at y = 195 is on row 46 / 20 = 2. Clicks
        // above it are sorted out first, because integer division rounds towards zero and would
        // make row 0 of y = 140. A click above the legend shows all fonts again; one below its
        // last line changes nothing.
        const int row = at.y() >= top ? (at.y() - top) / kLegendLine : -1;
        if (m_rows && row >= 0 && row < m_rows->size())
            SetAlone(m_alone == row ? -1 : row);
        else if (at.y() < top)
            SetAlone(-1);
        return;
    }
    // Only the column counts, since columns lie alike in each row: row 0 stands for all of them.
    // Clicks on the names or in the gaps between columns match nothing.
    for (int c = 0; c < m_characters.size(); ++c)
        if (at.x() >= CellRect(0, c).left() && at.x() <= CellRect(0, c).right()) {
            emit CharacterClicked(c);
            return;
        }
}

// Reads the measures, builds the controls, connects them, and only then sets the text, which
// brings in the first outlines. The canvas gets a pointer to m_rows, so the list is filled here
// before anything is drawn from it.
GlyphWindow::GlyphWindow(const QList<GlyphFont> &fonts, const QString &text, const QStringList &features,
                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_features(features)
{
    setWindowTitle(QStringLiteral("文字を比べる"));
    setObjectName(QStringLiteral("GlyphWindow"));
    for (const GlyphFont &font : fonts) {
        GlyphRow row;
        row.font = font;
        // Colours start over after the tenth font, so the eleventh has the first one's colour
        // again.
        row.colour = kColours.at(m_rows.size() % kColours.size());
        m_rows.append(row);
    }
    // Each font opens its own FreeType library: they are read side by side on Qt's pool.
    QtConcurrent::blockingMap(m_rows, [](GlyphRow &row) { row.measures = MeasuresOfFace(row.font.face); });

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("GlyphText"));
    m_text->setMaxLength(kMaxCharacters * 2);  // pairs and variation selectors count as two
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("GlyphNote"));
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("GlyphZoom"));
    m_zoom->setRange(64, 512);
    m_zoom->setValue(128);
    m_zoomLabel = new QLabel(this);
    m_overlay = new QCheckBox(QStringLiteral("重ねて表示"), this);
    m_overlay->setObjectName(QStringLiteral("GlyphOverlay"));
    const QList<std::pair<int, QString>> guides{{kGuideEmBox, QStringLiteral("em枠")},
                                                {kGuideBaseline, QStringLiteral("ベースライン")},
                                                {kGuideIdeographicEmBox, QStringLiteral("仮想ボディ (BASE)")},
                                                {kGuideCharacterFace, QStringLiteral("字面枠")},
                                                {kGuideAscender, QStringLiteral("アセンダー・ディセンダー")},
                                                {kGuideLatinHeights, QStringLiteral("キャップハイト・xハイト")}};
    // It is made without a parent because the scroll area takes ownership of it in setWidget.
    m_canvas = new GlyphCanvas;
    m_canvas->setObjectName(QStringLiteral("GlyphCanvas"));
    auto *guideRow = new QHBoxLayout;
    for (const auto &[bit, label] : guides) {
        auto *box = new QCheckBox(label, this);
        // Each box carries its own guide bit, so the toggle handler and SetGuides need no separate
        // table from box to guide.
        box->setProperty("guide", bit);
        box->setChecked(bit & (kGuideEmBox | kGuideBaseline | kGuideCharacterFace));
        connect(box, &QCheckBox::toggled, this, [this] {
            // The mask is put together anew from all boxes at each toggle, so it cannot drift away
            // from what is ticked.
            int on = 0;
            for (QCheckBox *b : m_guideBoxes)
                if (b->isChecked())
                    on |= b->property("guide").toInt();
            m_canvas->SetGuides(on);
        });
        m_guideBoxes.append(box);
        guideRow->addWidget(box);
    }
    guideRow->addStretch();

    auto *copy = new QPushButton(QStringLiteral("画像をコピー"), this);
    auto *save = new QPushButton(QStringLiteral("保存…"), this);
    save->setToolTip(QStringLiteral("SVG または PDF として保存します"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("文字:"), this));
    top->addWidget(m_text, 1);
    top->addWidget(m_zoomLabel);
    top->addWidget(m_zoom);
    top->addWidget(m_overlay);
    top->addWidget(copy);
    top->addWidget(save);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    scroll->setBackgroundRole(QPalette::Base);
    m_measures = new QTableWidget(this);
    m_measures->setObjectName(QStringLiteral("GlyphMeasures"));
    m_measures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(scroll, QStringLiteral("字形"));
    tabs->addTab(m_measures, QStringLiteral("寸法"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(guideRow);
    layout->addWidget(m_note);
    layout->addWidget(tabs, 1);

    // Typing and SetText both arrive here, which makes Reload the one place where text turns into
    // outlines.
    connect(m_text, &QLineEdit::textChanged, this, [this] { Reload(); });
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) {
        m_canvas->SetZoom(value);
        m_zoomLabel->setText(QStringLiteral("%1 px/em").arg(value));
    });
    connect(m_overlay, &QCheckBox::toggled, m_canvas, &GlyphCanvas::SetOverlay);
    // The character's index is not used: the overlay shows all characters side by side. Ticking
    // the box, and not the canvas directly, keeps the box and the view in step.
    connect(m_canvas, &GlyphCanvas::CharacterClicked, this, [this] { m_overlay->setChecked(true); });
    connect(copy, &QPushButton::clicked, this, &GlyphWindow::CopyImage);
    connect(save, &QPushButton::clicked, this, &GlyphWindow::SaveDialog);
    auto *copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &GlyphWindow::CopyImage);

    // The slider got its value before its signal was connected, so the label has to be filled once
    // by hand.
    m_zoomLabel->setText(QStringLiteral("%1 px/em").arg(m_zoom->value()));
    FillMeasures();
    // This comes last because it runs Reload, which needs the note, the canvas and the text's
    // connection to be in place.
    SetText(text);
    resize(1000, 640);
}

void GlyphWindow::SetText(const QString &text)
{
    // A line edit sends no textChanged when its text stays the same, so Reload is then called
    // directly. This is also the case for a new window opened with an empty text.
    if (m_text->text() == text.left(kMaxCharacters * 2))
        Reload();
    else
        m_text->setText(text.left(kMaxCharacters * 2));
    // This has to follow the reload, which sets or clears the note itself. A long text cut to
    // twice the limit may hold just the permitted number of two-unit characters; Reload then
    // counts no excess and would leave the cut unmentioned.
    if (text.size() > kMaxCharacters * 2)
        m_note->setText(
            QStringLiteral("比べられるのは %1 文字までです。初めの %1 文字を表示しています。").arg(kMaxCharacters));
}

void GlyphWindow::SetZoom(int pixelsPerEm)
{
    // The slider holds the value to its range and passes it on to the canvas and the label.
    // Setting the value it already has sends nothing.
    m_zoom->setValue(pixelsPerEm);
}

void GlyphWindow::SetOverlay(bool overlay)
{
    m_overlay->setChecked(overlay);
}

void GlyphWindow::SetGuides(int guides)
{
    for (QCheckBox *box : m_guideBoxes)
        box->setChecked(guides & box->property("guide").toInt());
    // Each box that changes above calls the handler with a mask that is only partly updated. This
    // last call settles on the mask asked for, also when no box changed.
    m_canvas->SetGuides(guides);
}

void GlyphWindow::SetAlone(int row)
{
    m_canvas->SetAlone(row);
}

void GlyphWindow::Reload()
{
    // The limit here is far above what the window shows, so that the count can tell whether
    // characters were left out. The list is cut to the window's own limit just after.
    const QStringList all = GlyphCharacters(m_text->text(), 1 << 20);
    const QStringList characters = all.mid(0, kMaxCharacters);
    m_note->setText(
        all.size() > kMaxCharacters
            ? QStringLiteral("比べられるのは %1 文字までです。初めの %1 文字を表示しています。").arg(kMaxCharacters)
            : QString());
    // Each row is handled by one thread, which writes to that row alone, while the characters and
    // features are only read. The call blocks until all rows are done, so the canvas cannot
    // repaint from half-filled rows in the meantime.
    QtConcurrent::blockingMap(m_rows, [&](GlyphRow &row) {
        // The stamp is taken before the outlines are read. If the file is replaced during the
        // reading, the older stamp stays behind and the next activation sees a difference and
        // reads again; the other order would hide the change.
        row.read = FileStamp(row.font.face.file);
        row.glyphs = GlyphOutlines(row.font.face, characters, m_features, row.font.axes);
    });
    m_canvas->Set(&m_rows, characters);
}

// The event arrives both when the window gains and when it loses activation, hence the check for
// being active. One changed stamp is enough to read all rows again, and Reload stores the new
// stamps, so the same change is not acted on twice.
void GlyphWindow::changeEvent(QEvent *event)
{
    // A font file removed or replaced while the window was in the background shows at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && std::any_of(m_rows.cbegin(), m_rows.cend(),
                       [](const GlyphRow &row) { return row.read != FileStamp(row.font.face.file); }))
        Reload();
    QWidget::changeEvent(event);
}

// The captions are built once, at the first call. An id without an entry is returned as it is, so
// a new measure still gets a readable row header.
QString MeasureCaption(const QString &id)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("em"), QStringLiteral("1 em のユニット数")},
        {QStringLiteral("ascender"), QStringLiteral("アセンダー (hhea)")},
        {QStringLiteral("descender"), QStringLiteral("ディセンダー (hhea)")},
        {QStringLiteral("line-gap"), QStringLiteral("行送りの余白 (hhea)")},
        {QStringLiteral("typo-ascender"), QStringLiteral("アセンダー (OS/2 typo)")},
        {QStringLiteral("typo-descender"), QStringLiteral("ディセンダー (OS/2 typo)")},
        {QStringLiteral("win-ascent"), QStringLiteral("アセント (OS/2 win)")},
        {QStringLiteral("win-descent"), QStringLiteral("ディセント (OS/2 win)")},
        {QStringLiteral("cap-height"), QStringLiteral("大文字の高さ")},
        {QStringLiteral("x-height"), QStringLiteral("x ハイト")},
        {QStringLiteral("ideo-embox-top"), QStringLiteral("仮想ボディの上端")},
        {QStringLiteral("ideo-embox-bottom"), QStringLiteral("仮想ボディの下端")},
        {QStringLiteral("icf-top"), QStringLiteral("平均字面枠の上端 (ICF)")},
        {QStringLiteral("icf-bottom"), QStringLiteral("平均字面枠の下端 (ICF)")},
        {QStringLiteral("kanji-face-width"), QStringLiteral("漢字の字面の幅 (%)")},
        {QStringLiteral("kanji-face-height"), QStringLiteral("漢字の字面の高さ (%)")},
        {QStringLiteral("kana-face-width"), QStringLiteral("かなの字面の幅 (%)")},
        {QStringLiteral("kana-face-height"), QStringLiteral("かなの字面の高さ (%)")},
        {QStringLiteral("kana-advance"), QStringLiteral("かなの送り (%)")},
        {QStringLiteral("kana-advance-palt"), QStringLiteral("かなの送り palt (%)")},
        {QStringLiteral("glyphs"), QStringLiteral("グリフ数")},
        {QStringLiteral("version"), QStringLiteral("バージョン")},
        {QStringLiteral("designer"), QStringLiteral("デザイナー")},
        {QStringLiteral("foundry"), QStringLiteral("制作元")},
        {QStringLiteral("licence"), QStringLiteral("ライセンス")},
        {QStringLiteral("licence-url"), QStringLiteral("ライセンスの URL")},
        {QStringLiteral("embedding"), QStringLiteral("埋め込み")},
    };
    return captions.value(id, id);
}

void GlyphWindow::FillMeasures()
{
    // A font whose measures could not be read keeps an empty list as its column, so that columns
    // and rows of m_rows still match by index. The empty list is also what marks its cells as
    // unreadable further down.
    QList<QList<MeasureRow>> columns;
    for (const GlyphRow &row : m_rows)
        columns.append(row.measures ? MeasureRows(*row.measures) : QList<MeasureRow>{});
    // Empty measures are asked for their rows just to learn the ids, so the table has its headers
    // even if no font could be read. The code relies on MeasureRows giving the same ids in the
    // same order for each face.
    const QList<MeasureRow> ids = MeasureRows(FaceMeasures{});
    m_measures->setRowCount(int(ids.size()));
    m_measures->setColumnCount(int(m_rows.size()));
    QStringList headers;
    for (const GlyphRow &row : m_rows)
        headers << RowTitle(row.font);
    m_measures->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < ids.size(); ++r) {
        auto *header = new QTableWidgetItem(MeasureCaption(ids.at(r).id));
        // The id is kept beside the translated caption, so a row can be found without depending on
        // the caption's wording.
        header->setData(Qt::UserRole, ids.at(r).id);
        header->setToolTip(ids.at(r).id);
        m_measures->setVerticalHeaderItem(r, header);
    }
    for (int c = 0; c < columns.size(); ++c) {
        for (int r = 0; r < ids.size(); ++r) {
            // value() gives an empty entry past the end of a list, which covers fonts without
            // measures without a separate check.
            const QString value = columns.at(c).value(r).value;
            QString shown = columns.at(c).isEmpty() ? QStringLiteral("読めません") : value;
            // Differences to the first font, where the two are numbers of one kind.
            const QString firstValue = columns.value(0).value(r).value;
            bool ok = false, firstOk = false;
            const double v = value.toDouble(&ok), f = firstValue.toDouble(&firstOk);
            // These measures are percentages and can be compared between any two fonts. The others
            // count font units, where 880 of 1000 and 1802 of 2048 are nearly the same height, so
            // they are compared only when both fonts have the same em.
            const bool share = ids.at(r).id.contains(QLatin1String("-face-"))
                || ids.at(r).id.startsWith(QLatin1String("kana-advance"));
            const bool sameEm = EmOf(m_rows.at(c)) == EmOf(m_rows.at(0));
            if (c > 0 && ok && firstOk && (share || (sameEm && ids.at(r).id != QLatin1String("glyphs")))) {
                // For an ascender of 820 against the first font's 880 the cell reads "820 (-60)".
                // A share keeps one decimal, such as "95.5 (-1.5)". The plus sign is added by
                // hand, as the number brings only a minus, and equal values get no bracket.
                const double d = v - f;
                if (d != 0)
                    shown += share ? QStringLiteral(" (%1%2)").arg(d > 0 ? "+" : "").arg(d, 0, 'f', 1)
                                   : QStringLiteral(" (%1%2)").arg(d > 0 ? "+" : "").arg(qRound(d));
            }
            auto *item = new QTableWidgetItem(shown);
            item->setToolTip(value);
            m_measures->setItem(r, c, item);
        }
    }
    // The widths are first fitted to the contents, so that the limit of 240 px set next cuts only
    // the columns that are wider.
    m_measures->resizeColumnsToContents();
    // Long names and licences are cut; their tooltips hold them whole.
    for (int c = 0; c < m_measures->columnCount(); ++c)
        m_measures->setColumnWidth(c, std::min(m_measures->columnWidth(c), 240));
    m_measures->setWordWrap(false);
}

// Puts the whole drawing on the clipboard, not just the part scrolled into view: this painter has
// no clip, so PaintGrid leaves nothing out.
void GlyphWindow::CopyImage()
{
    QImage image(m_canvas->sizeHint(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m_canvas->Paint(painter);
    // The painter has to let go of the image before the image is handed on.
    painter.end();
    QApplication::clipboard()->setImage(image);
}

// The suffix picks the format: svg in either case of letters gives an SVG, and any other suffix a
// PDF. On failure it returns false and fills in problem, which may be null if the caller does not
// want the message.
bool GlyphWindow::SaveDrawing(const QString &file, QString *problem)
{
    const QSize size = m_canvas->sizeHint();
    QStringList names;
    for (const GlyphRow &row : m_rows)
        names << RowTitle(row.font);
    const QString title = QStringLiteral("文字を比べる: %1").arg(names.join(QStringLiteral(", ")));
    const QString suffix = QFileInfo(file).suffix().toLower();
    bool written = false;
    // If the folder does not exist, no generator is started and written stays false, which leads
    // to the message at the end.
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
    } else if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setSize(size);
        // With the view box equal to the size, one unit of the SVG is one pixel of the canvas, so
        // Paint needs no scaling.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        svg.setDescription(names.join(QLatin1Char('\n')));
        QPainter painter;
        if (painter.begin(&svg)) {
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            m_canvas->Paint(painter);
            written = painter.end();
        }
    } else {
        // The writer lives in this block, so it is finished and its file closed before the size of
        // the file is checked below.
        QPdfWriter pdf(file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Glyvanta"));
        // At 96 dots per inch one unit of the PDF matches one canvas pixel. The page is sized to
        // suit: a drawing 960 px wide needs 960 * 25.4 / 96 = 254 mm. With no margins, the
        // drawing's origin is the corner of the page.
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(size.width() * 25.4 / 96, size.height() * 25.4 / 96), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (painter.begin(&pdf)) {
            m_canvas->Paint(painter);
            written = painter.end();
        }
    }
    // The generators do not say when a write failed: the file says it.
    written = written && QFileInfo(file).size() > 0;
    if (!written && problem)
        *problem = QStringLiteral("%1 に書き込めませんでした。").arg(QFileInfo(file).fileName());
    return written;
}

void GlyphWindow::SaveDialog()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), QString(),
                                                      QStringLiteral("SVG (*.svg);;PDF (*.pdf)"));
    // An empty name means that the dialog was cancelled, which is no error and needs no message.
    if (file.isEmpty())
        return;
    QString problem;
    if (!SaveDrawing(file, &problem))
        QMessageBox::warning(this, QStringLiteral("保存"), problem);
}

// Opens a new window at each call and leaves those already open as they are. The window deletes
// itself when closed, so a caller must not keep the returned pointer beyond that without a guard
// such as QPointer.
GlyphWindow *ShowGlyphWindow(QWidget *parent, const QList<GlyphFont> &fonts, const QString &text,
                             const QStringList &features)
{
    auto *window = new GlyphWindow(fonts, text, features, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) {
        QRect placed(QPoint(0, 0), window->size());
        // The parent may be a control deep inside a window, whose own geometry is relative to its
        // parent. The top-level window's geometry is in screen coordinates, which is what move
        // expects here.
        placed.moveCenter(parent->window()->geometry().center());
        window->move(placed.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The request is a function and not a ready value, so fonts, text and features are asked for when
// the action is triggered and match what is chosen at that moment.
void AddGlyphWindowActions(QWidget *list, QWidget *page, QWidget *window, std::function<GlyphWindowRequest()> request)
{
    // One action in both menus: its key then works from every control of the window, once.
    auto *open = new QAction(QStringLiteral("文字を比べる…"), list);
    open->setObjectName(QStringLiteral("GlyphWindow"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    open->setShortcutContext(Qt::WindowShortcut);
    list->addAction(open);
    page->addAction(open);
    // Naming window as the receiver ends the connection when it is destroyed, so the handler
    // cannot run with a dangling pointer. The handler holds its own copy of request.
    QObject::connect(open, &QAction::triggered, window, [window, request] {
        const GlyphWindowRequest asked = request();
        // With no fonts to compare, the action does nothing and opens no empty window.
        if (!asked.fonts.isEmpty())
            ShowGlyphWindow(window, asked.fonts, asked.text, asked.features);
    });
}
