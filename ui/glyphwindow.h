// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/glyphoutlines.h"
#include "fonts/metrics.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QSlider;
class QTableWidget;
class GlyphCanvas;

// A font of the window: its number on the page (0: not on it), the name shown, the face drawn.
struct GlyphFont
{
    int number = 0;
    QString name;
    FaceFile face;
    QMap<QString, double> axes{};  // a variable font set at other coordinates than its face's
};

// What one font gives the window: its measures, read once, and its glyphs of the text.
struct GlyphRow
{
    GlyphFont font;
    std::optional<FaceMeasures> measures;
    std::optional<QList<GlyphOutline>> glyphs;  // none: the file cannot be read (any more)
    QColor colour;
    QString read;  // the file's FileStamp when its glyphs were read
};

// The file's size and time of change, empty when it is not there: what tells a file changed.
QString FileStamp(const QString &file);

// The guides a cell may show.
enum GlyphGuide {
    kGuideEmBox = 1,
    kGuideBaseline = 2,
    kGuideIdeographicEmBox = 4,
    kGuideCharacterFace = 8,
    kGuideAscender = 16,
    kGuideLatinHeights = 32,
};

// The window 文字を比べる: the characters of a text in each font, side by side in cells of one em
// or on top of each other in one em square, drawn from the fonts' own outlines, and the
// measures of the fonts beside each other.
class GlyphWindow : public QWidget
{
    Q_OBJECT
public:
    GlyphWindow(const QList<GlyphFont> &fonts, const QString &text, const QStringList &features,
                QWidget *parent = nullptr);

    static constexpr int kMaxCharacters = 32;
    void SetText(const QString &text);
    void SetZoom(int pixelsPerEm);
    void SetOverlay(bool overlay);
    void SetGuides(int guides);
    // The one font the overlay shows alone (-1: all).
    void SetAlone(int row);
    const QList<GlyphRow> &Rows() const { return m_rows; }
    GlyphCanvas *Canvas() const { return m_canvas; }

    // The drawing as it is shown, with the fonts' names: PNG to the clipboard, SVG or PDF (by
    // the file's suffix) to a file. False, with the problem said, when the file cannot be written.
    void CopyImage();
    bool SaveDrawing(const QString &file, QString *problem = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Reload();
    void FillMeasures();
    void FillLegend();
    void SaveDialog();

    QList<GlyphRow> m_rows;
    QStringList m_features;
    QLineEdit *m_text = nullptr;
    QLabel *m_note = nullptr;
    QSlider *m_zoom = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QCheckBox *m_overlay = nullptr;
    QList<QCheckBox *> m_guideBoxes;
    QListWidget *m_legend = nullptr;
    QTableWidget *m_measures = nullptr;
    GlyphCanvas *m_canvas = nullptr;
};

// Draws the window's glyphs.
class GlyphCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit GlyphCanvas(QWidget *parent = nullptr);
    void Set(const QList<GlyphRow> *rows, const QStringList &characters);
    void SetZoom(int pixelsPerEm);
    void SetOverlay(bool overlay);
    void SetGuides(int guides);
    void SetAlone(int row);
    int Zoom() const { return m_zoom; }
    bool Overlay() const { return m_overlay; }
    int Alone() const { return m_alone; }
    const QStringList &Characters() const { return m_characters; }
    QSize sizeHint() const override;
    // The drawing at its own size, on white.
    void Paint(QPainter &painter) const;
    // Where a cell of the grid lies (row, character), and the overlay's em square of a character.
    QRect CellRect(int row, int character) const;
    QRect OverlayRect(int character) const;

signals:
    void CharacterClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void PaintGrid(QPainter &painter) const;
    void PaintOverlay(QPainter &painter) const;
    void PaintGuides(QPainter &painter, const GlyphRow &row, const QRect &cell) const;

    const QList<GlyphRow> *m_rows = nullptr;
    QStringList m_characters;
    int m_zoom = 128;
    bool m_overlay = false;
    int m_guides = kGuideEmBox | kGuideBaseline | kGuideCharacterFace;
    int m_alone = -1;
};

// Where a font's em box lies, in its units: its bottom (BASE's ideographic em box, else the
// descender of a 1-em typographic ascent and descent, else centred on the reference kanji's
// ink, else the descender scaled to an em); its top is an em above.
double EmBoxBottom(const FaceMeasures &measures);

// The 寸法 table's words for a measure of --metrics (its id stays in the row's tooltip); the id
// itself for one without words.
QString MeasureCaption(const QString &id);

// The font's character face in its units: BASE's (as far in from the em box's sides as from its
// bottom), else the reference kanji's mean ink, centred (measured true); none where neither is known.
struct CharacterFace
{
    double top = 0, bottom = 0, left = 0, right = 0;
    bool measured = false;
};
std::optional<CharacterFace> CharacterFaceOf(const FaceMeasures &measures);

// Opens the window over parent, deleted when closed.
GlyphWindow *ShowGlyphWindow(QWidget *parent, const QList<GlyphFont> &fonts, const QString &text,
                             const QStringList &features);

// What the window is opened with: the ticked fonts in their page order (else the faces of the
// current row), the sample's first characters and the page's features.
struct GlyphWindowRequest
{
    QList<GlyphFont> fonts;
    QString text;
    QStringList features;
};

// 文字を比べる… (Ctrl+G) in the list's and the page's menus.
void AddGlyphWindowActions(QWidget *list, QWidget *page, QWidget *window, std::function<GlyphWindowRequest()> request);
