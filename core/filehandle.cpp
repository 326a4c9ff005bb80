// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/filehandle.h"

#include <cerrno>

#include <unistd.h>

void FileHandle::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int FileHandle::Close()
{
    if (m_fd < 0)
        return 0;
    // Linux lets go of the descriptor even when close() fails: it is never closed twice.
    return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
}

FileHandle OpenForReading(const QByteArray &nativePath)
{
    return FileHandle(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

FileHandle OpenRegularForReading(const QByteArray &nativePath, struct stat &info)
{
    FileHandle file = OpenForReading(nativePath);
    if (file.IsOpen() && (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)))
        file.Reset();
    return file;
}
