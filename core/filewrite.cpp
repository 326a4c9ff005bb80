// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/filewrite.h"

#include "core/filehandle.h"
#include "core/nativepath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileError::FileError(const QString &operation_, const QString &path_, const QString &reason_)
    : std::runtime_error(QStringLiteral("%1: %2 (%3)").arg(operation_, path_, reason_).toStdString()),
      operation(operation_), path(path_), reason(reason_)
{
}

QString FileError::message() const
{
    return QString::fromStdString(what());
}

namespace {

const QString kCannotWrite = QStringLiteral("ファイルを書き込めません");
const QString kCannotCreate = QStringLiteral("ファイルを作成できません");
const QString kCannotOpen = QStringLiteral("ファイルを開けません");

constexpr int kTemporarySuffixLength = 6;
const char kTemporarySuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QString kTemporaryMark = QStringLiteral(".glyvanta-");
constexpr int kMaxLinks = 40;  // as the kernel follows
constexpr qsizetype kMaxNameBytes = 255;

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

FileKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Directory;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

QString WhyNotRegular(FileKind kind)
{
    switch (kind) {
    case FileKind::Directory:
        return QStringLiteral("通常のファイルではなく、ディレクトリです");
    case FileKind::Fifo:
        return QStringLiteral("通常のファイルではなく、名前付きパイプです");
    case FileKind::Device:
        return QStringLiteral("通常のファイルではなく、デバイスです");
    case FileKind::Socket:
        return QStringLiteral("通常のファイルではなく、ソケットです");
    case FileKind::DanglingLink:
        return QStringLiteral("リンク先のファイルがありません");
    case FileKind::ForeignLink:
        return QStringLiteral("他の利用者が共有フォルダーに置いたリンクです");
    default:
        return QStringLiteral("通常のファイルではありません");
    }
}

void (*g_writeStepHook)(WriteStep) = nullptr;

void Reached(WriteStep step)
{
    if (g_writeStepHook)
        g_writeStepHook(step);
}

// write(2) may take only part of the bytes, and says why only when called again.
bool WriteAllBytes(int fd, const char *data, qint64 left, int &error)
{
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool WriteAllBytes(int fd, const QByteArray &bytes, int &error)
{
    return WriteAllBytes(fd, bytes.constData(), bytes.size(), error);
}

// What the writer of versions before the hidden names left: "set.ini.Ab3xYz", a suffix that
// mixes capitals, small letters and digits. A person may give a file such a name too, and a
// copy of the file kept by hand reads as one, so only an empty one, which holds nothing to
// lose, is taken.
bool IsOldFormLeftover(const QString &name, const QString &fileName, const struct stat &st)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{%1}$").arg(kTemporarySuffixLength));
    const QString suffix = name.mid(fileName.size() + 1);
    if (st.st_size != 0 || !name.startsWith(fileName + QLatin1Char('.')) || !pattern.match(suffix).hasMatch())
        return false;
    bool lower = false, upper = false, digit = false;
    for (const QChar c : suffix) {
        lower = lower || c.isLower();
        upper = upper || c.isUpper();
        digit = digit || c.isDigit();
    }
    return int(lower) + int(upper) + int(digit) >= 2;
}

bool IsLeftoverName(const QString &name, const QString &fileName)
{
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{%1}$").arg(kTemporarySuffixLength));
    const QString prefix = QLatin1Char('.') + fileName + kTemporaryMark;
    return name.startsWith(prefix) && suffix.match(name.mid(prefix.size())).hasMatch();
}

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The one place that names the writer's new files.
QByteArray TemporaryBeside(const QByteArray &target)
{
    QByteArray suffix(kTemporarySuffixLength, 'X');
    for (char &c : suffix)
        c = kTemporarySuffixCharacters[QRandomGenerator::global()->bounded(int(sizeof kTemporarySuffixCharacters - 1))];
    const QByteArray mark = Native(kTemporaryMark) + suffix;
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = '.' + target.mid(slash + 1) + mark;
    // A long name the user chose still leaves room for the writer's own.
    if (name.size() > kMaxNameBytes)
        name = mark;
    return target.left(slash + 1) + name;
}

// A new file beside the one it will replace, so that rename(2) can put it in place.
FileHandle OpenTemporaryBeside(const QByteArray &target, QByteArray &temporary, int &error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryBeside(target);
        FileHandle file(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
        if (file.IsOpen() || errno != EEXIST) {
            error = errno;
            return file;
        }
    }
    error = EEXIST;
    return FileHandle();
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept whether or not
// the system enforces it: in a sticky folder that anyone may write, only a link of the user's
// own or of the folder's owner is followed.
bool MayFollow(const QByteArray &link, const struct stat &linkStat)
{
    if (linkStat.st_uid == ::geteuid())
        return true;
    struct stat folder;
    if (::stat(FolderOf(link).constData(), &folder) != 0)
        return false;
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || folder.st_uid == linkStat.st_uid;
}

struct Followed
{
    QByteArray path;  // what the links lead to, or the link that was not followed
    FileKind refusal = FileKind::Missing;  // Missing when nothing stood in the way
    int error = 0;
};

// Follows the links at path one by one, as the kernel would, to the file they lead to.
Followed FollowLinks(const QByteArray &start)
{
    Followed result{start};
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(result.path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return result;
        if (hops == kMaxLinks) {
            result.error = ELOOP;
            return result;
        }
        if (!MayFollow(result.path, st)) {
            result.refusal = FileKind::ForeignLink;
            return result;
        }
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 4096) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(result.path.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) {
            result.error = length < 0 ? errno : ENAMETOOLONG;
            return result;
        }
        target.truncate(qsizetype(length));
        result.path = target.startsWith('/') ? target : FolderOf(result.path) + '/' + target;
    }
}

}  // namespace

QString TemporaryFileBeside(const QString &target)
{
    return QFile::decodeName(TemporaryBeside(Native(target)));
}

FileKind KindOfFile(const QString &path)
{
    const Followed followed = FollowLinks(Native(path));
    if (followed.refusal != FileKind::Missing)
        return followed.refusal;
    struct stat st;
    if (::lstat(followed.path.constData(), &st) != 0)
        return followed.path == Native(path) && followed.error == 0 ? FileKind::Missing : FileKind::DanglingLink;
    if (followed.error != 0)
        return FileKind::DanglingLink;
    return KindOfMode(st.st_mode);
}

void RequireRegularOrMissing(const QString &path)
{
    const Followed followed = FollowLinks(Native(path));
    if (followed.refusal != FileKind::Missing)
        throw FileError(kCannotOpen, QFile::decodeName(followed.path), WhyNotRegular(followed.refusal));
    const FileKind kind = KindOfFile(path);
    if (kind != FileKind::Missing && kind != FileKind::Regular)
        throw FileError(kCannotOpen, path, WhyNotRegular(kind));
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes)
{
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device
    // may do something.
    if (KindOfFile(path) != FileKind::Regular)
        return std::nullopt;
    struct stat st;
    const FileHandle file = OpenRegularForReading(FollowLinks(Native(path)).path, st);
    if (!file.IsOpen())
        return std::nullopt;
    const int fd = file.get();
    std::optional<QByteArray> result;
    if (st.st_size <= maxBytes) {
        QByteArray bytes;
        bytes.reserve(qsizetype(st.st_size));
        char chunk[65536];
        bool failed = false;
        while (bytes.size() <= maxBytes) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            bytes.append(chunk, qsizetype(n));
        }
        if (!failed && bytes.size() <= maxBytes)
            result = bytes;
    }
    return result;
}

// Why the user may not write the file, or 0: the system forbids it, or its owner took the
// write permission away, which root would pass over.
int WhyNotWritable(const QByteArray &path, const struct stat &st)
{
    if (!(st.st_mode & S_IWUSR))
        return EACCES;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

namespace {

struct WriteTarget
{
    QByteArray path;  // links followed
    bool replacing = false;
    struct stat old
    {
    };
};

// What a write of the path would write, or the FileError that stops it before anything is written.
WriteTarget TargetOfWrite(const QString &path)
{
    const Followed followed = FollowLinks(Native(path));
    if (followed.refusal != FileKind::Missing)
        throw FileError(kCannotWrite, QFile::decodeName(followed.path), WhyNotRegular(followed.refusal));
    if (followed.error != 0)
        throw FileError(kCannotWrite, path, SystemReason(followed.error));
    const QByteArray &target = followed.path;
    struct stat old;
    const bool replacing = ::lstat(target.constData(), &old) == 0;
    if (!replacing && errno != ENOENT)
        throw FileError(kCannotWrite, path, SystemReason(errno));
    if (!replacing && target != Native(path))
        throw FileError(kCannotWrite, path, WhyNotRegular(FileKind::DanglingLink));
    if (replacing && !S_ISREG(old.st_mode))
        throw FileError(kCannotWrite, path, WhyNotRegular(KindOfMode(old.st_mode)));
    if (const int why = replacing ? WhyNotWritable(target, old) : 0)
        throw FileError(kCannotWrite, path, SystemReason(why));
    return {target, replacing, old};
}

}  // namespace

void RequireReplaceable(const QString &path)
{
    const WriteTarget checked = TargetOfWrite(path);
    QByteArray temporary;
    int error = 0;
    if (!OpenTemporaryBeside(checked.path, temporary, error).IsOpen())
        throw FileError(kCannotWrite, path, SystemReason(error));
    ::unlink(temporary.constData());
}

void WriteWholeFile(const QString &path, const QByteArray &bytes, Durability durability)
{
    const WriteTarget checked = TargetOfWrite(path);
    const QByteArray &target = checked.path;
    const bool replacing = checked.replacing;
    const struct stat &old = checked.old;

    QByteArray temporary;
    int error = 0;
    FileHandle file = OpenTemporaryBeside(target, temporary, error);
    if (!file.IsOpen())
        throw FileError(kCannotWrite, path, SystemReason(error));
    const int fd = file.get();
    const auto fail = [&](int why) {
        file.Reset();
        ::unlink(temporary.constData());
        throw FileError(kCannotWrite, path, SystemReason(why));
    };
    Reached(WriteStep::Created);
    // In two halves, so that a test can stop the writer between them.
    const qsizetype half = bytes.size() / 2;
    if (!WriteAllBytes(fd, bytes.constData(), half, error))
        fail(error);
    Reached(WriteStep::HalfWritten);
    if (!WriteAllBytes(fd, bytes.constData() + half, bytes.size() - half, error))
        fail(error);
    Reached(WriteStep::Written);
    if (replacing) {
        // As careful editors do. Only root may give a file away: a user's copy becomes the
        // user's, with the mode kept.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // not a failure: the new file stays the writer's
        }
        if (::fchmod(fd, (old.st_mode & 07777) | S_IRUSR) != 0)
            fail(errno);
    }
    if (durability == Durability::Durable && ::fsync(fd) != 0)
        fail(errno);
    Reached(WriteStep::Flushed);
    if (const int why = file.Close())
        fail(why);
    Reached(WriteStep::Closed);
    if (::rename(temporary.constData(), target.constData()) != 0)
        fail(errno);
    Reached(WriteStep::Replaced);
}

void SetWriteStepHook(void (*hook)(WriteStep))
{
    g_writeStepHook = hook;
}

bool CreateFileIfMissing(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = Native(path);
    FileHandle file(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        // Whatever stands there, a dangling link included, is not to be made anew.
        if (errno == EEXIST)
            return false;
        throw FileError(kCannotCreate, path, SystemReason(errno));
    }
    int error = 0;
    if (!WriteAllBytes(file.get(), bytes, error) || (error = file.Close()) != 0) {
        file.Reset();
        ::unlink(native.constData());  // a half-made file would be taken as the user's at the next start
        throw FileError(kCannotCreate, path, SystemReason(error));
    }
    return true;
}

UnnamedFile::~UnnamedFile()
{
    m_file.Reset();
    // Once named, the file has its own link: the hidden one is never kept.
    if (!m_hiddenName.isEmpty())
        ::unlink(m_hiddenName.constData());
}

void UnnamedFile::Create(const QString &folder, unsigned int mode)
{
    m_folder = folder;
    const QByteArray native = NativePath(folder);
    m_file.Reset(::open(native.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode)));
    if (!m_file.IsOpen() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray name = native + "/.glyvanta-install-XXXXXX";
        m_file.Reset(::mkostemp(name.data(), O_CLOEXEC));
        if (m_file.IsOpen()) {
            m_hiddenName = name;
            ::fchmod(m_file.get(), mode_t(mode));
        }
    }
    if (!m_file.IsOpen())
        throw FileError(kCannotCreate, folder, SystemReason(errno));
}

void UnnamedFile::Write(const char *bytes, qint64 count)
{
    int error = 0;
    if (!WriteAllBytes(m_file.get(), bytes, count, error))
        throw FileError(kCannotWrite, m_folder, SystemReason(error));
}

void UnnamedFile::Flush()
{
    if (::fsync(m_file.get()) != 0)
        throw FileError(kCannotWrite, m_folder, SystemReason(errno));
}

bool UnnamedFile::Name(const QString &path)
{
    const QByteArray target = NativePath(path);
    int result = 0;
    if (m_hiddenName.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.get());
        result = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW);
    } else {
        result = ::link(m_hiddenName.constData(), target.constData());
    }
    if (result != 0) {
        if (errno == EEXIST)
            return false;
        throw FileError(kCannotWrite, path, SystemReason(errno));
    }
    const FileHandle folder(::open(NativePath(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.get());
    return true;
}

void RemoveLeftoverTemporaryFiles(const QString &path)
{
    const QFileInfo file(path);
    const QDir directory = file.absoluteDir();
    const QString fileName = file.fileName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList names = directory.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const bool leftover = IsLeftoverName(name, fileName);
        if (!leftover && !name.startsWith(fileName + QLatin1Char('.')))
            continue;
        const QByteArray candidate = Native(directory.filePath(name));
        struct stat st;
        if (::lstat(candidate.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if ((leftover || IsOldFormLeftover(name, fileName, st))
            && QDateTime::fromSecsSinceEpoch(st.st_mtime, Qt::UTC).secsTo(now) > 60)
            ::unlink(candidate.constData());
    }
}
