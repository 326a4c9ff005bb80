// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programcopy.h"
#include "testfiles.h"
#include "testmain.h"
#include "testprocess.h"
#include "ui/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTimeout = 60000;
// noDisplay expects this as the whole output or as its beginning, so the text must match the
// program's to the byte.
const QByteArray kNeedsDesktop =
    QStringLiteral("Glyvanta にはグラフィカルなデスクトップが必要です。 / Glyvanta needs a graphical desktop.\n")
        .toUtf8();

// A session in which no window system is named.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The first three would choose a window system. Logging rules could add lines to output that
    // is compared whole, and XDG_DATA_HOME would move the data folder away from where a test looks
    // for it.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES", "XDG_DATA_HOME"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// An X server on display n has its socket at /tmp/.X11-unix/Xn. The first number from 900 up
// without one is taken, so the result is ":900" unless X900 exists.
QString UnusedDisplay()
{
    for (int number = 900;; ++number)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
}

// The browser engine's helper processes are started by the view, after the window's first paint.
bool HasEngineChild(qint64 pid)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(entry));
        // The process name stands in parentheses and may itself contain spaces or a ')', so the
        // last ')' is taken as its end.
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        // Not every folder in /proc is a process, and a process can end after the listing; what
        // has no name in parentheses is passed over.
        if (open < 0 || close < open)
            continue;
        // The state and the parent's id follow the name. From "12 (QtWebEngineProc) S 7 ..." the
        // rest begins "S", "7", so at(1) is the parent, 7.
        const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
        // Linux keeps only 15 characters of a process name, so QtWebEngineProcess appears cut
        // short here. Comparing with the full name would never match.
        if (stat.mid(open + 1, close - open - 1) == "QtWebEngineProc" && rest.size() > 1
            && rest.at(1).toLongLong() == pid)
            return true;
    }
    return false;
}

// The desktop entry where an installation puts it makes the copy keep its files in the user's
// data folder, as an installed program does.
bool LookInstalled(const QTemporaryDir &dir)
{
    // The share folder lies beside the folder of the copied program, as share lies beside bin in
    // an installation. The entry is left empty: that it exists is enough.
    const QString applications = QDir(dir.path()).filePath(QStringLiteral("share/applications"));
    return QDir().mkpath(applications)
        && WriteAll(QDir(applications).filePath(QStringLiteral(GLYVANTA_APP_ID ".desktop")), QByteArray());
}

// Counts up from 54321 to the first id without an entry in the user database. Such a user can
// still run a program, since setpriv takes plain numbers.
uid_t UnknownUser()
{
    uid_t uid = 54321;
    while (::getpwuid(uid))
        ++uid;
    return uid;
}

// Starts the program as another user, which needs root.
QStringList AsUser(uid_t uid, const QString &program)
{
    // These are arguments for setpriv, with the program last as the command to run. The user id
    // serves as group id too. setpriv wants to be told what becomes of the supplementary groups
    // when the group changes, and clearing them drops those of root.
    return {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
            QStringLiteral("--clear-groups"), program};
}

// A copy laid out as installed, started as another user without HOME, until it has written a
// whole line about a run-time error (or ended).
void StartWithoutHome(const QTemporaryDir &dir, uid_t uid, QProcess &program, QByteArray &errors)
{
    // QTemporaryDir makes its folder for the owner alone. Without read and execute rights for
    // others, the other user could not reach the copy in it.
    QVERIFY(QFile::setPermissions(dir.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const ProgramCopy copy(dir);
    QVERIFY(copy.copied && LookInstalled(dir));
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without HOME, only the user database can name a home folder.
    env.remove(QStringLiteral("HOME"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    // setpriv replaces itself with the program, so the state of this process and a later kill()
    // are the program's own.
    program.start(QStringLiteral("setpriv"), AsUser(uid, copy.program));
    QVERIFY(program.waitForStarted());
    // Each read returns only what is new, so the pieces are gathered in errors; the message may
    // arrive in several.
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError()).contains("実行時エラー")
                                 || program.state() != QProcess::Running,
                             kTimeout);
    // The words can arrive before the end of their line, and the caller cuts out the whole line up
    // to its newline.
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError()).endsWith("\n"), kTimeout);
}

}  // namespace

// No test relies on another: those that start the program have a temporary folder and a process of
// their own. The two tests without HOME are skipped unless run as root.
class EnvironmentTest : public QObject
{
    Q_OBJECT
private slots:
    // The paths are bytes, not strings, because a Linux path need not be valid UTF-8, and the rows
    // that expect no folder include such paths.
    void executableFolder_data()
    {
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("a folder") << QByteArray("/opt/tools/glyvanta") << "/opt/tools";
        QTest::newRow("UTF-8 Japanese") << QByteArray("/home/u/\xe6\xaf\x94\xe8\xbc\x83/glyvanta") << "/home/u/比較";
        // Cutting at the last slash would leave an empty string here, yet the folder is "/".
        QTest::newRow("the root folder") << QByteArray("/glyvanta") << "/";
        // Linux adds " (deleted)" to the path of a running program whose file has been removed. It
        // belongs to the last part of the path, so the folder is unaffected.
        QTest::newRow("a program deleted while it runs") << QByteArray("/opt/g/glyvanta (deleted)") << "/opt/g";
        QTest::newRow("Shift_JIS from an old archive") << QByteArray("/home/u/\x94\xe4\x8a\x72/glyvanta") << QString();
        // One folder that is not UTF-8 anywhere in the path is enough for there to be no result,
        // though the last folder, "tools", is plain.
        QTest::newRow("a Shift_JIS folder further up") << QByteArray("/home/\x94\xe4/tools/glyvanta") << QString();
        QTest::newRow("nothing") << QByteArray() << QString();
        QTest::newRow("relative") << QByteArray("tools/glyvanta") << QString();
    }

    void executableFolder()
    {
        QFETCH(QByteArray, executable);
        QFETCH(QString, expected);
        // No value becomes a null string, which compares equal to the empty one a row gives for
        // "none".
        QCOMPARE(ExecutableFolder(executable).value_or(QString()), expected);
    }

    // A copy in a folder whose name is not UTF-8 (Shift_JIS, from an old archive) keeps its files
    // in the data folder, never in the folder it was started from.
    void programFolderNotInUtf8UsesTheDataFolder()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // A QString cannot carry these bytes unchanged. The folder and what is in it are therefore
        // handled by system calls on byte paths, from mkdir here to access at the end.
        const QByteArray folder = root + "/\x94\xe4\x8a\x72";
        const QByteArray program = folder + "/glyvanta";
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        const QByteArray image = ReadAll(QStringLiteral(GLYVANTA_PROGRAM));
        QFile copy;
        // The mode makes the copy executable, and O_EXCL makes the call fail if the file is
        // already there.
        const int fd = ::open(program.constData(), O_WRONLY | O_CREAT | O_EXCL, 0755);
        QVERIFY(fd >= 0 && copy.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(copy.write(image), image.size());
        // AutoCloseHandle lets this close the descriptor as well. Linux refuses to run a file that
        // is still open for writing, so it must happen before the start.
        copy.close();
        // QProcess takes the program's path as a QString, so a link with a plain name stands in
        // for the path it could not pass on.
        const QString start = QDir(dir.path()).filePath(QStringLiteral("start"));
        QCOMPARE(::symlink(program.constData(), QFile::encodeName(start).constData()), 0);
        const QDir top(dir.path());
        QVERIFY(top.mkdir(QStringLiteral("cwd")));
        // A file with the page's name waits in the working directory. A program that fell back to
        // a relative path would overwrite it, which the comparison further down would show.
        const QString foreign = top.filePath(QStringLiteral("cwd/url.html"));
        QVERIFY(WriteAll(foreign, "someone else's page"));

        QProcessEnvironment env = WithoutDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), top.filePath(QStringLiteral("data")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(top.filePath(QStringLiteral("cwd")));
        process.start(start, {});
        QVERIFY(process.waitForStarted());
        const QString files = top.filePath(QStringLiteral("data/glyvanta"));
        // The settings file is made after the page.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(files + QStringLiteral("/set.ini")) || process.state() != QProcess::Running, kTimeout);
        QVERIFY(process.state() == QProcess::Running);
        QVERIFY(QFile::exists(files + QStringLiteral("/url.html")));
        // The file can exist before its content is written, so the content is awaited as well.
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(files + QStringLiteral("/set.ini")), QByteArray("[TEXT]"), kTimeout);
        QCOMPARE(ReadAll(foreign), QByteArray("someone else's page"));
        // Hidden files are listed too, so anything else written to the working directory shows up.
        QCOMPARE(
            QDir(top.filePath(QStringLiteral("cwd"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("url.html")});
        QVERIFY(::access((folder + "/set.ini").constData(), F_OK) != 0);
        QVERIFY(::access((folder + "/url.html").constData(), F_OK) != 0);
        process.terminate();
        // The program must have ended before the temporary folder, which is removed at the end of
        // the test, goes away beneath it.
        QVERIFY(process.waitForFinished(kTimeout));
    }

    void noDisplay_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("onlyTheLine");
        // An empty variable name means that nothing is added to the environment.
        QTest::newRow("none named") << QString() << QString() << true;
        QTest::newRow("an X display that is not there") << "DISPLAY" << UnusedDisplay() << false;
        QTest::newRow("a Wayland display that is not there") << "WAYLAND_DISPLAY"
                                                             << "glyvanta-none" << false;
        QTest::newRow("a platform that is not there") << "QT_QPA_PLATFORM"
                                                      << "glyvanta-none" << false;
    }

    void noDisplay()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, onlyTheLine);
        QTemporaryDir dir;
        const ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QProcessEnvironment env = WithoutDisplay();
        if (!variable.isEmpty())
            env.insert(variable, value);
        const RunResult run = Run(copy.program, {}, env);
        QCOMPARE(run.code, 1);
        if (onlyTheLine)
            QCOMPARE(run.output, kNeedsDesktop);
        else  // Qt's own reasons follow: which display, which plugin
            QVERIFY2(run.output.startsWith(kNeedsDesktop) && run.output.size() > kNeedsDesktop.size(),
                     run.output.constData());
        // The copy is not laid out as installed, so its files would appear beside it. Finding the
        // program alone shows that it ended before making them.
        QCOMPARE(QDir(copy.folder).entryList(QDir::Files), QStringList{QStringLiteral("glyvanta")});
    }

    void platformWithoutOpenGL_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("rules");
        // Whether the engine's report is expected. Only the row that switches its logging category
        // on should get it.
        QTest::addColumn<bool>("engineReport");
        QTest::newRow("offscreen") << "offscreen" << QString() << false;
        QTest::newRow("minimal") << "minimal" << QString() << false;
        QTest::newRow("offscreen, engine report asked for") << "offscreen"
                                                            << "qt.webenginecontext.info=true" << true;
    }

    void platformWithoutOpenGL()
    {
        QFETCH(QString, platform);
        QFETCH(QString, rules);
        QFETCH(bool, engineReport);
        QTemporaryDir dir;
        const ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QProcessEnvironment env = WithoutDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!rules.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(copy.program, {});
        QVERIFY(program.waitForStarted());
        // The window has been painted and the view has started its engine.
        QTRY_VERIFY_WITH_TIMEOUT(HasEngineChild(program.processId()) || program.state() != QProcess::Running, kTimeout);
        QByteArray output;
        // Where no report is expected this holds at once, since the output does not contain it
        // yet. Where one is expected, it waits until the report has come.
        QTRY_VERIFY_WITH_TIMEOUT((output += program.readAll()).contains("Init Parameters") == engineReport
                                     || program.state() != QProcess::Running,
                                 kTimeout);
        // What is awaited is the absence of a report: a while for one to come, if any would.
        QTest::qWait(1000);
        output += program.readAll();
        QVERIFY2(program.state() == QProcess::Running, output.constData());
        // Checks for the whole logging category, so other messages of it also fail the rows
        // without rules.
        QCOMPARE(output.contains("qt.webenginecontext"), engineReport);
        QCOMPARE(ReadAll(QDir(copy.folder).filePath(QStringLiteral("set.ini"))), QByteArray("[TEXT]"));
        QCOMPARE(ReadAll(QDir(copy.folder).filePath(QStringLiteral("url.html"))), QByteArray());
        program.terminate();
        QVERIFY(program.waitForFinished(kTimeout));
    }

    void installedCopyFindsTheDataFolder_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<bool>("relative");
        // The folder expected to hold the files, relative to the test's temporary folder.
        QTest::addColumn<QString>("files");
        QTest::newRow("absolute XDG_DATA_HOME") << "data" << false << "data/glyvanta";
        // The XDG base directory rules have relative paths ignored, so "share" must not count and
        // the default below HOME is used.
        QTest::newRow("relative XDG_DATA_HOME") << "share" << true << "home/.local/share/glyvanta";
    }

    void installedCopyFindsTheDataFolder()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(bool, relative);
        QFETCH(QString, files);
        QTemporaryDir dir;
        const ProgramCopy copy(dir);
        QVERIFY(copy.copied && LookInstalled(dir));
        const QDir root(dir.path());
        // The working directory is a folder of its own and starts empty, so a file or folder made
        // through a relative path is noticed below.
        QVERIFY(root.mkdir(QStringLiteral("home")) && root.mkdir(QStringLiteral("cwd")));
        QProcessEnvironment env = WithoutDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        // The first row becomes a full path ending in "/data"; the second is passed on as the bare
        // word "share".
        env.insert(QStringLiteral("XDG_DATA_HOME"), relative ? xdgDataHome : root.filePath(xdgDataHome));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.filePath(QStringLiteral("cwd")));
        program.start(copy.program, {});
        QVERIFY(program.waitForStarted());
        // The settings file is made after the page.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(root.filePath(files + QStringLiteral("/set.ini")))
                                     || program.state() != QProcess::Running,
                                 kTimeout);
        QVERIFY(QFile::exists(root.filePath(files + QStringLiteral("/url.html"))));
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(root.filePath(files + QStringLiteral("/set.ini"))), QByteArray("[TEXT]"),
                                  kTimeout);
        QCOMPARE(QDir(root.filePath(QStringLiteral("cwd"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // With the desktop entry in place, nothing may be written beside the program.
        QCOMPARE(QDir(copy.folder).entryList(QDir::Files), QStringList{QStringLiteral("glyvanta")});
        program.terminate();
        QVERIFY(program.waitForFinished(kTimeout));
    }

    void withoutHomeTheUserDatabaseNamesIt()
    {
        if (::geteuid() != 0)
            QSKIP("starting the program as another user needs root");
        const passwd *nobody = ::getpwnam("nobody");
        // The home folder must be missing, because the test recognises the chosen path by the
        // error about it. With the home /nonexistent, the message has to name
        // /nonexistent/.local/share/glyvanta/url.html.
        if (!nobody || QFileInfo::exists(QFile::decodeName(nobody->pw_dir)))
            QSKIP("needs the user nobody with a home folder that is not there");
        // Copied at once, since getpwnam returns storage that a later lookup may overwrite.
        const QString home = QFile::decodeName(nobody->pw_dir);
        QTemporaryDir dir;
        QProcess program;
        QByteArray errors;
        StartWithoutHome(dir, nobody->pw_uid, program, errors);
        // A failed check inside StartWithoutHome returns only from that function, so the test has
        // to stop itself here.
        if (QTest::currentTestFailed())
            return;
        // Its home folder is not there, so the page cannot be made in it; the box then waits.
        QVERIFY2(errors.contains("実行時エラー")
                     && errors.contains((home + QStringLiteral("/.local/share/glyvanta/url.html")).toUtf8()),
                 errors.constData());
        program.kill();
        program.waitForFinished(kTimeout);
    }

    void withoutAnyHomeTheRunTimeError()
    {
        if (::geteuid() != 0)
            QSKIP("starting the program as another user needs root");
        QTemporaryDir dir;
        QProcess program;
        QByteArray errors;
        // This user has no entry in the database, so with HOME removed as well nothing names a
        // home folder.
        StartWithoutHome(dir, UnknownUser(), program, errors);
        if (QTest::currentTestFailed())
            return;
        const qsizetype start = errors.indexOf("Glyvanta: 実行時エラー");
        // Cuts out the one line with its newline, leaving out other messages around it. With start
        // at 10 and the newline at 50, mid(10, 41) takes bytes 10 to 50.
        const QByteArray line = errors.mid(start, errors.indexOf('\n', start) + 1 - start);
        QCOMPARE(line,
                 QStringLiteral("Glyvanta: 実行時エラー  ファイルを置くフォルダーが決まりません (HOME が設定されて"
                                "おらず、利用者データベースにもホームフォルダーがありません)\n")
                     .toUtf8());
        QVERIFY(program.state() == QProcess::Running);  // the box waits for the user
        program.kill();
        program.waitForFinished(kTimeout);
        // Only the program's folder and the share folder made by the setup may be here. The
        // program was started in this directory, so a data folder made at a relative path would be
        // listed too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("program"), QStringLiteral("share")}));
    }
};

// Nothing is prepared ahead of the tests; each one builds the files and the environment it needs.
GLYVANTA_TEST_MAIN(EnvironmentTest, QCoreApplication, (void)0)
#include "tst_environment.moc"
