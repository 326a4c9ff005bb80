#include "fonts/coverage.h"

#include "fonts/charsets.h"
#include "fonts/freetypeface.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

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

FontSet List(FcPattern *wanted, std::initializer_list<const char *> objects)
{
    FcObjectSet *set = FcObjectSetCreate();
    for (const char *object : objects)
        FcObjectSetAdd(set, object);
    FontSet found(FcFontList(nullptr, wanted, set));
    FcObjectSetDestroy(set);
    return found;
}

// The installed face's pattern from fontconfig's cache, else the file read: the file need not
// be installed. Only regular files are read, so that a FIFO or a device cannot block.
Pattern PatternOf(const FaceFile &face)
{
    const QByteArray file = QFile::encodeName(face.file);
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FILE, Bytes(file));
    FcPatternAddInteger(wanted.get(), FC_INDEX, face.index);
    const FontSet installed = List(wanted.get(), {FC_CHARSET, FC_FULLNAME, FC_FULLNAMELANG, FC_FAMILY, FC_STYLE});
    if (installed && installed->nfont > 0)
        return Pattern(FcPatternDuplicate(installed->fonts[0]));
    if (!QFileInfo(face.file).isFile())
        return nullptr;
    int count = 0;
    return Pattern(FcFreeTypeQuery(Bytes(file), static_cast<unsigned int>(face.index), nullptr, &count));
}

FcCharSet *CharactersOf(FcPattern *pattern)
{
    FcCharSet *characters = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters) == FcResultMatch ? characters : nullptr;
}

QString FaceName(FcPattern *pattern)
{
    FcChar8 *name = nullptr;
    FcChar8 *lang = nullptr;
    QString first;
    for (int n = 0; FcPatternGetString(pattern, FC_FULLNAME, n, &name) == FcResultMatch; ++n) {
        if (n == 0)
            first = Text(name);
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
const std::vector<FcCharSet *> &SetCharacters()
{
    static const std::vector<FcCharSet *> sets = [] {
        std::vector<FcCharSet *> made;
        for (const CharacterSet &set : JapaneseCharacterSets()) {
            FcCharSet *characters = FcCharSetCreate();
            for (int i = 0; i < set.size; ++i)
                FcCharSetAddChar(characters, set.codes[i]);
            made.push_back(characters);
        }
        return made;
    }();
    return sets;
}

void CountSequences(const FaceFile &face, FaceCoverage &coverage)
{
    const FreeTypeFace ft(face.file, face.index);
    if (!ft.face())
        return;
    // The lists FreeType returns last only until its next call.
    std::vector<FT_UInt32> selectors;
    for (const FT_UInt32 *selector = FT_Face_GetVariantSelectors(ft.face()); selector && *selector; ++selector)
        selectors.push_back(*selector);
    for (const FT_UInt32 selector : selectors) {
        int count = 0;
        for (const FT_UInt32 *base = FT_Face_GetCharsOfVariant(ft.face(), selector); base && *base; ++base)
            ++count;
        if (selector >= 0xE0100 && selector <= 0xE01EF)
            coverage.ideographicSequences += count;
        else if (selector >= 0xFE00 && selector <= 0xFE0F)
            coverage.standardizedSequences += count;
    }
}

} // namespace

const SetCoverage *FaceCoverage::set(const QString &id) const
{
    for (const SetCoverage &s : sets)
        if (s.id == id)
            return &s;
    return nullptr;
}

std::optional<FaceCoverage> CoverageOfFace(const FaceFile &face)
{
    const Pattern pattern = PatternOf(face);
    FcCharSet *characters = pattern ? CharactersOf(pattern.get()) : nullptr;
    if (!characters)
        return std::nullopt;
    FaceCoverage coverage;
    coverage.name = FaceName(pattern.get());
    const std::vector<FcCharSet *> &sets = SetCharacters();
    std::size_t n = 0;
    for (const CharacterSet &set : JapaneseCharacterSets()) {
        const int covered = static_cast<int>(FcCharSetIntersectCount(characters, sets[n++]));
        coverage.sets.append({QString::fromLatin1(set.id), covered, set.size});
    }
    CountSequences(face, coverage);
    return coverage;
}

QList<char32_t> MissingFromSet(const FaceFile &face, const QString &setId)
{
    const CharacterSet *set = FindCharacterSet(setId.toLatin1().constData());
    const Pattern pattern = set ? PatternOf(face) : nullptr;
    FcCharSet *characters = pattern ? CharactersOf(pattern.get()) : nullptr;
    QList<char32_t> missing;
    if (!set)
        return missing;
    for (int i = 0; i < set->size; ++i)
        if (!characters || !FcCharSetHasChar(characters, set->codes[i]))
            missing.append(set->codes[i]);
    return missing;
}

QList<FaceFile> FacesOfFile(const QString &path)
{
    QList<FaceFile> faces;
    if (!QFileInfo(path).isFile())
        return faces;
    const QByteArray file = QFile::encodeName(path);
    int count = 0;
    const Pattern first(FcFreeTypeQuery(Bytes(file), 0, nullptr, &count));
    if (!first)
        return faces;
    for (int index = 0; index < std::max(count, 1); ++index)
        faces.append({path, index});
    return faces;
}

QList<FaceFile> InstalledFacesOfFamily(const QString &family)
{
    const QByteArray name = family.toUtf8();
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, Bytes(name));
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
    std::sort(faces.begin(), faces.end(), [](const FaceFile &a, const FaceFile &b) {
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    return faces;
}
