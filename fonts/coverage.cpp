// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/coverage.h"

#include "core/nativepath.h"
#include "fonts/charsets.h"
#include "fonts/coverageblanks.h"
#include "fonts/fontregion.h"
#include "fonts/freetypeface.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Measures how much of the Japanese character sets a font face can draw. A face's fontconfig
// pattern comes from the installed faces or else from the file itself; its characters, less those
// with blank glyphs, are intersected with each prepared set, and cells found only under another
// mapping are added. Variation sequences are counted in a separate FreeType pass that only the
// full measurement runs. The table of installed faces and the prepared sets are shared between
// calls, the table under a lock.
struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter
{
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8 *Bytes(const QByteArray &text)
{
    return reinterpret_cast<const FcChar8 *>(text.constData());
}

QString Text(const FcChar8 *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// The null configuration means the current one. The caller owns the result, and strings read from
// its patterns last only as long as it does.
FontSet List(FcPattern *wanted, std::initializer_list<const char *> objects)
{
    FcObjectSet *set = FcObjectSetCreate();
    for (const char *object : objects)
        FcObjectSetAdd(set, object);
    FontSet found(FcFontList(nullptr, wanted, set));
    FcObjectSetDestroy(set);
    return found;
}

// The installed faces by file and index, made again when fontconfig's configuration or its
// fonts change (the application's fonts among them). It keeps its configuration alive.
class InstalledFaces
{
public:
    // The lock is held through the lookup and the taking of the reference, so no other thread can
    // rebuild the table in between. Null means that the face is not installed.
    Pattern Find(const QByteArray &file, int index)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        FcConfig *config = FcConfigGetCurrent();
        FcFontSet *system = FcConfigGetFonts(config, FcSetSystem);
        FcFontSet *application = FcConfigGetFonts(config, FcSetApplication);
        // Fonts can be added to a set in place, which leaves its address as it was; the counts
        // show that change.
        if (config != m_config || system != m_system || application != m_application || Count(system) != m_systemCount
            || Count(application) != m_applicationCount) {
            // The reference is taken before the old one is released: when only the fonts changed,
            // both are the same configuration, and its count must not drop in between.
            FcConfigReference(config);
            if (m_config)
                FcConfigDestroy(m_config);
            m_config = config;
            m_system = system;
            m_application = application;
            m_systemCount = Count(system);
            m_applicationCount = Count(application);
            m_faces.clear();
            Add(system);
            // Added last, so an application font replaces a system font of the same file and
            // index.
            Add(application);
        }
        const auto found = m_faces.constFind({file, index});
        if (found == m_faces.constEnd())
            return nullptr;
        // Only read: a reference, not a copy, so that many threads do not queue here.
        FcPatternReference(found.value());
        return Pattern(found.value());
    }

private:
    static int Count(const FcFontSet *set) { return set ? set->nfont : 0; }

    void Add(FcFontSet *set)
    {
        for (int i = 0; i < Count(set); ++i) {
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch
                && FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch)
                m_faces.insert({QByteArray(reinterpret_cast<const char *>(file)), index}, set->fonts[i]);
        }
    }

    std::mutex m_mutex;
    FcConfig *m_config = nullptr;
    FcFontSet *m_system = nullptr;
    FcFontSet *m_application = nullptr;
    int m_systemCount = -1;
    int m_applicationCount = -1;
    // The patterns belong to the font sets, not to this table. It is refilled when Find sees a
    // change, and callers get a reference of their own.
    QHash<QPair<QByteArray, int>, FcPattern *> m_faces;
};

// The installed face's pattern from fontconfig's cache, else the file read: the file need not
// be installed. Only regular files are read, so that a FIFO or a device cannot block.
Pattern PatternOf(const FaceFile &face)
{
    static InstalledFaces installed;
    const QByteArray file = NativePath(face.file);
    if (Pattern pattern = installed.Find(file, face.index))
        return pattern;
    if (!IsRegularFile(face.file))
        return nullptr;
    int count = 0;
    return Pattern(FcFreeTypeQuery(Bytes(file), static_cast<unsigned int>(face.index), nullptr, &count));
}

// The result is part of the pattern: it must not be destroyed, nor used once the pattern is gone.
FcCharSet *CharactersOf(FcPattern *pattern)
{
    FcCharSet *characters = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters) == FcResultMatch ? characters : nullptr;
}

// Takes the first English full name, else the first full name, else family and style. Names tagged
// ja and en, in that order, give the second. The text is copied, so it outlives the pattern.
QString FaceName(FcPattern *pattern)
{
    FcChar8 *name = nullptr;
    FcChar8 *lang = nullptr;
    QString first;
    for (int n = 0; FcPatternGetString(pattern, FC_FULLNAME, n, &name) == FcResultMatch; ++n) {
        if (n == 0)
            first = Text(name);
        // Names and their languages are parallel lists, paired by n.
        if (FcPatternGetString(pattern, FC_FULLNAMELANG, n, &lang) == FcResultMatch
            && QByteArray(reinterpret_cast<const char *>(lang)).startsWith("en"))
            return Text(name);
    }
    if (!first.isEmpty())
        return first;
    FcChar8 *family = nullptr;
    FcChar8 *style = nullptr;
    QString result;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch)
        result = Text(family);
    if (FcPatternGetString(pattern, FC_STYLE, 0, &style) == FcResultMatch)
        result += QLatin1Char(' ') + Text(style);
    return result;
}

// Each set as a fontconfig character set, made once: counting is then an intersection.
// Destroyed at exit: fontconfig keeps a set's pages as offsets, which a leak checker cannot
// follow, so a set left alive would be reported.
const std::vector<FcCharSet *> &SetCharacters()
{
    struct Sets
    {
        Sets()
        {
            for (const CharacterSet &set : JapaneseCharacterSets()) {
                FcCharSet *characters = FcCharSetCreate();
                for (int i = 0; i < set.size; ++i)
                    FcCharSetAddChar(characters, set.codes[i]);
                // The order must stay that of JapaneseCharacterSets: CoverageOfFaceSets pairs the
                // two lists by position.
                sets.push_back(characters);
            }
        }
        ~Sets()
        {
            for (FcCharSet *set : sets)
                FcCharSetDestroy(set);
        }
        Sets(const Sets &) = delete;
        Sets &operator=(const Sets &) = delete;
        std::vector<FcCharSet *> sets;
    };
    static const Sets made;
    return made.sets;
}

// fontconfig's character set of a face without the characters its glyphs leave blank.
class DrawnCharacters
{
public:
    // Without blank characters the face's own set is borrowed, so the pattern must outlive this
    // object; otherwise a reduced set is made, and m_own marks it as one to free. Null characters
    // are allowed, and Has is then false for every character.
    DrawnCharacters(const FaceFile &face, FcCharSet *characters) : m_characters(characters)
    {
        const std::shared_ptr<const std::vector<char32_t>> blank = characters ? BlankCharacters(face) : nullptr;
        if (!blank || blank->empty())
            return;
        FcCharSet *blanks = FcCharSetCreate();
        for (const char32_t c : *blank)
            FcCharSetAddChar(blanks, c);
        // Subtraction makes a new set. The pattern may be shared with fontconfig and other
        // threads, so its own set must stay unchanged.
        m_own = FcCharSetSubtract(characters, blanks);
        FcCharSetDestroy(blanks);
        m_characters = m_own;
    }
    ~DrawnCharacters()
    {
        if (m_own)
            FcCharSetDestroy(m_own);
    }
    DrawnCharacters(const DrawnCharacters &) = delete;
    DrawnCharacters &operator=(const DrawnCharacters &) = delete;
    FcCharSet *get() const { return m_characters; }
    bool Has(char32_t c) const { return m_characters && FcCharSetHasChar(m_characters, c); }

private:
    FcCharSet *m_characters = nullptr;
    FcCharSet *m_own = nullptr;
};

bool InSet(const CharacterSet &set, char32_t c)
{
    // Works only because the codes are ascending.
    return std::binary_search(set.codes, set.codes + set.size, c);
}

// Whether the face has a cell of the set under the other mapping, lacking it under the set's.
bool HasAlternate(const CharacterSet &set, char32_t c, const DrawnCharacters &drawn)
{
    // The callers check that the official character is lacking; here only the alternate is looked
    // for. A face that draws U+FF5E passes for U+301C, but only in a set that contains U+301C.
    for (const CharacterAlternate &alternate : JisCp932Alternates())
        if (alternate.official == c && drawn.Has(alternate.alternate))
            return InSet(set, c);
    return false;
}

void CountSequences(const FaceFile &face, FaceCoverage &coverage)
{
    const FreeTypeFace ft(face.file, face.index);
    if (!ft.face())
        return;
    // The lists FreeType returns last only until its next call.
    std::vector<FT_UInt32> selectors;
    // The list ends with a zero, and is null for a face without variation sequences.
    for (const FT_UInt32 *selector = FT_Face_GetVariantSelectors(ft.face()); selector && *selector; ++selector)
        selectors.push_back(*selector);
    for (const FT_UInt32 selector : selectors) {
        int count = 0;
        for (const FT_UInt32 *base = FT_Face_GetCharsOfVariant(ft.face(), selector); base && *base; ++base)
            ++count;
        // Each pair of base and selector counts once, so a base with two selectors in a range adds
        // two. Selectors outside both ranges, such as the Mongolian U+180B, are not counted.
        if (selector >= 0xE0100 && selector <= 0xE01EF)
            coverage.ideographicSequences += count;
        else if (selector >= 0xFE00 && selector <= 0xFE0F)
            coverage.standardizedSequences += count;
    }
}

}  // namespace

const SetCoverage *FaceCoverage::set(const QString &id) const
{
    for (const SetCoverage &s : sets)
        if (s.id == id)
            return &s;
    return nullptr;
}

// A face without a character set gives no value and skips the sequence pass. If FreeType cannot
// open the face, the set counts are still returned.
std::optional<FaceCoverage> CoverageOfFace(const FaceFile &face)
{
    std::optional<FaceCoverage> coverage = CoverageOfFaceSets(face);
    if (coverage)
        CountSequences(face, *coverage);
    return coverage;
}

std::optional<FaceCoverage> CoverageOfFaceSets(const FaceFile &face)
{
    const Pattern pattern = PatternOf(face);
    FcCharSet *characters = pattern ? CharactersOf(pattern.get()) : nullptr;
    if (!characters)
        return std::nullopt;
    const DrawnCharacters drawn(face, characters);
    FaceCoverage coverage;
    coverage.name = FaceName(pattern.get());
    const std::vector<FcCharSet *> &sets = SetCharacters();
    std::size_t n = 0;
    for (const CharacterSet &set : JapaneseCharacterSets()) {
        // The intersection counts official codes only. For a face with U+FF5E but not U+301C it
        // misses that cell, and the loop below adds 1; with both, the intersection has counted it
        // and the loop adds nothing.
        int covered = static_cast<int>(FcCharSetIntersectCount(drawn.get(), sets[n++]));
        for (const CharacterAlternate &alternate : JisCp932Alternates())
            if (!drawn.Has(alternate.official) && HasAlternate(set, alternate.official, drawn))
                ++covered;
        coverage.sets.append({QString::fromLatin1(set.id), covered, set.size});
    }
    // Kept apart from the covered counts: a face with 剥 but not 剝 adds 1 here, while 剝 stays
    // uncovered in its set.
    for (const CharacterAlternate &form : JoyoPermittedForms())
        if (!drawn.Has(form.official) && drawn.Has(form.alternate))
            ++coverage.permittedForms;
    coverage.basicKana = BasicKanaCount(drawn.get());
    return coverage;
}

// An unknown set id gives an empty list, just as full coverage does. A face whose characters
// cannot be read gives the whole set.
QList<char32_t> MissingFromSet(const FaceFile &face, const QString &setId)
{
    const CharacterSet *set = FindCharacterSet(setId.toLatin1().constData());
    const Pattern pattern = set ? PatternOf(face) : nullptr;
    FcCharSet *characters = pattern ? CharactersOf(pattern.get()) : nullptr;
    QList<char32_t> missing;
    if (!set)
        return missing;
    const DrawnCharacters drawn(face, characters);
    // Applies the same tests as the covered count, so U+301C is not listed when U+FF5E is drawn.
    // Permitted forms do not help here: 剝 is listed even if 剥 is there.
    for (int i = 0; i < set->size; ++i)
        if (!drawn.Has(set->codes[i]) && !HasAlternate(*set, set->codes[i], drawn))
            missing.append(set->codes[i]);
    return missing;
}

QList<FaceFile> FacesOfFile(const QString &path)
{
    QList<FaceFile> faces;
    if (!IsRegularFile(path))
        return faces;
    const QByteArray file = NativePath(path);
    int count = 0;
    const Pattern first(FcFreeTypeQuery(Bytes(file), 0, nullptr, &count));
    if (!first)
        return faces;
    // The query of face 0 also reports how many faces the file holds: a collection of 4 gives
    // indices 0 to 3.
    for (int index = 0; index < std::max(count, 1); ++index)
        faces.append({path, index});
    return faces;
}

QList<FaceFile> InstalledFacesOfFamily(const QString &family)
{
    const QByteArray name = family.toUtf8();
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, Bytes(name));
    // The families the window lists: bitmap fonts are not among them.
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    const FontSet found = List(wanted.get(), {FC_FILE, FC_INDEX});
    QList<FaceFile> faces;
    for (int i = 0; found && i < found->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetInteger(found->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
            continue;
        const FaceFile face{QFile::decodeName(reinterpret_cast<const char *>(file)), index};
        if (!faces.contains(face))
            faces.append(face);
    }
    // The order of fontconfig's list is not fixed; sorting by file and then by index makes the
    // result repeatable.
    std::sort(faces.begin(), faces.end(), [](const FaceFile &a, const FaceFile &b) {
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    return faces;
}
