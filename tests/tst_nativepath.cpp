// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/nativepath.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks that a path made of arbitrary bytes survives the trip through QString and back, and still
// reaches its file on disk. The table test turns each byte string into a path and compares the
// bytes, the escape flag and the readable form it gives. The file test makes a folder and a file
// with names that are not UTF-8 through raw system calls, then finds them by way of the same
// functions. It also changes the process's current folder, which has to be put back afterwards.
class NativePathTest : public QObject
{
    Q_OBJECT
private slots:
    void namesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("forPeople");
        QTest::addColumn<bool>("escaped");
        QTest::newRow("ASCII") << QByteArray("/fonts/a b#1.ttf") << QStringLiteral("/fonts/a b#1.ttf") << false;
        QTest::newRow("UTF-8") << QByteArray("/fonts/明朝 𠮟.ttf") << QStringLiteral("/fonts/明朝 𠮟.ttf") << false;
        // 83 74 and 83 48 are フ and ォ in CP932. Their second bytes are plain ASCII letters, which
        // is why t and H stand in the literal.
        QTest::newRow("CP932") << QByteArray("/tmp/sj\x83t\x83H.ttf") << QStringLiteral("/tmp/sjフォ.ttf") << true;
        QTest::newRow("CP932 folder and UTF-8 file")
            << QByteArray("/\x83t\x83H\x83\x93\x83g/明朝.ttf") << QStringLiteral("/フォント/明朝.ttf") << true;
        QTest::newRow("neither") << QByteArray("/a\xFF\xFE.ttf") << QStringLiteral("/a\uFFFD\uFFFD.ttf") << true;
        // Not UTF-8, but CP932 (half-width katakana, a kanji).
        QTest::newRow("overlong slash") << QByteArray("/a\xC0\xAF") << QStringLiteral("/aﾀｯ") << true;
        QTest::newRow("cut short") << QByteArray("/a\xE3\x81") << QStringLiteral("/a縺") << true;
        // ED B3 83 follows the UTF-8 pattern for U+DCC3, but UTF-8 forbids surrogates, so the
        // three bytes are shown as three replacement characters.
        QTest::newRow("an encoded surrogate")
            << QByteArray("/a\xED\xB3\x83") << QStringLiteral("/a\uFFFD\uFFFD\uFFFD") << true;
    }

    void namesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, escaped);
        const QString path = PathFromNative(bytes);
        QCOMPARE(NativePath(path), bytes);
        QCOMPARE(HasNativeBytes(path), escaped);
        QTEST(PathForPeople(path), "forPeople");
    }

    void filesAreFoundByTheirBytes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray folder = QFile::encodeName(dir.path()) + "/\x83t\x83H\x83g";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const QByteArray file = folder + "/sj\x83t\x83H.ttf";
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(IsRegularFile(PathFromNative(file)));
        QVERIFY(PathExists(PathFromNative(folder)));
        QVERIFY(!IsRegularFile(PathFromNative(folder)));
        // The name Qt would make of it names nothing.
        QVERIFY(!IsRegularFile(QFile::decodeName(file)));
        // Relative to the current folder.
        const QString here = QDir::currentPath();
        QVERIFY(::chdir(folder.constData()) == 0);
        QCOMPARE(NativePath(AbsolutePath(PathFromNative("sj\x83t\x83H.ttf"))), file);
        // The path climbs to the temporary folder and comes back down; the .. and . must be gone
        // from the result.
        QCOMPARE(NativePath(AbsolutePath(PathFromNative("../\x83t\x83H\x83g/./sj\x83t\x83H.ttf"))), file);
        QVERIFY(QDir::setCurrent(here));
    }
};

GLYVANTA_TEST_MAIN(NativePathTest, QCoreApplication, (void)0)
#include "tst_nativepath.moc"
