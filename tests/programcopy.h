#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The program itself, copied to a folder of its own under dir: it keeps its files beside it
// where it may.
struct ProgramCopy
{
    explicit ProgramCopy(const QTemporaryDir &dir)
        : folder(QDir(dir.path()).filePath(QStringLiteral("program"))),
          program(QDir(folder).filePath(QStringLiteral("glyvanta")))
    {
        copied = QDir().mkpath(folder) && QFile::copy(QStringLiteral(GLYVANTA_PROGRAM), program);
    }
    QString folder;
    QString program;
    bool copied = false;
};
