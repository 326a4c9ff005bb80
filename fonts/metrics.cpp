// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/metrics.h"

#include "fonts/namedecoding.h"

#include "core/referencecharacters.h"
#include "fonts/coveragereport.h"
#include "fonts/fontfiles.h"
#include "fonts/freetypeface.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One line of a name, for a field: no control characters.
QString Line(const QString &text)
{
    // Cutting at the line feed leaves the carriage return of a CRLF ending, which is taken off
    // next: "A\r\nB" gives "A\r", then "A".
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Control characters become spaces instead of vanishing, so the words around them stay apart.
    // A tab left in place would add a column to the tab-separated lines of LinesOf.
    for (QChar &c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return line.trimmed();
}

// Holds sums, not means: the division by count comes later, in SetShare or in MeasuresOfFace, and
// both check the count first, as a face may draw none of the characters.
struct Mean
{
    double width = 0, height = 0, top = 0, bottom = 0;
    int count = 0;
    void add(const FT_BBox &box)
    {
        width += static_cast<double>(box.xMax - box.xMin);
        height += static_cast<double>(box.yMax - box.yMin);
        top += static_cast<double>(box.yMax);
        bottom += static_cast<double>(box.yMin);
        ++count;
    }
};

// The ink box of the character's glyph in font units, where the face draws an outline for it.
bool InkBoxOf(FT_Face face, char32_t c, FT_BBox &box)
{
    // Glyph 0 is what FreeType gives for a character the font does not map, so the .notdef box is
    // never measured. FT_LOAD_NO_SCALE keeps the outline in font units, which the shares of the em
    // are reckoned from.
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    // A blank glyph has an outline without points; its empty box would pull the means down.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
        return false;
    // The control box holds the off-curve points too, so it can be a little larger than the curve
    // itself. It is set only from here on: callers read it only after a true result.
    FT_Outline_Get_CBox(&slot->outline, &box);
    return box.xMax > box.xMin && box.yMax > box.yMin;
}

// With nothing counted, out stays empty, so "no such glyphs" is never shown as 0. Two glyphs whose
// widths add up to 1840 in an em of 1000 give 100 * 1840 / 2 / 1000 = 92.0.
void SetShare(std::optional<double> &out, double sum, int count, int em)
{
    if (count > 0 && em > 0)
        out = 100.0 * sum / count / em;
}

// HarfBuzz objects are reference counted: destroying drops the one reference held here. A face
// keeps its own on the blob, and a font its own on the face.
struct BlobDeleter
{
    void operator()(hb_blob_t *blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter
{
    void operator()(hb_face_t *face) const { hb_face_destroy(face); }
};
struct FontDeleter
{
    void operator()(hb_font_t *font) const { hb_font_destroy(font); }
};
struct BufferDeleter
{
    void operator()(hb_buffer_t *buffer) const { hb_buffer_destroy(buffer); }
};

// The mean advance of the characters set in one line, with the features given, in font units.
double MeanAdvance(hb_font_t *font, const std::vector<char32_t> &characters, const char *features)
{
    const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t *>(characters.data()),
                        static_cast<int>(characters.size()), 0, -1);
    // Direction, script and language are set by hand, as the buffer is not asked to guess them: a
    // font may tie its features to a script and language.
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), HB_SCRIPT_HIRAGANA);
    hb_buffer_set_language(buffer.get(), hb_language_from_string("ja", -1));
    std::vector<hb_feature_t> list;
    // "-kern,palt" gives two features, kern switched off and palt switched on, each over the whole
    // text. A part HarfBuzz cannot parse is left out.
    for (const QByteArray &feature : QByteArray(features).split(',')) {
        hb_feature_t f;
        if (hb_feature_from_string(feature.constData(), static_cast<int>(feature.size()), &f))
            list.push_back(f);
    }
    hb_shape(font, buffer.get(), list.data(), static_cast<unsigned int>(list.size()));
    unsigned int count = 0;
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    double sum = 0;
    for (unsigned int i = 0; i < count; ++i)
        sum += positions[i].x_advance;
    // Divided by the characters, not by the glyphs shaped, so the mean stays one per character
    // even where shaping joins or splits glyphs. The list must not be empty; ReadLayout sees to
    // that.
    return sum / static_cast<double>(characters.size());
}

// Opens the file a second time, through HarfBuzz, for what MeasuresOfFace does not take from
// FreeType: the BASE edges and the shaped advances. A file that cannot be opened leaves these
// measures empty, and the others stand.
void ReadLayout(const FaceFile &face, const std::vector<char32_t> &kana, FaceMeasures &out)
{
    const std::unique_ptr<hb_blob_t, BlobDeleter> blob(
        hb_blob_create_from_file_or_fail(QFile::encodeName(face.file).constData()));
    if (!blob)
        return;
    const std::unique_ptr<hb_face_t, FaceDeleter> hbFace(
        hb_face_create(blob.get(), static_cast<unsigned int>(face.index)));
    const std::unique_ptr<hb_font_t, FontDeleter> font(hb_font_create(hbFace.get()));
    const int em = static_cast<int>(hb_face_get_upem(hbFace.get()));
    // With the scale equal to the em, HarfBuzz's positions come out in font units, the same units
    // as FreeType's unscaled outlines.
    hb_font_set_scale(font.get(), em, em);
    const std::pair<hb_ot_layout_baseline_tag_t, std::optional<int> *> baselines[] = {
        {HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_TOP_OR_RIGHT, &out.ideoEmboxTop},
        {HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_BOTTOM_OR_LEFT, &out.ideoEmboxBottom},
        {HB_OT_LAYOUT_BASELINE_TAG_IDEO_FACE_TOP_OR_RIGHT, &out.icfTop},
        {HB_OT_LAYOUT_BASELINE_TAG_IDEO_FACE_BOTTOM_OR_LEFT, &out.icfBottom},
    };
    for (const auto &[tag, value] : baselines) {
        // A baseline the font does not give leaves its field empty, so a real coordinate of 0 can
        // be told from a missing one.
        hb_position_t coord = 0;
        if (hb_ot_layout_get_baseline(font.get(), tag, HB_DIRECTION_LTR, HB_TAG('h', 'a', 'n', 'i'),
                                      HB_OT_TAG_DEFAULT_LANGUAGE, &coord))
            *value = coord;
    }
    // A BASE table may give one edge of the em box: the other is an em away.
    if (out.ideoEmboxBottom && !out.ideoEmboxTop)
        out.ideoEmboxTop = *out.ideoEmboxBottom + em;
    else if (out.ideoEmboxTop && !out.ideoEmboxBottom)
        out.ideoEmboxBottom = *out.ideoEmboxTop - em;
    // A table whose tops lie under its bottoms is broken: none of it is believed.
    if ((out.ideoEmboxTop && out.ideoEmboxBottom && *out.ideoEmboxTop <= *out.ideoEmboxBottom)
        || (out.icfTop && out.icfBottom && *out.icfTop <= *out.icfBottom))
        out.ideoEmboxTop = out.ideoEmboxBottom = out.icfTop = out.icfBottom = std::nullopt;
    // The kana list is empty for a face without outlines or without any of the reference kana; the
    // mean would then divide by zero. The baselines above are read all the same.
    if (kana.empty() || em <= 0)
        return;
    // Pairs kerned would change the advances of a few kana only: the measure is the glyphs'.
    out.kanaAdvance = 100.0 * MeanAdvance(font.get(), kana, "-kern") / em;
    // A font without palt gives the same figure as above. Where palt narrows the mean advance from
    // 1000 to 870 in an em of 1000, the two are 100.0 and 87.0.
    out.kanaAdvancePalt = 100.0 * MeanAdvance(font.get(), kana, "-kern,palt") / em;
}

std::optional<int> Unless(bool absent, int value)
{
    return absent ? std::nullopt : std::optional<int>(value);
}

// No value becomes an empty string, while a measured zero prints as "0".
QString Number(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

QString Share(const std::optional<double> &value)
{
    // QString::number takes no account of the user's locale, so the decimal sign is a point
    // everywhere: 91.96 gives "92.0".
    return value ? QString::number(*value, 'f', 1) : QString();
}

}  // namespace

QString EmbeddingName(int fsType)
{
    // Tested from the loosest down, so the first match wins: 0x000C gives editable, 0x0004 alone
    // preview & print, 0x0002 alone restricted. Bits outside the mask do not count: 0x0100 alone
    // is installable.
    if ((fsType & 0x000E) == 0)
        return QStringLiteral("installable");
    if (fsType & 0x0008)
        return QStringLiteral("editable");
    if (fsType & 0x0004)
        return QStringLiteral("preview & print");
    return QStringLiteral("restricted");
}

std::optional<FaceMeasures> MeasuresOfFace(const FaceFile &face)
{
    // Gives the face its name, and decides whether there are measures at all: a face without
    // coverage has none.
    const std::optional<FaceCoverage> named = CoverageOfFaceSets(face);
    if (!named)
        return std::nullopt;
    const FreeTypeFace ft(face.file, face.index);
    if (!ft.face())
        return std::nullopt;
    // Points into ft, and the tables fetched below belong to the face: ft has to live until the
    // last of them is read.
    const FT_Face f = ft.face();
    FaceMeasures out;
    out.name = named->name;
    out.glyphs = static_cast<int>(f->num_glyphs);
    // The em is checked here because the shares further down divide by it.
    out.outlines = FT_IS_SCALABLE(f) && f->units_per_EM > 0;
    out.colour = FT_HAS_COLOR(f);
    if (out.outlines)
        out.em = f->units_per_EM;
    if (const auto *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
        out.ascender = hhea->Ascender;
        out.descender = hhea->Descender;
        out.lineGap = hhea->Line_Gap;
    }
    // FreeType marks a font that has no OS/2 table with version 0xFFFF. The fields taken from it,
    // fsType among them, then stay empty.
    if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        out.typoAscender = os2->sTypoAscender;
        out.typoDescender = os2->sTypoDescender;
        out.winAscent = os2->usWinAscent;
        out.winDescent = os2->usWinDescent;
        // Version 2 brought the heights; a zero is a height nobody set.
        out.capHeight = Unless(os2->version < 2 || os2->sCapHeight <= 0, os2->sCapHeight);
        out.xHeight = Unless(os2->version < 2 || os2->sxHeight <= 0, os2->sxHeight);
        out.fsType = os2->fsType;
    }
    out.version = Line(EnglishNameOf(f, TT_NAME_ID_VERSION_STRING));
    out.designer = Line(EnglishNameOf(f, TT_NAME_ID_DESIGNER));
    out.foundry = Line(EnglishNameOf(f, TT_NAME_ID_MANUFACTURER));
    out.licence = Line(EnglishNameOf(f, TT_NAME_ID_LICENSE));
    out.licenceUrl = Line(EnglishNameOf(f, TT_NAME_ID_LICENSE_URL));

    // Only kana with an outline are collected, so ReadLayout shapes glyphs the face really draws
    // and the advance is not that of .notdef.
    std::vector<char32_t> kana;
    if (out.outlines) {
        const int em = f->units_per_EM;
        Mean kanji, kanaInk;
        FT_BBox box;
        // The text ends at its zero and is read one UTF-16 unit at a time, so each reference kanji
        // has to fit in a single unit; a surrogate pair would be looked up as two characters.
        for (const char16_t *c = kReferenceKanji; *c; ++c)
            if (InkBoxOf(f, *c, box))
                kanji.add(box);
        for (char32_t c = kFirstReferenceKana; c <= kLastReferenceKana; ++c)
            if (InkBoxOf(f, c, box)) {
                kanaInk.add(box);
                kana.push_back(c);
            }
        SetShare(out.kanjiFaceWidth, kanji.width, kanji.count, em);
        SetShare(out.kanjiFaceHeight, kanji.height, kanji.count, em);
        // Kept in font units, unlike the shares above, so that it can be set against the BASE
        // edges.
        if (kanji.count > 0) {
            out.kanjiInkTop = kanji.top / kanji.count;
            out.kanjiInkBottom = kanji.bottom / kanji.count;
        }
        SetShare(out.kanaFaceWidth, kanaInk.width, kanaInk.count, em);
        SetShare(out.kanaFaceHeight, kanaInk.height, kanaInk.count, em);
    }
    // HarfBuzz reads sfnt tables, so other formats end here. A bitmap-only sfnt still goes
    // through, for its baselines.
    if (FT_IS_SFNT(f))
        ReadLayout(face, kana, out);
    return out;
}

QList<MeasureRow> MeasureRows(const FaceMeasures &m)
{
    // The order and the ids are the printed format, so a change here changes the report. The mean
    // ink top and bottom of the kanji have no row.
    return {
        {QStringLiteral("em"), Number(m.em)},
        {QStringLiteral("ascender"), Number(m.ascender)},
        {QStringLiteral("descender"), Number(m.descender)},
        {QStringLiteral("line-gap"), Number(m.lineGap)},
        {QStringLiteral("typo-ascender"), Number(m.typoAscender)},
        {QStringLiteral("typo-descender"), Number(m.typoDescender)},
        {QStringLiteral("win-ascent"), Number(m.winAscent)},
        {QStringLiteral("win-descent"), Number(m.winDescent)},
        {QStringLiteral("cap-height"), Number(m.capHeight)},
        {QStringLiteral("x-height"), Number(m.xHeight)},
        {QStringLiteral("ideo-embox-top"), Number(m.ideoEmboxTop)},
        {QStringLiteral("ideo-embox-bottom"), Number(m.ideoEmboxBottom)},
        {QStringLiteral("icf-top"), Number(m.icfTop)},
        {QStringLiteral("icf-bottom"), Number(m.icfBottom)},
        {QStringLiteral("kanji-face-width"), Share(m.kanjiFaceWidth)},
        {QStringLiteral("kanji-face-height"), Share(m.kanjiFaceHeight)},
        {QStringLiteral("kana-face-width"), Share(m.kanaFaceWidth)},
        {QStringLiteral("kana-face-height"), Share(m.kanaFaceHeight)},
        {QStringLiteral("kana-advance"), Share(m.kanaAdvance)},
        {QStringLiteral("kana-advance-palt"), Share(m.kanaAdvancePalt)},
        {QStringLiteral("glyphs"), QString::number(m.glyphs)},
        {QStringLiteral("version"), m.version},
        {QStringLiteral("designer"), m.designer},
        {QStringLiteral("foundry"), m.foundry},
        {QStringLiteral("licence"), m.licence},
        {QStringLiteral("licence-url"), m.licenceUrl},
        {QStringLiteral("embedding"), m.fsType ? EmbeddingName(*m.fsType) : QString()},
    };
}

namespace {

// The lines of every face of the name, or the errors' line saying why there are none.
struct Answer
{
    // One of the two is filled: MetricsReport takes an empty error to mean that the lines count.
    QString lines;
    QByteArray error;
};

Answer LinesOf(const FontFileReader &reader, const QString &name)
{
    const NamedFaces named = FacesOfName(reader, name);
    if (!named.error.isEmpty())
        return {{}, named.error};
    QString lines;
    bool read = false;
    for (const FaceFile &face : named.faces) {
        // A face that cannot be measured is passed over; the name counts as damaged only when none
        // of its faces gave measures.
        const std::optional<FaceMeasures> measures = MeasuresOfFace(face);
        if (!measures)
            continue;
        read = true;
        const QString faceName = Line(measures->name);
        for (const MeasureRow &row : MeasureRows(*measures))
            lines += faceName + QLatin1Char('\t') + row.id + QLatin1Char('\t') + row.value + QLatin1Char('\n');
    }
    return read ? Answer{lines, {}} : Answer{{}, DamagedFontLine(name)};
}

}  // namespace

MetricsReportResult MetricsReport(const QStringList &names)
{
    // Thousands of files are measured on several threads; each face opens its own FreeType
    // library, and fontconfig's cache is read under a lock.
    std::vector<Answer> answers(static_cast<std::size_t>(names.size()));
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        // A reader of each thread's own: a FreeType library opens one face at a time.
        const FontFileReader reader;
        // The increment is atomic, so each name is handed out once. A thread stops when the index
        // it draws is past the end.
        for (qsizetype i; (i = next++) < names.size();)
            answers[static_cast<std::size_t>(i)] = LinesOf(reader, names.at(i));
    };
    // Helpers come on top of the calling thread: none below 8 names, 3 on 4 cores, 8 at most.
    // hardware_concurrency may answer 0, which counts as one core and gives no helper.
    const unsigned int threads = names.size() < 8 ? 0
                                                  : std::min(8u, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> helpers;
    for (unsigned int t = 0; t < threads; ++t) {
        // A thread that cannot start must not end the report: the helpers already running still
        // have to be joined, since destroying a joinable std::thread ends the program.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // the calling thread does the rest
        }
    }
    work();
    // The helpers use answers and next by reference, so they must be done before either is read or
    // goes away.
    for (std::thread &helper : helpers)
        helper.join();

    MetricsReportResult result;
    // Put together in the order of the names, whichever thread finished first. One failed name
    // sets the exit code, and the output of the others stays.
    for (const Answer &answer : answers) {
        if (answer.error.isEmpty()) {
            result.output += answer.lines.toUtf8();
        } else {
            result.errors += answer.error;
            result.exitCode = 2;
        }
    }
    return result;
}
