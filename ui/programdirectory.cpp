// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/programdirectory.h"

#include "ui/runtimeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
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

QString UserDatabaseHome()
{
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? UsableName(entry->pw_dir) : QString();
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

bool IsAbsolute(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
}

} // namespace

QString DataHome(const QString &xdgDataHome, const QString &home, const QString &userDatabaseHome)
{
    if (IsAbsolute(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    // A relative HOME would put the files wherever the program happens to be started.
    const QString base = IsAbsolute(home) ? home : userDatabaseHome;
    if (!IsAbsolute(base))
        return QString();
    return QDir::cleanPath(base + QStringLiteral("/.local/share"));
}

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
    const QString dataHome = DataHome(UsableName(qgetenv("XDG_DATA_HOME")), UsableName(qgetenv("HOME")),
                                      UserDatabaseHome());
    if (dataHome.isEmpty()) {
        ShowRuntimeError(nullptr, QStringLiteral("ファイルを置くフォルダーが決まりません (HOME が設定されておらず、"
                                                 "利用者データベースにもホームフォルダーがありません)"));
        return std::nullopt;
    }
    const QString data = dataHome + QLatin1Char('/') + QCoreApplication::applicationName();
    QDir().mkpath(data);  // a failure shows when the first file cannot be made there
    return data;
}
