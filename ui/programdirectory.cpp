#include "ui/programdirectory.h"

#include "ui/runtimeerror.h"

#include <QCoreApplication>
#include <QDir>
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

QString UserDatabaseHome()
{
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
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

std::optional<QString> ProgramDirectory()
{
    const QDir executableDirectory(QCoreApplication::applicationDirPath());
    if (!IsInstalledCopy(executableDirectory)
        && QFileInfo(executableDirectory.absolutePath()).isWritable())
        return executableDirectory.absolutePath();
    const QString dataHome = DataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"),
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
