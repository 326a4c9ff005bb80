#include "core/filewrite.h"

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
    case FileKind::Directory: return QStringLiteral("通常のファイルではなく、ディレクトリです");
    case FileKind::Fifo: return QStringLiteral("通常のファイルではなく、名前付きパイプです");
    case FileKind::Device: return QStringLiteral("通常のファイルではなく、デバイスです");
    case FileKind::Socket: return QStringLiteral("通常のファイルではなく、ソケットです");
    case FileKind::DanglingLink: return QStringLiteral("リンク先のファイルがありません");
    default: return QStringLiteral("通常のファイルではありません");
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

// Random suffixes mix capitals, small letters and digits; a name a person gives, such as
// "set.ini.backup", seldom does. Only such names are taken for leftovers.
bool LooksRandom(const QString &suffix)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{%1}$").arg(kTemporarySuffixLength));
    if (!pattern.match(suffix).hasMatch())
        return false;
    bool lower = false, upper = false, digit = false;
    for (const QChar c : suffix) {
        lower = lower || c.isLower();
        upper = upper || c.isUpper();
        digit = digit || c.isDigit();
    }
    return int(lower) + int(upper) + int(digit) >= 2;
}

// A new file beside the one it will replace, so that rename(2) can put it in place.
int OpenTemporaryBeside(const QString &target, QString &temporary, int &error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix(kTemporarySuffixLength, QLatin1Char('X'));
        do {
            for (QChar &c : suffix)
                c = QLatin1Char(kTemporarySuffixCharacters[QRandomGenerator::global()->bounded(
                    int(sizeof kTemporarySuffixCharacters - 1))]);
        } while (!LooksRandom(suffix));
        temporary = target + QLatin1Char('.') + suffix;
        const int fd = ::open(Native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            error = errno;
            return fd;
        }
    }
    error = EEXIST;
    return -1;
}

// The file that a write of path replaces: path itself, or where its links lead.
QString ReplacedFile(const QString &path)
{
    struct stat st;
    if (::lstat(Native(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        throw FileError(kCannotWrite, path, WhyNotRegular(FileKind::DanglingLink));
    return target;
}

} // namespace

FileKind KindOfFile(const QString &path)
{
    const QByteArray native = Native(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return FileKind::Missing;
    if (!S_ISLNK(st.st_mode))
        return KindOfMode(st.st_mode);
    if (::stat(native.constData(), &st) != 0)
        return FileKind::DanglingLink;
    return KindOfMode(st.st_mode);
}

void RequireRegularOrMissing(const QString &path)
{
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
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<QByteArray> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes) {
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
    ::close(fd);
    return result;
}

void WriteWholeFile(const QString &path, const QByteArray &bytes, Durability durability)
{
    const QString target = ReplacedFile(path);
    struct stat old;
    const bool replacing = ::stat(Native(target).constData(), &old) == 0;
    if (!replacing && errno != ENOENT)
        throw FileError(kCannotWrite, path, SystemReason(errno));
    if (replacing && !S_ISREG(old.st_mode))
        throw FileError(kCannotWrite, path, WhyNotRegular(KindOfMode(old.st_mode)));

    QString temporary;
    int error = 0;
    const int fd = OpenTemporaryBeside(target, temporary, error);
    if (fd < 0)
        throw FileError(kCannotWrite, path, SystemReason(error));
    const auto discard = [&](int why) {
        ::unlink(Native(temporary).constData());
        throw FileError(kCannotWrite, path, SystemReason(why));
    };
    const auto fail = [&](int why) {
        ::close(fd);
        discard(why);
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
    if (::close(fd) != 0)
        discard(errno);
    Reached(WriteStep::Closed);
    if (::rename(Native(temporary).constData(), Native(target).constData()) != 0)
        discard(errno);
    Reached(WriteStep::Replaced);
}

void SetWriteStepHook(void (*hook)(WriteStep))
{
    g_writeStepHook = hook;
}

bool CreateFileIfMissing(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = Native(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Whatever stands there, a dangling link included, is not to be made anew.
        if (errno == EEXIST)
            return false;
        throw FileError(kCannotCreate, path, SystemReason(errno));
    }
    int error = 0;
    if (!WriteAllBytes(fd, bytes, error)) {
        ::close(fd);
        ::unlink(native.constData());  // a half-made file would be taken as the user's at the next start
        throw FileError(kCannotCreate, path, SystemReason(error));
    }
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(native.constData());
        throw FileError(kCannotCreate, path, SystemReason(error));
    }
    return true;
}

void RemoveLeftoverTemporaryFiles(const QString &path)
{
    const QFileInfo file(path);
    const QDir directory = file.absoluteDir();
    const QString prefix = file.fileName() + QLatin1Char('.');
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList names = directory.entryList({prefix + QLatin1Char('*')},
                                                  QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!LooksRandom(name.mid(prefix.size())))
            continue;
        const QString candidate = directory.filePath(name);
        struct stat st;
        if (::lstat(Native(candidate).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (QDateTime::fromSecsSinceEpoch(st.st_mtime, Qt::UTC).secsTo(now) > 60)
            ::unlink(Native(candidate).constData());
    }
}
