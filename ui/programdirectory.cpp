#include "ui/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An installed copy has its desktop entry where the installation put it; root may write to the
// program's folder there, but the files belong in the user's folder all the same.
bool IsInstalledCopy(const QDir &executableDirectory)
{
    return QFileInfo::exists(executableDirectory.filePath(QStringLiteral(GLYVANTA_DESKTOP_ENTRY_FROM_BIN)));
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
