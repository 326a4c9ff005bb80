// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/userfolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

bool IsAbsolute(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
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

}  // namespace

QString UserFolderIn(UserFolderKind kind, const HomeEnvironment &environment)
{
    const bool config = kind == UserFolderKind::Config;
    const QString &xdg = config ? environment.xdgConfigHome : environment.xdgDataHome;
    if (IsAbsolute(xdg))
        return QDir::cleanPath(xdg);
    // A relative HOME would put the files wherever the program happens to be started.
    const QString base = IsAbsolute(environment.home) ? environment.home : environment.userDatabaseHome;
    if (!IsAbsolute(base))
        return QString();
    return QDir::cleanPath(base + (config ? QStringLiteral("/.config") : QStringLiteral("/.local/share")));
}

HomeEnvironment CurrentHomeEnvironment()
{
    HomeEnvironment environment;
    environment.home = UsableName(qgetenv("HOME"));
    environment.xdgConfigHome = UsableName(qgetenv("XDG_CONFIG_HOME"));
    environment.xdgDataHome = UsableName(qgetenv("XDG_DATA_HOME"));
    // Asked only when needed: the user database may be a network service.
    if (!IsAbsolute(environment.home))
        environment.userDatabaseHome = UserDatabaseHome();
    return environment;
}

QString UserFolder(UserFolderKind kind)
{
    const bool config = kind == UserFolderKind::Config;
    if (QStandardPaths::isTestModeEnabled())
        return QStandardPaths::writableLocation(config ? QStandardPaths::GenericConfigLocation
                                                       : QStandardPaths::GenericDataLocation);
    const QString folder = UserFolderIn(kind, CurrentHomeEnvironment());
    if (!folder.isEmpty())
        return folder;
    return UserFolderIn(kind, HomeEnvironment{QStringLiteral("/"), {}, {}, {}});
}

QString UserFontFolder()
{
    const QString data = UserFolderIn(UserFolderKind::Data, CurrentHomeEnvironment());
    return (data.isEmpty() ? QStringLiteral("/.local/share") : data) + QStringLiteral("/fonts");
}
