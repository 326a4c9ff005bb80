#include "core/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileError::FileError(const QString &operation_, const QString &path_, const QString &reason_)
    : std::runtime_error(QStringLiteral("%1: %2 (%3)").arg(operation_, path_, reason_).toStdString()),
      operation(operation_), path(path_), reason(reason_)
{
}

QString FileError::message() const
{
    return QString::fromStdString(what());
}

void WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("ファイルを書き込めません"), path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("ファイルを書き込めません"), path, reason);
    }
    if (!file.commit())
        throw FileError(QStringLiteral("ファイルを書き込めません"), path, file.errorString());
}

bool CreateFileIfMissing(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path))
            return false;
        throw FileError(QStringLiteral("ファイルを作成できません"), path, file.errorString());
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        const QString reason = file.errorString();
        file.close();
        file.remove();  // a half-made file would be taken as the user's at the next start
        throw FileError(QStringLiteral("ファイルを作成できません"), path, reason);
    }
    file.close();
    return true;
}
