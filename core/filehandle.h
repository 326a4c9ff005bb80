// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

// One open file descriptor of the program's own, closed when the handle goes.
class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd) noexcept : m_fd(fd) { }
    ~FileHandle() { Reset(); }
    FileHandle(FileHandle &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) { }
    FileHandle &operator=(FileHandle &&other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    int get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // The descriptor, now the caller's to close.
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1);
    // Closes it now: 0, or the error of close(), which is where a write may fail last (a full
    // disk on NFS).
    int Close();

private:
    int m_fd = -1;
};

// Opened to be read without waiting: a FIFO is not waited on, a device does not become the
// process's terminal. Not open where it could not be opened; errno says why.
FileHandle OpenForReading(const QByteArray &nativePath);

// The same, kept only when it is a regular file, whose facts are put in info.
FileHandle OpenRegularForReading(const QByteArray &nativePath, struct stat &info);
