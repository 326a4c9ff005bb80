// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontinstall.h"

#include "core/filehandle.h"
#include "core/filewrite.h"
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

// Copies one font file into a folder under a free name. InstallFontFile reads the faces and their
// embedding bits first, so that a refusal leaves the disk untouched, then opens the source, makes
// the folder and tries one name after another. A taken name ends the search if its bytes equal the
// source's; otherwise the next number is tried. The bytes go into an unnamed file, which gets its
// name only when it is complete. Failures leave as FontInstallError with the step that failed.
QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(FontInstallError::Step step, const QString &path, int error)
{
    throw FontInstallError(step, path, SystemReason(error));
}

ssize_t ReadSome(int fd, char *buffer, std::size_t count, off_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, count, offset);
        // A read broken off by a signal is started again; with other errors the caller still finds
        // errno as pread set it.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Whether the file at path holds exactly the source's bytes.
bool SameBytes(int source, off_t size, const QString &path)
{
    struct stat info
    {
    };
    const FileHandle other = OpenRegularForReading(NativePath(path), info);
    if (!other.IsOpen() || info.st_size != size)
        return false;
    std::vector<char> a(1 << 16), b(1 << 16);
    for (off_t at = 0; at < size;) {
        const ssize_t got = ReadSome(source, a.data(), a.size(), at);
        // A short or failed read on either side counts as different, so the caller goes on to the
        // next number.
        if (got <= 0 || ReadSome(other.get(), b.data(), std::size_t(got), at) != got
            || std::memcmp(a.data(), b.data(), std::size_t(got)) != 0)
            return false;
        at += got;
    }
    return true;
}

// A file in the folder with the source's bytes, flushed, not yet named.
void MakeUnnamed(UnnamedFile &out, const QString &folder, int source, off_t size)
{
    out.Create(folder, 0644);
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < size;) {
        const ssize_t got = ReadSome(source, buffer.data(), buffer.size(), at);
        if (got < 0)
            Fail(FontInstallError::Step::ReadSource, folder, errno);
        if (got == 0)  // cut short while it was copied
            Fail(FontInstallError::Step::ReadSource, folder, EIO);
        out.Write(buffer.data(), got);
        at += got;
    }
    out.Flush();
}

QString Numbered(const QString &name, int number)
{
    if (number == 1)
        return name;
    // Only a dot after the first character starts an ending: "a.ttf" with 2 gives "a-2.ttf", but
    // ".ttf" gives ".ttf-2".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > 0 ? dot : name.size();
    return name.left(at) + QLatin1Char('-') + QString::number(number) + name.mid(at);
}

}  // namespace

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

    const FileHandle source = OpenForReading(NativePath(sourcePath));
    struct stat info
    {
    };
    if (!source.IsOpen() || ::fstat(source.get(), &info) != 0)
        Fail(FontInstallError::Step::ReadSource, sourcePath, errno);
    // fstat asked the open descriptor, so the type and size belong to the file that is copied,
    // even if the path is renamed over meanwhile.
    if (!S_ISREG(info.st_mode))
        throw FontInstallError(FontInstallError::Step::NotAFont, sourcePath, {});
    if (!QDir().mkpath(folder)) {
        // mkpath tells no reason, so mkdir is tried for its errno; if it succeeds after all, the
        // installation goes on. EEXIST means that something other than a folder has the name,
        // hence ENOTDIR.
        const int error = ::mkdir(NativePath(folder).constData(), 0755) == 0 ? 0 : errno;
        if (error != 0)
            Fail(FontInstallError::Step::MakeFolder, folder, error == EEXIST ? ENOTDIR : error);
    }

    const QString name = sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
    UnnamedFile copy;
    for (int number = 1; number < 1000; ++number) {
        const QString path = QDir(folder).filePath(Numbered(name, number));
        struct stat there
        {
        };
        // lstat also finds a link that leads nowhere, which stat would report as a free name.
        if (::lstat(NativePath(path).constData(), &there) == 0) {
            if (SameBytes(source.get(), info.st_size, path))
                return {InstallOutcome::AlreadyInstalled, path};
            continue;
        }
        try {
            // Made once: when the name is taken at the last moment, the next number uses the same
            // finished copy.
            if (!copy.IsCreated())
                MakeUnnamed(copy, folder, source.get(), info.st_size);
            if (!copy.Name(path))
                continue;  // taken a moment ago
        } catch (const FileError &error) {
            throw FontInstallError(FontInstallError::Step::Write, error.path, error.reason);
        }
        UseFontFileInProcess(path);
        return {InstallOutcome::Installed, path};
    }
    // Reached when the plain name and "-2" to "-999" are all taken by other contents.
    Fail(FontInstallError::Step::Write, QDir(folder).filePath(name), EEXIST);
}
