// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/glyphoutlines.h"

#include "fonts/fontsource.h"
#include "fonts/freetypeface.h"
#include "fonts/variations.h"

#include <QFile>
#include <QFileInfo>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_MULTIPLE_MASTERS_H

#include <hb.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Turns a text into single characters and each character into the outline, advance and offset that
// a font face gives it. GlyphCharacters makes the list, keeping a variation selector with its
// base; GlyphOutlines looks each entry up with FreeType, lets HarfBuzz shape it with the requested
// features, and walks the chosen glyph's outline through the four callbacks. FreeType and HarfBuzz
// open the same file separately, so SetCoordinates must put both at the same point of a variable
// font before any glyph is read. Lengths stay in font units throughout.
bool IsSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// FreeType hands this through its untyped `user` pointer to each callback; the list belongs to the
// glyph being built.
struct Steps
{
    QList<OutlineStep> *out;
};

int MoveTo(const FT_Vector *to, void *user)
{
    auto *steps = static_cast<Steps *>(user);
    // FreeType reports no end of a contour, so the start of the next one closes the one before.
    // The last contour has no successor and is closed in GlyphOutlines.
    if (!steps->out->isEmpty())
        steps->out->append(OutlineStep{'Z'});
    steps->out->append({'M', double(to->x), double(to->y)});
    return 0;
}

int LineTo(const FT_Vector *to, void *user)
{
    static_cast<Steps *>(user)->out->append({'L', double(to->x), double(to->y)});
    return 0;
}

int ConicTo(const FT_Vector *control, const FT_Vector *to, void *user)
{
    // The end point comes before the control point, in the order of OutlineStep's fields and not
    // of FreeType's arguments.
    static_cast<Steps *>(user)->out->append(
        {'Q', double(to->x), double(to->y), double(control->x), double(control->y)});
    return 0;
}

int CubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    static_cast<Steps *>(user)->out->append(
        {'C', double(to->x), double(to->y), double(c1->x), double(c1->y), double(c2->x), double(c2->y)});
    return 0;
}

// The create calls each return a reference of our own, and this gives it back. HarfBuzz counts
// references, so a font keeps its face, and a face its blob, for as long as needed.
struct HbDeleter
{
    void operator()(hb_blob_t *p) const { hb_blob_destroy(p); }
    void operator()(hb_face_t *p) const { hb_face_destroy(p); }
    void operator()(hb_font_t *p) const { hb_font_destroy(p); }
    void operator()(hb_buffer_t *p) const { hb_buffer_destroy(p); }
};

}  // namespace

QStringList GlyphCharacters(const QString &text, int limit)
{
    QStringList characters;
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        // This comes before the check of the limit, so a selector after the last allowed character
        // still joins it. With limit 1, 葛 U+E0100 城 gives one entry, 葛 with its selector, and 城
        // ends the loop.
        if (IsSelector(c) && !characters.isEmpty() && characters.last().size() <= 2) {
            characters.last() += QString::fromUcs4(&c, 1);
            continue;
        }
        // A selector that gets here has no character to join and is dropped, as are the zero width
        // space and the byte order mark. None of these count towards the limit.
        if (IsControlCharacter(c) || IsSelector(c) || c == 0x200B || c == 0xFEFF)
            continue;
        if (characters.size() == limit)
            break;
        characters.append(QString::fromUcs4(&c, 1));
    }
    return characters;
}

namespace {

// The same coordinates for FreeType's outlines and HarfBuzz's advances, on every axis.
void SetCoordinates(const FaceFile &face, const QMap<QString, double> &axes, FT_Face f, hb_font_t *font)
{
    const FaceVariation own = VariationOf(face.file, face.index);
    if (own.problem != VariationProblem::None || !FT_HAS_MULTIPLE_MASTERS(f))
        return;
    // Both libraries take coordinates by position, not by tag, so one list serves for both.
    const QList<double> coordinates = CoordinatesFromTags(own.axes, own.coordinates, axes);
    std::vector<FT_Fixed> fixed;
    std::vector<float> design;
    for (const double value : coordinates) {
        // FreeType takes 16.16 fixed point: 350.5 becomes 350.5 × 65536 = 22970368.
        fixed.push_back(FT_Fixed(std::lround(value * 65536.0)));
        design.push_back(float(value));
    }
    // HarfBuzz is set only after FreeType has accepted the values; otherwise the advances would
    // belong to another instance than the outlines.
    if (FT_Set_Var_Design_Coordinates(f, FT_UInt(fixed.size()), fixed.data()) != 0)
        return;
    hb_font_set_var_coords_design(font, design.data(), static_cast<unsigned int>(design.size()));
}

}  // namespace

std::optional<QList<GlyphOutline>> GlyphOutlines(const FaceFile &face, const QStringList &characters,
                                                 const QStringList &features, const QMap<QString, double> &axes)
{
    if (!QFileInfo(face.file).isFile())
        return std::nullopt;
    const FreeTypeFace ft(face.file, face.index);
    if (!ft.face())
        return std::nullopt;
    const FT_Face f = ft.face();
    const bool outlines = FT_IS_SCALABLE(f) && f->units_per_EM > 0;
    // Without a blob the face is made from the empty one and has no glyphs. Then `shaped` is
    // false, and the glyphs come from the character map with FreeType's advances and no features.
    const std::unique_ptr<hb_blob_t, HbDeleter> blob(
        hb_blob_create_from_file_or_fail(QFile::encodeName(face.file).constData()));
    const std::unique_ptr<hb_face_t, HbDeleter> hbFace(
        hb_face_create(blob ? blob.get() : hb_blob_get_empty(), static_cast<unsigned int>(face.index)));
    // A new font's scale is the face's units per em, so positions come out in font units, like the
    // unscaled outlines below.
    const std::unique_ptr<hb_font_t, HbDeleter> font(hb_font_create(hbFace.get()));
    const bool shaped = hb_face_get_glyph_count(hbFace.get()) > 0;
    if (!axes.isEmpty())
        SetCoordinates(face, axes, f, font.get());
    std::vector<hb_feature_t> list;
    for (const QString &tag : features) {
        const QByteArray bytes = tag.toLatin1();
        hb_feature_t feature;
        // A feature that HarfBuzz cannot parse is left out; the others still apply.
        if (hb_feature_from_string(bytes.constData(), static_cast<int>(bytes.size()), &feature))
            list.push_back(feature);
    }

    QList<GlyphOutline> glyphs;
    for (const QString &text : characters) {
        GlyphOutline glyph;
        glyph.text = text;
        const QList<uint> codes = text.toUcs4();
        const char32_t base = codes.value(0);
        FT_UInt index = FT_Get_Char_Index(f, base);
        // The state is still Missing, its default, so the entry keeps its place in the result with
        // only its text set.
        if (index == 0) {
            glyphs.append(glyph);
            continue;
        }
        if (codes.size() > 1) {
            // The base glyph is not used in place of an unsupported sequence: the caller is told
            // SequenceMissing instead.
            index = FT_Face_GetCharVariantIndex(f, base, codes.at(1));
            if (index == 0) {
                glyph.state = GlyphOutline::State::SequenceMissing;
                glyphs.append(glyph);
                continue;
            }
        }
        glyph.advance = 0;
        if (shaped) {
            // Shaped alone, so that the page's features choose the glyph (jp78, trad …).
            const std::unique_ptr<hb_buffer_t, HbDeleter> buffer(hb_buffer_create());
            const QByteArray utf8 = text.toUtf8();
            hb_buffer_add_utf8(buffer.get(), utf8.constData(), static_cast<int>(utf8.size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer.get());
            // Set after the guess so as to override it: only the script is left to the guess. The
            // language lets the font choose its localised Japanese forms.
            hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
            hb_buffer_set_language(buffer.get(), hb_language_from_string("ja", -1));
            hb_shape(font.get(), buffer.get(), list.data(), static_cast<unsigned int>(list.size()));
            unsigned int count = 0;
            const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
            const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
            // Only the first glyph of the result is used. Where shaping gives glyph 0, the one
            // found in the character map stands, and its advance of 0 is filled in from FreeType
            // further down.
            if (count >= 1 && infos[0].codepoint != 0) {
                index = infos[0].codepoint;
                glyph.advance = positions[0].x_advance;
                glyph.offset = positions[0].x_offset;
            }
        }
        if (!outlines) {
            glyph.state = GlyphOutline::State::NoOutline;
            glyphs.append(glyph);
            continue;
        }
        // The glyph is loaded by the index that shaping chose, which may differ from the
        // character's own.
        if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
            || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            glyph.state = GlyphOutline::State::NoOutline;
            glyphs.append(glyph);
            continue;
        }
        if (glyph.advance == 0)
            glyph.advance = static_cast<int>(f->glyph->metrics.horiAdvance);
        FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        Steps steps{&glyph.steps};
        FT_Outline_Decompose(&f->glyph->outline, &funcs, &steps);
        if (!glyph.steps.isEmpty())
            glyph.steps.append(OutlineStep{'Z'});
        const bool space = QChar::isSpace(base) || base == 0x3000;
        // A space with no contours counts as Drawn, since drawing nothing is right for it; any
        // other character without contours is Empty.
        glyph.state = glyph.steps.isEmpty() && !space ? GlyphOutline::State::Empty : GlyphOutline::State::Drawn;
        glyphs.append(glyph);
    }
    return glyphs;
}
