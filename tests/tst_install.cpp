// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testfiles.h"
#include "testmain.h"
#include "testprocess.h"
#include "ui/layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Installs the built program into a temporary prefix and checks what lands there: the desktop
// entry, the metainfo, the icons and last the running program. The install is done once, before
// the tests, and they build their paths from the prefix it leaves behind. The final test starts
// the installed binary with its data folder redirected, clicks its button through the X server and
// compares the files it wrote, so it needs a display and xdotool.
constexpr int kTimeout = 60000;
const QString kAppId = QStringLiteral(GLYVANTA_APP_ID);

}  // namespace

class InstallTest : public QObject
{
    Q_OBJECT
private:
    // Deleted with its contents when the test object goes, which takes the install and the
    // program's data with it.
    QTemporaryDir m_work;
    QString m_prefix;

private slots:
    // Qt Test calls this slot first and runs none of the others if it fails.
    void initTestCase()
    {
        m_prefix = m_work.filePath(QStringLiteral("prefix"));
        const RunResult install = Run(
            QStringLiteral(GLYVANTA_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(GLYVANTA_BUILD_DIR), QStringLiteral("--prefix"), m_prefix});
        QVERIFY2(install.code == 0, install.output.constData());
    }

    void desktopEntryIsValid()
    {
        const QString entry = m_prefix + QStringLiteral("/share/applications/") + kAppId + QStringLiteral(".desktop");
        const RunResult check = Run(QStringLiteral("desktop-file-validate"), {entry});
        // The validator can print warnings and still exit with 0, so the output has to be empty
        // too.
        QVERIFY2(check.code == 0 && check.output.trimmed().isEmpty(), check.output.constData());
        const QByteArray text = ReadAll(entry);
        // The newlines at both ends ask for a whole line: GenericName=Glyvanta would not match.
        QVERIFY(text.contains("\nName=Glyvanta\n"));
        QVERIFY(text.contains(("\nIcon=" + kAppId + "\n").toUtf8()));
        QVERIFY(text.contains(QStringLiteral("\nComment=インストールされたフォント").toUtf8()));
    }

    void metainfoIsValid()
    {
        const QString metainfo = m_prefix + QStringLiteral("/share/metainfo/") + kAppId
            + QStringLiteral(".metainfo.xml");
        // Without the network the result does not depend on whether linked pages can be reached.
        const RunResult check = Run(QStringLiteral("appstreamcli"),
                                    {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(check.code == 0, check.output.constData());
    }

    void iconsAtEverySize()
    {
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            // arg() replaces both places of %1, so 48 gives 48x48.
            const QString png = m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId
                + QStringLiteral(".png");
            QVERIFY2(ReadAll(png).startsWith("\x89PNG"), qPrintable(png));
        }
        QVERIFY(
            ReadAll(m_prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"))
                .contains("<svg"));
    }

    void installedProgramKeepsItsFilesInTheDataFolder()
    {
        const QString data = m_work.filePath(QStringLiteral("data"));
        // A copy of the whole environment, since the program still needs the display settings;
        // only the data folder differs.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(m_prefix + QStringLiteral("/bin/glyvanta"), {});
        QVERIFY(program.waitForStarted());
        const QString files = data + QStringLiteral("/glyvanta/");
        // A started process may not have a window yet, so the click waits for this file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(files + QStringLiteral("url.html")), kTimeout);

        // 終了, clicked through the X server as a user would.
        const QRect button = ToPixels(design::kCommand2);
        // A window of another process that goes while xdotool walks the tree makes it fail: asked again.
        RunResult window;
        // The assignment repeats the search at each try and keeps the last result for the message
        // and the id.
        QTRY_VERIFY2_WITH_TIMEOUT((window = Run(QStringLiteral("xdotool"),
                                                {QStringLiteral("search"), QStringLiteral("--all"),
                                                 QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(program.processId()),
                                                 QStringLiteral("--name"), QStringLiteral("^Glyvanta$")}))
                                          .code
                                      == 0,
                                  window.output.constData(), kTimeout);
        const QString id = QString::fromLatin1(window.output.trimmed().split('\n').first());
        // With --window the position counts from the window's corner, wherever the window stands.
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(button.center().x()),
             QString::number(button.center().y()), QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY(program.waitForFinished(kTimeout));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(ReadAll(files + QStringLiteral("set.ini")),
                 QStringLiteral("[TEXT]\r\nkey1=あいうえおABC\r\n").toUtf8());
        QCOMPARE(ReadAll(files + QStringLiteral("url.html")), QByteArray("\r\n"));
        // The run must leave nothing beside the executable.
        QCOMPARE(QDir(m_prefix + QStringLiteral("/bin")).entryList(QDir::Files),
                 QStringList{QStringLiteral("glyvanta")});
    }
};

GLYVANTA_TEST_MAIN(InstallTest, QCoreApplication, (void)0)
#include "tst_install.moc"
