// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Whole files as bytes, for comparing with what the program wrote.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The system's reasons in the messages (strerror) in one language on every machine. Called
// before the application exists, which takes its locale from the environment.
inline void UseEnglishSystemMessages()
{
    qputenv("LC_ALL", "C.UTF-8");
}

// Puts something other than a regular file at path: "fifo", "device link", "dangling link",
// "directory", "directory link" or, as root, "foreign link" (another user's link to a file, in
// a sticky folder anyone may write, which path's folder becomes); a link's target is made at
// elsewhere. The device is one of
// the test's own where it may make one (a null device), else /dev/null, which only root could
// harm: a fault then replaces the test's node, never the system's.
inline bool MakeSpecialFile(const QString &kind, const QString &path, const QString &elsewhere)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(native.constData(), 0644) == 0;
    if (kind == QLatin1String("device link")) {
        if (::mknod(QFile::encodeName(elsewhere).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0
            && !QFile::link(QStringLiteral("/dev/null"), elsewhere))
            return false;
        return QFile::link(elsewhere, path);
    }
    if (kind == QLatin1String("dangling link"))
        return QFile::link(elsewhere, path);
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("directory link"))
        return QDir().mkdir(elsewhere) && QFile::link(elsewhere, path);
    if (kind == QLatin1String("foreign link"))
        return WriteAll(elsewhere, "elsewhere") && QFile::link(elsewhere, path)
            && ::lchown(native.constData(), 4321, 4321) == 0
            && ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 01777) == 0;
    return false;
}
