// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct _FcCharSet;

enum class FontFileFormat { TrueType, OpenType, Collection, Woff, Woff2 };

// What tells one state of a file from another: it was changed or replaced when any differs.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // ns since the epoch
    bool operator==(const FileIdentity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified == o.modified;
    }
    bool operator!=(const FileIdentity &o) const { return !(*this == o); }
};

// The regular file at the path now, links followed; none for anything else or nothing.
std::optional<FileIdentity> IdentityOf(const QString &path);
// Whether both paths are regular files of the same bytes. Never blocks on a FIFO or device.
bool SameFileBytes(const QString &a, const QString &b);

// One face of a font file, as the file's own tables give it.
struct FontFileFace
{
    QString path;  // absolute
    FileIdentity file;  // as it was read
    int index = 0;  // in the file: a collection has several faces
    int faceCount = 1;
    FontFileFormat format = FontFileFormat::TrueType;
    QString outlines;  // "TrueType" or "CFF"
    QString family;  // the typographic family where the font has one, else the legacy one
    QString legacyFamily;  // the family of the four-style grouping
    QString japaneseFamily;  // the family in Japanese, typographic first; empty when there is none
    QString style;  // the typographic style where there is one, else the legacy one
    QString fullName;
    QString postScriptName;
    QString version;  // as the name table says it, "Version 2.500"
    int weight = 400;  // 100 … 900
    int width = 5;  // 1 (ultra-condensed) … 9 (ultra-expanded)
    bool italic = false;
    int fsType = 0;  // the embedding bits; 0 (installable) when the font has none
    bool japanese = false;  // whether its characters cover Japanese
    bool variable = false;  // a named instance, or the whole, of a variable font
    QString variationSettings;  // its coordinates as CSS takes them ("\"wght\" 100"); empty for a static face
    std::shared_ptr<_FcCharSet> characters;

    bool HasCharacter(char32_t c) const;
    QString MissingCharacters(const QString &text) const;
};

// Why a path gave no fonts. The window says it in words.
enum class FontFileProblem {
    Missing,  // nothing there, or a link to nothing
    LinkLoop,  // links that lead back to themselves
    Unreadable,  // the system refused (reason says why)
    Fifo,
    Device,
    Socket,
    Empty,
    TooLarge,  // larger than kMaxFontFileBytes: never read
    NotAFont,
    OtherFormat,  // a font, but not TrueType, OpenType or WOFF (a bitmap or Type 1 font)
    Truncated,  // its tables run past its end
    Damaged,  // a font format that cannot be read as it is
    NoFontsInFolder,  // a folder, subfolders included, without a font file
};

struct UnopenedPath
{
    QString path;
    FontFileProblem problem = FontFileProblem::NotAFont;
    QString reason;  // the system's words, where the system gave the reason
    bool operator==(const UnopenedPath &o) const
    {
        return path == o.path && problem == o.problem && reason == o.reason;
    }
};

struct FontFileReading
{
    QList<FontFileFace> faces;
    QList<UnopenedPath> unopened;
};

inline constexpr long long kMaxFontFileBytes = 1LL << 30;

// Reads font files. Blocks only on the disk, never on a FIFO or device, and reads a file's
// tables, not the whole file. One reader per thread.
class FontFileReader
{
public:
    FontFileReader();
    ~FontFileReader();
    FontFileReader(const FontFileReader &) = delete;
    FontFileReader &operator=(const FontFileReader &) = delete;
    // Every face of the file, or why there are none; adds to reading.
    void Read(const QString &path, FontFileReading &reading) const;

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

// The files that the given paths name, each file once however often it is named or linked to.
// A folder gives the font files (by their name's ending) in it and its subfolders, in name order;
// a file named itself is given whatever its name. Reads one folder at a time.
class FontPathWalker
{
public:
    explicit FontPathWalker(const QStringList &paths);
    std::optional<QString> Next();
    // The named paths that gave no file: missing, a link loop, an unreadable or empty folder.
    QList<UnopenedPath> TakeUnopened();

private:
    struct Folder
    {
        QString path;
        QStringList entries;
        qsizetype next = 0;
        std::size_t given = 0;  // which named folder it belongs to
    };
    bool Enter(const QString &path, std::size_t given);
    QStringList m_paths;
    qsizetype m_nextPath = 0;
    std::vector<Folder> m_folders;
    std::vector<std::pair<QString, bool>> m_given;  // named folders, and whether any gave a file
    QSet<QPair<quint64, quint64>> m_seen;  // device and inode of what was given out
    QList<UnopenedPath> m_unopened;
};

// Files read so far and the one read now; return false to stop.
using FontReadingProgress = std::function<bool(int filesRead, const QString &path)>;

// Reads every face of every file the paths name, on whichever thread calls it.
FontFileReading ReadFontPaths(const QStringList &paths, const FontReadingProgress &progress = {});

// Whether the font's embedding bits forbid installing it without the owner's leave: restricted
// licence, and no bit that allows more.
bool EmbeddingRestricted(int fsType);

struct RenamedFace
{
    QString path;  // reads the copy while the process runs ("/proc/PID/fd/N"); empty: none
    qint64 bytes = 0;  // the copy's size, made or not
    bool overLimit = false;  // larger than the room left, or no descriptor left: not made
    int fd = -1;  // its descriptor: closed only if neither Qt nor the engine was given it
    QString family;  // the family it gives
};

// A copy of the face that gives the family name `family` and no name of its own, for a file whose
// font has the name of one already known: made in memory, nothing written to disk, when it takes
// no more than `room` bytes. Its path is empty when it cannot be made or is over the room.
RenamedFace FaceUnderOtherName(const FontFileFace &face, const QString &family, qint64 room = kMaxFontFileBytes);

// The bytes of a file as it was read (its identity still `read`), in memory of the process's own
// and readable at its path ("/proc/PID/fd/N") until it is forgotten; never handed to Qt or the
// engine, so its descriptor may be closed. None when the file is another now or over `room`.
struct MemoryCopy
{
    QString path;
    int fd = -1;
    qint64 bytes = 0;
};
std::optional<MemoryCopy> MemoryCopyOf(const QString &path, const FileIdentity &read, qint64 room);
void ForgetMemoryCopy(const MemoryCopy &copy);

// Lets go of a copy that neither Qt nor the engine was given.
void ForgetCopy(const RenamedFace &copy);

// A path Qt can open for the file: the path itself, or, for a name that is not UTF-8 (which Qt's
// file names cannot hold), a link to it with a name of ours, kept while the process runs.
QString PathForQt(const QString &path);

// The file's fonts are usable in this process (Qt and the HTML view) from now on, by their names.
bool UseFontFileInProcess(const QString &path);
