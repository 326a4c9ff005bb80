// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/setfonts.h"

#include "core/filewrite.h"

#include <QSet>

#include <algorithm>

namespace {

// Matches the fonts recorded in a set to the rows of a font source, and records a row as a set
// font for the way back. An index built from the source's rows answers each lookup with a row and
// how it was found, and that answer is then turned into the file and index of one face. The
// remaining functions gather the rows that share a family name, in order of weight, and work out
// which rows have variable font coordinates that differ from their face's own.
QString FileKey(const QString &file, int index)
{
    return file + QLatin1Char('#') + QString::number(index);
}

// Both parts are case folded, so "Noto Sans" with "Bold" and "noto sans" with "BOLD" give one key.
// The newline keeps the parts apart: "A B" with "C" does not run into "A" with "B C".
QString FamilyStyleKey(const QString &family, const QString &style)
{
    return family.toCaseFolded() + QLatin1Char('\n') + style.toCaseFolded();
}

// The names a row's family goes by, case folded.
QSet<QString> FamilyNames(const FamilyDetails &details, const QList<FaceFacts> &faces)
{
    QSet<QString> names{details.name.toCaseFolded()};
    for (const QString &name : details.otherNames)
        names.insert(name.toCaseFolded());
    for (const FaceFacts &face : faces)
        if (!face.family.isEmpty())
            names.insert(face.family.toCaseFolded());
    return names;
}

}  // namespace

SetFontIndex::SetFontIndex(const FontSource &fonts)
{
    const int count = fonts.FontCount();
    m_byPostScript.reserve(count);
    m_byFile.reserve(count);
    m_byRow.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString row = fonts.FontName(i);
        // Maps the row to itself, so a lookup by row reads like the other three and also tells
        // whether the row exists.
        m_byRow.insert(row, row);
        const FamilyDetails details = fonts.Details(row);
        const QList<FaceFacts> faces = fonts.Faces(row);
        for (const FaceFacts &face : faces) {
            // The first row to hold a face keeps it: the same font installed twice is one font.
            if (!face.postscriptName.isEmpty() && !m_byPostScript.contains(face.postscriptName))
                m_byPostScript.insert(face.postscriptName, row);
            if (!face.file.isEmpty() && !m_byFile.contains(FileKey(face.file, face.index)))
                m_byFile.insert(FileKey(face.file, face.index), row);
            // A face is filed under its row's name, the row's other names and its own family name,
            // so a set that recorded one of these with the style still finds the row. The first
            // row to take a pair keeps it.
            QStringList families{details.name};
            families << details.otherNames;
            if (!face.family.isEmpty())
                families << face.family;
            for (const QString &family : std::as_const(families))
                if (!m_byFamilyStyle.contains(FamilyStyleKey(family, face.style)))
                    m_byFamilyStyle.insert(FamilyStyleKey(family, face.style), row);
        }
    }
}

// Tries the PostScript name, then file and index, then family and style; a key that is empty or
// finds nothing falls through to the next.
SetFontResult SetFontIndex::Find(const SetFont &font, bool openFiles) const
{
    if (!font.postscript.isEmpty())
        if (const auto found = m_byPostScript.constFind(font.postscript); found != m_byPostScript.constEnd())
            return {*found, SetFontFound::ByPostScript};
    if (!font.file.isEmpty()) {
        if (const auto found = m_byFile.constFind(FileKey(font.file, font.index)); found != m_byFile.constEnd())
            return {*found, SetFontFound::ByFile};
        // Comes before the family lookup: with openFiles, a regular file the index does not hold
        // wins over a row of the same family and style. The row stays empty, as no row has this
        // face.
        if (openFiles && KindOfFile(font.file) == FileKind::Regular)
            return {QString(), SetFontFound::FileToOpen};
    }
    if (!font.family.isEmpty())
        if (const auto found = m_byFamilyStyle.constFind(FamilyStyleKey(font.family, font.style));
            found != m_byFamilyStyle.constEnd())
            return {*found, SetFontFound::ByFamilyStyle};
    // The row's name counts only for a font that recorded nothing else. One whose recorded names
    // or file all miss is not matched by its row.
    if (font.postscript.isEmpty() && font.file.isEmpty() && font.family.isEmpty())
        if (const auto found = m_byRow.constFind(font.row); found != m_byRow.constEnd())
            return {*found, SetFontFound::ByRow};
    return {};
}

// Builds the index once for the whole list. Results keep the order of the fonts, one for each, so
// they can be paired by position.
QList<SetFontResult> FindSetFonts(const QList<SetFont> &fonts, const FontSource &source, bool openFiles)
{
    const SetFontIndex index(source);
    QList<SetFontResult> results;
    results.reserve(fonts.size());
    for (const SetFont &font : fonts)
        results.append(index.Find(font, openFiles));
    return results;
}

SetFont SetFontOfRow(const FontSource &fonts, const QString &row)
{
    SetFont font;
    font.row = row;
    const QList<FaceFacts> faces = fonts.Faces(row);
    // With no faces only the row is filled in, which is the case Find looks up by row.
    if (faces.isEmpty())
        return font;
    const FaceFacts &face = faces.front();
    font.family = face.family.isEmpty() ? fonts.Details(row).name : face.family;
    font.style = face.style;
    font.postscript = face.postscriptName;
    font.file = face.file;
    font.index = face.index;
    return font;
}

// A row belongs if it shares at least one case folded name with the given row. Names are compared
// with that row's alone, so a relative of a relative is not drawn in.
QStringList FamilyRowsByWeight(const FontSource &fonts, const QString &row)
{
    const QList<FaceFacts> ownFaces = fonts.Faces(row);
    if (ownFaces.isEmpty())
        return {};
    const QSet<QString> family = FamilyNames(fonts.Details(row), ownFaces);
    struct Member
    {
        QString row;
        FaceFacts face;
    };
    QList<Member> members;
    const int count = fonts.FontCount();
    for (int i = 0; i < count; ++i) {
        const QString other = fonts.FontName(i);
        const QList<FaceFacts> faces = fonts.Faces(other);
        if (faces.isEmpty())
            continue;
        // The first face stands for the whole row when sorting.
        if (FamilyNames(fonts.Details(other), faces).intersects(family))
            members.append({other, faces.front()});
    }
    // Orders by weight, then width, then upright before italic: 700 upright, 400 italic, 400
    // upright becomes 400 upright, 400 italic, 700 upright where widths are equal. Full ties keep
    // the source's order.
    std::stable_sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        if (a.face.weight != b.face.weight)
            return a.face.weight < b.face.weight;
        if (a.face.width != b.face.width)
            return a.face.width < b.face.width;
        return !a.face.italic && b.face.italic;
    });
    QStringList rows;
    for (const Member &member : std::as_const(members))
        if (!rows.contains(member.row))
            rows << member.row;
    return rows;
}

std::optional<SetFace> FaceOfSetFont(const SetFont &font, const SetFontResult &found, const FontSource &fonts)
{
    // There is no row to search here, so the file and index come from the set font itself.
    if (found.how == SetFontFound::FileToOpen)
        return SetFace{font.file, font.index};
    if (found.how == SetFontFound::Missing)
        return std::nullopt;
    const QList<FaceFacts> faces = fonts.Faces(found.row);
    if (faces.isEmpty())
        return std::nullopt;
    // Each criterion gets its own pass over the faces, so a PostScript match on a late face beats
    // a style match on an early one. If no pass matches, the row's first face is taken.
    for (const FaceFacts &face : faces)
        if (!font.postscript.isEmpty() && face.postscriptName == font.postscript)
            return SetFace{face.file, face.index};
    for (const FaceFacts &face : faces)
        if (!font.file.isEmpty() && face.file == font.file && face.index == font.index)
            return SetFace{face.file, face.index};
    for (const FaceFacts &face : faces)
        if (!font.style.isEmpty() && face.style.compare(font.style, Qt::CaseInsensitive) == 0)
            return SetFace{face.file, face.index};
    return SetFace{faces.front().file, faces.front().index};
}

QMap<QString, double> SetAxesOfRow(const RowCoordinates &rows, const QString &row)
{
    const auto set = rows.constFind(row);
    return set == rows.constEnd() ? QMap<QString, double>{} : CoordinatesByTag(set->axes, set->coordinates);
}

RowCoordinates RowCoordinatesOfSet(const QList<SetFont> &fonts, const FontSource &source)
{
    RowCoordinates rows;
    for (const SetFont &font : fonts) {
        // Once a row has coordinates, later fonts with the same row are passed over. A font
        // skipped further down leaves its row open to the next one.
        if (font.axes.isEmpty() || rows.contains(font.row))
            continue;
        const QList<FaceFacts> faces = source.Faces(font.row);
        if (faces.isEmpty() || !faces.front().variable)
            continue;
        FaceVariation variation = VariationOf(faces.front().file, faces.front().index);
        if (variation.problem != VariationProblem::None)
            continue;
        const QList<double> coordinates = CoordinatesFromTags(variation.axes, variation.coordinates, font.axes);
        // Coordinates that change nothing are not recorded, so a row in the result is always set
        // differently from its face. This must compare before variation.coordinates is overwritten
        // below.
        if (ChangedCoordinates(variation.axes, variation.coordinates, coordinates).isEmpty())
            continue;
        variation.coordinates = coordinates;
        rows.insert(font.row, variation);
    }
    return rows;
}
