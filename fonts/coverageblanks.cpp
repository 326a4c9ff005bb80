// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/coverageblanks.h"

#include "core/nativepath.h"

#include "fonts/freetypeface.h"

#include <QChar>
#include <QFile>
#include <QHash>

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_OUTLINE_H
#include FT_COLOR_H

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

// Finds the characters that a face maps to glyphs that draw nothing. BlankCharacters looks in a
// process-wide table, keyed by file and index and guarded by a mutex, and on a miss has
// BlankCharactersOf work the list out. That narrows the glyphs down from the raw loca or CFF
// bytes, walks the Unicode cmap, and loads a glyph through FreeType only where those bytes leave
// doubt or a bitmap or colour layer might draw instead. The work changes the face's selected
// charmap and possibly its selected strike.
QByteArray Table(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    // A null buffer makes FreeType report only the table's length; the second call then fills a
    // buffer of that size. A missing, zero-length or unreadable table comes back as an empty
    // array.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return {};
    QByteArray table(qsizetype(length), Qt::Uninitialized);
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(table.data()), &length) != 0)
        return {};
    return table;
}

// Big-endian, as sfnt and CFF store their numbers: the bytes 01 02 give 258. The range is not
// checked here, so at + size must lie within the data, and size can be at most 4.
quint32 Read(const QByteArray &data, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(data.at(at + i));
    return value;
}

// The glyphs whose loca entry has no length: they have no contour.
bool EmptyTrueTypeGlyphs(FT_Face face, std::vector<bool> &empty)
{
    const auto *head = static_cast<const TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    const QByteArray loca = Table(face, TTAG_loca);
    FT_ULong glyfLength = 0;
    if (!head || loca.isEmpty() || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyfLength) != 0)
        return false;
    const int size = head->Index_To_Loc_Format ? 4 : 2;
    // loca has one entry more than there are glyphs, so that each glyph ends where the next
    // begins: 10 bytes of 2-byte entries are 5 offsets, hence 4 glyphs. Glyphs past a short loca
    // keep their false and are not reported blank.
    const qsizetype glyphs = std::min<qsizetype>(face->num_glyphs, loca.size() / size - 1);
    for (qsizetype g = 0; g < glyphs; ++g)
        empty[std::size_t(g)] = Read(loca, (g + 1) * size, size) <= Read(loca, g * size, size);
    return true;
}

// A CFF INDEX at `at`: the lengths of its items, and where it ends. False when it is cut short.
bool CffIndex(const QByteArray &cff, qsizetype at, std::vector<quint32> *lengths, qsizetype &end)
{
    if (at + 2 > cff.size())
        return false;
    const quint32 count = Read(cff, at, 2);
    if (count == 0) {
        end = at + 2;
        return true;
    }
    if (at + 3 > cff.size())
        return false;
    const int offSize = quint8(cff.at(at + 2));
    const qsizetype offsets = at + 3;
    if (offSize < 1 || offSize > 4 || offsets + qsizetype(count + 1) * offSize > cff.size())
        return false;
    quint32 previous = Read(cff, offsets, offSize);
    for (quint32 i = 1; i <= count; ++i) {
        const quint32 next = Read(cff, offsets + qsizetype(i) * offSize, offSize);
        // An offset that goes backwards counts as length 0 instead of wrapping round to a huge
        // unsigned value.
        if (lengths)
            lengths->push_back(next >= previous ? next - previous : 0);
        previous = next;
    }
    // Offsets count from the byte before the item data, hence the - 1. With at 4, one item and the
    // 1-byte offsets 1 and 6, offsets is 7 and the end is 7 + 2 - 1 + 6 = 14, after 5 bytes of
    // data.
    end = offsets + qsizetype(count + 1) * offSize - 1 + qsizetype(previous);
    return end <= cff.size();
}

// The CharStrings offset of the first Top DICT (operator 17), or -1.
qsizetype CharStringsOffset(const QByteArray &cff, qsizetype dict, qsizetype end)
{
    // A DICT puts operands before their operator, so the last number read is held until operator
    // 17 claims it.
    qsizetype operand = -1;
    for (qsizetype i = dict; i < end;) {
        const int b = quint8(cff.at(i));
        if (b == 28 && i + 3 <= end) {
            operand = qint16(Read(cff, i + 1, 2));
            i += 3;
        } else if (b == 29 && i + 5 <= end) {
            operand = qint32(Read(cff, i + 1, 4));
            i += 5;
        } else if (b == 30) {
            // A real number is packed two nibbles to a byte and ends at a nibble of F in either
            // half; it is skipped, since it can be no offset.
            for (++i; i < end && (quint8(cff.at(i)) & 0x0F) != 0x0F && (quint8(cff.at(i)) & 0xF0) != 0xF0; ++i) {
            }
            ++i;
            operand = -1;
        } else if (b >= 32 && b <= 246) {
            operand = b - 139;
            ++i;
        } else if (b >= 247 && b <= 250 && i + 2 <= end) {
            // Two-byte numbers go on where the one-byte ones stop at 107: 247 0 gives 108, and 250
            // 255 gives 768 + 255 + 108 = 1131.
            operand = (b - 247) * 256 + quint8(cff.at(i + 1)) + 108;
            i += 2;
        } else if (b >= 251 && b <= 254 && i + 2 <= end) {
            operand = -(b - 251) * 256 - quint8(cff.at(i + 1)) - 108;
            i += 2;
        } else if (b == 17) {
            return operand;
        } else if (b == 12) {
            // 12 opens a two-byte operator; its second byte must be skipped too, or a 17 there
            // would be taken for CharStrings.
            i += 2;
        } else if (b < 22) {
            ++i;
        } else {
            return -1;
        }
    }
    return -1;
}

// The glyphs whose charstring is too short to draw by itself (a width and endchar, or hints):
// only these may be empty, and FreeType tells which are.
bool ShortCffGlyphs(FT_Face face, std::vector<bool> &candidates)
{
    const QByteArray cff = Table(face, TTAG_CFF);
    if (cff.size() < 4)
        return false;
    qsizetype at = quint8(cff.at(2));
    std::vector<quint32> topLengths;
    if (!CffIndex(cff, at, nullptr, at))
        return false;
    const qsizetype topStart = at;
    if (!CffIndex(cff, at, &topLengths, at) || topLengths.empty())
        return false;
    const int offSize = quint8(cff.at(topStart + 2));
    // The same sum as in CffIndex: with topStart 14, one dictionary and 1-byte offsets that begin
    // at 1, it starts at 14 + 3 + 2 - 1 + 1 = 19.
    const qsizetype dict = topStart + 3 + qsizetype(topLengths.size() + 1) * offSize - 1
        + Read(cff, topStart + 3, offSize);
    const qsizetype charStrings = CharStringsOffset(cff, dict, dict + qsizetype(topLengths.front()));
    std::vector<quint32> lengths;
    qsizetype end = 0;
    if (charStrings <= 0 || !CffIndex(cff, charStrings, &lengths, end))
        return false;
    // A charstring of 16 bytes is still a candidate, one of 17 is not. Candidates are loaded
    // before they are judged, so a short one that draws through a subroutine is not lost.
    for (std::size_t g = 0; g < lengths.size() && g < candidates.size(); ++g)
        candidates[g] = lengths[g] <= 16;
    return true;
}

bool HasOutline(FT_Face face, FT_UInt glyph)
{
    // Unscaled loading needs no size set on the face. A glyph that fails to load counts as having
    // no outline.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
}

// A bitmap of any size in any strike, or colour layers, draw.
bool HasPicture(FT_Face face, FT_UInt glyph)
{
    // The zeroed iterator makes FreeType start at the glyph's first layer; finding one layer is
    // enough.
    FT_LayerIterator layers{};
    FT_UInt layerGlyph = 0;
    FT_UInt colour = 0;
    if (FT_Get_Color_Glyph_Layer(face, glyph, &layerGlyph, &colour, &layers))
        return true;
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
        if (FT_Select_Size(face, strike) != 0)
            continue;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) == 0
            && face->glyph->format == FT_GLYPH_FORMAT_BITMAP && face->glyph->bitmap.width > 0
            && face->glyph->bitmap.rows > 0)
            return true;
    }
    return false;
}

}  // namespace

bool BlankByNature(char32_t code)
{
    // The category settles spaces and format controls, such as U+3000 and U+200B. The fillers
    // below must be named: U+3164 is a letter and U+2800 a symbol by category.
    switch (QChar::category(code)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        break;
    }
    // Hangul fillers, the blank braille pattern, joiners and selectors drawn as nothing.
    return code == 0x115F || code == 0x1160 || code == 0x3164 || code == 0xFFA0 || code == 0x2800 || code == 0x034F
        || code == 0x17B4 || code == 0x17B5 || (code >= 0x180B && code <= 0x180F) || (code >= 0xFE00 && code <= 0xFE0F)
        || (code >= 0xE0100 && code <= 0xE01EF);
}

std::vector<char32_t> BlankCharactersOf(FT_Face face)
{
    std::vector<char32_t> blank;
    if (!face || face->num_glyphs <= 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return blank;
    const std::size_t glyphs = std::size_t(face->num_glyphs);
    // maybe[g]: the glyph may be empty, to be made sure of; sure: the table alone tells.
    std::vector<bool> maybe(glyphs, false);
    bool sure = false;
    // An entry of no length in loca proves that there is no outline, so no outline is loaded for
    // it. A short charstring only raises the doubt, and without either table every glyph is in
    // doubt.
    if (EmptyTrueTypeGlyphs(face, maybe))
        sure = true;
    else if (!ShortCffGlyphs(face, maybe))
        maybe.assign(glyphs, true);
    const bool pictures = face->num_fixed_sizes > 0 || FT_HAS_COLOR(face);
    std::vector<signed char> known(glyphs, -1);  // 1 empty, 0 draws
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
        // The range test must come first: a cmap may name a glyph number that the face does not
        // have, and maybe and known are indexed by it.
        if (glyph >= glyphs || !maybe[glyph] || BlankByNature(char32_t(code)))
            continue;
        // Several characters can share a glyph, and testing it may mean loading it, so the verdict
        // is reached once.
        if (known[glyph] < 0) {
            bool empty = sure || !HasOutline(face, glyph);
            if (empty && pictures)
                empty = !HasPicture(face, glyph);
            known[glyph] = empty ? 1 : 0;
        }
        if (known[glyph] == 1)
            blank.push_back(char32_t(code));
    }
    // IsBlank searches by halves, which needs ascending order.
    std::sort(blank.begin(), blank.end());
    return blank;
}

std::shared_ptr<const std::vector<char32_t>> BlankCharacters(const FaceFile &face, FT_FaceRec_ *opened)
{
    struct Kept
    {
        qint64 size = -1;
        qint64 modified = 0;
        std::shared_ptr<const std::vector<char32_t>> blank;
    };
    static std::mutex mutex;
    static QHash<QPair<QString, int>, Kept> kept;
    // stat itself: QFileInfo's times take the time zone's lock, which thousands of faces queue on.
    struct stat status;
    if (::stat(NativePath(face.file).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    // Taken before the font is read here: if the file is rewritten meanwhile, the list is kept
    // under the old stamp, and the next call finds a mismatch and works it out again.
    const qint64 size = status.st_size;
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    const QPair<QString, int> key{face.file, face.index};
    {
        // The lock is let go before the face is examined, so a slow font holds up no other thread.
        // Two threads may then work out the same face; the later insert replaces the earlier, and
        // the shared pointers keep both lists alive.
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = kept.constFind(key);
        if (found != kept.constEnd() && found->size == size && found->modified == modified)
            return found->blank;
    }
    std::optional<FreeTypeFace> own;
    if (!opened) {
        own.emplace(face.file, face.index);
        opened = own->face();
    }
    if (!opened)
        return nullptr;
    auto blank = std::make_shared<const std::vector<char32_t>>(BlankCharactersOf(opened));
    const std::lock_guard<std::mutex> lock(mutex);
    kept.insert(key, Kept{size, modified, blank});
    return blank;
}
