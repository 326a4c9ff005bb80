// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/variations.h"

#include "fonts/freetypeface.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace {

// Reads a variable font's axes, coordinates and faults from its file, and turns coordinates into
// the texts and maps that other code takes. VariationOf fills a FaceVariation from FreeType first,
// then goes through the raw tables with SfntTable, because what is wrong in them shows only in
// their bytes. The functions after it open no file: they pair axes and coordinates by position, so
// both lists must keep the font's axis order. Where lengths differ, the writing functions stop at
// the shorter list.
QString TagText(FT_ULong tag)
{
    // The highest byte is the first letter: 0x77676874 gives "wght". A byte outside printable
    // ASCII becomes "?", so the result has four characters whatever the font holds.
    const char text[4] = {char((tag >> 24) & 0xFF), char((tag >> 16) & 0xFF), char((tag >> 8) & 0xFF),
                          char(tag & 0xFF)};
    QString result;
    for (const char c : text)
        result += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
    return result;
}

// A name table entry in English, else in any language, decoded where its encoding is known.
QString SfntName(FT_Face face, FT_UInt nameId)
{
    // Keeps the first decodable name as the fallback while the search for an English one goes on;
    // empty when the font has no usable entry.
    QString any;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId)
            continue;
        QString text;
        if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
            // These platforms store UTF-16 with the high byte first and no terminator, so
            // string_len alone bounds the loop. An odd last byte is dropped: five bytes give two
            // units.
            for (FT_UInt at = 0; at + 1 < name.string_len; at += 2)
                text += QChar(char16_t((name.string[at] << 8) | name.string[at + 1]));
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
            text = QString::fromLatin1(reinterpret_cast<const char *>(name.string), qsizetype(name.string_len));
        }
        // Also skips entries in an encoding not decoded above, so they never become the fallback.
        if (text.isEmpty())
            continue;
        if ((name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            || (name.platform_id == TT_PLATFORM_MACINTOSH && name.language_id == TT_MAC_LANGID_ENGLISH))
            return text;
        if (any.isEmpty())
            any = text;
    }
    return any;
}

bool Registered(const QString &tag)
{
    static const QStringList kRegistered{QStringLiteral("ital"), QStringLiteral("opsz"), QStringLiteral("slnt"),
                                         QStringLiteral("wdth"), QStringLiteral("wght")};
    return kRegistered.contains(tag);
}

// With 'g', trailing zeros are dropped: 650.0 gives "650" and 12.34567 gives "12.346".
QString Number(double value)
{
    // Coordinates are 16.16 fixed-point: three decimals say all that differs.
    return QString::number(std::round(value * 1000) / 1000, 'g', 10);
}

// Big-endian, as font tables are. The bounds are not checked here: the caller must know that at +
// 3 lies within the bytes. Without the quint8 casts a byte above 0x7F could be sign-extended and
// spoil the higher bits.
quint32 Read32(const QByteArray &bytes, qsizetype at)
{
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
        | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

quint16 Read16(const QByteArray &bytes, qsizetype at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

// The table's bytes; none when the font has no such table.
std::optional<QByteArray> SfntTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    // With no buffer and a length of 0, FreeType only reports the table's size.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return std::nullopt;
    // No variation table the program checks is anywhere near this large.
    if (length > 64u * 1024 * 1024)
        return QByteArray();
    QByteArray table(qsizetype(length), Qt::Uninitialized);
    // An empty array, unlike nullopt, says that the table exists but was not read. The size tests
    // of AvarHolds and VarTableHolds refuse it, so VariationOf lists such a table as broken.
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(table.data()), &length) != 0)
        return QByteArray();
    return table;
}

// avar 1.0: a segment map for each axis of fvar, each map's pairs within the table.
bool AvarHolds(const QByteArray &table, FT_UInt axes)
{
    // The map count must equal fvar's axis count, as the maps carry no tags and belong to the axes
    // by position.
    if (table.size() < 8 || Read16(table, 0) != 1 || Read16(table, 6) != axes)
        return false;
    qsizetype at = 8;
    for (FT_UInt i = 0; i < axes; ++i) {
        if (at + 2 > table.size())
            return false;
        // Two bytes of pair count, then four for each pair: a count of 3 moves on by 14. The test
        // before keeps the count itself within the table, the one after keeps its pairs there.
        at += 2 + qsizetype(Read16(table, at)) * 4;
        if (at > table.size())
            return false;
    }
    return true;
}

// HVAR, VVAR and MVAR 1.x: the item variation store (and HVAR's and VVAR's maps) lie within the table.
bool VarTableHolds(const QByteArray &table, bool metrics, bool vertical)
{
    if (table.size() < 8 || Read16(table, 0) != 1)
        return false;
    // Offset 0 stands for no store and passes here; a table that must have one tests for that
    // itself. The region list's offset counts from the start of the store, so the two are added
    // before comparing with the table's size.
    const auto storeHolds = [&](quint32 offset) {
        // An item variation store: format 1, a region list's offset and a data count.
        return offset == 0
            || (qsizetype(offset) + 8 <= table.size() && Read16(table, qsizetype(offset)) == 1
                && qsizetype(offset) + qsizetype(Read32(table, qsizetype(offset) + 2)) < table.size());
    };
    if (metrics) {
        // MVAR: reserved, record size, record count, store offset.
        if (table.size() < 12)
            return false;
        const quint16 size = Read16(table, 6);
        const quint16 count = Read16(table, 8);
        // Three records of 8 bytes need 12 + 24 = 36 bytes. Records may be longer than 8, so the
        // stated size is used; widening to qsizetype first keeps the product of two 16-bit values
        // from overflowing an int.
        return (count == 0 || size >= 8) && 12 + qsizetype(size) * count <= table.size()
            && storeHolds(Read16(table, 10));
    }
    // HVAR: three maps' offsets, VVAR four; a map may be left out (0).
    const int maps = vertical ? 4 : 3;
    // The header is 20 bytes for HVAR and 24 for VVAR; this must pass before the offsets below are
    // read.
    if (table.size() < 8 + maps * 4)
        return false;
    for (int field = 0; field < maps; ++field)
        if (Read32(table, 8 + field * 4) >= quint32(table.size()))
            return false;
    // Unlike MVAR, these tables must have a store, so an offset of 0 is refused before storeHolds
    // would accept it.
    return Read32(table, 4) != 0 && storeHolds(Read32(table, 4));
}

}  // namespace

FaceVariation VariationOf(const QString &file, int index)
{
    FaceVariation variation;
    // Only the face number is passed on; the instance in the upper bits is looked up below. An
    // index of 196609 (0x30001) is face 1 with instance 3.
    const FreeTypeFace opened(file, index & 0xFFFF);
    FT_Face face = opened.face();
    if (!face) {
        variation.problem = VariationProblem::Unreadable;
        return variation;
    }
    FT_MM_Var *mm = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &mm) != 0 || !mm || mm->num_axis == 0) {
        // FreeType may have handed out the structure even though it lists no axes, so it is
        // released on this path too.
        if (mm)
            FT_Done_MM_Var(face->glyph->library, mm);
        variation.problem = VariationProblem::NoAxes;
        return variation;
    }
    // Instances count from 1, and 0 means the font itself: instance 3 is namedstyle[2]. A number
    // above the font's count leaves `named` null, and the axes' defaults are used.
    const int instance = (index >> 16) & 0x7FFF;
    const FT_Var_Named_Style *named = instance > 0 && FT_UInt(instance) <= mm->num_namedstyles
        ? &mm->namedstyle[instance - 1]
        : nullptr;
    for (FT_UInt i = 0; i < mm->num_axis; ++i) {
        const FT_Var_Axis &axis = mm->axis[i];
        VariationAxis read;
        read.tag = TagText(axis.tag);
        read.name = SfntName(face, axis.strid);
        if (read.name.isEmpty())
            read.name = read.tag;
        // A font may give its limits in any order: the slider needs them in order.
        read.minimum = double(std::min(axis.minimum, axis.maximum)) / 65536.0;
        // Values are 16.16 fixed-point: 26214400 / 65536 is 400. The limits must be in order
        // before the clamp on the next line, as std::clamp is undefined when the lower one is
        // above the upper.
        read.maximum = double(std::max(axis.minimum, axis.maximum)) / 65536.0;
        read.defaultValue = std::clamp(double(axis.def) / 65536.0, read.minimum, read.maximum);
        for (const VariationAxis &earlier : std::as_const(variation.axes))
            if (earlier.tag == read.tag) {
                // The break gives an axis one fault at most: three axes of the same tag make two
                // faults, not three.
                variation.faults.append({VariationFault::Kind::SameTag, read.tag});
                break;
            }
        read.registered = Registered(read.tag);
        FT_UInt flags = 0;
        // When the flags cannot be read, the axis counts as shown.
        read.hidden = FT_Get_Var_Axis_Flags(mm, i, &flags) == 0 && (flags & FT_VAR_AXIS_FLAG_HIDDEN);
        // Appended in the same pass as the axis, which keeps coordinates and axes equally long and
        // in the same order.
        variation.coordinates.append(named ? std::clamp(double(named->coords[i]) / 65536.0, read.minimum, read.maximum)
                                           : read.defaultValue);
        variation.axes.append(read);
    }
    variation.instances = int(mm->num_namedstyles);
    // Copied out because the avar check needs it after mm is released.
    const FT_UInt axisCount = mm->num_axis;
    FT_Done_MM_Var(face->glyph->library, mm);
    // FreeType keeps an axis whose limits do not hold its default at that default: only the
    // table says why the axis does not move.
    if (const auto fvar = SfntTable(face, FT_MAKE_TAG('f', 'v', 'a', 'r')); fvar && fvar->size() >= 16) {
        const qsizetype offset = Read16(*fvar, 4);
        const qsizetype count = Read16(*fvar, 8);
        const qsizetype size = Read16(*fvar, 10);
        // The table's own count replaces FreeType's, which stays only where fvar could not be read
        // or is too short.
        variation.instances = Read16(*fvar, 12);
        // An axis record takes at least 20 bytes; the stated size is the step, so longer records
        // work as well. The loop ends at the first record that would run past the table.
        for (qsizetype i = 0; size >= 20 && i < count && offset + (i + 1) * size <= fvar->size(); ++i) {
            const qsizetype at = offset + i * size;
            // Signed, since coordinates can be negative: -10 is stored as 0xFFF60000. Fields 4, 8
            // and 12 are the minimum, default and maximum, compared unscaled.
            const auto fixed = [&](qsizetype field) { return qint32(Read32(*fvar, at + field)); };
            const QString tag = TagText(Read32(*fvar, at));
            // Reversed limits are tested first and reported alone: no default can lie between
            // them, so the second test would always add a fault that says nothing new.
            if (fixed(4) > fixed(12))
                variation.faults.append({VariationFault::Kind::LimitsReversed, tag});
            else if (fixed(8) < fixed(4) || fixed(8) > fixed(12))
                variation.faults.append({VariationFault::Kind::DefaultOutside, tag});
        }
    }
    // A table the font does not have is no fault; only one that is there and fails the check is
    // listed.
    if (const auto avar = SfntTable(face, FT_MAKE_TAG('a', 'v', 'a', 'r')); avar && !AvarHolds(*avar, axisCount))
        variation.faults.append({VariationFault::Kind::BrokenTable, QStringLiteral("avar")});
    // The tag's first letter picks the layout: M for MVAR's records, V for VVAR's fourth map.
    for (const char *tag : {"HVAR", "VVAR", "MVAR"})
        if (const auto table = SfntTable(face, FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]));
            table && !VarTableHolds(*table, tag[0] == 'M', tag[0] == 'V'))
            variation.faults.append({VariationFault::Kind::BrokenTable, QString::fromLatin1(tag)});
    return variation;
}

namespace {

// Comma and equals sign separate the entries in VariationsText, and a quote or backslash would
// break a quoted tag, so a tag holding one of them is refused.
bool UsableTag(const QString &tag)
{
    if (tag.size() != 4)
        return false;
    for (const QChar c : tag)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('"') || c == QLatin1Char('\\')
            || c == QLatin1Char(',') || c == QLatin1Char('='))
            return false;
    return true;
}

// std::clamp would let NaN through and turn infinity into a limit; both give the axis's default
// instead.
double Clamped(const VariationAxis &axis, double value)
{
    return std::isfinite(value) ? std::clamp(value, axis.minimum, axis.maximum) : axis.defaultValue;
}

}  // namespace

QString VariationSettings(const QList<VariationAxis> &axes, const QList<double> &coordinates)
{
    QStringList settings;
    for (qsizetype i = 0; i < axes.size() && i < coordinates.size(); ++i) {
        const VariationAxis &axis = axes[i];
        // A tag is four printable ASCII characters; any other would break the rule.
        if (axis.tag.size() != 4 || axis.tag.contains(QLatin1Char('"')) || axis.tag.contains(QLatin1Char('\\')))
            continue;
        const double value = std::isfinite(coordinates[i]) ? std::clamp(coordinates[i], axis.minimum, axis.maximum)
                                                           : axis.defaultValue;
        settings.append(QStringLiteral("\"%1\" %2").arg(axis.tag, Number(value)));
    }
    return settings.join(QStringLiteral(", "));
}

QString ChangedCoordinates(const QList<VariationAxis> &axes, const QList<double> &own, const QList<double> &coordinates)
{
    QStringList changed;
    // Compared as the text shown, so a difference lost in rounding is none: 400.0001 and 400 both
    // read "400". A coordinate with no counterpart in `own` counts as changed.
    for (qsizetype i = 0; i < axes.size() && i < coordinates.size(); ++i)
        if (i >= own.size() || Number(own[i]) != Number(coordinates[i]))
            changed.append(QStringLiteral("%1 %2").arg(axes[i].tag, Number(coordinates[i])));
    return changed.join(QStringLiteral(", "));
}

QMap<QString, double> CoordinatesByTag(const QList<VariationAxis> &axes, const QList<double> &coordinates)
{
    QMap<QString, double> byTag;
    // Where two axes share a tag, the first one's coordinate is kept.
    for (qsizetype i = 0; i < axes.size() && i < coordinates.size(); ++i)
        if (UsableTag(axes[i].tag) && !byTag.contains(axes[i].tag))
            byTag.insert(axes[i].tag, std::round(Clamped(axes[i], coordinates[i]) * 1000) / 1000);
    return byTag;
}

QList<double> CoordinatesFromTags(const QList<VariationAxis> &axes, const QList<double> &own,
                                  const QMap<QString, double> &byTag)
{
    QList<double> coordinates;
    for (qsizetype i = 0; i < axes.size(); ++i) {
        // The result has one coordinate for each axis even when `own` is shorter. A value taken
        // from `own` is not clamped; only those from the set are.
        const double mine = i < own.size() ? own[i] : axes[i].defaultValue;
        const auto given = byTag.constFind(axes[i].tag);
        coordinates.append(given != byTag.constEnd() && std::isfinite(*given) ? Clamped(axes[i], *given) : mine);
    }
    return coordinates;
}

QString VariationsText(const QList<VariationAxis> &axes, const QList<double> &coordinates)
{
    QStringList settings;
    for (qsizetype i = 0; i < axes.size() && i < coordinates.size(); ++i)
        if (UsableTag(axes[i].tag))
            settings.append(QStringLiteral("%1=%2").arg(axes[i].tag, Number(Clamped(axes[i], coordinates[i]))));
    return settings.join(QLatin1Char(','));
}
