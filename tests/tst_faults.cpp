// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "core/filewrite.h"
#include "core/logging.h"
#include "core/selectedfonts.h"
#include "fonts/fontsource.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "errorbox.h"
#include "fixturefonts.h"
#include "programcopy.h"
#include "testfiles.h"
#include "testmount.h"
#include "testpixels.h"
#include "testprocess.h"
#include "testwindow.h"
#include "testmain.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEngineView>

#include <csignal>
#include <memory>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests that mount a file system need root. The ctest entry tst_faults_as_root runs them
// alone, where a skip is reported as skipped; the whole run leaves them to it.
#define REQUIRE_ROOT_MOUNT()                                                                                           \
    do {                                                                                                               \
        if (qEnvironmentVariableIsSet("GLYVANTA_ROOT_TESTS_APART"))                                                    \
            QSKIP("run apart, as tst_faults_as_root");                                                                 \
        if (::geteuid() != 0)                                                                                          \
            QSKIP("needs root: the test mounts a file system of its own");                                             \
    } while (false)

// True when the used slots come first and the empty ones after them. With a count of 3, slots 1 to
// 3 must hold names and the rest must be empty; an empty slot 2 gives false. Slots are numbered
// from 1.
bool Gapless(const FontSelection &table)
{
    const int count = SelectedFontCount(table);
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        if (table[i].isEmpty() != (i > count))
            return false;
    return true;
}

// What this process writes to standard error while the capture lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        PrintOwnLinesPlain();  // as the program prints them
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_file.open())
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }
    QString Text()
    {
        Restore();
        return QString::fromUtf8(ReadAll(m_file.fileName()));
    }

private:
    // Flushes while the descriptor still points at the file, or the last buffered text would miss
    // the capture. Setting m_saved to -1 makes a further call do nothing, so Text and the
    // destructor can both call it.
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Presses Enter in the program's message box, as a user would, through the X server. Without a
// window manager xdotool reports errors about focus even when the key went through, so the
// caller looks at what the program did instead.
void AnswerMessageBox(qint64 pid)
{
    QProcess xdotool;
    // The search waits until a visible window matches both the process and the name, so it may be
    // started before the box is up. The commands after it act on the window found.
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--sync"),
                   QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                   QStringLiteral("--name"), QStringLiteral("^Glyvanta$"), QStringLiteral("windowfocus"),
                   QStringLiteral("key"), QStringLiteral("Return")});
    xdotool.waitForFinished(30000);
}

// Whether the process is stopped by a signal, from the state in /proc.
bool Stopped(pid_t pid)
{
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // The second field is the program's name in brackets, which may itself hold spaces and
    // brackets, so the last closing bracket is what counts. In "12 (a) b) T 1" the state is two
    // characters after it.
    const qsizetype end = stat.lastIndexOf(')');
    // A process that is gone gives an empty text and no bracket, which counts as not stopped.
    return end > 0 && stat.size() > end + 2 && stat.at(end + 2) == 'T';
}

}  // namespace

class FaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void settingsFileThatIsADirectory()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("set.ini")));
        Window w(dir.path(), NumberedFonts(4));
        QCOMPARE(w.text1->text(), QStringLiteral("あいうえおABC"));
        QVERIFY(w.ShowAndLoad());
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        w.Exit();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);  // the save is skipped without a word
        QVERIFY(QFileInfo(SettingsFilePath(dir.path())).isDir());
        // With no font ticked the page is a lone line end, so the page is written as usual
        // although the settings cannot be.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
    }

    // What stands at set.ini or url.html at start-up, and what the program makes of it: set.ini
    // that is no regular file gives the default text and is neither read nor written; one that
    // another editor wrote is read as meant and keeps its bytes; url.html that is no regular
    // file is a run-time error before the view is pointed at it.
    void filesThatAreNotWhatTheySeem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");  // for MakeSpecialFile, or "file" for the bytes below
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");  // after 実行時エラー, %1 the path; empty for none
        QTest::addColumn<QByteArray>("after");  // set.ini after the exit; empty: untouched
        const QString fallback = QStringLiteral("あいうえおABC");
        for (const char *kind : {"device link", "fifo", "dangling link", "directory"})
            QTest::addRow("set.ini, %s", kind)
                << "set.ini" << kind << QByteArray() << fallback << QString() << QByteArray();
        QTest::newRow("set.ini with a byte-order mark")
            << "set.ini"
            << "file" << QByteArray("\xef\xbb\xbf[TEXT]\r\nkey1=bom\r\n") << "bom" << QString()
            << QByteArray("\xef\xbb\xbf[TEXT]\r\nkey1=saved at exit\r\n");
        QTest::newRow("set.ini with CR-only line ends")
            << "set.ini"
            << "file" << QByteArray("[TEXT]\rkey1=cr\r[B]\rx=1\r") << "cr" << QString()
            << QByteArray("[TEXT]\rkey1=saved at exit\r[B]\rx=1\r");
        QTest::newRow("url.html, fifo") << "url.html"
                                        << "fifo" << QByteArray() << fallback
                                        << "ファイルを開けません: %1 (通常のファイルではなく、名前付きパイプです)"
                                        << QByteArray();
        QTest::newRow("url.html, directory")
            << "url.html"
            << "directory" << QByteArray() << fallback
            << "ファイルを開けません: %1 (通常のファイルではなく、ディレクトリです)" << QByteArray();
        if (::geteuid() == 0) {  // giving a link to another user needs root
            QTest::newRow("set.ini, another user's link in a shared folder")
                << "set.ini"
                << "foreign link" << QByteArray() << fallback << QString() << QByteArray();
            QTest::newRow("url.html, another user's link in a shared folder")
                << "url.html"
                << "foreign link" << QByteArray() << fallback
                << "ファイルを開けません: %1 (他の利用者が共有フォルダーに置いたリンクです)" << QByteArray();
        }
    }

    void filesThatAreNotWhatTheySeem()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(file);
        const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
        if (kind == QLatin1String("file"))
            QVERIFY(WriteAll(path, bytes));
        else
            QVERIFY(MakeSpecialFile(kind, path, elsewhere));
        const QFileInfo before(path);
        const QByteArray native = QFile::encodeName(path);
        // lstat looks at the link itself and not at its target, so a link replaced by a plain file
        // would show.
        struct stat old;
        QCOMPARE(::lstat(native.constData(), &old), 0);

        // Must exist before the Window: in the error cases the box comes up while the Window is
        // being made, and the run has already ended when the constructor returns.
        ErrorBoxWatcher watcher;
        Window w(dir.path(), NumberedFonts(4));
        if (!error.isEmpty()) {
            QVERIFY(w.window->Ended());
            QCOMPARE(w.window->ExitCode(), 1);
            QCOMPARE(watcher.text, QStringLiteral("実行時エラー\n\n") + error.arg(path));
            // The view has no address yet, so it was never sent to something that is not a page.
            // No set.ini may have been made either.
            QVERIFY(w.view->url().isEmpty());
            QVERIFY(!QFileInfo::exists(SettingsFilePath(dir.path())));
        } else {
            QCOMPARE(w.text1->text(), shown);
            QVERIFY(w.ShowAndLoad());
            w.text1->setText(QStringLiteral("saved at exit"));
            QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
            w.Exit();
            QCOMPARE(ended.count(), 1);
            QCOMPARE(ended.at(0).at(0).toInt(), 0);
            QVERIFY(watcher.text.isEmpty());
        }
        struct stat now;
        QCOMPARE(::lstat(native.constData(), &now), 0);
        if (after.isEmpty()) {
            // Same type, permissions and inode: the entry was neither changed nor replaced by a
            // new file of the same name.
            QCOMPARE(now.st_mode, old.st_mode);
            QCOMPARE(now.st_ino, old.st_ino);
            // Writing through the dangling link would have created its target.
            if (kind == QLatin1String("dangling link"))
                QVERIFY(!QFileInfo::exists(elsewhere));
            if (kind == QLatin1String("device link"))
                QVERIFY(!QFileInfo(elsewhere).isFile() || QFileInfo(elsewhere).isSymLink());
            // The target still holds its first text, so nothing was written through the link.
            if (kind == QLatin1String("foreign link"))
                QCOMPARE(ReadAll(elsewhere), QByteArray("elsewhere"));
        } else {
            QCOMPARE(ReadAll(path), after);
        }
    }

    // The sample line must be drawn in the ticked font whatever its name. Every fixture font
    // draws each character as a rectangle of its own size; the sample "a" is measured in the
    // view and against the same text drawn by Qt in that font.
    void sampleLineIsDrawnInItsOwnFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("a plain name") << "Fixture Latin";
        // A font face attribute is read as a CSS family list, where an unquoted word may not begin
        // with a digit. This name, and the last word of the next one, would be dropped if written
        // plainly.
        QTest::newRow("starting with a digit") << "07Script";
        QTest::newRow("with a digit word") << "Fixture PLUS 1";
    }

    void sampleLineIsDrawnInItsOwnFont()
    {
        QFETCH(QString, family);
        QTemporaryDir dir;
        Window w(dir.path(), {family, QStringLiteral("No Such Family")});
        w.text1->setText(QStringLiteral("a"));
        w.window->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("75"));  // 100 px
        QVERIFY(w.ShowAndLoad());
        const QSize expected = GlyphDrawnByQt(family, 100);
        QVERIFY2(expected.width() > 20, qPrintable(family + QStringLiteral(" is not among the fonts")));

        const auto sampleGlyph = [&] { return FirstGlyph(w.view->grab().toImage(), 1); };
        QSignalSpy loaded(w.view, &QWebEngineView::loadFinished);
        w.SetCheckState(0, Qt::Checked);
        QVERIFY(loaded.wait(kViewTimeout));
        QTRY_VERIFY2_WITH_TIMEOUT(Near(sampleGlyph(), expected),
                                  qPrintable(QStringLiteral("drawn %1x%2, in the font %3x%4")
                                                 .arg(sampleGlyph().width())
                                                 .arg(sampleGlyph().height())
                                                 .arg(expected.width())
                                                 .arg(expected.height())),
                                  kViewTimeout);

        // The default font, where a dropped name ends up, draws otherwise: the test can tell.
        w.SetCheckState(0, Qt::Unchecked);
        w.SetCheckState(1, Qt::Checked);
        QVERIFY(loaded.wait(kViewTimeout));
        QTRY_VERIFY_WITH_TIMEOUT(!sampleGlyph().isEmpty() && !Near(sampleGlyph(), expected), kViewTimeout);
        w.Exit();
    }

    void settingsFromElsewhere_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        const QString fallback = QStringLiteral("あいうえおABC");
        QByteArray big;
        big.reserve(10 * 1024 * 1024 + 64);
        for (int i = 0; big.size() < 10 * 1024 * 1024; ++i)
            big += "[S" + QByteArray::number(i) + "]\r\nk=v\r\n";
        QTest::newRow("10 MB with the entry at the end") << big + "[TEXT]\r\nkey1=found\r\n"
                                                         << "found";
        QByteArray oneLine(10 * 1024 * 1024, 'x');
        QTest::newRow("10 MB without a line end") << oneLine << fallback;
        QByteArray garbage;
        QRandomGenerator random(7);
        for (int i = 0; i < 65536; ++i)
            garbage += char(random.bounded(256));
        QTest::newRow("binary garbage") << garbage << fallback;
        QTest::newRow("UTF-16 with a byte-order mark")
            << (QByteArray("\xff\xfe", 2) + QByteArray("[\0T\0E\0X\0T\0]\0\r\0\n\0k\0e\0y\0001\0=\0x\0", 30))
            << fallback;
        QTest::newRow("Shift_JIS from a Japanese system") << QByteArray("[TEXT]\r\nkey1=\x82\xa0\x82\xa2"
                                                                        "ABC\r\n[\x93\xfa]\r\nx=\x96\x7b\r\n")
                                                          << QStringLiteral("あいABC");
    }

    void settingsFromElsewhere()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        QVERIFY(WriteAll(path, file));
        const std::optional<QByteArray> old = IniValue(file, "TEXT", "key1");
        {
            Window w(dir.path(), NumberedFonts(4));
            QCOMPARE(w.text1->text(), shown);
            QVERIFY(w.ShowAndLoad());
            w.text1->setText(QStringLiteral("saved at exit"));
            w.Exit();
            QVERIFY(w.window->Ended());
        }
        const QByteArray after = ReadAll(path);
        // Another program's file in UTF-16 is left byte for byte.
        if (file.startsWith("\xff\xfe")) {
            QCOMPARE(after, file);
            return;
        }
        QCOMPARE(IniValue(after, "TEXT", "key1"), std::optional<QByteArray>("saved at exit"));
        if (old) {
            // Only the entry's value changed.
            const qsizetype at = after.indexOf("key1=saved at exit");
            QVERIFY(at > 0);
            QCOMPARE(after.left(at), file.left(at));
            QCOMPARE(after.mid(at + 18), file.mid(at + 5 + old->size()));
        } else {
            QCOMPARE(after.left(file.size()), file);
        }
    }

    // The desktop the program was first made for writes set.ini in CP932. Its text is read as
    // meant, comes back byte for byte when the user leaves without editing it, and an edited
    // one goes back in CP932.
    void shiftJisSettingsLiveThroughExits()
    {
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        const QByteArray file(
            "[TEXT]\r\nkey1=\x93\xfa\x96\x7b\x8c\xea\x81\x60\x87\x40\r\n[\x93\xfa]\r\nx=\x96\x7b\r\n");
        QVERIFY(WriteAll(path, file));
        {
            Window w(dir.path(), NumberedFonts(4));
            QCOMPARE(w.text1->text(), QStringLiteral("日本語～①"));
            QVERIFY(w.ShowAndLoad());
            w.Exit();
            QVERIFY(w.window->Ended());
        }
        QCOMPARE(ReadAll(path), file);
        {
            Window w(dir.path(), NumberedFonts(4));
            QCOMPARE(w.text1->text(), QStringLiteral("日本語～①"));
            QVERIFY(w.ShowAndLoad());
            w.text1->setText(QStringLiteral("明朝ｱ"));
            w.Exit();
            QVERIFY(w.window->Ended());
        }
        QCOMPARE(ReadAll(path), QByteArray("[TEXT]\r\nkey1=\x96\xbe\x92\xa9\xb1\r\n[\x93\xfa]\r\nx=\x96\x7b\r\n"));
    }

    // A page the user made read-only is not replaced: the start is the run-time error, as in a
    // folder the user may not write, before a sample is typed that the end would lose. Root may
    // write anything, but not over the owner's mark.
    void readOnlyPageIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString page = ComparisonPagePath(dir.path());
        const QByteArray kept("kept by the user\r\n");
        QVERIFY(WriteAll(page, kept));
        QCOMPARE(::chmod(QFile::encodeName(page).constData(), 0444), 0);
        ErrorBoxWatcher watcher;
        Window w(dir.path(), NumberedFonts(4));
        QVERIFY(w.window->Ended());
        QCOMPARE(w.window->ExitCode(), 1);
        QCOMPARE(watcher.text,
                 QStringLiteral("実行時エラー\n\nファイルを書き込めません: %1 (Permission denied)").arg(page));
        QCOMPARE(ReadAll(page), kept);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(page).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0444);
    }

    void diskThatFills()
    {
        REQUIRE_ROOT_MOUNT();
        QTemporaryDir dir;
        Mount mount;
        if (!mount.Tmpfs(dir.path(), 64))
            QSKIP("mount could not make a small file system, though root");
        const QString settings = QByteArrayLiteral("[TEXT]\r\nkey1=kept\r\n");
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), settings.toUtf8()));

        Window w(dir.path(), NumberedFonts(200));
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QString(256, QChar(0x5B57)));
        Fill(dir.path(), 48 * 1024);

        // Each tick writes a longer page, until the disk is full.
        StandardErrorCapture errors;
        ErrorBoxWatcher watcher;
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        QByteArray lastGood;
        for (int row = 0; row < 200 && ended.isEmpty(); ++row) {
            w.SetCheckState(row, Qt::Checked);
            if (ended.isEmpty())
                lastGood = ReadAll(ComparisonPagePath(dir.path()));
        }
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 1);
        const QString reported = QStringLiteral("ファイルを書き込めません: %1 (No space left on device)")
                                     .arg(ComparisonPagePath(dir.path()));
        QCOMPARE(watcher.text, QStringLiteral("実行時エラー\n\n") + reported);
        QCOMPARE(errors.Text(), QStringLiteral("Glyvanta: 実行時エラー  %1\n").arg(reported));
        // The page that was there stays whole, and so does the saved text.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), lastGood);
        QVERIFY(lastGood.endsWith("</font></SPAN><br>\r\n\r\n"));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), settings.toUtf8());
    }

    void saveOnAFullDiskIsSkipped()
    {
        REQUIRE_ROOT_MOUNT();
        QTemporaryDir dir;
        Mount mount;
        if (!mount.Tmpfs(dir.path(), 64))
            QSKIP("mount could not make a small file system, though root");
        const QByteArray settings("[TEXT]\r\nkey1=kept\r\n");
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), settings));
        SaveSampleText(dir.path(), QStringLiteral("fits"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("fits"));
        Fill(dir.path(), 0);
        SaveSampleText(dir.path(), QString(4096, QChar(0x5B57)));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]\r\nkey1=fits\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "set.ini"}));
    }

    // Any file the user names, a saved PDF say, is replaced whole or not at all.
    void replacementOnAFullDiskKeepsTheOldFile()
    {
        REQUIRE_ROOT_MOUNT();
        QTemporaryDir dir;
        Mount mount;
        if (!mount.Tmpfs(dir.path(), 64))
            QSKIP("mount could not make a small file system, though root");
        const QString path = QDir(dir.path()).filePath(QStringLiteral("saved.pdf"));
        const QByteArray old = "%PDF-1.4 old" + QByteArray(8192, 'o');
        WriteWholeFile(path, old);
        Fill(dir.path(), 0);
        try {
            WriteWholeFile(path, "%PDF-1.4 new" + QByteArray(32768, 'n'));
            QFAIL("a write to a full disk was reported as success");
        } catch (const FileError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("ファイルを書き込めません: %1 (No space left on device)").arg(path));
        }
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "saved.pdf"}));
    }

    // The writer stops itself at one step of its second write of a file, and is killed there:
    // before the new file takes the old one's place the old stays whole, after it the new.
    void killedMidWrite_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("write");  // the writer's writes: page, set.ini, page, set.ini, ...
        QTest::addColumn<int>("step");
        const std::pair<const char *, WriteStep> steps[] = {
            {"created", WriteStep::Created}, {"half written", WriteStep::HalfWritten},
            {"written", WriteStep::Written}, {"flushed", WriteStep::Flushed},
            {"closed", WriteStep::Closed},   {"replaced", WriteStep::Replaced}};
        for (const auto &[name, step] : steps) {
            QTest::addRow("url.html, %s", name) << "url.html" << 3 << static_cast<int>(step);
            QTest::addRow("set.ini, %s", name) << "set.ini" << 4 << static_cast<int>(step);
        }
    }

    void killedMidWrite()
    {
        QFETCH(QString, file);
        QFETCH(int, write);
        QFETCH(int, step);
        // The writer's two contents of the file, made here the same way.
        QTemporaryDir scratch;
        FontSelection table;
        for (int i = 1; i <= kSelectedFontSlots; ++i)
            ApplyFontCheck(table, QStringLiteral("Font %1").arg(i), true);
        QByteArray contents[2];
        const QString samples[] = {QString(256, QChar(0x3042)), QString(200, QLatin1Char('b'))};
        for (int i = 0; i < 2; ++i) {
            WriteComparisonPage(scratch.path(), table, QStringLiteral("30"), samples[i]);
            SaveSampleText(scratch.path(), samples[i]);
            contents[i] = ReadAll(QDir(scratch.path()).filePath(file));
        }
        QVERIFY(contents[0] != contents[1]);

        QTemporaryDir dir;
        QProcess writer;
        writer.start(QStringLiteral(GLYVANTA_FAULT_WRITER),
                     {dir.path(), QString::number(write), QString::number(step)});
        QVERIFY(writer.waitForStarted());
        const auto pid = static_cast<pid_t>(writer.processId());
        QTRY_VERIFY_WITH_TIMEOUT(Stopped(pid) || writer.state() == QProcess::NotRunning, 30000);
        QVERIFY2(Stopped(pid), "the writer ended without reaching the step");

        // Whatever else stands in the folder is the write's new file.
        QStringList others = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        others.removeAll(QStringLiteral("url.html"));
        others.removeAll(QStringLiteral("set.ini"));
        const QByteArray &whole = contents[1];
        const auto at = static_cast<WriteStep>(step);
        if (at == WriteStep::Replaced) {
            QCOMPARE(others, QStringList());
        } else {
            QCOMPARE(others.size(), 1);
            const QByteArray part = ReadAll(QDir(dir.path()).filePath(others.first()));
            if (at == WriteStep::Created)
                QCOMPARE(part, QByteArray());
            else if (at == WriteStep::HalfWritten)
                QCOMPARE(part, whole.left(whole.size() / 2));
            else
                QCOMPARE(part, whole);
        }

        ::kill(pid, SIGKILL);
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QCOMPARE(ReadAll(QDir(dir.path()).filePath(file)), at == WriteStep::Replaced ? contents[1] : contents[0]);
    }

    void longSession()
    {
        QTemporaryDir dir;
        Window w(dir.path(), NumberedFonts(250));
        QVERIFY(w.ShowAndLoad());
        QRandomGenerator random(99);
        const int steps = 10000;
        for (int step = 1; step <= steps; ++step) {
            w.Toggle(int(random.bounded(250)));
            // Checked after each toggle, so a gap is caught at the step that makes it and not at
            // the end.
            QVERIFY(Gapless(w.window->Selection()));
            QCoreApplication::processEvents();
            // Every 500 steps, 20 times in all, the session waits for a real page load, so the
            // view is seen to answer still.
            if (step % 500 == 0) {
                QSignalSpy loaded(w.view, &QWebEngineView::loadFinished);
                w.Toggle(0);
                QVERIFY(loaded.wait(kViewTimeout));
            }
        }
        QVERIFY(!w.window->Ended());
        int ticked = 0;
        for (int i = 0; i < w.Count(); ++i)
            ticked += w.CheckState(i) == Qt::Checked ? 1 : 0;
        // More rows can be ticked than there are slots; the selection then stays at the number of
        // slots.
        QCOMPARE(SelectedFontCount(w.window->Selection()), qMin(ticked, kSelectedFontSlots));
    }

    void readOnlyProgramFolderUsesTheDataFolder()
    {
        REQUIRE_ROOT_MOUNT();
        QTemporaryDir dir;
        const ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        const QString &folder = copy.folder;
        const QString &program = copy.program;
        Mount mount;
        if (!mount.ReadOnly(folder))
            QSKIP("mount could not make a read-only view, though root");

        const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        process.setProcessEnvironment(env);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        const QString files = QDir(data).filePath(QStringLiteral("glyvanta"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(files).filePath(QStringLiteral("set.ini"))), kViewTimeout);
        QTRY_VERIFY(QFile::exists(QDir(files).filePath(QStringLiteral("url.html"))));
        QCOMPARE(ReadAll(QDir(files).filePath(QStringLiteral("set.ini"))), QByteArray("[TEXT]"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("glyvanta")});
        process.terminate();
        QVERIFY(process.waitForFinished());
    }

    void startUpFailureEndsWithCodeOne()
    {
        QTemporaryDir dir;
        const ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        const QString &folder = copy.folder;
        const QString &program = copy.program;
        // The page would have to be made in a folder that is not there.
        QVERIFY(QFile::link(QDir(folder).filePath(QStringLiteral("gone/url.html")),
                            QDir(folder).filePath(QStringLiteral("url.html"))));

        QProcess process;
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains("実行時エラー")
                                     || process.state() == QProcess::NotRunning,
                                 kViewTimeout);
        QVERIFY(process.state() == QProcess::Running);  // waiting for the user to read the box
        AnswerMessageBox(process.processId());
        QVERIFY(process.waitForFinished(kViewTimeout));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("set.ini"))));
    }
};

// The expected error texts quote the system's own messages, such as "Permission denied", so those
// have to be in English wherever the test runs.
GLYVANTA_TEST_MAIN(FaultsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(); UseEnglishSystemMessages())
#include "tst_faults.moc"
