// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "testprocess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>
#include <QTest>

// A file system of the test's own: a small tmpfs, or a read-only view of a folder. Made with
// mount, so it needs root, as CI has.
class Mount
{
public:
    bool Tmpfs(const QString &path, int kib)
    {
        m_path = path;
        m_mounted = Run(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"), path})
                        .code
            == 0;
        return m_mounted;
    }
    bool ReadOnly(const QString &path)
    {
        m_path = path;
        m_mounted = Run(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path}).code == 0;
        return m_mounted
            && Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), path}).code == 0;
    }
    ~Mount()
    {
        if (m_mounted)
            Run(QStringLiteral("umount"), {m_path});
    }

private:
    QString m_path;
    bool m_mounted = false;
};

// Fills a file system up to about `leave` bytes.
inline void Fill(const QString &directory, qint64 leave)
{
    QFile filler(QDir(directory).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(1024, 'x');
    const qint64 free = QStorageInfo(directory).bytesAvailable();
    for (qint64 written = 0; written + leave < free; written += block.size())
        if (filler.write(block) != block.size())
            break;
    filler.close();
}
