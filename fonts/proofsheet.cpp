// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// GLib's headers name members "signals": they come before Qt's, which make that a keyword.
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include "fonts/proofsheet.h"

#include "fonts/namedecoding.h"
#include "fonts/variations.h"

#include "core/filewrite.h"
#include "fonts/freetypeface.h"

#include <QFile>
#include <QHash>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Makes a PDF proof of fonts with cairo and Pango: for each block a heading, lines of facts and
// samples set in the block's own face. Run drives the work: MakeFaceMap first puts the wanted
// faces into a private fontconfig configuration, then every block is laid out, checked to be in
// its own face, placed and drawn before the next one. The words of the sheet come from a separate
// font map, so they can't pick up a proofed face by its private name. ReadProofFacts and
// EmbeddingOf stand apart from this: they read a face and decide how its samples may enter a PDF.
// Lengths are in points throughout, and Pango's integer units are those times PANGO_SCALE.
constexpr double kPointsPerMm = 72.0 / 25.4;
// 15 mm is about 42.52 points. It is taken off all four sides, so an A4 page, 595.28 points wide,
// leaves about 510.24 for text.
constexpr double kMargin = 15 * kPointsPerMm;

// The English name where there is one, else the first readable; control characters dropped.
QString NameOf(FT_Face face, FT_UShort id)
{
    const QString chosen = EnglishNameOf(face, id);
    QString clean;
    // Each control character becomes one space, so a tab between two words still parts them. Line
    // breaks stay because ReadProofFacts cuts the licence text at the first one.
    for (const QChar c : chosen)
        clean += (c.category() == QChar::Other_Control && c != QLatin1Char('\n')) ? QLatin1Char(' ') : c;
    return clean.trimmed();
}

// One deleter for every C type held here. Pango's layouts, contexts and maps are GObjects, but a
// font description is not, and cairo counts references its own way, so the overload chosen by the
// pointer's type matters. unique_ptr doesn't call it for null.
struct Unref
{
    void operator()(PangoLayout *layout) const { g_object_unref(layout); }
    void operator()(PangoContext *context) const { g_object_unref(context); }
    void operator()(PangoFontMap *map) const { g_object_unref(map); }
    void operator()(cairo_t *cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
    void operator()(PangoFontDescription *description) const { pango_font_description_free(description); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// A path may hold characters that mean something in XML, such as an ampersand, and would then
// spoil the whole rules text in MakeFaceMap. UTF-8 is what XML assumes when no encoding is
// declared.
QByteArray XmlText(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// cairo hands over the PDF in chunks that have no terminating zero and may contain zeros, so the
// length must be passed on. The closure is the QByteArray that Run gave with the surface.
cairo_status_t AppendTo(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

QString FaceKey(const QString &file, int index)
{
    return file + QLatin1Char('#') + QString::number(index);
}

// A text laid out, and where it goes.
struct Piece
{
    Owned<PangoLayout> layout;
    // The layout then runs in a coordinate system turned by a quarter: its width is the length of
    // a column and its height is the width on the page.
    bool vertical = false;
    // Draw fills the glyphs' shapes as paths instead of showing text, so no font goes into the PDF
    // for this piece.
    bool outlines = false;
    double width = 0;  // on the page
    double height = 0;
};

// Serves for one PDF: the family names gathered in m_familyOfFace are not cleared between runs.
// The document is held by reference and the progress by pointer, so both must outlive the writer;
// the progress may be null.
class Writer
{
public:
    Writer(const ProofDocument &document, ProofProgress *progress) : m_document(document), m_progress(progress) { }
    ProofResult Run();

private:
    bool MakeFaceMap();
    // In the words' family at its own weight: a weight it lacks would be made up by cairo, and
    // embedded without the font's name.
    Owned<PangoLayout> Words(const QString &text, double size, double width);
    Piece Sample(const ProofBlock &block, const QString &family, double size, double width, bool waterfall);
    // To be called before Draw, which changes the glyphs of the layout.
    bool Checked(const Piece &piece, const ProofBlock &block);
    void Draw(const Piece &piece, double x, double y);
    // The header and the footer; the page's number is all the footer knows of the pages.
    void Header(int page);
    // In the header of a page that has a font whose embedding is restricted.
    void RestrictedNote();

    const ProofDocument &m_document;
    ProofProgress *m_progress;
    PaperPoints m_paper{};
    Owned<cairo_surface_t> m_surface;
    Owned<cairo_t> m_cr;
    // The system's fonts, for the heading, facts, header and footer. The map below knows only the
    // files of the blocks.
    Owned<PangoFontMap> m_wordsMap;
    Owned<PangoContext> m_words;
    Owned<PangoFontMap> m_faceMap;
    // Two contexts on one map, because a context keeps its gravity and the matrix last taken from
    // cairo, and these differ between horizontal and vertical text.
    Owned<PangoContext> m_horizontal;
    Owned<PangoContext> m_vertical;
    QHash<QString, QString> m_familyOfFace;  // by "file#index": the family only that face has here
};

bool Writer::MakeFaceMap()
{
    // A configuration of the proof's own: only the blocks' files, each wanted face under a family
    // name no other face has, so that asking for that name can give no other face.
    FcConfig *config = FcConfigCreate();
    if (!config)
        return false;
    QByteArray rules = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    QStringList files;
    for (const ProofBlock &block : m_document.blocks) {
        // Blocks that draw no sample need no face, and a face used by several blocks gets one rule
        // and one name.
        if (block.embedding == ProofEmbedding::Nothing || m_familyOfFace.contains(FaceKey(block.file, block.index)))
            continue;
        // Numbered by the names given so far: the first face gets 1, the next different one 2. The
        // name is looked up again in Run by the same key.
        const QString family = QStringLiteral("Glyvanta Proof Face %1").arg(m_familyOfFace.size() + 1);
        m_familyOfFace.insert(FaceKey(block.file, block.index), family);
        // The rule tests both file and index, so the other faces of a collection keep their own
        // names. It replaces all the family names the face had, which leaves it to be found by the
        // new one alone.
        rules += "<match target=\"scan\"><test name=\"file\"><string>" + XmlText(block.file)
            + "</string></test><test name=\"index\"><int>" + QByteArray::number(block.index)
            + "</int></test><edit name=\"family\" mode=\"assign_replace\"><string>" + XmlText(family)
            + "</string></edit></match>\n";
        // Adding a file brings in all its faces, so a collection with two wanted faces is added
        // once.
        if (!files.contains(block.file))
            files << block.file;
    }
    rules += "</fontconfig>\n";
    // Must come before the files are added: rules with the target "scan" are applied while a file
    // is scanned, so a file added earlier would keep its real family names.
    bool ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(rules.constData()), FcTrue);
    // After one failure the remaining files are skipped, and the false result makes Run stop with
    // an error.
    for (const QString &file : std::as_const(files))
        ok = ok
            && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData()));
    // The FreeType kind of map is asked for by name because only a fontconfig-based one can take a
    // configuration of its own; the check below makes sure of it before the cast.
    m_faceMap.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    if (!m_faceMap || !PANGO_IS_FC_FONT_MAP(m_faceMap.get())) {
        FcConfigDestroy(config);
        return false;
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_faceMap.get()), config);
    FcConfigDestroy(config);  // the map holds its own reference
    return ok;
}

// Sets the layout's whole attribute list, replacing any it had. That is why Sample, which needs
// further attributes, builds its own list. The list takes over the attribute, and the layout keeps
// its own reference to the list, so ours is given up here.
void NoHyphens(PangoLayout *layout)
{
    PangoAttrList *attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

Owned<PangoLayout> Writer::Words(const QString &text, double size, double width)
{
    // Brings the context in line with the cairo target's current matrix and resolution before
    // anything is measured with it.
    pango_cairo_update_context(m_cr.get(), m_words.get());
    Owned<PangoLayout> layout(pango_layout_new(m_words.get()));
    Owned<PangoFontDescription> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), m_document.wordsFamily.toUtf8().constData());
    // An absolute size is not scaled by a screen resolution, so 9 here is 9 points on the page,
    // passed as 9216 units.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_width(layout.get(), int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    NoHyphens(layout.get());
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
    return layout;
}

// Lays out the sample text once at one size and measures it; nothing is drawn. The large sample
// may be vertical and wraps, while a waterfall step is one horizontal line, cut with an ellipsis
// where it passes the width.
Piece Writer::Sample(const ProofBlock &block, const QString &family, double size, double width, bool waterfall)
{
    Piece piece;
    piece.vertical = m_document.vertical && !waterfall;
    piece.outlines = block.embedding == ProofEmbedding::Outlines;
    PangoContext *context = piece.vertical ? m_vertical.get() : m_horizontal.get();
    cairo_save(m_cr.get());
    // The context copies cairo's matrix, so the turn is needed only during the update and is
    // undone at once. Pango uses the matrix with the gravity set in Run to decide how glyphs
    // stand; Draw applies the same turn later.
    if (piece.vertical)
        cairo_rotate(m_cr.get(), M_PI / 2);
    pango_cairo_update_context(m_cr.get(), context);
    cairo_restore(m_cr.get());
    piece.layout.reset(pango_layout_new(context));
    PangoLayout *layout = piece.layout.get();
    Owned<PangoFontDescription> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family.toUtf8().constData());
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    // The axes of the block are combined with the axes and coordinates read from the face itself.
    // When that gives no text, the description is left without variations.
    if (!block.axes.isEmpty()) {
        const FaceVariation own = VariationOf(block.file, block.index);
        const QString variations = VariationsText(own.axes, CoordinatesFromTags(own.axes, own.coordinates, block.axes));
        if (!variations.isEmpty())
            pango_font_description_set_variations(font.get(), variations.toLatin1().constData());
    }
    pango_layout_set_font_description(layout, font.get());

    PangoAttrList *attributes = pango_attr_list_new();
    // A character the face lacks is shown as missing, never in another font.
    pango_attr_list_insert(attributes, pango_attr_fallback_new(FALSE));
    // Pango adds a hyphen where it breaks a word (a URL, ＡＢＣ): the sheet shows only the text.
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    QStringList features;
    for (const QString &tag : waterfall ? m_document.waterfallFeatures : m_document.features)
        features << tag + QStringLiteral("=1");
    if (!features.isEmpty())
        pango_attr_list_insert(attributes,
                               pango_attr_font_features_new(features.join(QLatin1Char(',')).toUtf8().constData()));
    // The spacing is a fraction of the font size, so it grows with it: 0.05 at 12 points is 0.6
    // points, or 614 units.
    if (m_document.letterSpacing != 0)
        pango_attr_list_insert(attributes,
                               pango_attr_letter_spacing_new(int(m_document.letterSpacing * size * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    // A factor on the distance between lines; zero leaves the font's own spacing. A waterfall step
    // has a single line and doesn't need it.
    if (m_document.lineHeight > 0 && !waterfall)
        pango_layout_set_line_spacing(layout, float(m_document.lineHeight));

    // The length of a column: a third of the text width, but at least four characters' worth. On
    // A4 that is about 170 points, while a size of 60 raises it to 240.
    const double along = piece.vertical ? std::max(width / 3, size * 4) : width;
    pango_layout_set_width(layout, int(along * PANGO_SCALE));
    if (waterfall) {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // Keeps line breaks in the sample from starting new paragraphs, so the step stays on one
        // line.
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    } else {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    QString text = m_document.sample;
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_size(layout, &w, &h);
    // Width and height change places for vertical text: the stacked lines spread across the page.
    // The height is the full column length even when the text fills less of it.
    piece.width = piece.vertical ? double(h) / PANGO_SCALE : double(w) / PANGO_SCALE;
    piece.height = piece.vertical ? along : double(h) / PANGO_SCALE;
    return piece;
}

// Every run of the sample is in the block's own face: by its file and index.
bool Writer::Checked(const Piece &piece, const ProofBlock &block)
{
    PangoLayoutIter *iter = pango_layout_get_iter(piece.layout.get());
    bool ok = true;
    do {
        PangoLayoutRun *run = pango_layout_iter_get_run_readonly(iter);
        // A line's end comes as a null run, which is passed over without failing the check. Here
        // continue goes on to the loop's condition, so the iterator still moves forward.
        if (!run || !run->item || !run->item->analysis.font)
            continue;
        PangoFont *font = run->item->analysis.font;
        FcPattern *pattern = PANGO_IS_FC_FONT(font) ? pango_fc_font_get_pattern(PANGO_FC_FONT(font)) : nullptr;
        FcChar8 *file = nullptr;
        int index = -1;
        // A font that fontconfig can't describe by file and index counts as a wrong one, as does
        // another face of the same file. Paths are compared after decoding, in the form the block
        // has them.
        if (!pattern || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch
            || QFile::decodeName(reinterpret_cast<const char *>(file)) != block.file || index != block.index) {
            ok = false;
            break;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return ok;
}

// Puts the piece's top left corner at x and y on the page. Missing characters are blanked in the
// layout itself, although the piece is const, so their boxes are collected in the same pass; a
// second call would find none to draw.
void Writer::Draw(const Piece &piece, double x, double y)
{
    cairo_t *cr = m_cr.get();
    cairo_save(cr);
    if (piece.vertical) {
        // Columns from the right, top to bottom.
        cairo_translate(cr, x + piece.width, y);
        // After this turn the layout's x runs down the page and its y runs to the left. With the
        // origin at the piece's right edge, a point 10 along and 20 across lands 10 below the top
        // and 20 left of that edge.
        cairo_rotate(cr, M_PI / 2);
    } else {
        cairo_translate(cr, x, y);
    }
    cairo_move_to(cr, 0, 0);
    PangoLayout *layout = piece.layout.get();
    // Tells the layout about the matrix just set; without it, the layout would still go by the one
    // it was measured with.
    pango_cairo_update_layout(cr, layout);
    // Pango would draw a character the face lacks as a box of hex digits in some other font of
    // the sheet: it is left blank, and an empty box drawn in its place.
    struct Box
    {
        double x, y, width, height;
    };
    std::vector<Box> boxes;
    PangoLayoutIter *iter = pango_layout_get_iter(layout);
    do {
        // The modifiable form of the run, unlike in Checked, because glyphs are replaced below.
        PangoLayoutRun *run = pango_layout_iter_get_run(iter);
        if (!run || !run->glyphs)
            continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        int along = logical.x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            PangoGlyphInfo &glyph = run->glyphs->glyphs[i];
            if (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                // Only the glyph is replaced. Its advance stays, so the following text keeps its
                // place and the box fits the gap.
                glyph.glyph = PANGO_GLYPH_EMPTY;
                boxes.push_back({double(along) / PANGO_SCALE, double(logical.y) / PANGO_SCALE,
                                 double(glyph.geometry.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE});
            }
            along += glyph.geometry.width;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    if (piece.outlines) {
        // Both branches start from the current point set above, which becomes the layout's top
        // left corner.
        pango_cairo_layout_path(cr, layout);
        cairo_fill(cr);
    } else {
        pango_cairo_show_layout(cr, layout);
    }
    for (const Box &box : boxes) {
        const double side = std::min(box.width, box.height) * 0.8;
        cairo_set_line_width(cr, std::max(side / 16, 0.3));
        cairo_rectangle(cr, box.x + (box.width - side) / 2, box.y + (box.height - side) / 2, side, side);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Draws what stands on every page. It uses the margins and the strips Run keeps free: 22 points
// below the top margin and 30 above the bottom one.
void Writer::Header(int page)
{
    cairo_t *cr = m_cr.get();
    const double width = m_paper.width - 2 * kMargin;
    cairo_set_source_rgb(cr, 0, 0, 0);
    Owned<PangoLayout> header = Words(m_document.header, 9, width);
    cairo_move_to(cr, kMargin, kMargin);
    pango_cairo_show_layout(cr, header.get());
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, kMargin, kMargin + 14);
    cairo_line_to(cr, m_paper.width - kMargin, kMargin + 14);
    cairo_stroke(cr);

    // Four fifths of the width, which leaves the right end of the same strip for the page's
    // number.
    Owned<PangoLayout> footer = Words(m_document.footer, 7.5, width * 0.8);
    int fw = 0;
    int fh = 0;
    pango_layout_get_size(footer.get(), &fw, &fh);
    const double bottom = m_paper.height - kMargin;
    // Placed by its measured height, so a footer of several lines grows upwards from the margin,
    // and the rule above it moves up with it.
    cairo_move_to(cr, kMargin, bottom - double(fh) / PANGO_SCALE);
    pango_cairo_show_layout(cr, footer.get());
    Owned<PangoLayout> number = Words(m_document.pageNumber.arg(page), 7.5, width);
    // Right alignment works within the layout's width, so the number is drawn from the left margin
    // and still ends at the right one.
    pango_layout_set_alignment(number.get(), PANGO_ALIGN_RIGHT);
    int nw = 0;
    int nh = 0;
    pango_layout_get_size(number.get(), &nw, &nh);
    cairo_move_to(cr, kMargin, bottom - double(nh) / PANGO_SCALE);
    pango_cairo_show_layout(cr, number.get());
    cairo_move_to(cr, kMargin, bottom - double(fh) / PANGO_SCALE - 4);
    cairo_line_to(cr, m_paper.width - kMargin, bottom - double(fh) / PANGO_SCALE - 4);
    cairo_stroke(cr);
}

// Shares the header's line, at its right end. The colour is set back to black since the drawing
// state stays with the cairo context.
void Writer::RestrictedNote()
{
    if (m_document.restrictedNote.isEmpty())
        return;
    cairo_t *cr = m_cr.get();
    Owned<PangoLayout> note = Words(m_document.restrictedNote, 9, m_paper.width - 2 * kMargin);
    pango_layout_set_alignment(note.get(), PANGO_ALIGN_RIGHT);
    cairo_set_source_rgb(cr, 0.75, 0, 0);
    cairo_move_to(cr, kMargin, kMargin);
    pango_cairo_show_layout(cr, note.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
}

ProofResult Writer::Run()
{
    ProofResult result;
    m_paper = PaperSize(m_document.paper);
    QByteArray pdf;
    m_surface.reset(cairo_pdf_surface_create_for_stream(AppendTo, &pdf, m_paper.width, m_paper.height));
    m_cr.reset(cairo_create(m_surface.get()));
    if (cairo_status(m_cr.get()) != CAIRO_STATUS_SUCCESS) {
        result.error = QString::fromUtf8(cairo_status_to_string(cairo_status(m_cr.get())));
        return result;
    }
    cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_TITLE, m_document.header.toUtf8().constData());
    cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_CREATOR, "Glyvanta");

    // A map made for this writer rather than the shared default one, so the options set below
    // touch no other text.
    m_wordsMap.reset(pango_cairo_font_map_new());
    m_words.reset(pango_font_map_create_context(m_wordsMap.get()));
    if (!MakeFaceMap()) {
        result.error = QStringLiteral("fontconfig could not take the fonts' files");
        return result;
    }
    cairo_font_options_t *options = cairo_font_options_create();
    // Hinting fits glyphs and advances to a pixel grid, which a PDF doesn't have. With it off, the
    // same text keeps its proportions at all the sizes of the waterfall.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    m_horizontal.reset(pango_font_map_create_context(m_faceMap.get()));
    m_vertical.reset(pango_font_map_create_context(m_faceMap.get()));
    for (PangoContext *context : {m_words.get(), m_horizontal.get(), m_vertical.get()}) {
        pango_cairo_context_set_font_options(context, options);
        // The language steers which regional shapes of shared Han characters a font gives, and
        // which fallback fonts the words get.
        pango_context_set_language(context, pango_language_from_string("ja"));
    }
    cairo_font_options_destroy(options);
    // East gravity turns glyphs against the quarter turn of the page, so Japanese characters stand
    // upright in the column. The natural hint lets Latin text lie along it.
    pango_context_set_base_gravity(m_vertical.get(), PANGO_GRAVITY_EAST);
    pango_context_set_gravity_hint(m_vertical.get(), PANGO_GRAVITY_HINT_NATURAL);

    const double width = m_paper.width - 2 * kMargin;
    const double top = kMargin + 22;
    const double bottom = m_paper.height - kMargin - 30;
    if (m_progress)
        m_progress->total = int(m_document.blocks.size());
    // A block at a time, laid out, placed and drawn, then let go of: 200 fonts' layouts at once
    // would hold every face at every size.
    int page = 0;
    double y = top;
    bool noted = false;
    // Ends the page before, if there is one, and starts the next with its header. The last page is
    // therefore ended after the loop. The note on restricted fonts is per page, so its flag starts
    // again too.
    const auto newPage = [&] {
        if (page > 0)
            cairo_show_page(m_cr.get());
        ++page;
        y = top;
        noted = false;
        Header(page);
    };
    for (qsizetype i = 0; i < m_document.blocks.size(); ++i) {
        if (m_progress && m_progress->cancel) {
            result.error = QStringLiteral("cancelled");
            return result;
        }
        const ProofBlock &block = m_document.blocks[i];
        QString lines = block.lines.join(QLatin1Char('\n'));
        std::vector<Piece> pieces;
        if (block.embedding != ProofEmbedding::Nothing) {
            const QString family = m_familyOfFace.value(FaceKey(block.file, block.index));
            // Held to half the text width, about 255 points on A4. The waterfall's steps are used
            // as given.
            const double size = std::min(m_document.size, width / 2);
            pieces.push_back(Sample(block, family, size, width, false));
            for (const double step : m_document.waterfall)
                pieces.push_back(Sample(block, family, step, width, true));
            // One wrong run in any size drops all the samples of the block. Its index goes into
            // the result, and the note joins the facts, which is why this comes before the facts
            // are laid out.
            if (!std::all_of(pieces.begin(), pieces.end(), [&](const Piece &piece) { return Checked(piece, block); })) {
                // Another face would stand in for it: nothing is drawn rather than that.
                pieces.clear();
                result.notSet << int(i);
                lines += QLatin1Char('\n') + m_document.notSetNote;
            }
        }
        const Owned<PangoLayout> heading = Words(block.heading, 11, width);
        const Owned<PangoLayout> facts = Words(lines, 7.5, width);
        int w = 0;
        int headingHeight = 0;
        int factsHeight = 0;
        pango_layout_get_size(heading.get(), &w, &headingHeight);
        pango_layout_get_size(facts.get(), &w, &factsHeight);
        // The gaps must match the steps of y below: 2 after the heading, 6 after the facts, 4
        // after each piece and 10 at the end. A heading of 14, facts of 30 and one piece of 40
        // make 106.
        double height = double(headingHeight) / PANGO_SCALE + 2 + double(factsHeight) / PANGO_SCALE + 6 + 10;
        for (const Piece &piece : pieces)
            height += piece.height + 4;
        // The test for y above the top keeps a block taller than a page from leaving an empty page
        // before it.
        if (page == 0 || (y + height > bottom && y > top))
            newPage();
        // The header was drawn earlier, but the page is still open until cairo_show_page, so the
        // note can be added when the first restricted block turns up halfway down.
        if (block.embedding == ProofEmbedding::Restricted && !noted) {
            RestrictedNote();
            noted = true;
        }

        cairo_t *cr = m_cr.get();
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, kMargin, y);
        pango_cairo_show_layout(cr, heading.get());
        y += double(headingHeight) / PANGO_SCALE + 2;
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_move_to(cr, kMargin, y);
        pango_cairo_show_layout(cr, facts.get());
        y += double(factsHeight) / PANGO_SCALE + 6;
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Piece &piece : pieces) {
            // Vertical columns stand at the right, as a vertical page begins.
            Draw(piece, piece.vertical ? m_paper.width - kMargin - piece.width : kMargin, y);
            y += piece.height + 4;
        }
        y += 10;
        // The face's data (HarfBuzz's map of the whole file among them) is not needed for the
        // next block; cairo keeps what it embeds at the end.
        pieces.clear();
        // The pieces are let go first because a layout holds on to its fonts, which would then
        // outlive the cache.
        pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(m_faceMap.get()));
        if (m_progress)
            ++m_progress->done;
    }
    // A document without blocks still gives one page, with header and footer.
    if (page == 0)
        newPage();
    cairo_show_page(m_cr.get());
    // The context holds a reference to the surface, so it goes first. Finishing writes the rest of
    // the PDF, embedded fonts included, through AppendTo; the status is read after that to catch
    // late errors, and only then are the bytes taken.
    m_cr.reset();
    cairo_surface_finish(m_surface.get());
    const cairo_status_t status = cairo_surface_status(m_surface.get());
    m_surface.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        result.error = QString::fromUtf8(cairo_status_to_string(status));
        return result;
    }
    result.pdf = pdf;
    result.pages = page;
    return result;
}

}  // namespace

// Whatever can't be read leaves readable false, which EmbeddingOf turns into no sample at all.
// Fields the font doesn't supply stay empty or at their defaults.
ProofFacts ReadProofFacts(const QString &file, int index)
{
    ProofFacts facts;
    // FreeType would wait on a FIFO, and read a device.
    if (KindOfFile(file) != FileKind::Regular)
        return facts;
    const FreeTypeFace opened(file, index);
    FT_Face face = opened.face();
    if (!face)
        return facts;
    facts.readable = true;
    facts.scalable = FT_IS_SCALABLE(face);
    // FreeType keeps the number of a named instance in the index's upper 16 bits: 131072 is
    // instance 2 of face 0, while a plain face has zero there.
    facts.namedInstance = (index >> 16) != 0;
    facts.fullName = NameOf(face, TT_NAME_ID_FULL_NAME);
    const char *postscript = FT_Get_Postscript_Name(face);
    facts.postscript = postscript ? QString::fromLatin1(postscript) : NameOf(face, TT_NAME_ID_PS_NAME);
    facts.version = NameOf(face, TT_NAME_ID_VERSION_STRING);
    facts.foundry = NameOf(face, TT_NAME_ID_MANUFACTURER);
    facts.designer = NameOf(face, TT_NAME_ID_DESIGNER);
    // Only the first line, as licence texts can run to pages. NameOf has trimmed the text, so that
    // line is not a blank one.
    facts.licence = NameOf(face, TT_NAME_ID_LICENSE).section(QLatin1Char('\n'), 0, 0).trimmed();
    facts.licenceUrl = NameOf(face, TT_NAME_ID_LICENSE_URL);
    facts.format = QString::fromLatin1(FT_Get_Font_Format(face));
    // FreeType gives version 0xFFFF when the font has no OS/2 table; fsType is then left at its
    // default.
    if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF)
        facts.fsType = os2->fsType;
    return facts;
}

// The order of the tests decides when several bits are set. An fsType of 0x0104 gives outlines, as
// the subsetting bit is looked at before the usage bits; 0x0006 gives Restricted, since the more
// permissive of two usage bits wins; 0 embeds the font.
ProofEmbedding EmbeddingOf(const ProofFacts &facts)
{
    if (!facts.readable || !facts.scalable)
        return ProofEmbedding::Nothing;
    const int usage = facts.fsType & 0x000F;
    // cairo 1.16 subsets no variation instance: it would embed the outlines as a font of its own
    // name ("CairoFont-3-0").
    if (facts.namedInstance)
        return ProofEmbedding::Outlines;
    // No subsetting, or bitmaps only: a subset of the outlines would break the licence.
    if ((facts.fsType & 0x0300) != 0)
        return ProofEmbedding::Outlines;
    if ((usage & 0x0008) != 0 || (usage & 0x0004) != 0)
        return ProofEmbedding::Restricted;
    if ((usage & 0x0002) != 0)
        return ProofEmbedding::Outlines;
    return ProofEmbedding::Embedded;
}

// Upright sheets, in points: A4 is about 595.28 by 841.89. The B sizes are the Japanese ones,
// where B5 is 182 by 257 mm, not the ISO 176 by 250. A value not listed falls through to A4.
PaperPoints PaperSize(ProofPaper paper)
{
    switch (paper) {
    case ProofPaper::A3:
        return {297 * kPointsPerMm, 420 * kPointsPerMm};
    case ProofPaper::B5:
        return {182 * kPointsPerMm, 257 * kPointsPerMm};
    case ProofPaper::B4:
        return {257 * kPointsPerMm, 364 * kPointsPerMm};
    case ProofPaper::A4:
        break;
    }
    return {210 * kPointsPerMm, 297 * kPointsPerMm};
}

// Takes the name in either case. For an unknown name it returns false and leaves paper as it was,
// so a default set by the caller survives.
bool ParsePaper(const QString &name, ProofPaper &paper)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("A4"))
        paper = ProofPaper::A4;
    else if (upper == QLatin1String("A3"))
        paper = ProofPaper::A3;
    else if (upper == QLatin1String("B5"))
        paper = ProofPaper::B5;
    else if (upper == QLatin1String("B4"))
        paper = ProofPaper::B4;
    else
        return false;
    return true;
}

// Runs to the end on the calling thread, with a new Writer for each document. On failure the
// result carries an error text and no PDF; blocks that couldn't be set in their own face are no
// failure and are listed in notSet.
ProofResult MakeProofPdf(const ProofDocument &document, ProofProgress *progress)
{
    Writer writer(document, progress);
    return writer.Run();
}
