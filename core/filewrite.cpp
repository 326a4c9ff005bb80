#include "core/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

FileError::FileError(const QString &operation_, const QString &path_, const QString &reason_)
    : std::runtime_error(QStringLiteral("%1: %2 (%3)").arg(operation_, path_, reason_).toStdString()),
      operation(operation_), path(path_), reason(reason_)
{
}

QString FileError::message() const
{
    return QString::fromStdString(what());
}

namespace {

const QString kCannotWrite = kCannotWrite;
const QString kCannotCreate = kCannotCreate;

void ReplaceWithoutSync(const QString &path, const QByteArray &bytes)
{
    const QString &operation = kCannotWrite;
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throw FileError(operation, path, file.errorString());
    const QFileInfo old(path);
    file.setPermissions(old.exists() ? old.permissions()
                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(operation, path, file.errorString());
    file.close();
    // rename(2) replaces an existing file in one step, where QFile::rename would refuse.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw FileError(operation, path, QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
}

} // namespace

void WriteWholeFile(const QString &path, const QByteArray &bytes, Durability durability)
{
    if (durability == Durability::Replaceable) {
        ReplaceWithoutSync(path, bytes);
        return;
    }
    QSaveFile file(path);
    // Unbuffered, so that a full disk shows in write(): QSaveFile would commit the temporary
    // file even when flushing its buffer failed, and replace the old file with a cut one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(kCannotWrite, path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(kCannotWrite, path, reason);
    }
    if (!file.commit())
        throw FileError(kCannotWrite, path, file.errorString());
}

bool CreateFileIfMissing(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path))
            return false;
        throw FileError(kCannotCreate, path, file.errorString());
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        const QString reason = file.errorString();
        file.close();
        file.remove();  // a half-made file would be taken as the user's at the next start
        throw FileError(kCannotCreate, path, reason);
    }
    file.close();
    return true;
}
