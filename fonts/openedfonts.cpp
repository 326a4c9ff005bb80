// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/openedfonts.h"

#include "fonts/fontfeatures.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <tuple>

namespace {

// Adds the fonts of opened files to a source of installed ones, as rows that answer the same
// questions. Add groups faces into rows, gives a clashing row a numbered name and a renamed copy,
// and Order merges the rows into the installed list. Questions go through Find: a row answers from
// its faces and facts, another name is passed to the installed source. When a file changes,
// Recheck or TakeReading brings a new reading to Take, which updates, replaces or greys its rows.
// Copies in memory share one bound on bytes, kept in m_copyBytes.
int CssWidth(int widthClass)
{
    static const int percent[] = {50, 62, 75, 87, 100, 112, 125, 150, 200};
    // Class 5 reads percent[4], 100. A class outside 1 to 9 counts as 100 too, so the table is not
    // read past its ends.
    return widthClass >= 1 && widthClass <= 9 ? percent[widthClass - 1] : 100;
}

QString FamilyName(const FontFileFace &face)
{
    return !face.japaneseFamily.isEmpty() ? face.japaneseFamily : face.legacyFamily;
}

bool IsInstance(const FontFileFace &face)
{
    // FreeType keeps the number of a named instance in the upper 16 bits of the face index:
    // 0x00020000 is the second instance of face 0, and 0 is the face at its defaults.
    return (face.index >> 16) > 0;
}

// A named instance is a row of its own, as installed ones are, under the family's and its
// style's name; the instance at the font's defaults is the font's own face, under the family's
// where it is the regular one (an italic font's file has a defaults' face of its own).
QString RowName(const FontFileFace &face)
{
    const bool regular = face.weight == 400 && !face.italic && face.width == 5;
    // Static faces carry the family's name alone, whatever their style, which is how Add gathers a
    // regular and a bold into one row.
    if (!face.variable || (!IsInstance(face) && regular) || face.style.isEmpty())
        return FamilyName(face);
    return FamilyName(face) + QLatin1Char(' ') + face.style;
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
    facts.variable = face.variable;
    facts.variationSettings = face.variationSettings;
    facts.fromFile = true;
    // The toolkit knows a variable font's file by its family alone.
    if (face.variable && !renamed)
        facts.legacyFamily = face.legacyFamily;
    if (renamed) {
        // The renamed copy is known by the row's name alone.
        facts.fullName = row + QLatin1Char(' ') + face.style;
    } else {
        // Given only where it differs from the legacy family.
        facts.family = face.family != face.legacyFamily ? face.family : QString();
        facts.fullName = face.fullName;
        facts.postscriptName = face.postScriptName;
    }
    return facts;
}

bool SameStyle(const FontFileFace &a, const FontFileFace &b)
{
    return a.weight == b.weight && a.italic == b.italic && a.width == b.width;
}

// "Version 2.500; ttfautohint" as fontconfig gives the head table's revision, "2.500".
QString VersionNumber(const QString &version)
{
    static const QRegularExpression number(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = number.match(version);
    // Three decimals make versions comparable as strings: "Version 1.1" gives "1.100". Text
    // without a number gives an empty string, which InstalledAlready takes as no match.
    return match.hasMatch() ? QString::number(match.captured(1).toDouble(), 'f', 3) : QString();
}

QString StyleKey(const FontFileFace &face)
{
    // A regular upright face of normal width gives "400/5/0". The same three values are compared
    // by SameStyle; the two have to stay in step.
    return QStringLiteral("%1/%2/%3").arg(face.weight).arg(face.width).arg(face.italic ? 1 : 0);
}

bool IsRegular(const FontFileFace &face)
{
    // Width plays no part here, unlike in RowName: a condensed face of weight 400 counts as
    // regular.
    return face.weight == 400 && !face.italic;
}

}  // namespace

OpenedFontSource::OpenedFontSource(const FontSource &installed, RenamedCopyBounds bounds)
    : m_installed(installed), m_bounds(bounds), m_collator(QLocale(QLocale::Japanese, QLocale::Japan))
{
}

bool OpenedFontSource::Taken(const QString &name) const
{
    // The installed set holds the other names installed fonts answer to as well. A replaced row
    // keeps its entry in m_byName, so a new row of that family gets a number.
    return m_installedSet.contains(name) || m_byName.contains(name);
}

// Finds an installed file by device and inode first, then by content among files of the same size.
// The index is built once, at the first question, from m_installedNames, so Add has to have filled
// that list before.
bool OpenedFontSource::IsInstalledFile(const QString &path)
{
    if (!m_filesIndexed) {
        m_filesIndexed = true;
        QSet<QString> files;
        for (const QString &name : std::as_const(m_installedNames))
            for (const FaceFacts &face : m_installed.Faces(name))
                files.insert(face.file);
        for (const QString &file : std::as_const(files)) {
            // An installed file that cannot be looked up is left out of the index and matches
            // nothing.
            const std::optional<FileIdentity> id = IdentityOf(file);
            if (!id)
                continue;
            m_installedFiles.insert({id->device, id->inode});
            m_installedBySize.insert(id->size, file);
        }
    }
    const std::optional<FileIdentity> id = IdentityOf(path);
    if (!id)
        return false;
    if (m_installedFiles.contains({id->device, id->inode}))
        return true;
    // Bytes are compared only with files of exactly this size, so most opened files are settled
    // without reading an installed one.
    const auto same = m_installedBySize.equal_range(id->size);
    return std::any_of(same.first, same.second, [&](const QString &file) { return SameFileBytes(path, file); });
}

OpenedFontSource::Added OpenedFontSource::Add(const QList<FontFileFace> &faces)
{
    // The installed names are read at the first Add and kept from then on; a source nothing was
    // opened in never pays for it.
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
    // Faces of one family in the files opened together make one row; a face of a style the row
    // has already (another version of the font) starts another row, numbered in the files' order.
    struct Group
    {
        QString family;
        QList<FontFileFace> faces;
    };
    std::vector<Group> groups;
    QHash<QString, std::vector<std::size_t>> byFamily;
    QHash<QString, bool> installedFiles;
    QHash<QPair<QString, QString>, int> styleCount;
    for (const FontFileFace &face : faces) {
        // Path and index together mark a face as opened, so opening the same file again adds
        // nothing. Take removes these keys when it wants the faces of a file added anew.
        const QString key = face.path + QLatin1Char('#') + QString::number(face.index);
        if (m_openedFaces.contains(key) || RowName(face).isEmpty())
            continue;
        m_openedFaces.insert(key);
        // Asked once a file: a collection's faces share it.
        auto installed = installedFiles.constFind(face.path);
        if (installed == installedFiles.constEnd())
            installed = installedFiles.insert(face.path, IsInstalledFile(face.path));
        if (*installed)
            continue;  // the installed row is this font already
        if (face.variable) {
            groups.push_back({RowName(face), {face}});  // an instance is a row by itself
            continue;
        }
        // The n-th face of a style goes to the family's n-th group: the first without that style.
        std::vector<std::size_t> &same = byFamily[RowName(face)];
        // With a regular and a bold of Foo in two versions, the first regular finds no group and
        // starts one, and the first bold joins it as number 0. The second regular is number 1 with
        // one group there, so it starts another, which the second bold joins.
        const std::size_t nth = std::size_t(styleCount[{RowName(face), StyleKey(face)}]++);
        if (nth < same.size()) {
            groups[same[nth]].faces.append(face);
        } else {
            same.push_back(groups.size());
            groups.push_back({RowName(face), {face}});
        }
    }
    Added added;
    for (Group &group : groups) {
        const QString &family = group.family;
        QList<FontFileFace> rowFaces = std::move(group.faces);
        // Upright before italic, then the weight nearest 400, then normal width: of 700 and 300,
        // 300 comes first. Regular falls back on the first face, and LayoutFeatures and Coverage
        // ask the first of the facts, so this order decides which face speaks for the row.
        std::stable_sort(rowFaces.begin(), rowFaces.end(), [](const FontFileFace &a, const FontFileFace &b) {
            return std::make_tuple(a.italic, std::abs(a.weight - 400), a.width != 5)
                < std::make_tuple(b.italic, std::abs(b.weight - 400), b.width != 5);
        });
        // Numbered only when a row has the name, or an installed font answers to one of the
        // face's names and would be drawn instead.
        bool clash = Taken(family);
        for (const FontFileFace &face : std::as_const(rowFaces)) {
            clash = clash || m_installedSet.contains(face.family) || m_installedSet.contains(face.legacyFamily);
            // A file gives the process its family's names, whatever row it makes. Variable fonts'
            // rows are drawn from their files, static ones by the family's name: a static face
            // and a variable font of one family would answer to one name.
            const auto byOther = [&](const QHash<QString, QSet<QString>> &given, const QString &name) {
                // Only another file counts: faces of one file giving the same name do not clash
                // with each other.
                const QSet<QString> paths = given.value(name);
                return std::any_of(paths.begin(), paths.end(), [&](const QString &path) { return path != face.path; });
            };
            for (const QString &name : {face.family, face.legacyFamily})
                clash = clash || byOther(face.variable ? m_givenByStatic : m_givenByVariable, name);
        }
        Row row;
        row.details.name = family;
        row.family = family;
        row.read = QDateTime::currentDateTime();
        QStringList usable;
        if (clash) {
            // Numbers start at 2 and the last one tried is remembered for the family, so the
            // search does not begin again each time. With "Foo #2" taken, the next row is "Foo
            // #3". A row that fails below leaves its number free.
            int &number = m_nextNumber[family];
            number = std::max(number, 2);
            while (Taken(family + QStringLiteral(" #%1").arg(number)))
                ++number;
            row.details.name = family + QStringLiteral(" #%1").arg(number);
            row.renamed = true;
            QList<FontFileFace> copied;
            for (const FontFileFace &face : std::as_const(rowFaces)) {
                // Each copy may use only the bytes still left. Once the number of copies is
                // reached, an empty result marked as over the limit takes its place and the file
                // is not touched.
                const RenamedFace copy = m_copies < m_bounds.faces
                    ? FaceUnderOtherName(face, row.details.name, m_bounds.bytes - m_copyBytes)
                    : RenamedFace{{}, 0, true, -1, {}};
                if (copy.overLimit && !added.overLimit.contains(face.path))
                    added.overLimit.append(face.path);
                // A face without a copy drops out by itself; the row goes on with the others.
                if (copy.path.isEmpty())
                    continue;
                ++m_copies;
                m_copyBytes += copy.bytes;
                usable.append(copy.path);
                copied.append(face);
            }
            // The row lists only the faces that were copied, so it offers no style it cannot draw.
            rowFaces = copied;
            if (usable.isEmpty())
                continue;  // the file is gone or changed since it was read, or over the bound
        } else {
            for (const FontFileFace &face : std::as_const(rowFaces)) {
                // Several rows can draw from one file, as the instances of a variable font do; the
                // file is handed out once.
                if (!usable.contains(face.path) && !added.usable.contains(face.path))
                    usable.append(face.path);
                // Noted for later calls: a static face and a variable font that share a family
                // name are told apart by these two tables.
                for (const QString &name : {face.family, face.legacyFamily})
                    (face.variable ? m_givenByVariable : m_givenByStatic)[name].insert(face.path);
            }
        }
        for (const FontFileFace &face : std::as_const(rowFaces)) {
            // The names the file gives itself are listed once each, without the row's own name. In
            // a numbered row the plain family is therefore among them.
            for (const QString &name : {face.legacyFamily, face.family, face.japaneseFamily})
                if (!name.isEmpty() && name != row.details.name && !row.details.otherNames.contains(name))
                    row.details.otherNames.append(name);
            if (!row.details.styles.contains(face.style))
                row.details.styles.append(face.style);
            row.details.japanese = row.details.japanese || face.japanese;
            row.facts.append(FactsOf(face, row.details.name, row.renamed));
        }
        row.faces = rowFaces;
        // The value is an index into m_rows. Rows are marked as replaced and stay in the list, so
        // the index holds even when the list grows and references into it do not.
        m_byName.insert(row.details.name, m_rows.size());
        added.rows.append(row.details.name);
        added.usable.append(usable);
        m_rows.push_back(std::move(row));
    }
    if (!added.rows.isEmpty())
        Order();
    return added;
}

// Splits the faces without parting a family, since Add gathers only the faces of one call into a
// row; the rest of a family in a later call would clash with the first part and be numbered.
QList<QList<FontFileFace>> OpenedFontSource::Parts(const QList<FontFileFace> &faces, qsizetype size)
{
    QStringList families;
    QHash<QString, QList<FontFileFace>> byFamily;
    for (const FontFileFace &face : faces) {
        if (!byFamily.contains(FamilyName(face)))
            families.append(FamilyName(face));
        byFamily[FamilyName(face)].append(face);
    }
    QList<QList<FontFileFace>> parts;
    for (const QString &family : std::as_const(families)) {
        // A part is closed once it has reached the size, so it can run over: families of 3, 3 and
        // 2 faces with a size of 4 give parts of 6 and 2.
        if (parts.isEmpty() || parts.back().size() >= size)
            parts.append(QList<FontFileFace>());
        parts.back().append(byFamily.value(family));
    }
    return parts;
}

void OpenedFontSource::Order()
{
    // A variable font's instances are placed with their family by weight, width and slope, as
    // installed faces are; other rows by their names.
    struct Place
    {
        QString family;
        int weight = 400;
        int width = 5;
        bool italic = false;
        QString name;
    };
    std::vector<Place> opened;
    opened.reserve(m_rows.size());
    for (const Row &row : m_rows) {
        const FontFileFace &face = Regular(row);
        // A renamed row goes by its numbered name even when variable, so it stands next to names
        // like its own.
        if (face.variable && !row.renamed)
            opened.push_back({FamilyName(face), face.weight, face.width, face.italic, row.details.name});
        else
            opened.push_back({row.details.name, 400, 5, false, row.details.name});
    }
    std::stable_sort(opened.begin(), opened.end(), [this](const Place &a, const Place &b) {
        if (const int order = m_collator.compare(a.family, b.family); order != 0)
            return order < 0;
        if (std::make_tuple(a.weight, a.width, a.italic) != std::make_tuple(b.weight, b.width, b.italic))
            return std::make_tuple(a.weight, a.width, a.italic) < std::make_tuple(b.weight, b.width, b.italic);
        const int order = m_collator.compare(a.name, b.name);
        // Names the collator finds equal are ordered by their characters, so the list does not
        // depend on the order of opening.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    m_order.clear();
    m_order.reserve(m_installedNames.size() + qsizetype(opened.size()));
    std::size_t next = 0;
    for (const QString &name : std::as_const(m_installedNames)) {
        // A merge of two lists: it counts on the installed names being in this collator's order
        // already, and keeps their order as it is. An opened row goes before the first installed
        // name that sorts after it; on a tie the installed font comes first.
        while (next < opened.size() && m_collator.compare(opened.at(next).family, name) < 0)
            m_order.append(opened.at(next++).name);
        m_order.append(name);
    }
    while (next < opened.size())
        m_order.append(opened.at(next++).name);
}

void OpenedFontSource::SetInstalled(const QString &row, const QHash<QString, QString> &copies)
{
    const auto at = m_byName.constFind(row);
    if (at == m_byName.constEnd())
        return;
    Row &found = m_rows[*at];
    // From here on the row is no longer checked against its opened file: Unchanged says yes at
    // once, Recheck returns early, and OpenedFiles leaves the row out.
    found.installed = true;
    // A file without an entry in copies keeps its path. The faces of the row keep the opened
    // paths; only the facts move to the installed ones.
    for (FaceFacts &facts : found.facts)
        facts.file = copies.value(facts.file, facts.file);
}

// All or nothing: gives the installed file for each opened path only when every face of the row
// has an installed face of the same version, weight, slope and width. One face without a match
// gives an empty result.
QHash<QString, QString> OpenedFontSource::InstalledAlready(const QString &rowName) const
{
    const Row *row = Find(rowName);
    if (!row || row->installed)
        return {};
    QHash<QString, QString> files;
    for (const FontFileFace &face : row->faces) {
        const QString version = VersionNumber(face.version);
        QString found;
        for (const QString &name : {face.legacyFamily, face.family, face.japaneseFamily}) {
            if (name.isEmpty() || !m_installedSet.contains(name) || !found.isEmpty())
                continue;
            // The installed width is in percent, so the opened face's class is turned by CssWidth
            // first: class 3 is compared as 75.
            for (const FaceFacts &installed : m_installed.Faces(name))
                if (!version.isEmpty() && installed.version == version && installed.weight == face.weight
                    && installed.italic == face.italic && installed.width == CssWidth(face.width)) {
                    found = installed.file;
                    break;
                }
        }
        if (found.isEmpty())
            return {};
        files.insert(face.path, found);
    }
    return files;
}

// Asks the file system again for each file of the row, so an answer can change between two calls
// without any reading in between. Queries use it to keep from speaking of a file that is no longer
// the one read.
bool OpenedFontSource::Unchanged(const Row &row) const
{
    if (row.lost)
        return false;
    if (row.installed)
        return true;
    QSet<QString> seen;
    for (const FontFileFace &face : row.faces) {
        if (seen.contains(face.path))
            continue;
        seen.insert(face.path);
        if (IdentityOf(face.path) != Seen(face.path, row))
            return false;
    }
    return true;
}

std::optional<FileIdentity> OpenedFontSource::Seen(const QString &path, const Row &row) const
{
    // The state last handled by Take goes before the one recorded at opening. It may itself be
    // empty, for a file that was found gone, and then a file still gone counts as unchanged.
    if (const auto seen = m_seen.constFind(path); seen != m_seen.constEnd())
        return *seen;
    for (const FontFileFace &face : row.faces)
        if (face.path == path)
            return face.file;
    return std::nullopt;
}

// Brings a row up to date before it is used: files that changed are read again, and a row still
// usable has its bytes kept by KeepDrawn. Usable says whether it can be drawn; added holds the
// copies and rows that came of it.
OpenedFontSource::Rechecked OpenedFontSource::Recheck(const QString &name)
{
    Rechecked result;
    const auto at = m_byName.constFind(name);
    if (at == m_byName.constEnd())
        return result;
    // The index is kept, not only the reference: TakeReading can add rows, which may move the list
    // and leave the reference dangling. After the loop the row is looked up again.
    const std::size_t index = *at;
    const Row &row = m_rows[index];
    if (row.replaced || row.installed) {
        result.usable = !row.replaced;
        return result;
    }
    QStringList paths;
    for (const FontFileFace &face : row.faces)
        if (!paths.contains(face.path) && IdentityOf(face.path) != Seen(face.path, row))
            paths.append(face.path);
    if (paths.isEmpty()) {
        result.usable = !row.lost;
        if (result.usable)
            KeepDrawn(m_rows[index], result.added);
        // KeepDrawn may have had to draw the row from a copy, which changes what it shows though
        // the file did not change now.
        result.changed = !result.added.usable.isEmpty();
        return result;
    }
    result.changed = true;
    const FontFileReader reader;
    for (const QString &path : std::as_const(paths)) {
        // Taken before the reading and compared after it: only a file that was the same at both
        // ends is known to match what was read.
        const std::optional<FileIdentity> state = IdentityOf(path);
        FontFileReading reading;
        reader.Read(path, reading);
        // Changing as it was read: the watch reads it once it is still.
        if (IdentityOf(path) != state)
            continue;
        Reread reread = TakeReading(path, state, reading);
        result.added.rows += reread.added.rows;
        result.added.usable += reread.added.usable;
        result.added.overLimit += reread.added.overLimit;
    }
    // Take marks a replaced row as lost too, so it comes out unusable here and its successor is
    // found in the added rows.
    result.usable = !m_rows[index].lost;
    if (result.usable)
        KeepDrawn(m_rows[index], result.added);
    return result;
}

QList<RenamedFace> OpenedFontSource::CopiesFor(const FontFileReading &reading)
{
    // Atomic, so two threads making copies at once draw different numbers.
    static std::atomic<int> made{0};
    QList<RenamedFace> copies;
    QHash<QString, QString> families;
    for (const FontFileFace &face : reading.faces) {
        // Faces of one row share one made-up family, such as "Foo #v7", which NewVersion needs to
        // use them together. The copies stand in the order of the reading's faces, and TakeReading
        // matches the two by position.
        QString &family = families[RowName(face)];
        if (family.isEmpty())
            family = RowName(face) + QStringLiteral(" #v%1").arg(++made);
        copies.append(FaceUnderOtherName(face, family));
    }
    return copies;
}

OpenedFontSource::Reread OpenedFontSource::TakeReading(const QString &path, const std::optional<FileIdentity> &state,
                                                       const FontFileReading &reading, const QList<RenamedFace> &copies)
{
    // Copies count only when there is one for each face, as they are matched by position;
    // otherwise NewVersion makes its own. The pointers lead to the caller's lists, so they are
    // cleared before returning.
    m_prepared = copies.size() == reading.faces.size() ? &copies : nullptr;
    m_preparedFaces = &reading.faces;
    m_preparedTaken.clear();
    Reread result = Take(path, state, reading);
    // What no row took is let go here, also when Take returned early, as nothing else holds these
    // copies.
    for (qsizetype i = 0; i < copies.size(); ++i)
        if (!m_preparedTaken.contains(int(i)))
            ForgetCopy(copies.at(i));
    m_prepared = nullptr;
    m_preparedFaces = nullptr;
    return result;
}

OpenedFontSource::Reread OpenedFontSource::Take(const QString &path, const std::optional<FileIdentity> &state,
                                                const FontFileReading &reading)
{
    Reread result;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].replaced && !m_rows[i].installed
            && std::any_of(m_rows[i].faces.begin(), m_rows[i].faces.end(),
                           [&](const FontFileFace &face) { return face.path == path; }))
            rows.push_back(i);
    // The same state twice is dealt with once: a second notice of one change returns empty.
    if (rows.empty() || state == Seen(path, m_rows[rows.front()]))
        return result;
    // Recorded before the outcome is known, so a reading that fails is not tried again until the
    // file changes once more.
    m_seen.insert(path, state);
    const auto problem = std::find_if(reading.unopened.begin(), reading.unopened.end(),
                                      [&](const UnopenedPath &unopened) { return unopened.path == path; });
    if (!reading.faces.isEmpty() && problem == reading.unopened.end()) {
        // The same families in the same styles: each old face has its new one.
        qsizetype old = 0;
        QHash<std::size_t, QList<FontFileFace>> newFaces;
        bool same = true;
        for (const std::size_t i : rows) {
            QList<FontFileFace> faces = m_rows[i].faces;
            for (FontFileFace &face : faces) {
                if (face.path != path)
                    continue;
                ++old;
                const auto found = std::find_if(reading.faces.begin(), reading.faces.end(),
                                                [&](const FontFileFace &now) {
                                                    // Compared with the row's plain family, not its
                                                    // shown name, so a row called "Foo #2" still finds
                                                    // its faces under "Foo".
                                                    return now.path == path && now.index == face.index
                                                        && SameStyle(now, face) && RowName(now) == m_rows[i].family;
                                                });
                if (found == reading.faces.end())
                    same = false;
                else
                    face = *found;
            }
            newFaces.insert(i, faces);
        }
        // The counts have to agree as well: a file that gained a face has a match for each old
        // one, yet needs its rows made anew.
        if (same && old == reading.faces.size() && state) {
            // The kept bytes are those of the former reading; letting them go first also gives
            // their room back to the new copies.
            ForgetKept(path);
            for (const std::size_t i : rows) {
                Row &row = m_rows[i];
                // A row never drawn is drawn from the file as it is now when it is.
                if (!row.drawn && !row.renamed) {
                    // Its bytes are kept all the same: a file that changed once will again.
                    if (!m_kept.contains(path))
                        if (const std::optional<MemoryCopy> copy = MemoryCopyOf(path, *state,
                                                                                m_bounds.bytes - m_copyBytes)) {
                            m_copyBytes += copy->bytes;
                            m_kept.insert(path, *copy);
                        }
                    row.faces = newFaces.value(i);
                    row.facts.clear();
                    for (const FontFileFace &face : std::as_const(row.faces))
                        row.facts.append(FactsOf(face, row.details.name, row.renamed));
                    row.read = QDateTime::currentDateTime();
                    row.now = FileNow::Read;
                    row.lost.reset();
                    result.rows.append(row.details.name);
                } else if (NewVersion(row, newFaces.value(i), result.added)) {
                    result.rows.append(row.details.name);
                }
            }
            return result;
        }
        for (const std::size_t i : rows) {
            Row &row = m_rows[i];
            row.lost = LostFile{path, true};
            row.replaced = true;
            // Without this, Add would take the faces for opened ones and pass over them.
            for (const FontFileFace &face : std::as_const(row.faces))
                m_openedFaces.remove(face.path + QLatin1Char('#') + QString::number(face.index));
            result.rows.append(row.details.name);
        }
        ForgetKept(path);
        // Called after the loop, as it can grow m_rows and the references to rows end there.
        const Added added = Add(reading.faces);
        result.added.rows += added.rows;
        result.added.usable += added.usable;
        result.added.overLimit += added.overLimit;
        return result;
    }
    // A reading with neither faces nor a stated problem counts as damaged.
    const FontFileProblem why = problem != reading.unopened.end() ? problem->problem : FontFileProblem::Damaged;
    // Nothing Qt could be handed without blocking, or nothing at all: greyed until it returns.
    const bool gone = why == FontFileProblem::Missing || why == FontFileProblem::LinkLoop
        || why == FontFileProblem::Unreadable || why == FontFileProblem::Fifo || why == FontFileProblem::Device
        || why == FontFileProblem::Socket || why == FontFileProblem::NoFontsInFolder;
    const FileNow now = why == FontFileProblem::Truncated || why == FontFileProblem::Empty ? FileNow::Incomplete
                                                                                           : FileNow::NotAFont;
    for (const std::size_t i : rows) {
        Row &row = m_rows[i];
        if (gone && !row.lost) {
            row.lost = LostFile{path, false};
        } else if (!gone && !row.lost) {
            // The row can go on without its file only when the bytes of each of its files are in
            // memory.
            const bool kept = std::all_of(row.faces.begin(), row.faces.end(),
                                          [&](const FontFileFace &face) { return m_kept.contains(face.path); });
            if (row.version == 0 && !row.renamed && !kept) {
                // Drawn from its file, whose bytes as read are gone: nothing to draw until it is whole.
                row.lost = LostFile{path, false};
            } else {
                row.now = now;
                // Drawn from its files so far: from now on from copies of what was read of them.
                if (row.drawn && row.version == 0 && !row.renamed)
                    NewVersion(row, row.faces, result.added, true);
            }
        } else {
            // A row lost already stays as it was marked and is not reported again.
            continue;
        }
        result.rows.append(row.details.name);
    }
    if (gone)
        ForgetKept(path);
    return result;
}

// Makes sure a row about to be drawn can outlive a change of its file, by keeping the bytes in
// memory. Rows with a version of their own or a renamed copy need none, as they are not drawn from
// the file.
void OpenedFontSource::KeepDrawn(Row &row, Added &added)
{
    row.drawn = true;
    if (row.version > 0 || row.renamed || row.installed || row.lost)
        return;
    // Its file went bad before it was first drawn: what was read is drawn.
    if (row.now != FileNow::Read) {
        NewVersion(row, row.faces, added, true);
        return;
    }
    for (const FontFileFace &face : std::as_const(row.faces)) {
        if (m_kept.contains(face.path))
            continue;
        const std::optional<MemoryCopy> copy = MemoryCopyOf(face.path, face.file, m_bounds.bytes - m_copyBytes);
        // Over the bound, or no copy to be had: the row is drawn from its file as before, and Take
        // greys it if that file goes bad.
        if (!copy)
            return;
        m_copyBytes += copy->bytes;
        m_kept.insert(face.path, *copy);
    }
}

void OpenedFontSource::ForgetKept(const QString &path)
{
    const auto kept = m_kept.constFind(path);
    if (kept == m_kept.constEnd())
        return;
    // The entry is erased last, since its size is still needed to give the bytes back to the
    // shared bound.
    ForgetMemoryCopy(*kept);
    m_copyBytes -= kept->bytes;
    m_kept.erase(kept);
}

// Moves a row to fresh copies under a new family name. The new facts are gathered aside and the
// row is written only once each face has its copy, so a false result leaves it drawing what it
// drew before.
bool OpenedFontSource::NewVersion(Row &row, const QList<FontFileFace> &faces, Added &added, bool fromKept)
{
    if (fromKept && std::any_of(faces.begin(), faces.end(), [&](const FontFileFace &face) {
            return !m_kept.contains(face.path);
        }))
        return false;
    // The copies made with the reading, when there is one for each face under one family.
    QList<int> prepared;
    if (m_prepared && !fromKept)
        for (const FontFileFace &face : faces)
            for (qsizetype i = 0; i < m_prepared->size(); ++i)
                if (m_preparedFaces->at(i).path == face.path && m_preparedFaces->at(i).index == face.index
                    && !m_prepared->at(i).path.isEmpty()
                    && m_prepared->at(i).family == m_prepared->at(prepared.isEmpty() ? i : prepared.front()).family) {
                    prepared.append(int(i));
                    break;
                }
    // A partial set is dropped and all copies are made anew. The size is tested first: without
    // prepared copies m_prepared may be null, and a row has at least one face, so the second test
    // is not reached.
    if (prepared.size() != faces.size() || Taken(m_prepared->at(prepared.front()).family))
        prepared.clear();
    QString drawn;
    int version = row.version + 1;
    if (!prepared.isEmpty()) {
        drawn = m_prepared->at(prepared.front()).family;
    } else {
        // A row at version 0 tries "Foo #v1", then "Foo #v2" if that is taken.
        do
            drawn = row.details.name + QStringLiteral(" #v%1").arg(version++);
        while (Taken(drawn));
    }
    QList<FaceFacts> facts;
    QStringList copies;
    for (qsizetype at = 0; at < faces.size(); ++at) {
        const FontFileFace &face = faces.at(at);
        // Only the copying reads from the kept bytes; the facts below are still made from the face
        // with its real path.
        FontFileFace source = face;
        if (fromKept)
            source.path = m_kept.value(face.path).path;
        RenamedFace copy;
        if (m_copies >= m_bounds.faces) {
            copy = RenamedFace{{}, 0, true, -1, {}};
        } else if (!prepared.isEmpty()) {
            copy = m_prepared->at(prepared.at(at));
            // Prepared copies were made without a limit, so the bound is applied here. One that is
            // refused is not marked as taken, and TakeReading lets it go.
            if (copy.bytes > m_bounds.bytes - m_copyBytes)
                copy = RenamedFace{{}, copy.bytes, true, -1, {}};
            else
                m_preparedTaken.insert(prepared.at(at));
        } else {
            copy = FaceUnderOtherName(source, drawn, m_bounds.bytes - m_copyBytes);
        }
        if (copy.overLimit && !added.overLimit.contains(face.path))
            added.overLimit.append(face.path);
        // Over the bounds, or changed again since it was read (the next reading brings that).
        if (copy.path.isEmpty())
            return false;
        // Earlier versions' copies stay counted: in this file only ForgetKept gives bytes back,
        // and the number of copies only grows.
        ++m_copies;
        m_copyBytes += copy.bytes;
        copies.append(copy.path);
        FaceFacts faceFacts = FactsOf(face, row.details.name, row.renamed);
        // The row's shown name stays the same across versions; the drawn family and file say what
        // is really drawn.
        faceFacts.drawnFamily = drawn;
        faceFacts.drawnFile = copy.path;
        facts.append(faceFacts);
    }
    row.faces = faces;
    row.facts = facts;
    ++row.version;
    // A version made from kept bytes shows what was read before, so the time of reading and the
    // file's state are left alone.
    if (!fromKept) {
        row.read = QDateTime::currentDateTime();
        row.now = FileNow::Read;
        row.lost.reset();
    }
    added.usable += copies;
    return true;
}

QStringList OpenedFontSource::OpenedFiles() const
{
    QStringList files;
    QSet<QString> seen;
    for (const Row &row : m_rows)
        if (!row.replaced && !row.installed)
            for (const FontFileFace &face : row.faces)
                if (!seen.contains(face.path)) {
                    seen.insert(face.path);
                    files.append(face.path);
                }
    return files;
}

// A row that has been installed has no reading to speak of, while a name that is no row is asked
// of the installed source.
std::optional<FontSource::FileRead> OpenedFontSource::LastRead(const QString &family) const
{
    const Row *row = Find(family);
    if (!row)
        return m_installed.LastRead(family);
    if (row->installed)
        return std::nullopt;
    return FileRead{row->read, row->now};
}

std::optional<FontSource::LostFile> OpenedFontSource::Lost(const QString &family) const
{
    const Row *row = Find(family);
    return row ? row->lost : m_installed.Lost(family);
}

// The pointer leads into m_rows, so it must not be held across an Add.
const OpenedFontSource::Row *OpenedFontSource::Find(const QString &family) const
{
    const auto at = m_byName.constFind(family);
    return at == m_byName.constEnd() ? nullptr : &m_rows[*at];
}

const FontFileFace &OpenedFontSource::Regular(const Row &row) const
{
    const auto regular = std::find_if(row.faces.begin(), row.faces.end(), IsRegular);
    // The first face is the next best by the order Add sorted them in. A row is made only with at
    // least one face, so there is one.
    return regular != row.faces.end() ? *regular : row.faces.front();
}

int OpenedFontSource::FontCount() const
{
    // The merged order is first made when a row is added; until then the installed source answers
    // by its own numbering.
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
    // Greyed by HasAllCharacters; what it lacks is not known, its note says why.
    if (row && !Unchanged(*row))
        return QString();
    return row ? Regular(*row).MissingCharacters(text) : m_installed.MissingCharacters(family, text);
}

bool OpenedFontSource::HasAllCharacters(const QString &family, const QString &text) const
{
    const Row *row = Find(family);
    if (row && !Unchanged(*row))
        return text.isEmpty();
    // The regular face speaks for the whole row, so a bold that lacks a character goes unnoticed
    // here.
    return row ? Regular(*row).MissingCharacters(text).isEmpty() : m_installed.HasAllCharacters(family, text);
}

QString OpenedFontSource::JapaneseStandIn(const QString &family) const
{
    // An opened font stands for itself.
    return Find(family) ? family : m_installed.JapaneseStandIn(family);
}

QStringList OpenedFontSource::LayoutFeatures(const QString &family) const
{
    const Row *row = Find(family);
    if (!row)
        return m_installed.LayoutFeatures(family);
    if (!Unchanged(*row) || row->facts.isEmpty())
        return {};
    return FaceFeatures(row->facts.front().file, row->facts.front().index);
}

std::optional<FaceCoverage> OpenedFontSource::Coverage(const QString &family) const
{
    const Row *row = Find(family);
    if (row && !Unchanged(*row))
        return std::nullopt;
    // The version drawn, whatever the file holds now.
    if (row && !row->facts.isEmpty() && !row->facts.front().drawnFile.isEmpty())
        return CoverageOfFace(FaceFile{row->facts.front().drawnFile, 0});
    // Named with its class, the call goes to the base version instead of back into this method.
    return row ? FontSource::Coverage(family) : m_installed.Coverage(family);
}

std::optional<FaceCoverage> OpenedFontSource::SetCoverage(const QString &family) const
{
    const Row *row = Find(family);
    if (row && !Unchanged(*row))
        return std::nullopt;
    if (row && !row->facts.isEmpty() && !row->facts.front().drawnFile.isEmpty())
        return CoverageOfFaceSets(FaceFile{row->facts.front().drawnFile, 0});
    return row ? FontSource::SetCoverage(family) : m_installed.SetCoverage(family);
}

bool OpenedFontSource::MeantForJapanese(const QString &family) const
{
    return Find(family) ? FontSource::MeantForJapanese(family) : m_installed.MeantForJapanese(family);
}

// Lists each file of an opened row once, even for a collection. An installed row is asked of the
// installed source by its name.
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
    // One restricted face is enough to mark the whole row.
    return std::any_of(row->faces.begin(), row->faces.end(),
                       [](const FontFileFace &face) { return EmbeddingRestricted(face.fsType); });
}
