// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/filehandle.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// A file operation that failed: what was tried, on which file, and the system's reason.
class FileError : public std::runtime_error
{
public:
    FileError(const QString &operation, const QString &path, const QString &reason);
    QString message() const;
    QString operation;
    QString path;
    QString reason;
};

enum class Durability {
    // Flushed to the disk before it replaces the old file: for what the user keeps.
    Durable,
    // Replaced as atomically, but left to the system to flush: for a file the program makes
    // again at will, rewritten on every tick.
    Replaceable,
};

// What stands at a path, links followed. Only a regular file is ever read, written or replaced.
// A link that another user put in a sticky folder anyone may write (/tmp) is followed only
// where the kernel would follow it: when it is the user's own or the folder owner's.
enum class FileKind { Missing, Regular, Directory, Fifo, Device, Socket, DanglingLink, ForeignLink, Other };
FileKind KindOfFile(const QString &path);

// Throws FileError, saying why, unless the path holds a regular file or nothing at all.
void RequireRegularOrMissing(const QString &path);

// A regular file's bytes, or nothing when it is not one, cannot be read, or is larger than
// maxBytes. Never blocks on a FIFO or device.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes);

// Replaces the file whole: readers and a crash see the old contents or the new, never a part;
// on a failure the old file stays as it was. A link is followed and its target replaced. A new
// file gets the mode the user's umask gives (0644 under 022); a replaced one keeps the old one's
// owner, group and mode where the system allows, and its owner may always read it. Refuses,
// with FileError, anything but a regular file or nothing, and a file the user may not write:
// one the system forbids, or whose owner's write permission is off (root included).
void WriteWholeFile(const QString &path, const QByteArray &bytes, Durability durability = Durability::Durable);

// Throws the FileError that WriteWholeFile would throw before writing anything, a new file
// beside the old one included (made and removed at once); the file itself is left as it is.
void RequireReplaceable(const QString &path);

// The steps of WriteWholeFile, in order, for a test that stops the writer at each of them.
enum class WriteStep { Created, HalfWritten, Written, Flushed, Closed, Replaced };
void SetWriteStepHook(void (*hook)(WriteStep));

// Creates the file with the given bytes only when nothing, not even a dangling link, stands at
// the path; an existing file, even one that appeared a moment ago, is left alone. Returns whether
// it created the file.
bool CreateFileIfMissing(const QString &path, const QByteArray &bytes);

// The other writer of the family: a new file in a folder that gets a name only once it is
// written and flushed, and never one where anything stands, not even a dangling link. For a file
// that must not replace another (an installed font: the writer above replaces). Made with
// O_TMPFILE where the file system has it, else under a hidden name that is taken away again.
class UnnamedFile
{
public:
    UnnamedFile() = default;
    ~UnnamedFile();
    UnnamedFile(const UnnamedFile &) = delete;
    UnnamedFile &operator=(const UnnamedFile &) = delete;

    // Each throws FileError on the folder, saying why.
    void Create(const QString &folder, unsigned int mode);
    bool IsCreated() const { return m_file.IsOpen(); }
    void Write(const char *bytes, qint64 count);
    void Flush();
    // Gives the file the name, and flushes the folder, unless something stands there: false
    // then. Throws FileError on the path for any other failure.
    bool Name(const QString &path);

private:
    FileHandle m_file;
    QString m_folder;
    QByteArray m_hiddenName;  // empty with O_TMPFILE
};

// The name a write of target gives its new file before it takes target's place: hidden, beside
// it, ".set.ini.glyvanta-Ab3xYz" (".glyvanta-Ab3xYz" where the name is too long for that).
QString TemporaryFileBeside(const QString &target);

// Removes what writes of this file that were cut short left beside it, once a minute old: a
// younger one may belong to another copy of the program that is writing now. Only the user's
// own regular files are taken, named exactly as TemporaryFileBeside names them, or, left by
// older versions, "set.ini.Ab3xYz" and empty.
void RemoveLeftoverTemporaryFiles(const QString &path);
