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

// Replaces the file whole: readers and a crash see the old contents or the new, never a part.
void WriteWholeFile(const QString &path, const QByteArray &bytes);

// Creates the file with the given bytes only when nothing stands at the path; an existing file,
// even one that appeared a moment ago, is left alone. Returns whether it created the file.
bool CreateFileIfMissing(const QString &path, const QByteArray &bytes);
