// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/filewrite.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows links, so a link reports the mode of its target. The mask keeps the permission, set-id
// and sticky bits and drops the file type. A failed stat gives -1, which equals no real mode, so a
// missing file fails the comparison.
int ModeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Hidden and System bring in dot files, FIFOs and dangling links, which QDir otherwise leaves out;
// without them a leftover temporary file could go unnoticed. The names come sorted, so two
// listings compare directly, and a folder that does not exist gives an empty list.
QStringList Everything(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The umask for as long as it lives.
class Umask
{
public:
    // umask sets the new mask and returns the old one in the same call, and there is one mask for
    // the whole process. The destructor puts the old one back even when the write in its scope
    // throws.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) { }
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

}  // namespace

// The whole-or-nothing writer as any file the user names goes through it, a saved PDF say.
class FileWriteTest : public QObject
{
    Q_OBJECT
private slots:
    // A new file gets what the user's umask gives any new file of the user's.
    void newFileGetsTheUsersMode_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        // The expected mode is 0666 with the bits of the mask cleared: 0666 without 022 is 0644,
        // without 002 it is 0664, and without 077 it is 0600.
        QTest::newRow("022") << 022 << 0644;
        QTest::newRow("002") << 002 << 0664;
        QTest::newRow("077") << 077 << 0600;
    }

    void newFileGetsTheUsersMode()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("new.pdf"));
        {
            const Umask umask{mode_t(mask)};
            WriteWholeFile(path, "%PDF-1.4 new");
        }
        QCOMPARE(ReadAll(path), QByteArray("%PDF-1.4 new"));
        QCOMPARE(ModeOf(path), mode);
        // A single entry means the writer left no temporary file beside the result.
        QCOMPARE(Everything(dir.path()), QStringList{QStringLiteral("new.pdf")});
    }

    // The file is saved under the name given, whatever it holds, up to the longest name the
    // system allows, new or replacing an old one.
    void namesAsGiven_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a double quote") << "dq\"y.pdf";
        QTest::newRow("spaces and Japanese") << "比較 一覧 (2).pdf";
        // 83 kana of three UTF-8 bytes are 249, the extension adds 4 and the two x another 2,
        // together 255. A temporary name made by adding to this one would go over the limit.
        QTest::newRow("the longest name, 255 bytes")
            << QStringLiteral("あ").repeated(83) + QStringLiteral(".pdf") + QStringLiteral("x").repeated(2);
    }

    void namesAsGiven()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Guards the test data: the limit counts encoded bytes, not the QChars of the string, of
        // which the longest name has just 89.
        QCOMPARE(QFile::encodeName(name).size() <= 255, true);
        const QString path = QDir(dir.path()).filePath(name);
        WriteWholeFile(path, "first");
        QCOMPARE(ReadAll(path), QByteArray("first"));
        // The name now exists, so the second write takes the replacing path.
        WriteWholeFile(path, "second");
        QCOMPARE(ReadAll(path), QByteArray("second"));
        QCOMPARE(Everything(dir.path()), QStringList{name});
    }

    // A link is followed by its bytes: a folder whose name is not UTF-8 is reached all the same.
    void linkIntoAFolderNotInUtf8()
    {
        QTemporaryDir dir;
        // 0x94 cannot begin a UTF-8 sequence, so the path is kept as bytes and handled with POSIX
        // calls; a round trip through QString could lose it.
        const QByteArray folder = QFile::encodeName(dir.path()) + "/\x94\xe4\x8a\x72";
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        const QString link = QDir(dir.path()).filePath(QStringLiteral("saved.pdf"));
        // The target has to exist before the writes, since a dangling link is refused.
        const int fd = ::open((folder + "/saved.pdf").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0 && ::close(fd) == 0);
        QCOMPARE(::symlink((folder + "/saved.pdf").constData(), QFile::encodeName(link).constData()), 0);
        WriteWholeFile(link, "first");
        WriteWholeFile(link, "second");
        // Reading through the name would also succeed if the link had been replaced by a regular
        // file, so the link itself is checked.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(link), QByteArray("second"));
        QList<QByteArray> names;
        // readdir hands over the raw bytes, with the two dot entries and in no set order, hence
        // the sort. If the folder cannot be opened the list stays empty and the comparison fails.
        if (DIR *entries = ::opendir(folder.constData())) {
            while (const dirent *entry = ::readdir(entries))
                names << QByteArray(entry->d_name);
            ::closedir(entries);
        }
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (QList<QByteArray>{".", "..", "saved.pdf"}));
    }

    // A file that may be replaced passes the check and stays as it was, nothing beside it.
    void replaceableFileIsLeftAsItWas()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("url.html"));
        QVERIFY(WriteAll(path, "old"));
        struct stat old;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &old), 0);
        // A refusal comes as a FileError, so plain return is the pass. A name with nothing at it
        // passes too, and the listing shows that the check did not create it.
        RequireReplaceable(path);
        RequireReplaceable(QDir(dir.path()).filePath(QStringLiteral("missing.html")));
        QCOMPARE(Everything(dir.path()), QStringList{QStringLiteral("url.html")});
        QCOMPARE(ReadAll(path), QByteArray("old"));
        struct stat now;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
        // The same inode rules out a replacement by rename; the unchanged time below rules out a
        // rewrite in place.
        QCOMPARE(now.st_ino, old.st_ino);
        QCOMPARE(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
    }

    // The writer that never replaces: whatever stands at the name, even a link to nothing, is
    // left as it was, and nothing of the new file stays behind; a free name gets it whole.
    void unnamedFileNeverReplaces_data()
    {
        QTest::addColumn<QString>("kind");  // empty: nothing there
        QTest::newRow("nothing") << "";
        QTest::newRow("a file") << "file";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("directory") << "directory";
    }

    void unnamedFileNeverReplaces()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("font.ttf"));
        const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
        if (kind == QLatin1String("file"))
            QVERIFY(WriteAll(path, "old"));
        else if (!kind.isEmpty())
            QVERIFY(MakeSpecialFile(kind, path, elsewhere));
        const QStringList before = Everything(dir.path());
        // Pins the mask so that the mode check at the end holds whatever the caller's umask is:
        // 0644 without 022 stays 0644.
        const Umask umask{mode_t(022)};
        {
            // The inner scope destroys the object before the final listing, so anything it left
            // behind would show there.
            UnnamedFile file;
            QVERIFY(!file.IsCreated());
            // Takes the folder, not the final path; the name is given later by Name(), after the
            // bytes are written and flushed.
            file.Create(dir.path(), 0644);
            QVERIFY(file.IsCreated());
            file.Write("new bytes", 9);
            file.Flush();
            QCOMPARE(Everything(dir.path()), before);  // no name yet
            // Name() reports a taken name by returning false instead of throwing, so true is
            // expected just for the empty kind.
            QCOMPARE(file.Name(path), kind.isEmpty());
        }
        if (kind.isEmpty()) {
            QCOMPARE(Everything(dir.path()), QStringList{QStringLiteral("font.ttf")});
            QCOMPARE(ReadAll(path), QByteArray("new bytes"));
            QCOMPARE(ModeOf(path), 0644);
        } else {
            QCOMPARE(Everything(dir.path()), before);
            // The other kinds hold no bytes to compare, and opening the FIFO to read would wait
            // for a writer.
            if (kind == QLatin1String("file"))
                QCOMPARE(ReadAll(path), QByteArray("old"));
        }
    }

    void unnamedFileInAFolderThatIsNotThere()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("fonts"));
        UnnamedFile file;
        try {
            file.Create(folder, 0644);
            QFAIL("a file was made in no folder");
        } catch (const FileError &error) {
            // The system's reason is compared in English, which is why the test's main asks for
            // English system messages.
            QCOMPARE(error.message(),
                     QStringLiteral("ファイルを作成できません: %1 (No such file or directory)").arg(folder));
        }
        QVERIFY(!file.IsCreated());
        QCOMPARE(Everything(dir.path()), QStringList());
    }

    // Anything but a regular file or nothing is refused before anything is opened: a FIFO would
    // keep the writer waiting for a reader for ever. What stood there stays as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "通常のファイルではなく、名前付きパイプです";
        QTest::newRow("directory") << "directory"
                                   << "通常のファイルではなく、ディレクトリです";
        QTest::newRow("link to a directory") << "directory link"
                                             << "通常のファイルではなく、ディレクトリです";
        QTest::newRow("link to a device") << "device link"
                                          << "通常のファイルではなく、デバイスです";
        QTest::newRow("dangling link") << "dangling link"
                                       << "リンク先のファイルがありません";
        QTest::newRow("a file its owner made read-only") << "read-only"
                                                         << "Permission denied";
        QTest::newRow("a folder that is not there") << "no folder"
                                                    << "No such file or directory";
        QTest::newRow("a folder the user may not write") << "read-only folder"
                                                         << "Permission denied";
    }

    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Permission bits on a folder do not stop root, so the expected refusal would not come.
        // The read-only file is not skipped: its refusal is expected for root as well.
        if (kind == QLatin1String("read-only folder") && ::geteuid() == 0)
            QSKIP("root may write to any folder; tst_faults mounts one read-only");
        QTemporaryDir dir;
        QString folder = dir.path();
        const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
        // Both kinds use a subfolder. For "no folder" it is never made; for the read-only one it
        // is made below.
        if (kind == QLatin1String("no folder") || kind == QLatin1String("read-only folder"))
            folder = QDir(dir.path()).filePath(QStringLiteral("folder"));
        const QString path = QDir(folder).filePath(QStringLiteral("saved.pdf"));
        if (kind == QLatin1String("read-only")) {
            QVERIFY(WriteAll(path, "old"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        } else if (kind == QLatin1String("read-only folder")) {
            // The file has to be written before the folder loses its write permission.
            QVERIFY(QDir().mkdir(folder) && WriteAll(path, "old"));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        } else if (kind != QLatin1String("no folder")) {
            QVERIFY(MakeSpecialFile(kind, path, elsewhere));
        }
        const QStringList before = Everything(folder);
        struct stat old;
        // lstat looks at the link itself, so a dangling link counts as existing; with stat it
        // would look like nothing. Of the kinds here, "no folder" is the one with nothing at the
        // path.
        const bool existed = ::lstat(QFile::encodeName(path).constData(), &old) == 0;
        // The check ahead of a write says the same, and leaves everything as it was too.
        try {
            RequireReplaceable(path);
            QFAIL("the check let the write pass");
        } catch (const FileError &error) {
            QCOMPARE(error.message(), QStringLiteral("ファイルを書き込めません: %1 (%2)").arg(path, reason));
        }
        QCOMPARE(Everything(folder), before);
        try {
            WriteWholeFile(path, "%PDF-1.4 new");
            QFAIL("the write was not refused");
        } catch (const FileError &error) {
            // The same text as from the check above: both calls must give the user one and the
            // same reason.
            QCOMPARE(error.message(), QStringLiteral("ファイルを書き込めません: %1 (%2)").arg(path, reason));
        }
        QCOMPARE(Everything(folder), before);
        struct stat now;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &now) == 0, existed);
        if (existed) {
            QCOMPARE(now.st_ino, old.st_ino);
            QCOMPARE(now.st_mode, old.st_mode);
        }
        if (kind == QLatin1String("read-only") || kind == QLatin1String("read-only folder"))
            QCOMPARE(ReadAll(path), QByteArray("old"));
        // Had the write gone through the link, a file could have appeared here.
        if (kind == QLatin1String("dangling link"))
            QVERIFY(!QFileInfo::exists(elsewhere));
        // Without write permission on the folder, QTemporaryDir could not delete the file inside
        // it.
        if (kind == QLatin1String("read-only folder"))
            ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
};

GLYVANTA_TEST_MAIN(FileWriteTest, QCoreApplication, UseEnglishSystemMessages())
#include "tst_filewrite.moc"
