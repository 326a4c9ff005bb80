// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontsource.h"

#include "fonts/coverageblanks.h"
#include "fonts/fontregion.h"
#include "fonts/variationsequences.h"

#include <utility>

// Answers questions about font families from a list in memory or from the font files.
// ListFontSource keeps its families in a list, and Index maps their names to positions in it, so
// the list must keep its order afterwards; Find is the way in for the other lookups. The
// FontSource methods let the first face stand for the whole family and read its file, and
// ListFontSource turns to them when a family has no coverage listed. A source made from names
// alone reports no missing characters for the families it lists.
ListFontSource::ListFontSource(QStringList names) : m_everyCharacter(true)
{
    m_families.reserve(names.size());
    for (QString &name : names)
        m_families.append(ListedFamily{FamilyDetails{std::move(name), {}, {}, false}, QString(), {}});
    Index();
}

ListFontSource::ListFontSource(QList<ListedFamily> families) : m_families(std::move(families))
{
    Index();
}

void ListFontSource::Index()
{
    // Backwards, so that the first family of a name is the one found.
    for (qsizetype i = m_families.size() - 1; i >= 0; --i) {
        for (const QString &other : std::as_const(m_families[i].details.otherNames))
            m_byName.insert(other, i);
        // A later insert replaces an earlier one: if family 0 has "B" among its other names and
        // family 1 is called "B", then "B" finds family 0.
        m_byName.insert(m_families[i].details.name, i);
    }
}

int ListFontSource::FontCount() const
{
    return int(m_families.size());
}

QString ListFontSource::FontName(int index) const
{
    return m_families.at(index).details.name;
}

// The pointer leads into m_families and is null for an unknown name. Names must match exactly,
// case included.
const ListedFamily *ListFontSource::Find(const QString &family) const
{
    const auto found = m_byName.constFind(family);
    return found == m_byName.constEnd() ? nullptr : &m_families[*found];
}

FamilyDetails ListFontSource::Details(const QString &family) const
{
    const ListedFamily *listed = Find(family);
    return listed ? listed->details : FamilyDetails{family, {}, {}, false};
}

QList<FaceFacts> ListFontSource::Faces(const QString &family) const
{
    const ListedFamily *listed = Find(family);
    return listed ? listed->faces : QList<FaceFacts>();
}

QString ListFontSource::MissingCharacters(const QString &family, const QString &text) const
{
    const ListedFamily *listed = Find(family);
    if (listed && m_everyCharacter)
        return QString();
    // An unknown family has no characters at all, even in a source made from names alone.
    const QList<uint> has = listed ? listed->characters.toUcs4() : QList<uint>();
    if (!HasVariationSelector(text))
        return CharactersWithout(text, [&](char32_t c) { return has.contains(uint(c)); });
    // A sequence is had where the characters hold the base with its selector.
    const auto hasSequence = [&](char32_t base, char32_t selector) {
        // Base and selector must stand side by side in this order; having both apart in the listed
        // characters is not enough.
        const char32_t pair[] = {base, selector};
        return listed && listed->characters.contains(QString::fromUcs4(pair, 2));
    };
    return CharactersWithoutSequences(
               text, [&](char32_t c) { return has.contains(uint(c)); }, hasSequence)
        .join(QString());
}

QString ListFontSource::JapaneseStandIn(const QString &family) const
{
    return family;
}

bool HasVariationSelector(const QString &text)
{
    // toUcs4 joins surrogate pairs; otherwise the selectors from U+E0100 on would be seen as two
    // halves and missed.
    for (const uint code : text.toUcs4())
        if (IsVariationSelector(code))
            return true;
    return false;
}

std::optional<FaceCoverage> FontSource::Coverage(const QString &family) const
{
    const QList<FaceFacts> faces = Faces(family);
    if (faces.isEmpty())
        return std::nullopt;
    return CoverageOfFace(FaceFile{faces.front().file, faces.front().index});
}

std::optional<FaceCoverage> FontSource::SetCoverage(const QString &family) const
{
    const QList<FaceFacts> faces = Faces(family);
    if (faces.isEmpty())
        return std::nullopt;
    return CoverageOfFaceSets(FaceFile{faces.front().file, faces.front().index});
}

QList<char32_t> FontSource::BlankCharacters(const QString &family) const
{
    const QList<FaceFacts> faces = Faces(family);
    // The :: is needed, since inside the class the bare name means this method and hides the free
    // function. A null result becomes an empty list.
    const auto blank = faces.isEmpty() ? nullptr : ::BlankCharacters(FaceFile{faces.front().file, faces.front().index});
    return blank ? QList<char32_t>(blank->begin(), blank->end()) : QList<char32_t>();
}

bool FontSource::MeantForJapanese(const QString &family) const
{
    // The flag in the details is tested first, so no file is read for a family without it.
    if (!Details(family).japanese)
        return false;
    const QList<FaceFacts> faces = Faces(family);
    // With no face to look into, the flag alone decides.
    return faces.isEmpty() || ::MeantForJapanese(FaceFile{faces.front().file, faces.front().index});
}

std::optional<FaceCoverage> ListFontSource::Coverage(const QString &family) const
{
    const ListedFamily *listed = Find(family);
    if (listed && listed->coverage)
        return listed->coverage;
    return FontSource::Coverage(family);
}

// The one listed coverage answers here as well as in Coverage, so a listed family gives the same
// result for both.
std::optional<FaceCoverage> ListFontSource::SetCoverage(const QString &family) const
{
    const ListedFamily *listed = Find(family);
    if (listed && listed->coverage)
        return listed->coverage;
    return FontSource::SetCoverage(family);
}

bool KeptAsJapanese(const FontSource &fonts, const FamilyDetails &row)
{
    // The row's own flag comes first, which spares the other families the lookup and a possible
    // reading of the font file.
    return row.japanese && fonts.MeantForJapanese(row.name);
}
