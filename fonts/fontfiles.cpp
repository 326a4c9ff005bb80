// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontfiles.h"

#include "core/filehandle.h"
#include "core/nativepath.h"
#include "fonts/coverageblanks.h"
#include "fonts/fontregion.h"
#include "fonts/namedecoding.h"
#include "fonts/fontsource.h"
#include "fonts/variations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TAGS_H
#include FT_MULTIPLE_MASTERS_H

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Turns given paths into font faces with their names, style, variations and characters, and makes
// copies of fonts in memory. ReadFontPaths runs the reading: FontPathWalker hands out one path at
// a time, and FontFileReader checks the file, opens its faces with FreeType and adds either the
// faces or one problem to the FontFileReading. FaceUnderOtherName builds a new font file from one
// face under another family name, and MemoryCopyOf copies a file unchanged if its FileIdentity
// still fits. Both leave a descriptor open, which ForgetCopy and ForgetMemoryCopy close.
QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray Native(const QString &path)
{
    return NativePath(path);
}

// A problem of what stands at a path, from stat's answer; nothing when it is a regular file.
std::optional<FontFileProblem> KindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISFIFO(mode))
        return FontFileProblem::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FontFileProblem::Device;
    if (S_ISSOCK(mode))
        return FontFileProblem::Socket;
    return FontFileProblem::NotAFont;
}

UnopenedPath StatProblem(const QString &path, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return {path, FontFileProblem::Missing, {}};
    if (error == ELOOP)
        return {path, FontFileProblem::LinkLoop, {}};
    return {path, FontFileProblem::Unreadable, SystemReason(error)};
}

// Only entries found inside a folder are held to these endings; a file given by its own path
// reaches the reader whatever its name.
bool HasFontName(const QString &name)
{
    static const QStringList endings{QStringLiteral(".ttf"), QStringLiteral(".otf"),  QStringLiteral(".ttc"),
                                     QStringLiteral(".otc"), QStringLiteral(".woff"), QStringLiteral(".woff2")};
    return std::any_of(endings.begin(), endings.end(),
                       [&](const QString &ending) { return name.endsWith(ending, Qt::CaseInsensitive); });
}

// Fills the whole buffer or returns false, also when the file ends early. pread leaves the
// descriptor's position alone, so these reads and FreeType's can share one descriptor.
bool ReadAt(int fd, unsigned long long offset, unsigned char *buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

quint32 Big32(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 Big16(const unsigned char *p)
{
    return static_cast<quint16>((p[0] << 8) | p[1]);
}

// Whether an sfnt's table directory at offset fits in the file, its tables within the file.
bool SfntFits(int fd, unsigned long long offset, unsigned long long size)
{
    unsigned char header[12];
    // 12 bytes of header, the table count at byte 4, then 16 bytes a table: with 10 tables at
    // offset 0 the file must hold at least 172 bytes.
    if (offset + 12 > size || !ReadAt(fd, offset, header, sizeof header))
        return false;
    const quint16 tables = Big16(header + 4);
    if (offset + 12 + 16ULL * tables > size)
        return false;
    std::vector<unsigned char> records(16 * std::size_t(tables));
    if (!records.empty() && !ReadAt(fd, offset + 12, records.data(), records.size()))
        return false;
    for (quint16 i = 0; i < tables; ++i) {
        const unsigned char *record = records.data() + 16 * std::size_t(i);
        // The table's offset, from the start of the file also in a collection, plus its length. In
        // 32 bits 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass, hence the 64-bit sum.
        if (quint64(Big32(record + 8)) + Big32(record + 12) > size)
            return false;
    }
    return true;
}

// The container format from the file's first bytes, and whether it is whole.
struct Container
{
    std::optional<FontFileFormat> format;
    // Stays true for an unknown format, so that Read goes on and lets FreeType judge the file.
    bool whole = true;
};

Container Examine(int fd, unsigned long long size)
{
    unsigned char head[12] = {};
    if (size < 4 || !ReadAt(fd, 0, head, std::min<std::size_t>(sizeof head, std::size_t(size))))
        return {};
    const quint32 tag = Big32(head);
    Container c;
    if (tag == 0x00010000 || tag == 0x74727565 /* true */) {
        c.format = FontFileFormat::TrueType;
        c.whole = SfntFits(fd, 0, size);
    } else if (tag == 0x4F54544F /* OTTO */) {
        c.format = FontFileFormat::OpenType;
        c.whole = SfntFits(fd, 0, size);
    } else if (tag == 0x74746366 /* ttcf */) {
        c.format = FontFileFormat::Collection;
        const quint32 count = size >= 12 ? Big32(head + 8) : 0;
        // The count comes from the file, so it is capped before it sizes the buffer, at 65536
        // offsets or 262144 bytes. A count of zero or above the cap makes the collection not
        // whole.
        std::vector<unsigned char> offsets(4 * std::size_t(std::min<quint32>(count, 65536)));
        c.whole = count > 0 && count <= 65536 && 12 + offsets.size() <= size
            && ReadAt(fd, 12, offsets.data(), offsets.size());
        for (std::size_t i = 0; c.whole && i < offsets.size(); i += 4)
            c.whole = SfntFits(fd, Big32(offsets.data() + i), size);
    } else if (tag == 0x774F4646 /* wOFF */ || tag == 0x774F4632 /* wOF2 */) {
        c.format = tag == 0x774F4646 ? FontFileFormat::Woff : FontFileFormat::Woff2;
        // A web font's header gives the file's full length at byte 8; more than the real size
        // means the end is missing. Its packed tables are not checked one by one.
        c.whole = size >= 12 && Big32(head + 8) <= size;
    }
    return c;
}

// FreeType's read callback. A count of 0 is a seek, where a result other than 0 means failure;
// otherwise the result is the number of bytes read, and a short one tells FreeType of the error.
// The descriptor in the stream must stay open as long as the face does.
unsigned long StreamRead(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    const int fd = static_cast<int>(stream->descriptor.value);
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    if (offset >= stream->size)
        return 0;
    const unsigned long wanted = std::min(count, stream->size - offset);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::pread(fd, buffer + done, wanted - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

struct FaceDeleter
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

QString NameText(const FT_SfntName &name)
{
    return NameRecordText(name.platform_id, name.encoding_id,
                          QByteArray(reinterpret_cast<const char *>(name.string), qsizetype(name.string_len)));
}

// A name of the face: the English (or first readable) one, and the Japanese one.
struct FaceName
{
    QString english;
    QString japanese;
};

FaceName NameOf(FT_Face face, FT_UShort id)
{
    FaceName found;
    QString first;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id)
            continue;
        const QString text = NameText(name);
        if (text.isEmpty())
            continue;
        const bool windows = name.platform_id == TT_PLATFORM_MICROSOFT;
        if (windows && name.language_id == TT_MS_LANGID_JAPANESE_JAPAN && found.japanese.isEmpty())
            found.japanese = text;
        else if (((windows && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
                  || (name.platform_id == TT_PLATFORM_MACINTOSH && name.language_id == TT_MAC_LANGID_ENGLISH))
                 && found.english.isEmpty())
            found.english = text;
        else if (first.isEmpty())
            first = text;
    }
    if (found.english.isEmpty())
        found.english = first;
    return found;
}

void Describe(FT_Face face, FontFileFace &out)
{
    const FaceName typographic = NameOf(face, TT_NAME_ID_TYPOGRAPHIC_FAMILY);
    const FaceName legacy = NameOf(face, TT_NAME_ID_FONT_FAMILY);
    // A light face may be Foo Light under the legacy ID and Foo under the typographic one: family
    // is then Foo and legacyFamily Foo Light. Without a typographic name both are the same.
    out.legacyFamily = !legacy.english.isEmpty() ? legacy.english : QString::fromUtf8(face->family_name);
    out.family = !typographic.english.isEmpty() ? typographic.english : out.legacyFamily;
    out.japaneseFamily = !typographic.japanese.isEmpty() ? typographic.japanese : legacy.japanese;
    const QString typographicStyle = NameOf(face, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY).english;
    const QString legacyStyle = NameOf(face, TT_NAME_ID_FONT_SUBFAMILY).english;
    out.style = !typographicStyle.isEmpty() ? typographicStyle
        : !legacyStyle.isEmpty()            ? legacyStyle
                                            : QString::fromUtf8(face->style_name);
    out.fullName = NameOf(face, TT_NAME_ID_FULL_NAME).english;
    out.version = NameOf(face, TT_NAME_ID_VERSION_STRING).english;
    const char *postScript = FT_Get_Postscript_Name(face);
    out.postScriptName = postScript ? QString::fromLatin1(postScript) : QString();
    out.outlines = QString::fromLatin1(FT_Get_Font_Format(face));
    out.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    out.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400;
    // The style flags tell only bold or not, so OS/2 numbers replace them when in range; a weight
    // of 0 leaves the 700 or 400 set above. FreeType marks a missing table with version 0xFFFF.
    if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
            out.weight = os2->usWeightClass;
        if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9)
            out.width = os2->usWidthClass;
        out.fsType = os2->fsType;
        out.italic = out.italic || (os2->fsSelection & 0x0201) != 0;
    }
}

// More would only be a list nobody reads, and each is a row.
constexpr long kMaxNamedInstances = 1000;

QString AxisTag(FT_ULong tag)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(static_cast<char16_t>((tag >> shift) & 0xFF));
    return text;
}

// The nearest of the nine width classes to a percentage: 90 lies 2.5 from 87.5 and 10 from 100, so
// it is class 4. At equal distances the lower class stays, and values outside 50 to 200 land on 1
// or 9.
int WidthClass(double percent)
{
    static const double classes[] = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};
    int nearest = 1;
    for (int i = 1; i <= 9; ++i)
        if (std::abs(classes[i - 1] - percent) < std::abs(classes[nearest - 1] - percent))
            nearest = i;
    return nearest;
}

// A variable font's coordinates on the face (a named instance's, or its defaults), and the
// weight, width and slope that its registered axes give.
void DescribeVariation(FT_Library library, FT_Face face, FontFileFace &out)
{
    if (!FT_HAS_MULTIPLE_MASTERS(face))
        return;
    FT_MM_Var *master = nullptr;
    if (FT_Get_MM_Var(face, &master) != 0 || !master)
        return;
    const FT_UInt count = master->num_axis;
    std::vector<FT_Fixed> design(count);
    // The coordinates in force on this face, so an instance gives its own. FreeType's fixed-point
    // numbers have 16 bits of fraction: 26214400 is 400.
    if (count > 0 && FT_Get_Var_Design_Coordinates(face, count, design.data()) == 0) {
        QList<VariationAxis> axes;
        QList<double> coordinates;
        const bool instance = (face->face_index >> 16) > 0;
        for (FT_UInt i = 0; i < count; ++i) {
            const FT_Var_Axis &axis = master->axis[i];
            VariationAxis made;
            made.tag = AxisTag(axis.tag);
            made.minimum = double(std::min(axis.minimum, axis.maximum)) / 65536.0;
            made.maximum = double(std::max(axis.minimum, axis.maximum)) / 65536.0;
            made.defaultValue = double(axis.def) / 65536.0;
            axes.append(made);
            const double value = double(design[i]) / 65536.0;
            coordinates.append(value);
            if (!instance)
                continue;
            // wght shares the scale of the OS/2 weight and is only rounded and held to 1 to 1000;
            // wdth is a percentage and needs turning into a class.
            if (made.tag == QLatin1String("wght"))
                out.weight = qBound(1, qRound(value), 1000);
            else if (made.tag == QLatin1String("wdth"))
                out.width = WidthClass(value);
            else if (made.tag == QLatin1String("ital"))
                out.italic = value >= 0.5;
            else if (made.tag == QLatin1String("slnt"))
                out.italic = out.italic || value != 0;
        }
        out.variable = true;
        out.variationSettings = VariationSettings(axes, coordinates);
    }
    FT_Done_MM_Var(library, master);
}

// Device and inode tell the file, size and time its version, so a file rewritten in place no
// longer matches once either changes. 2 seconds and 5 nanoseconds make 2000000005.
FileIdentity IdentityFrom(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(Native(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return IdentityFrom(info);
}

bool SameFileBytes(const QString &a, const QString &b)
{
    struct stat infoA
    {
    }, infoB{};
    const FileHandle fileA = OpenRegularForReading(Native(a), infoA);
    const FileHandle fileB = OpenRegularForReading(Native(b), infoB);
    if (fileA.get() < 0 || fileB.get() < 0 || infoA.st_size != infoB.st_size)
        return false;
    if (infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino)
        return true;
    // Pieces of 64 KiB, the last one shorter: 100000 bytes are read as 65536 and 34464. A file
    // that shrinks meanwhile fails in ReadAt and counts as different; two empty files count as
    // equal.
    std::vector<unsigned char> bufferA(1 << 16), bufferB(1 << 16);
    for (unsigned long long at = 0; at < static_cast<unsigned long long>(infoA.st_size);) {
        const std::size_t count = std::size_t(
            std::min<unsigned long long>(bufferA.size(), static_cast<unsigned long long>(infoA.st_size) - at));
        if (!ReadAt(fileA.get(), at, bufferA.data(), count) || !ReadAt(fileB.get(), at, bufferB.data(), count)
            || std::memcmp(bufferA.data(), bufferB.data(), count) != 0)
            return false;
        at += count;
    }
    return true;
}

bool FontFileFace::HasCharacter(char32_t c) const
{
    return characters && FcCharSetHasChar(characters.get(), c);
}

QString FontFileFace::MissingCharacters(const QString &text) const
{
    return CharactersWithout(text, [this](char32_t c) { return HasCharacter(c); });
}

struct FontFileReader::Library
{
    FT_Library library = nullptr;
};

FontFileReader::FontFileReader() : m_library(std::make_unique<Library>())
{
    if (FT_Init_FreeType(&m_library->library) != 0)
        m_library->library = nullptr;
}

FontFileReader::~FontFileReader()
{
    if (m_library->library)
        FT_Done_FreeType(m_library->library);
}

// Appends the faces of one file, or a single problem, to reading. Faces gather in a local list
// handed over only at the end, so a file whose third face is damaged gives none of its first two.
void FontFileReader::Read(const QString &given, FontFileReading &reading) const
{
    const QString path = AbsolutePath(given);
    const QByteArray native = Native(path);
    struct stat info
    {
    };
    if (::stat(native.constData(), &info) != 0) {
        reading.unopened.append(StatProblem(path, errno));
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        reading.unopened.append({path, FontFileProblem::NoFontsInFolder, {}});
        return;
    }
    // Settled before the open, so that a FIFO, socket or device found at the path is reported
    // without being opened.
    if (const auto kind = KindProblem(info.st_mode)) {
        reading.unopened.append({path, *kind, {}});
        return;
    }
    const FileHandle file = OpenForReading(native);
    if (file.get() < 0) {
        reading.unopened.append(StatProblem(path, errno));
        return;
    }
    // What was opened may not be what stat saw a moment ago.
    if (::fstat(file.get(), &info) != 0) {
        reading.unopened.append({path, FontFileProblem::Unreadable, SystemReason(errno)});
        return;
    }
    // Asked again of the open descriptor, which stays with one file whatever happens to the path.
    // The size and identity used below come from this second look.
    if (const auto kind = KindProblem(info.st_mode)) {
        reading.unopened.append({path, *kind, {}});
        return;
    }
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (size == 0) {
        reading.unopened.append({path, FontFileProblem::Empty, {}});
        return;
    }
    if (size > static_cast<unsigned long long>(kMaxFontFileBytes)) {
        reading.unopened.append({path, FontFileProblem::TooLarge, {}});
        return;
    }
    const Container container = Examine(file.get(), size);
    if (!container.whole) {
        reading.unopened.append({path, FontFileProblem::Truncated, {}});
        return;
    }
    if (!m_library->library) {
        reading.unopened.append({path, FontFileProblem::Damaged, {}});
        return;
    }

    // The stream lies on this stack and reads through file, so each face opened on it must be
    // closed before Read returns; FaceDeleter does so at the end of each round. With no close
    // callback set, the descriptor stays with file.
    FT_StreamRec stream{};
    stream.size = static_cast<unsigned long>(size);
    stream.descriptor.value = file.get();
    stream.read = StreamRead;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;

    QList<FontFileFace> faces;
    long count = 1;
    for (long index = 0; index < count; ++index) {
        // A variable font's named instances are its faces (in the index's upper bits, as
        // fontconfig numbers them); the font as a whole is one only when it names none.
        long instances = 0;
        std::shared_ptr<_FcCharSet> shared;
        bool sharedJapanese = false;
        const qsizetype first = faces.size();
        for (long instance = 0; instance <= instances; ++instance) {
            FT_Face opened = nullptr;
            // The low 16 bits hold the face's place in the file, the bits above them the instance:
            // instance 2 of face 1 is 0x20001.
            const FT_Error error = FT_Open_Face(m_library->library, &args, (instance << 16) | index, &opened);
            std::unique_ptr<FT_FaceRec_, FaceDeleter> face(opened);
            if (error != 0 || !face) {
                // A named instance that does not open is left out and the others stay; a base face
                // that does not open fails the whole file.
                if (instance > 0)
                    continue;
                const bool unknown = error == FT_Err_Unknown_File_Format;
                reading.unopened.append({path,
                                         !container.format ? FontFileProblem::NotAFont
                                             : unknown     ? FontFileProblem::NotAFont
                                                           : FontFileProblem::Damaged,
                                         {}});
                return;
            }
            if (!container.format) {
                reading.unopened.append({path, FontFileProblem::OtherFormat, {}});
                return;
            }
            if (instance == 0) {
                count = std::max<long>(1, face->num_faces);
                // Bits 16 to 30 of FreeType's style flags count the named instances. Setting the
                // bound here extends the loop already under way; a font with none keeps to one
                // round.
                instances = std::min<long>(kMaxNamedInstances, (face->style_flags >> 16) & 0x7FFF);
            }
            FontFileFace out;
            out.path = path;
            out.file = IdentityFrom(info);
            out.index = static_cast<int>((instance << 16) | index);
            out.faceCount = static_cast<int>(count);
            out.format = *container.format;
            Describe(face.get(), out);
            if (instance > 0) {
                // FreeType names the instance's style; the font's names are its defaults'.
                out.style = QString::fromUtf8(face->style_name);
                out.fullName = out.legacyFamily + QLatin1Char(' ') + out.style;
            }
            // Has to follow Describe, whose weight, width and slope it overwrites for an instance.
            DescribeVariation(m_library->library, face.get(), out);
            // The instances of a face map the same characters.
            if (!shared) {
                // The character set alone: fontconfig's whole query of a face trips over some broken
                // name tables (an overlapping copy), and the names are read above anyway.
                FcCharSet *characters = FcFreeTypeCharSet(face.get(), nullptr);
                if (!characters) {
                    reading.unopened.append({path, FontFileProblem::Damaged, {}});
                    return;
                }
                // A character mapped to an empty glyph is not had.
                for (const char32_t blank : BlankCharactersOf(face.get()))
                    FcCharSetDelChar(characters, blank);
                // From here the faces that share the set own it, and the last one gone frees it.
                shared.reset(characters, [](FcCharSet *set) { FcCharSetDestroy(set); });
                // Whether the rule of Japanese fonts need be asked.
                sharedJapanese = HasBasicKana(characters);
            }
            out.characters = shared;
            out.japanese = sharedJapanese;
            faces.append(std::move(out));
        }
        // An instance at the font's defaults is the font's own face, as fontconfig lists it:
        // the file's face itself, without the instance in its index.
        if (instances > 0 && faces.size() > first && faces.at(first).index == index) {
            // A copy, as the erase below moves the list's elements. With a default weight of 400
            // and instances at 300, 400 and 700, four faces become three: the instance at 400 has
            // the first face's settings and goes.
            const QString defaults = faces.at(first).variationSettings;
            faces.erase(std::remove_if(faces.begin() + first + 1, faces.end(),
                                       [&](const FontFileFace &face) { return face.variationSettings == defaults; }),
                        faces.end());
        }
    }
    reading.faces.append(faces);
}

FontPathWalker::FontPathWalker(const QStringList &paths) : m_paths(paths)
{
}

// Puts the folder on top of m_folders, so Next goes through it before the rest of its parent. The
// number given points into m_given and is passed down to subfolders, so a font found deep down
// counts for the folder first given.
bool FontPathWalker::Enter(const QString &path, std::size_t given)
{
    DIR *dir = ::opendir(Native(path).constData());
    if (!dir) {
        m_unopened.append(StatProblem(path, errno));
        return false;
    }
    Folder folder;
    folder.path = path;
    folder.given = given;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            folder.entries.append(PathFromNative(QByteArray(name)));
    }
    ::closedir(dir);
    std::sort(folder.entries.begin(), folder.entries.end());
    m_folders.push_back(std::move(folder));
    return true;
}

// Walks depth first, keeping its place between calls in m_folders and m_nextPath. Each call goes
// on until it has a path to read or nothing is left; problems met on the way wait in m_unopened.
std::optional<QString> FontPathWalker::Next()
{
    for (;;) {
        if (!m_folders.empty()) {
            Folder &folder = m_folders.back();
            if (folder.next == folder.entries.size()) {
                m_folders.pop_back();
                if (m_folders.empty() && !m_given.back().second)
                    m_unopened.append({m_given.back().first, FontFileProblem::NoFontsInFolder, {}});
                continue;
            }
            const QString path = folder.path + QLatin1Char('/') + folder.entries.at(folder.next++);
            const std::size_t given = folder.given;
            struct stat info
            {
            };
            // Links are followed; what cannot be looked at is left to the reader when it looks
            // like a font, and passed over when it does not.
            if (::stat(Native(path).constData(), &info) != 0) {
                if (HasFontName(path)) {
                    m_given[given].second = true;
                    return path;
                }
                continue;
            }
            const QPair<quint64, quint64> id(quint64(info.st_dev), quint64(info.st_ino));
            if (S_ISDIR(info.st_mode)) {
                // A folder is entered once, by device and inode, which also ends a link that leads
                // back to a folder above.
                if (!m_seen.contains(id)) {
                    m_seen.insert(id);
                    Enter(path, given);
                }
                continue;
            }
            if (!HasFontName(path))
                continue;
            // Set before the check for repeats, so a folder whose fonts were all reached by
            // another path is not reported as having none.
            m_given[given].second = true;
            if (S_ISREG(info.st_mode)) {
                if (m_seen.contains(id))
                    continue;
                m_seen.insert(id);
            }
            return path;
        }
        if (m_nextPath == m_paths.size())
            return std::nullopt;
        const QString path = AbsolutePath(m_paths.at(m_nextPath++));
        struct stat info
        {
        };
        if (::stat(Native(path).constData(), &info) != 0) {
            m_unopened.append(StatProblem(path, errno));
            continue;
        }
        const QPair<quint64, quint64> id(quint64(info.st_dev), quint64(info.st_ino));
        if (S_ISDIR(info.st_mode)) {
            if (m_seen.contains(id))
                continue;
            m_seen.insert(id);
            m_given.emplace_back(path, false);
            if (!Enter(path, m_given.size() - 1))
                m_given.back().second = true;
            continue;
        }
        // A file given by itself is not held to a font's endings; the reader judges it by its
        // content. One already met, in a folder or through a link, is not handed out twice.
        if (S_ISREG(info.st_mode)) {
            if (m_seen.contains(id))
                continue;
            m_seen.insert(id);
        }
        return path;
    }
}

// Empties the list as it hands it over, so ReadFontPaths can ask after each step without getting a
// problem twice.
QList<UnopenedPath> FontPathWalker::TakeUnopened()
{
    return std::exchange(m_unopened, {});
}

FontFileReading ReadFontPaths(const QStringList &paths, const FontReadingProgress &progress)
{
    FontFileReading reading;
    FontPathWalker walker(paths);
    FontFileReader reader;
    int read = 0;
    while (const auto path = walker.Next()) {
        reading.unopened.append(walker.TakeUnopened());
        // progress gets the number of files read so far and the path about to be read; false stops
        // before that path, and what was read until then is still returned.
        if (progress && !progress(read, *path))
            break;
        reader.Read(*path, reading);
        ++read;
    }
    reading.unopened.append(walker.TakeUnopened());
    return reading;
}

bool EmbeddingRestricted(int fsType)
{
    // The restriction counts only when no milder permission stands beside it: 0x0002 is
    // restricted, 0x0006 and 0x0008 are not.
    return (fsType & 0x0002) != 0 && (fsType & 0x000C) == 0;
}

// Gives Qt a plain name for a path with native bytes: a numbered link in a temporary folder, such
// as 0.ttf, that leads to the file. An empty string means that the folder or the link could not be
// made.
QString PathForQt(const QString &path)
{
    if (!HasNativeBytes(path))
        return path;
    // One folder for the whole process, removed with its links when the process ends normally. The
    // atomic counter keeps two threads from getting the same link name.
    static QTemporaryDir links(QDir::tempPath() + QStringLiteral("/glyvanta-names-XXXXXX"));
    static std::atomic<int> next{0};
    if (!links.isValid())
        return {};
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')));
    const QString link = links.filePath(QString::number(next++) + (HasNativeBytes(suffix) ? QString() : suffix));
    if (::symlink(Native(path).constData(), Native(link).constData()) != 0)
        return {};
    return link;
}

bool UseFontFileInProcess(const QString &path)
{
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(Native(path).constData())) == FcTrue;
}

namespace {

void Put16(QByteArray &out, quint32 value)
{
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

void Put32(QByteArray &out, quint32 value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

struct NameRecord
{
    quint16 platform, encoding, language, id;
    QByteArray bytes;
};

QByteArray Utf16Big(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        Put16(out, c.unicode());
    return out;
}

// The face's name table with every name of the family and the face taken out and the given
// family put in, in English for Windows.
QByteArray RenamedNameTable(FT_Face face, const QString &family, const QString &style)
{
    std::vector<NameRecord> records;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0)
            continue;
        // The family, style, full and PostScript names in their several forms. One left in would
        // keep the old family in sight of a program that prefers it, as Describe prefers the
        // typographic name to the legacy one.
        switch (name.name_id) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 16:
        case 17:
        case 18:
        case 20:
        case 21:
        case 22:
        case 25:
            continue;
        default:
            records.push_back(
                {name.platform_id, name.encoding_id, name.language_id, name.name_id,
                 QByteArray(reinterpret_cast<const char *>(name.string), static_cast<qsizetype>(name.string_len))});
        }
    }
    QString postScript;
    // A PostScript name is printable ASCII without spaces and without these ten brackets and
    // signs, so My Font and Bold give MyFont-Bold. Letters outside ASCII drop out, and at most 63
    // characters are used below.
    for (const QChar c : family + QLatin1Char('-') + style)
        if (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("[](){}<>/%").contains(c))
            postScript += c;
    const std::pair<quint16, QString> ours[] = {{1, family},
                                                {2, style},
                                                {3, family + QLatin1Char(' ') + style},
                                                {4, family + QLatin1Char(' ') + style},
                                                {6, postScript.left(63)}};
    for (const auto &[id, text] : ours)
        records.push_back(
            {TT_PLATFORM_MICROSOFT, TT_MS_ID_UNICODE_CS, TT_MS_LANGID_ENGLISH_UNITED_STATES, id, Utf16Big(text)});
    // The name table's records must stand in this order: by platform, encoding, language and ID.
    std::sort(records.begin(), records.end(), [](const NameRecord &a, const NameRecord &b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    QByteArray table, strings;
    Put16(table, 0);
    Put16(table, static_cast<quint32>(records.size()));
    // Where the strings start: after the 6 bytes of header and 12 for each record, so at 66 with
    // the five new names alone.
    Put16(table, static_cast<quint32>(6 + 12 * records.size()));
    for (const NameRecord &r : records) {
        Put16(table, r.platform);
        Put16(table, r.encoding);
        Put16(table, r.language);
        Put16(table, r.id);
        Put16(table, static_cast<quint32>(r.bytes.size()));
        Put16(table, static_cast<quint32>(strings.size()));
        strings += r.bytes;
    }
    return table + strings;
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow, with a short end filled with
// zeros: 00 00 00 01 02 gives 0x00000001 + 0x02000000 = 0x02000001.
quint32 Checksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < table.size() ? static_cast<unsigned char>(table.at(i + j)) : 0U);
        sum += word;
    }
    return sum;
}

// One face as a font file of its own, its tables as FreeType reads them (a web font's unpacked).
QByteArray SingleFaceFont(FT_Face face, const QString &family, const QString &style)
{
    std::vector<std::pair<FT_ULong, QByteArray>> tables;
    for (FT_UInt i = 0;; ++i) {
        FT_ULong tag = 0, length = 0;
        if (FT_Sfnt_Table_Info(face, i, &tag, &length) != 0)
            break;
        // The name table is replaced below, and a signature would no longer fit the changed font.
        if (tag == TTAG_name || tag == TTAG_DSIG)
            continue;
        QByteArray bytes(static_cast<qsizetype>(length), '\0');
        FT_ULong got = length;
        // A table that cannot be read whole gives up the font; the empty result makes
        // FaceUnderOtherName return without a path.
        if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(bytes.data()), &got) != 0 || got != length)
            return {};
        tables.emplace_back(tag, bytes);
    }
    if (tables.empty())
        return {};
    tables.emplace_back(TTAG_name, RenamedNameTable(face, family, style));
    std::sort(tables.begin(), tables.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const bool cff = std::any_of(tables.begin(), tables.end(),
                                 [](const auto &t) { return t.first == TTAG_CFF || t.first == TTAG_CFF2; });
    const auto n = static_cast<quint32>(tables.size());
    quint32 power = 1, log = 0;
    // The directory header's search fields come from the largest power of two not above n: for 10
    // tables power is 8 and log 3, and the fields are 128, 3 and 160 - 128 = 32.
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    Put32(out, cff ? 0x4F54544F : 0x00010000);
    Put16(out, n);
    Put16(out, power * 16);
    Put16(out, log);
    Put16(out, n * 16 - power * 16);
    // The directory's end, 12 + 16 * n, is itself a multiple of 4, so filling up the body to
    // multiples of 4 aligns each table in the file. The length written for a table leaves the
    // filling out.
    auto offset = static_cast<quint32>(12 + 16 * n);
    QByteArray body;
    for (const auto &[tag, bytes] : tables) {
        Put32(out, static_cast<quint32>(tag));
        Put32(out, Checksum(bytes));
        Put32(out, offset + static_cast<quint32>(body.size()));
        Put32(out, static_cast<quint32>(bytes.size()));
        body += bytes;
        while (body.size() % 4 != 0)
            body.append('\0');
    }
    return out + body;
}

}  // namespace

// A copy is there only if path is filled in, which happens after the last write. bytes is set as
// soon as the font is built, so that with a font larger than room the caller can see how much it
// needs.
RenamedFace FaceUnderOtherName(const FontFileFace &face, const QString &family, qint64 room)
{
    RenamedFace renamed;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    QByteArray font;
    // Opened as the reader opens it: what is there now may no longer be the file that was read.
    const FileHandle file = OpenForReading(Native(face.path));
    struct stat info
    {
    };
    if (file.get() >= 0 && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && info.st_size <= kMaxFontFileBytes) {
        FT_StreamRec stream{};
        stream.size = static_cast<unsigned long>(info.st_size);
        stream.descriptor.value = file.get();
        stream.read = StreamRead;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
        FT_Face opened = nullptr;
        if (FT_Open_Face(library, &args, face.index, &opened) == 0) {
            font = SingleFaceFont(opened, family, face.style);
            FT_Done_Face(opened);
        }
    }
    FT_Done_FreeType(library);
    if (font.isEmpty())
        return renamed;
    renamed.bytes = font.size();
    if (font.size() > room) {
        renamed.overLimit = true;
        return renamed;
    }
    FileHandle copy(::memfd_create("glyvanta-font", MFD_CLOEXEC));
    const int fd = copy.get();
    if (fd < 0) {
        // Out of descriptors: the same bound as the caller's, met earlier.
        renamed.overLimit = errno == EMFILE || errno == ENFILE;
        return renamed;
    }
    qsizetype done = 0;
    while (done < font.size()) {
        const ssize_t put = ::write(fd, font.constData() + done, static_cast<std::size_t>(font.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return renamed;
        done += put;
    }
    // Kept open for the life of the process: the path is how Qt and the engine read it.
    copy.Release();
    // The descriptor's number in /proc names this file only while it stays open in this process;
    // after ForgetCopy the path is dead or, once the number is used again, leads elsewhere.
    renamed.path = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
    renamed.fd = fd;
    renamed.family = family;
    return renamed;
}

std::optional<MemoryCopy> MemoryCopyOf(const QString &path, const FileIdentity &read, qint64 room)
{
    struct stat info
    {
    };
    const FileHandle file = OpenRegularForReading(Native(path), info);
    // The copy must hold the very version that was read before, so the identity has to match
    // first, and the file has to fit in room.
    if (!file.IsOpen() || IdentityFrom(info) != read || info.st_size > room)
        return std::nullopt;
    FileHandle copy(::memfd_create("glyvanta-kept", MFD_CLOEXEC));
    const int fd = copy.get();
    if (fd < 0)
        return std::nullopt;
    std::vector<char> buffer(1 << 20);
    qint64 done = 0;
    while (done < info.st_size) {
        // Can go past info.st_size if the file has grown meanwhile; done then differs from the
        // size, and the test after the loop refuses the copy.
        const ssize_t got = ::pread(file.get(), buffer.data(), buffer.size(), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        ssize_t put = 0;
        // write may take less than it is given. done moves on only when the whole piece is in, so
        // a failed write leaves it short for the test below.
        while (put < got) {
            const ssize_t n = ::write(fd, buffer.data() + put, std::size_t(got - put));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            put += n;
        }
        if (put < got)
            break;
        done += got;
    }
    // Changed while it was copied: not the version read.
    struct stat after
    {
    };
    if (done != info.st_size || ::fstat(file.get(), &after) != 0 || IdentityFrom(after) != read)
        return std::nullopt;
    copy.Release();
    return MemoryCopy{QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd), fd, done};
}

void ForgetMemoryCopy(const MemoryCopy &copy)
{
    // The descriptor is what keeps the memory, so closing it frees the copy once no one else has
    // the file open. Give each copy back once: its fd is not reset here, and the number may by
    // then belong to another file.
    if (copy.fd >= 0)
        ::close(copy.fd);
}

void ForgetCopy(const RenamedFace &copy)
{
    // Whatever reads the font through the copy's path has to be done by now.
    if (copy.fd >= 0)
        ::close(copy.fd);
}
