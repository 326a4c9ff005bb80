#pragma once

#include <QByteArray>
#include <QString>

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

// Replaces the file whole: readers and a crash see the old contents or the new, never a part.
void WriteWholeFile(const QString &path, const QByteArray &bytes,
                    Durability durability = Durability::Durable);

// Creates the file with the given bytes only when nothing stands at the path; an existing file,
// even one that appeared a moment ago, is left alone. Returns whether it created the file.
bool CreateFileIfMissing(const QString &path, const QByteArray &bytes);
