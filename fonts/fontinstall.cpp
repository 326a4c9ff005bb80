// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontinstall.h"

#include "core/nativepath.h"
#include "fonts/fontfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void Fail(FontInstallError::Step step, const QString &path, int error)
{
    throw FontInstallError(step, path, SystemReason(error));
}

ssize_t ReadSome(int fd, char *buffer, std::size_t count, off_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, count, offset);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool WriteAll(int fd, const char *bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

// Whether the file at path holds exactly the source's bytes.
bool SameBytes(int source, off_t size, const QString &path)
{
    Descriptor other(::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (other.get() < 0 || ::fstat(other.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != size)
        return false;
    std::vector<char> a(1 << 16), b(1 << 16);
    for (off_t at = 0; at < size;) {
        const ssize_t got = ReadSome(source, a.data(), a.size(), at);
        if (got <= 0 || ReadSome(other.get(), b.data(), std::size_t(got), at) != got
            || std::memcmp(a.data(), b.data(), std::size_t(got)) != 0)
            return false;
        at += got;
    }
    return true;
}

// A file in the folder with the source's bytes, flushed, not yet named: O_TMPFILE where the
// file system has it, else a hidden name that is taken away again.
struct Unnamed
{
    Unnamed() = default;
    ~Unnamed()
    {
        if (fd >= 0)
            ::close(fd);
        // Once named, the file has its own link: the hidden one is never kept.
        if (!hiddenName.isEmpty())
            ::unlink(hiddenName.constData());
    }
    Unnamed(const Unnamed &) = delete;
    Unnamed &operator=(const Unnamed &) = delete;
    int fd = -1;
    QByteArray hiddenName;  // empty with O_TMPFILE
};

void MakeUnnamed(Unnamed &out, const QString &folder, int source, off_t size)
{
    const QByteArray native = NativePath(folder);
    out.fd = ::open(native.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (out.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray name = native + "/.glyvanta-install-XXXXXX";
        out.fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (out.fd >= 0) {
            out.hiddenName = name;
            ::fchmod(out.fd, 0644);
        }
    }
    const int fd = out.fd;
    if (fd < 0)
        Fail(FontInstallError::Step::Write, folder, errno);
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < size;) {
        const ssize_t got = ReadSome(source, buffer.data(), buffer.size(), at);
        if (got < 0)
            Fail(FontInstallError::Step::ReadSource, folder, errno);
        if (got == 0)  // cut short while it was copied
            Fail(FontInstallError::Step::ReadSource, folder, EIO);
        if (!WriteAll(fd, buffer.data(), std::size_t(got)))
            Fail(FontInstallError::Step::Write, folder, errno);
        at += got;
    }
    if (::fsync(fd) != 0)
        Fail(FontInstallError::Step::Write, folder, errno);
}

// Gives the unnamed file the name unless something stands there. Returns false on EEXIST.
bool Name(const Unnamed &file, const QString &path)
{
    const QByteArray target = NativePath(path);
    int result = 0;
    if (file.hiddenName.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
        result = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW);
    } else {
        result = ::link(file.hiddenName.constData(), target.constData());
    }
    if (result == 0)
        return true;
    if (errno == EEXIST)
        return false;
    Fail(FontInstallError::Step::Write, path, errno);
}

QString Numbered(const QString &name, int number)
{
    if (number == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > 0 ? dot : name.size();
    return name.left(at) + QLatin1Char('-') + QString::number(number) + name.mid(at);
}

} // namespace

FontInstallError::FontInstallError(Step s, const QString &p, const QString &r)
    : std::runtime_error(NativePath(p).toStdString() + ": " + r.toStdString()), step(s), path(p), reason(r)
{
}

Installation InstallFontFile(const QString &sourcePath, const QString &folder, bool restrictedAllowed)
{
    FontFileReading reading;
    FontFileReader().Read(sourcePath, reading);
    if (reading.faces.isEmpty()) {
        const UnopenedPath why = reading.unopened.value(0);
        if (why.problem == FontFileProblem::Missing)
            Fail(FontInstallError::Step::ReadSource, why.path, ENOENT);
        if (why.problem == FontFileProblem::Unreadable)
            throw FontInstallError(FontInstallError::Step::ReadSource, why.path, why.reason);
        throw FontInstallError(FontInstallError::Step::NotAFont, why.path, {});
    }
    const bool restricted = std::any_of(reading.faces.cbegin(), reading.faces.cend(),
                                        [](const FontFileFace &face) { return EmbeddingRestricted(face.fsType); });
    if (restricted && !restrictedAllowed)
        return {InstallOutcome::NeedsLeave, {}};

    Descriptor source(::open(NativePath(sourcePath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (source.get() < 0 || ::fstat(source.get(), &info) != 0)
        Fail(FontInstallError::Step::ReadSource, sourcePath, errno);
    if (!S_ISREG(info.st_mode))
        throw FontInstallError(FontInstallError::Step::NotAFont, sourcePath, {});
    if (!QDir().mkpath(folder)) {
        const int error = ::mkdir(NativePath(folder).constData(), 0755) == 0 ? 0 : errno;
        if (error != 0)
            Fail(FontInstallError::Step::MakeFolder, folder, error == EEXIST ? ENOTDIR : error);
    }

    const QString name = sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
    Unnamed copy;
    for (int number = 1; number < 1000; ++number) {
        const QString path = QDir(folder).filePath(Numbered(name, number));
        struct stat there {};
        if (::lstat(NativePath(path).constData(), &there) == 0) {
            if (SameBytes(source.get(), info.st_size, path))
                return {InstallOutcome::AlreadyInstalled, path};
            continue;
        }
        if (copy.fd < 0)
            MakeUnnamed(copy, folder, source.get(), info.st_size);
        if (!Name(copy, path))
            continue;  // taken a moment ago
        Descriptor directory(::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.get() >= 0)
            ::fsync(directory.get());
        UseFontFileInProcess(path);
        return {InstallOutcome::Installed, path};
    }
    Fail(FontInstallError::Step::Write, QDir(folder).filePath(name), EEXIST);
}
