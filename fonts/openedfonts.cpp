// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/openedfonts.h"

#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

int CssWidth(int widthClass)
{
    static const int percent[] = {50, 62, 75, 87, 100, 112, 125, 150, 200};
    return widthClass >= 1 && widthClass <= 9 ? percent[widthClass - 1] : 100;
}

QString RowName(const FontFileFace &face)
{
    return !face.japaneseFamily.isEmpty() ? face.japaneseFamily : face.legacyFamily;
}

FaceFacts FactsOf(const FontFileFace &face, const QString &row, bool renamed)
{
    FaceFacts facts;
    facts.file = face.path;
    facts.index = face.index;
    facts.style = face.style;
    facts.weight = face.weight;
    facts.width = CssWidth(face.width);
    facts.italic = face.italic;
    facts.format = face.outlines;
    facts.version = face.version;
    if (renamed) {
        // The renamed copy is known by the row's name alone.
        facts.fullName = row + QLatin1Char(' ') + face.style;
    } else {
        facts.family = face.family != face.legacyFamily ? face.family : QString();
        facts.fullName = face.fullName;
        facts.postscriptName = face.postScriptName;
    }
    return facts;
}

bool IsRegular(const FontFileFace &face)
{
    return face.weight == 400 && !face.italic;
}

} // namespace

OpenedFontSource::OpenedFontSource(const FontSource &installed)
    : m_installed(installed), m_collator(QLocale(QLocale::Japanese, QLocale::Japan))
{
}

bool OpenedFontSource::Taken(const QString &name) const
{
    return m_installedSet.contains(name) || m_byName.contains(name);
}

OpenedFontSource::Added OpenedFontSource::Add(const QList<FontFileFace> &faces)
{
    if (!m_read) {
        m_read = true;
        const int count = m_installed.FontCount();
        m_installedNames.reserve(count);
        for (int i = 0; i < count; ++i)
            m_installedNames.append(m_installed.FontName(i));
        m_installedSet = QSet<QString>(m_installedNames.begin(), m_installedNames.end());
        // A file's font under a name an installed font also answers to would not be the one drawn.
        for (const QString &name : std::as_const(m_installedNames))
            for (const QString &other : m_installed.Details(name).otherNames)
                m_installedSet.insert(other);
    }
    // Faces of one family in the files opened together make one row.
    QStringList families;
    QHash<QString, QList<FontFileFace>> byFamily;
    for (const FontFileFace &face : faces) {
        const QString key = face.path + QLatin1Char('#') + QString::number(face.index);
        if (m_openedFaces.contains(key) || RowName(face).isEmpty())
            continue;
        m_openedFaces.insert(key);
        if (!byFamily.contains(RowName(face)))
            families.append(RowName(face));
        byFamily[RowName(face)].append(face);
    }
    Added added;
    for (const QString &family : std::as_const(families)) {
        QList<FontFileFace> rowFaces = byFamily.value(family);
        std::stable_sort(rowFaces.begin(), rowFaces.end(), [](const FontFileFace &a, const FontFileFace &b) {
            return std::make_tuple(a.italic, std::abs(a.weight - 400), a.width != 5)
                   < std::make_tuple(b.italic, std::abs(b.weight - 400), b.width != 5);
        });
        bool clash = Taken(family);
        for (const FontFileFace &face : std::as_const(rowFaces))
            clash = clash || Taken(face.family) || Taken(face.legacyFamily);
        Row row;
        row.details.name = family;
        QStringList usable;
        if (clash) {
            int number = 2;
            while (Taken(family + QStringLiteral(" #%1").arg(number)))
                ++number;
            row.details.name = family + QStringLiteral(" #%1").arg(number);
            row.renamed = true;
            for (const FontFileFace &face : std::as_const(rowFaces)) {
                const QString copy = FaceUnderOtherName(face, row.details.name);
                if (!copy.isEmpty())
                    usable.append(copy);
            }
            if (usable.isEmpty())
                continue;  // the file is gone or changed since it was read
        } else {
            for (const FontFileFace &face : std::as_const(rowFaces))
                if (!usable.contains(face.path))
                    usable.append(face.path);
        }
        for (const FontFileFace &face : std::as_const(rowFaces)) {
            for (const QString &name : {face.legacyFamily, face.family, face.japaneseFamily})
                if (!name.isEmpty() && name != row.details.name && !row.details.otherNames.contains(name))
                    row.details.otherNames.append(name);
            if (!row.details.styles.contains(face.style))
                row.details.styles.append(face.style);
            row.details.japanese = row.details.japanese || face.japanese;
            row.facts.append(FactsOf(face, row.details.name, row.renamed));
        }
        row.faces = rowFaces;
        m_byName.insert(row.details.name, m_rows.size());
        added.rows.append(row.details.name);
        added.usable.append(usable);
        m_rows.push_back(std::move(row));
    }
    if (!added.rows.isEmpty())
        Order();
    return added;
}

QList<QList<FontFileFace>> OpenedFontSource::Parts(const QList<FontFileFace> &faces, qsizetype size)
{
    QStringList families;
    QHash<QString, QList<FontFileFace>> byFamily;
    for (const FontFileFace &face : faces) {
        if (!byFamily.contains(RowName(face)))
            families.append(RowName(face));
        byFamily[RowName(face)].append(face);
    }
    QList<QList<FontFileFace>> parts;
    for (const QString &family : std::as_const(families)) {
        if (parts.isEmpty() || parts.back().size() >= size)
            parts.append(QList<FontFileFace>());
        parts.back().append(byFamily.value(family));
    }
    return parts;
}

void OpenedFontSource::Order()
{
    QStringList opened;
    for (const Row &row : m_rows)
        opened.append(row.details.name);
    std::stable_sort(opened.begin(), opened.end(), [this](const QString &a, const QString &b) {
        const int order = m_collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    m_order.clear();
    m_order.reserve(m_installedNames.size() + opened.size());
    qsizetype next = 0;
    for (const QString &name : std::as_const(m_installedNames)) {
        while (next < opened.size() && m_collator.compare(opened.at(next), name) < 0)
            m_order.append(opened.at(next++));
        m_order.append(name);
    }
    while (next < opened.size())
        m_order.append(opened.at(next++));
}

void OpenedFontSource::SetInstalled(const QString &row, const QHash<QString, QString> &copies)
{
    const auto at = m_byName.constFind(row);
    if (at == m_byName.constEnd())
        return;
    Row &found = m_rows[*at];
    found.installed = true;
    for (FaceFacts &facts : found.facts)
        facts.file = copies.value(facts.file, facts.file);
}

const OpenedFontSource::Row *OpenedFontSource::Find(const QString &family) const
{
    const auto at = m_byName.constFind(family);
    return at == m_byName.constEnd() ? nullptr : &m_rows[*at];
}

const FontFileFace &OpenedFontSource::Regular(const Row &row) const
{
    const auto regular = std::find_if(row.faces.begin(), row.faces.end(), IsRegular);
    return regular != row.faces.end() ? *regular : row.faces.front();
}

int OpenedFontSource::FontCount() const
{
    return m_rows.empty() ? m_installed.FontCount() : static_cast<int>(m_order.size());
}

QString OpenedFontSource::FontName(int index) const
{
    return m_rows.empty() ? m_installed.FontName(index) : m_order.value(index);
}

FamilyDetails OpenedFontSource::Details(const QString &family) const
{
    const Row *row = Find(family);
    return row ? row->details : m_installed.Details(family);
}

QList<FaceFacts> OpenedFontSource::Faces(const QString &family) const
{
    const Row *row = Find(family);
    return row ? row->facts : m_installed.Faces(family);
}

QString OpenedFontSource::MissingCharacters(const QString &family, const QString &text) const
{
    const Row *row = Find(family);
    return row ? Regular(*row).MissingCharacters(text) : m_installed.MissingCharacters(family, text);
}

bool OpenedFontSource::HasAllCharacters(const QString &family, const QString &text) const
{
    const Row *row = Find(family);
    return row ? Regular(*row).MissingCharacters(text).isEmpty() : m_installed.HasAllCharacters(family, text);
}

QString OpenedFontSource::JapaneseStandIn(const QString &family) const
{
    return Find(family) ? family : m_installed.JapaneseStandIn(family);
}

QStringList OpenedFontSource::LayoutFeatures(const QString &family) const
{
    return Find(family) ? QStringList() : m_installed.LayoutFeatures(family);
}

std::optional<FaceCoverage> OpenedFontSource::Coverage(const QString &family) const
{
    return Find(family) ? FontSource::Coverage(family) : m_installed.Coverage(family);
}

std::optional<FaceCoverage> OpenedFontSource::SetCoverage(const QString &family) const
{
    return Find(family) ? FontSource::SetCoverage(family) : m_installed.SetCoverage(family);
}

bool OpenedFontSource::MeantForJapanese(const QString &family) const
{
    return Find(family) ? FontSource::MeantForJapanese(family) : m_installed.MeantForJapanese(family);
}

QStringList OpenedFontSource::FilesNotInstalled(const QString &family) const
{
    const Row *row = Find(family);
    if (!row || row->installed)
        return m_installed.FilesNotInstalled(family);
    QStringList files;
    for (const FontFileFace &face : row->faces)
        if (!files.contains(face.path))
            files.append(face.path);
    return files;
}

bool OpenedFontSource::InstallRestricted(const QString &family) const
{
    const Row *row = Find(family);
    if (!row)
        return m_installed.InstallRestricted(family);
    return std::any_of(row->faces.begin(), row->faces.end(),
                       [](const FontFileFace &face) { return EmbeddingRestricted(face.fsType); });
}
