#include "ui/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An installed copy sits in <prefix>/bin beside <prefix>/share/applications; root may write
// there, but the files belong in the user's folder all the same.
bool IsInstalledCopy(const QDir &executableDirectory)
{
    return executableDirectory.dirName() == QLatin1String("bin")
           && QFileInfo::exists(executableDirectory.filePath(
               QStringLiteral("../share/applications/io.github.glyvanta.Glyvanta.desktop")));
}

} // namespace

QString ProgramDirectory()
{
    const QDir executableDirectory(QCoreApplication::applicationDirPath());
    if (!IsInstalledCopy(executableDirectory)
        && QFileInfo(executableDirectory.absolutePath()).isWritable())
        return executableDirectory.absolutePath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);  // a failure shows when the first file cannot be made there
    return data;
}
