// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontconfigsource.h"

#include "fonts/coverageblanks.h"
#include "fonts/fontcatalogue.h"
#include "fonts/fontmatch.h"
#include "fonts/fontregion.h"
#include "fonts/namedecoding.h"
#include "fonts/variations.h"
#include "fonts/variationsequences.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <QSet>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter
{
    void operator()(FcObjectSet *s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet *s) const { FcFontSetDestroy(s); }
};

QString Utf8(const FcChar8 *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

bool IsJapanese(const FcChar8 *lang)
{
    return FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8 *>("ja")) == 0;
}

// Every value of a name element, and the one to show: the Japanese one where there is one,
// else the English one (for styles) or the first.
struct Names
{
    QStringList all;
    QString chosen;
};

Names NamesOf(FcPattern *font, const char *object, const char *langObject, bool japaneseFirst)
{
    Names names;
    QString english;
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &name) == FcResultMatch; ++i) {
        FcChar8 *lang = nullptr;
        const bool hasLang = FcPatternGetString(font, langObject, i, &lang) == FcResultMatch;
        const QString text = hasLang ? FontconfigNameText(Utf8(name), Utf8(lang)) : Utf8(name);
        if (!names.all.contains(text))
            names.all.append(text);
        if (!hasLang || text != Utf8(name))
            continue;
        if (japaneseFirst && IsJapanese(lang) && names.chosen.isEmpty())
            names.chosen = text;
        if (english.isEmpty() && FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8 *>("en")) == 0)
            english = text;
    }
    if (names.chosen.isEmpty())
        names.chosen = !japaneseFirst && !english.isEmpty() ? english : names.all.value(0);
    return names;
}

// How far a face is from the regular one that a family's name alone gives.
int DistanceFromRegular(FcPattern *font)
{
    // The defaults stand when the face has no such element or its value cannot be read as an
    // integer.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // Weights differ by far less than 1000, so an upright face is always nearer than a slanted
    // one: bold upright gives 200 - 80 = 120, regular italic 1000.
    return std::abs(weight - FC_WEIGHT_REGULAR) + (slant != FC_SLANT_ROMAN ? 1000 : 0);
}

// The values of a name element with their languages.
void ValuesOf(FcPattern *font, const char *object, const char *langObject, QStringList &values, QStringList &langs)
{
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i) {
        FcChar8 *lang = nullptr;
        const QString raw = Utf8(value);
        const QString language = FcPatternGetString(font, langObject, i, &lang) == FcResultMatch ? Utf8(lang)
                                                                                                 : QString();
        const QString text = FontconfigNameText(raw, language);
        // A Mac Japanese name read again is shown, but fontconfig matches only what it read: a
        // language of its own keeps it from being the name the row goes by.
        values.append(text);
        langs.append(text == raw ? language : QStringLiteral("ja-x-mac"));
    }
}

// Whether a face has two styles in one language: its typographic names differ from its legacy
// ones. Read without making strings: it is asked of every face.
bool HasTypographicNames(FcPattern *font)
{
    static const FcChar8 kNone[] = "";
    const FcChar8 *seen[32];
    int count = 0;
    FcChar8 *style = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_STYLE, i, &style) == FcResultMatch; ++i) {
        FcChar8 *lang = nullptr;
        const FcChar8 *it = FcPatternGetString(font, FC_STYLELANG, i, &lang) == FcResultMatch ? lang : kNone;
        for (int j = 0; j < count; ++j)
            if (std::strcmp(reinterpret_cast<const char *>(seen[j]), reinterpret_cast<const char *>(it)) == 0)
                return true;
        if (count < 32)
            seen[count++] = it;
    }
    return false;
}

// A face's family names: every one, the legacy one to show, and its typographic family where it
// has typographic names.
struct Families
{
    bool typographic = false;
    Names legacy;
    QString typographicFamily;  // empty without typographic names
};

// The one to show of some names: the Japanese one where there is one, else the English one,
// else the first.
struct Chooser
{
    QString japanese;
    QString english;
    QString first;
    void Offer(const QString &name, const QString &lang)
    {
        if (name.isEmpty())
            return;
        if (first.isEmpty())
            first = name;
        if (japanese.isEmpty() && lang.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0)
            japanese = name;
        if (english.isEmpty() && lang.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
            english = name;
    }
    QString Chosen() const { return !japanese.isEmpty() ? japanese : !english.isEmpty() ? english : first; }
};

// The family names of a face. A face with typographic names (name IDs 16, 17) that differ from
// its legacy ones (IDs 1, 2) has two styles in a language, and fontconfig gives its typographic
// family before the legacy one: the last family of each language is then the legacy one, the
// first the typographic one. Other faces: the first of each language (later ones are old records
// of the same name).
Families FamiliesOf(FcPattern *font)
{
    QStringList names;
    QStringList langs;
    ValuesOf(font, FC_FAMILY, FC_FAMILYLANG, names, langs);
    Families result;
    result.typographic = HasTypographicNames(font);
    Chooser legacy;
    Chooser typographic;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!result.legacy.all.contains(names[i]))
            result.legacy.all.append(names[i]);
        const qsizetype first = langs.indexOf(langs[i]);
        if ((result.typographic ? langs.lastIndexOf(langs[i]) : first) == i)
            legacy.Offer(names[i], langs[i]);
        if (result.typographic && first == i)
            typographic.Offer(names[i], langs[i]);
    }
    result.legacy.chosen = legacy.Chosen();
    result.typographicFamily = typographic.Chosen();
    return result;
}

// A face's full names (name ID 4), the one shown Japanese where there is one, else English.
Names FullNamesOf(FcPattern *font)
{
    Names names;
    Chooser chooser;
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FULLNAME, i, &name) == FcResultMatch; ++i) {
        FcChar8 *lang = nullptr;
        const QString language = FcPatternGetString(font, FC_FULLNAMELANG, i, &lang) == FcResultMatch ? Utf8(lang)
                                                                                                      : QString();
        const QString raw = Utf8(name);
        const QString text = language.isEmpty() ? raw : FontconfigNameText(raw, language);
        if (!names.all.contains(text))
            names.all.append(text);
        // A name read again from a Mac record is shown, never the one the row goes by.
        if (text == raw)
            chooser.Offer(text, language);
    }
    names.chosen = chooser.Chosen();
    return names;
}

// The faces' strings, UTF-8, each ended by a zero, in one block: a string is its offset.
class TextPool
{
public:
    // Marks a text that was not there, as opposed to an empty one, which has an offset of its own.
    // Offsets have 32 bits, so the block must stay below 4 GiB.
    static constexpr quint32 kAbsent = ~quint32(0);
    quint32 Add(const char *text, std::size_t length)
    {
        const auto at = quint32(m_text.size());
        m_text.append(text, length);
        m_text.push_back('\0');
        return at;
    }
    quint32 Add(const char *text) { return text ? Add(text, std::strlen(text)) : kAbsent; }
    quint32 Add(const QString &text) { return text.isNull() ? kAbsent : Add(text.toUtf8()); }
    quint32 Add(const QByteArray &text) { return Add(text.constData(), std::size_t(text.size())); }
    // The same text once, however often it is added.
    quint32 Shared(const char *text, std::size_t length)
    {
        // Wraps the caller's bytes without copying them, for the lookup only.
        const quint32 found = m_shared.value(QByteArray::fromRawData(text, qsizetype(length)), kAbsent);
        if (found != kAbsent)
            return found;
        const quint32 at = Add(text, length);
        // This key must own its bytes, since the caller's may belong to a fontconfig pattern or a
        // temporary.
        m_shared.insert(QByteArray(text, qsizetype(length)), at);
        return at;
    }
    quint32 Shared(const char *text) { return text ? Shared(text, std::strlen(text)) : kAbsent; }
    quint32 Shared(const QString &text) { return text.isNull() ? kAbsent : Shared(text.toUtf8().constData()); }
    // The pointer holds only until the next Add or Done, either of which may move the block;
    // offsets stay good. Not to be called with kAbsent, which Text checks for first.
    const char *At(quint32 at) const { return m_text.data() + at; }
    QString Text(quint32 at) const { return at == kAbsent ? QString() : QString::fromUtf8(At(at)); }
    // To be called after the last text is added: without the index, Shared would store known texts
    // again. Offsets already given out are unaffected.
    void Done()
    {
        m_shared = {};
        m_text.shrink_to_fit();
    }

private:
    std::string m_text;
    QHash<QByteArray, quint32> m_shared;
};

// What the facts of a face are made of.
struct StoredFace
{
    quint32 folder = TextPool::kAbsent;  // of the file, with its last slash; shared
    quint32 file = TextPool::kAbsent;  // the rest of its path
    quint32 family = TextPool::kAbsent;
    quint32 legacyFamily = TextPool::kAbsent;
    quint32 style = TextPool::kAbsent;
    quint32 fullName = TextPool::kAbsent;
    quint32 postscriptName = TextPool::kAbsent;
    quint32 format = TextPool::kAbsent;
    int index = 0;
    int weight = 400;
    int width = 100;
    int version = 0;
    bool italic = false;
    bool variable = false;
};

StoredFace StoreFace(FcPattern *font, bool typographic, const QString &style, const QString &legacyFamily,
                     TextPool &pool, bool variable)
{
    StoredFace face;
    face.variable = variable;
    FcChar8 *file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        const char *path = reinterpret_cast<const char *>(file);
        const char *slash = std::strrchr(path, '/');
        const std::size_t folder = slash ? std::size_t(slash - path) + 1 : 0;
        face.folder = pool.Shared(path, folder);
        face.file = pool.Add(path + folder);
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcChar8 *text = nullptr;
    if (typographic && FcPatternGetString(font, FC_FAMILY, 0, &text) == FcResultMatch)
        face.family = pool.Shared(reinterpret_cast<const char *>(text));
    face.legacyFamily = pool.Shared(legacyFamily);
    face.style = pool.Shared(style);
    face.fullName = pool.Add(NamesOf(font, FC_FULLNAME, FC_FULLNAMELANG, false).chosen);
    if (FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &text) == FcResultMatch)
        face.postscriptName = pool.Add(reinterpret_cast<const char *>(text));
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    face.weight = FcWeightToOpenType(weight);
    int width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(font, FC_WIDTH, 0, &width);
    face.width = width;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    face.italic = slant != FC_SLANT_ROMAN;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &text) == FcResultMatch)
        face.format = pool.Shared(reinterpret_cast<const char *>(text));
    int version = 0;
    if (FcPatternGetInteger(font, FC_FONTVERSION, 0, &version) == FcResultMatch && version > 0)
        face.version = version;
    return face;
}

FaceFacts FactsOf(const StoredFace &face, const TextPool &pool)
{
    FaceFacts facts;
    if (face.folder != TextPool::kAbsent)
        facts.file = QFile::decodeName(QByteArray(pool.At(face.folder)) + pool.At(face.file));
    facts.index = face.index;
    facts.family = pool.Text(face.family);
    facts.legacyFamily = pool.Text(face.legacyFamily);
    facts.style = pool.Text(face.style);
    facts.fullName = pool.Text(face.fullName);
    facts.postscriptName = pool.Text(face.postscriptName);
    facts.weight = face.weight;
    facts.width = face.width;
    facts.italic = face.italic;
    facts.format = pool.Text(face.format);
    if (face.version > 0)
        facts.version = QString::number(double(face.version) / 65536.0, 'f', 3);
    facts.variable = face.variable;
    if (face.variable) {
        // Read when asked, one row at a time: the catalogue keeps no axes.
        const FaceVariation variation = VariationOf(facts.file, facts.index);
        facts.variationSettings = VariationSettings(variation.axes, variation.coordinates);
    }
    return facts;
}

struct Face
{
    FcPattern *font = nullptr;
    QString style;
    QString legacyFamily;
    QString typographicFamily;  // empty without typographic names
    bool typographic = false;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    int distance = 0;
    bool variable = false;  // the whole of a variable font, besides its named instances
};

// Whether two faces of a family are alike in all the list orders by.
bool Alike(const Face &a, const Face &b)
{
    return a.weight == b.weight && a.slant == b.slant && a.width == b.width && a.style == b.style;
}

QByteArray FileOf(FcPattern *font)
{
    FcChar8 *file = nullptr;
    return FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch
        ? QByteArray(reinterpret_cast<const char *>(file))
        : QByteArray();
}

bool IsLink(const QByteArray &path)
{
    struct stat status
    {
    };
    return ::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Whether two faces are one, the same face of the same file under two paths (a link to it, as
// Debian's fonts-japanese-mincho.ttf is). The file kept is the one that is not a link. Only faces
// alike in every other way have their files looked at.
bool SameFace(Face &kept, const Face &other)
{
    int keptIndex = 0;
    int otherIndex = 0;
    FcPatternGetInteger(kept.font, FC_INDEX, 0, &keptIndex);
    FcPatternGetInteger(other.font, FC_INDEX, 0, &otherIndex);
    if (keptIndex != otherIndex || kept.weight != other.weight || kept.slant != other.slant || kept.width != other.width
        || kept.style != other.style)
        return false;
    const QByteArray keptFile = FileOf(kept.font);
    const QByteArray otherFile = FileOf(other.font);
    if (keptFile == otherFile)
        return true;
    struct stat a
    {
    };
    struct stat b
    {
    };
    if (keptFile.isEmpty() || otherFile.isEmpty() || ::stat(keptFile.constData(), &a) != 0
        || ::stat(otherFile.constData(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return false;
    if (IsLink(keptFile) && !IsLink(otherFile))
        kept.font = other.font;
    return true;
}

// The characters the regular face maps to empty glyphs.
std::shared_ptr<const std::vector<char32_t>> RegularBlanks(const QList<FaceFacts> &faces)
{
    return faces.isEmpty() ? nullptr : BlankCharacters(FaceFile{faces.front().file, faces.front().index});
}

// A text with variation sequences is measured against the face's file: fontconfig's character
// set has no sequences.
QString MissingWithSequences(const QList<FaceFacts> &faces, const QString &text)
{
    if (faces.isEmpty())
        return CharactersWithoutSequences(
                   text, [](char32_t) { return false; }, [](char32_t, char32_t) { return false; })
            .join(QString());
    const FaceFacts &regular = faces.front();
    return MissingCharactersOfFace(FaceFile{regular.file, regular.index}, text).join(QString());
}

}  // namespace

struct FontconfigSource::Family
{
    FamilyDetails details;
    FcCharSet *characters = nullptr;  // the regular face's: a reference of the catalogue's own
    quint32 firstFace = 0;  // in the catalogue's faces, in the order of the styles
    quint32 faceCount = 0;
};

struct FontconfigSource::Catalogue
{
    Catalogue() = default;
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;
    ~Catalogue()
    {
        for (const Family &family : families)
            if (family.characters)
                FcCharSetDestroy(family.characters);
    }
    std::vector<Family> families;  // in collation order
    std::vector<StoredFace> faces;
    TextPool text;
    QHash<QString, std::size_t> byName;  // every name of every family
};

FontconfigSource::FontconfigSource()
{
    m_readerPool.setMaxThreadCount(1);
}

FontconfigSource::~FontconfigSource()
{
    m_reader.waitForFinished();
    if (m_textCharacters)
        FcCharSetDestroy(m_textCharacters);
}

void FontconfigSource::ReadAhead()
{
    if (m_catalogue || m_reading.valid())
        return;
    // The catalogue is handed over before the thread lets go of fontconfig's list, through a
    // promise of the standard library: a QFuture's result is taken only once the whole task is
    // done, and ThreadSanitizer sees the standard library's hand-over but not Qt's.
    auto promise = std::make_shared<std::promise<std::unique_ptr<Catalogue>>>();
    m_reading = promise->get_future();
    m_reader = QtConcurrent::run(&m_readerPool, [promise] {
        FcFontSet *listed = nullptr;
        try {
            promise->set_value(Load(&listed));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
        // Let go of once the catalogue is handed over: with thousands of fonts it takes a while.
        if (listed)
            FcFontSetDestroy(listed);
#ifdef __GLIBC__
        // This thread's pages would stay resident.
        malloc_trim(0);
#endif
    });
}

const FontconfigSource::Catalogue &FontconfigSource::Read() const
{
    // Waits for the reading thread when there is one. A future gives its value once, so the
    // catalogue is kept here for later calls.
    if (!m_catalogue)
        m_catalogue = m_reading.valid() ? m_reading.get() : Load();
    return *m_catalogue;
}

std::unique_ptr<FontconfigSource::Catalogue> FontconfigSource::Load(FcFontSet **listedOut)
{
    if (!FcInit())
        throw std::runtime_error("fontconfig を初期化できません (フォント一覧を読めません)");

    auto catalogue = std::make_unique<Catalogue>();
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_WEIGHT, FC_SLANT, FC_LANG, FC_CHARSET,
                         FC_FILE, FC_INDEX, FC_FULLNAME, FC_FULLNAMELANG, FC_POSTSCRIPT_NAME, FC_WIDTH, FC_FONTFORMAT,
                         FC_FONTVERSION, FC_VARIABLE, nullptr));
    // About 1 KiB a face: only what the rows need is kept, and the list goes once read.
    std::unique_ptr<FcFontSet, FontSetDeleter> listed(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!listed)
        throw std::runtime_error("fontconfig からフォント一覧を読めません");

    // The faces by their four-style family: its regular face takes the family's name, the others
    // their full names.
    struct Group
    {
        QString name;
        QStringList names;  // every family name of its faces
        std::vector<Face> faces;
    };
    std::vector<Group> groups;
    QHash<QString, std::size_t> byShown;
    const FcFontSet *fonts = listed.get();
    // The files of variable fonts: their named instances are faces of a variable font too.
    QSet<QByteArray> variableFiles;
    groups.reserve(std::size_t(fonts->nfont));
    byShown.reserve(fonts->nfont);
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        const Families names = FamiliesOf(font);
        const Names &families = names.legacy;
        if (families.chosen.isEmpty())
            continue;
        auto found = byShown.constFind(families.chosen);
        if (found == byShown.constEnd()) {
            found = byShown.insert(families.chosen, groups.size());
            groups.emplace_back();
            groups.back().name = families.chosen;
        }
        Group &group = groups[*found];
        for (const QString &name : families.all)
            if (!group.names.contains(name))
                group.names.append(name);
        Face face;
        face.font = font;
        face.typographic = names.typographic;
        face.typographicFamily = names.typographicFamily;
        face.style = NamesOf(font, FC_STYLE, FC_STYLELANG, false).chosen;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &face.weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &face.slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &face.width);
        face.distance = DistanceFromRegular(font);
        FcBool variable = FcFalse;
        face.variable = FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable;
        if (face.variable)
            variableFiles.insert(FileOf(font));
        if (std::none_of(group.faces.begin(), group.faces.end(), [&](Face &other) { return SameFace(other, face); }))
            group.faces.push_back(face);
    }

    struct Gathered
    {
        Family family;
        std::vector<Face> faces;
        RowPlace place;
    };
    std::vector<Gathered> gathered;
    QHash<QString, std::size_t> rowByName;
    gathered.reserve(std::size_t(fonts->nfont));
    rowByName.reserve(fonts->nfont);
    for (Group &group : groups) {
        // A variable font's named instances are its faces; the font as a whole is none of its own.
        group.faces.erase(
            std::remove_if(group.faces.begin(), group.faces.end(),
                           [&](const Face &face) {
                               return face.variable
                                   && std::any_of(group.faces.begin(), group.faces.end(), [&](const Face &other) {
                                          return !other.variable && FileOf(other.font) == FileOf(face.font);
                                      });
                           }),
            group.faces.end());
        const auto regular = std::min_element(group.faces.begin(), group.faces.end(), [](const Face &a, const Face &b) {
            if (a.distance != b.distance)
                return a.distance < b.distance;
            if (a.weight != b.weight)
                return a.weight < b.weight;
            if (a.slant != b.slant)
                return a.slant < b.slant;
            // A variable font's own face (index 0, its defaults) before an instance alike in
            // weight and slope, whatever order fontconfig lists them in.
            int aIndex = 0;
            int bIndex = 0;
            FcPatternGetInteger(a.font, FC_INDEX, 0, &aIndex);
            FcPatternGetInteger(b.font, FC_INDEX, 0, &bIndex);
            return aIndex < bIndex;
        });
        std::vector<std::pair<const Face *, QString>> named;
        for (auto face = group.faces.begin(); face != group.faces.end(); ++face) {
            QString name = group.name;
            QStringList otherNames;
            // The same face in another file (a Type 1 font beside its OpenType one) is in the same row.
            const auto alike = std::find_if(named.begin(), named.end(),
                                            [&](const auto &earlier) { return Alike(*earlier.first, *face); });
            if (face != regular && !Alike(*regular, *face)) {
                const Names full = FullNamesOf(face->font);
                const QString plain = face->style.isEmpty() ? group.name : group.name + QLatin1Char(' ') + face->style;
                name = alike != named.end() ? alike->second : full.all.contains(plain) ? plain : full.chosen;
                if (name.isEmpty() || name == group.name)
                    name = plain;
                named.emplace_back(&*face, name);
                for (const QString &other : full.all)
                    if (other != name)
                        otherNames.append(other);
            } else {
                for (const QString &other : std::as_const(group.names))
                    if (other != name)
                        otherNames.append(other);
            }
            face->legacyFamily = group.name;
            auto found = rowByName.constFind(name);
            if (found == rowByName.constEnd()) {
                found = rowByName.insert(name, gathered.size());
                gathered.emplace_back();
                Gathered &row = gathered.back();
                row.family.details.name = name;
                row.place = {face->typographic && !face->typographicFamily.isEmpty() ? face->typographicFamily
                                                                                     : group.name,
                             name, FcWeightToOpenType(face->weight), face->width, face->slant};
            }
            Gathered &row = gathered[*found];
            if (std::any_of(row.faces.begin(), row.faces.end(), [&](Face &other) { return SameFace(other, *face); }))
                continue;
            FamilyDetails &details = row.family.details;
            for (const QString &other : std::as_const(otherNames))
                if (!details.otherNames.contains(other))
                    details.otherNames.append(other);
            // Whether the rule of Japanese fonts need be asked: fontconfig's "ja" wants 2,314
            // characters, which Japanese fonts such as M PLUS lack a few of.
            FcCharSet *drawn = nullptr;
            if (FcPatternGetCharSet(face->font, FC_CHARSET, 0, &drawn) == FcResultMatch && HasBasicKana(drawn))
                details.japanese = true;
            FcCharSet *characters = nullptr;
            if (!row.family.characters && FcPatternGetCharSet(face->font, FC_CHARSET, 0, &characters) == FcResultMatch)
                row.family.characters = characters;
            row.faces.push_back(*face);
        }
    }

    std::vector<RowPlace> places;
    places.reserve(gathered.size());
    for (const Gathered &row : gathered)
        places.push_back(row.place);

    catalogue->families.reserve(gathered.size());
    catalogue->faces.reserve(std::size_t(fonts->nfont));
    QHash<QStringList, QStringList> sharedStyles;  // most rows have the same few
    for (const std::size_t at : RowOrder(places)) {
        Gathered &g = gathered[at];
        QStringList styles;
        g.family.firstFace = quint32(catalogue->faces.size());
        g.family.faceCount = quint32(g.faces.size());
        for (const Face &face : g.faces) {
            if (!face.style.isEmpty() && !styles.contains(face.style))
                styles.append(face.style);
            catalogue->faces.push_back(StoreFace(face.font, face.typographic, face.style, face.legacyFamily,
                                                 catalogue->text, variableFiles.contains(FileOf(face.font))));
        }
        auto shared = sharedStyles.constFind(styles);
        if (shared == sharedStyles.constEnd())
            shared = sharedStyles.insert(styles, styles);
        g.family.details.styles = shared.value();
        if (g.family.characters)
            g.family.characters = FcCharSetCopy(g.family.characters);
        catalogue->families.push_back(std::move(g.family));
    }
    catalogue->text.Done();
    for (std::size_t i = catalogue->families.size(); i-- > 0;) {
        const FamilyDetails &details = catalogue->families[i].details;
        for (const QString &other : details.otherNames)
            catalogue->byName.insert(other, i);
    }
    for (std::size_t i = catalogue->families.size(); i-- > 0;)
        catalogue->byName.insert(catalogue->families[i].details.name, i);
    if (listedOut)
        *listedOut = listed.release();
    return catalogue;
}

// Each call makes a source of its own and so reads the whole font list again.
QStringList FontconfigFamilies()
{
    FontconfigSource source;
    QStringList families;
    const int count = source.FontCount();
    families.reserve(count);
    for (int i = 0; i < count; ++i)
        families.append(source.FontName(i));
    return families;
}

int FontconfigSource::FontCount() const
{
    return int(Read().families.size());
}

QString FontconfigSource::FontName(int index) const
{
    // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned
    // number and does too.
    return Read().families.at(std::size_t(index)).details.name;
}

FamilyDetails FontconfigSource::Details(const QString &family) const
{
    const Family *found = Find(family);
    // A name the catalogue lacks comes back as it was given, with empty lists and not marked as
    // Japanese.
    return found ? found->details : FamilyDetails{family, {}, {}, false};
}

QList<FaceFacts> FontconfigSource::Faces(const QString &family) const
{
    QList<FaceFacts> faces;
    if (const Family *found = Find(family)) {
        // Find has gone through Read, so the catalogue is there.
        const Catalogue &catalogue = *m_catalogue;
        faces.reserve(found->faceCount);
        for (quint32 i = 0; i < found->faceCount; ++i)
            faces.append(FactsOf(catalogue.faces[found->firstFace + i], catalogue.text));
    }
    return faces;
}

// The row's own face: a row named by a full name is no family fontconfig could match.
QStringList FontconfigSource::LayoutFeatures(const QString &family) const
{
    const QList<FaceFacts> faces = Faces(family);
    return faces.isEmpty() ? QStringList() : m_features.OfFace(faces.front().file, faces.front().index);
}

// Matches a shown or alternative name exactly, case included. The pointer stays good as long as
// the source lives.
const FontconfigSource::Family *FontconfigSource::Find(const QString &family) const
{
    const Catalogue &catalogue = Read();
    const auto found = catalogue.byName.constFind(family);
    return found == catalogue.byName.constEnd() ? nullptr : &catalogue.families[*found];
}

// Prepares the set and the ordered list of a text's characters, which must always hold the same
// ones: "abca" with a line break gives a, b, c in both. Asking about the same text for the next
// family costs one string comparison.
void FontconfigSource::UseText(const QString &text) const
{
    if (m_textCharacters && text == m_text)
        return;
    if (m_textCharacters)
        FcCharSetDestroy(m_textCharacters);
    m_textCharacters = FcCharSetCreate();
    m_text = text;
    m_textUnique.clear();
    for (const uint c : text.toUcs4()) {
        if (!IsControlCharacter(c) && !FcCharSetHasChar(m_textCharacters, c)) {
            FcCharSetAddChar(m_textCharacters, c);
            m_textUnique.append(char32_t(c));
        }
    }
}

bool FontconfigSource::HasAllCharacters(const QString &family, const QString &text) const
{
    const Family *found = Find(family);
    if (!found)
        return FamilyCovers(family, text);
    if (HasVariationSelector(text))
        return MissingWithSequences(Faces(family), text).isEmpty();
    if (!found->characters)
        return CharactersWithout(text, [](char32_t) { return false; }).isEmpty();
    UseText(text);
    if (FcCharSetSubtractCount(m_textCharacters, found->characters) != 0)
        return false;
    const auto blank = RegularBlanks(Faces(family));
    return std::none_of(m_textUnique.cbegin(), m_textUnique.cend(),
                        [&](char32_t c) { return IsBlank(blank.get(), c); });
}

QString FontconfigSource::MissingCharacters(const QString &family, const QString &text) const
{
    const Family *found = Find(family);
    if (!found) {
        // A name fontconfig may still resolve to a family of its own, e.g. by an alias.
        return CharactersWithout(text, [&](char32_t c) { return FamilyCovers(family, QString::fromUcs4(&c, 1)); });
    }
    if (HasVariationSelector(text))
        return MissingWithSequences(Faces(family), text);
    FcCharSet *has = found->characters;
    if (!has)
        return CharactersWithout(text, [](char32_t) { return false; });
    UseText(text);
    // Characters mapped to empty glyphs are missing too.
    if (const auto blank = RegularBlanks(Faces(family)); blank && !blank->empty())
        return CharactersWithout(text,
                                 [&](char32_t c) { return FcCharSetHasChar(has, c) && !IsBlank(blank.get(), c); });
    const FcChar32 lacking = FcCharSetSubtractCount(m_textCharacters, has);
    if (lacking == 0)
        return QString();
    if (lacking == FcChar32(m_textUnique.size()))
        return QString::fromUcs4(m_textUnique.constData(), m_textUnique.size());
    QList<char32_t> missing;
    missing.reserve(lacking);
    for (const char32_t c : std::as_const(m_textUnique)) {
        if (!FcCharSetHasChar(has, c)) {
            missing.append(c);
            if (FcChar32(missing.size()) == lacking)
                break;
        }
    }
    return QString::fromUcs4(missing.constData(), missing.size());
}

// Does not go through Read, so it does not wait for the catalogue.
QString FontconfigSource::JapaneseStandIn(const QString &family) const
{
    return JapaneseSubstitute(family);
}
