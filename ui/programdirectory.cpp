// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/programdirectory.h"

#include "core/userfolders.h"
#include "ui/runtimeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// An installed copy has its desktop entry where the installation put it; root may write to the
// program's folder there, but the files belong in the user's folder all the same.
bool IsInstalledCopy(const QDir &executableDirectory)
{
    return QFileInfo::exists(executableDirectory.filePath(QStringLiteral(GLYVANTA_DESKTOP_ENTRY_FROM_BIN)));
}

// A path as Qt holds it, or empty where that would lose bytes: a name that is not valid in the
// system's encoding (Shift_JIS from an old archive) would lead somewhere else.
QString UsableName(const QByteArray &bytes)
{
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes ? name : QString();
}

QByteArray ExecutablePath()
{
    QByteArray path(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (length < 0 || length >= path.size())
        return QByteArray();
    path.truncate(qsizetype(length));
    return path;
}

}  // namespace

std::optional<QString> ExecutableFolder(const QByteArray &executable)
{
    const qsizetype slash = executable.lastIndexOf('/');
    if (!executable.startsWith('/') || slash < 0)
        return std::nullopt;
    const QString folder = UsableName(slash == 0 ? QByteArrayLiteral("/") : executable.left(slash));
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> ProgramDirectory()
{
    const std::optional<QString> folder = ExecutableFolder(ExecutablePath());
    if (folder && !IsInstalledCopy(QDir(*folder)) && QFileInfo(*folder).isWritable())
        return *folder;
    const QString dataHome = UserFolderIn(UserFolderKind::Data, CurrentHomeEnvironment());
    if (dataHome.isEmpty()) {
        ShowRuntimeError(nullptr,
                         QStringLiteral("ファイルを置くフォルダーが決まりません (HOME が設定されておらず、"
                                        "利用者データベースにもホームフォルダーがありません)"));
        return std::nullopt;
    }
    const QString data = dataHome + QLatin1Char('/') + QLatin1String(kProgramFolderName);
    QDir().mkpath(data);  // a failure shows when the first file cannot be made there
    return data;
}
