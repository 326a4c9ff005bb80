#include "core/comparisonpage.h"
#include "core/selectedfonts.h"
#include "fonts/fontsource.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "errorbox.h"
#include "programcopy.h"
#include "testfiles.h"
#include "testmain.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <csignal>
#include <memory>

namespace {

constexpr int kViewTimeout = 20000;

QStringList Fonts(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Fixture Font %1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

bool Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// A file system of the test's own: a small tmpfs, or a read-only view of a folder. Made with
// mount, so it needs root, as CI has.
class Mount
{
public:
    bool Tmpfs(const QString &path, int kib)
    {
        m_path = path;
        m_mounted = Run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                  QStringLiteral("-o"), QStringLiteral("size=%1k").arg(kib),
                                                  QStringLiteral("tmpfs"), path});
        return m_mounted;
    }
    bool ReadOnly(const QString &path)
    {
        m_path = path;
        m_mounted = Run(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path});
        return m_mounted && Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), path});
    }
    ~Mount()
    {
        if (m_mounted)
            Run(QStringLiteral("umount"), {m_path});
    }

private:
    QString m_path;
    bool m_mounted = false;
};

// Fills a file system up to about `leave` bytes.
void Fill(const QString &directory, qint64 leave)
{
    QFile filler(QDir(directory).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(1024, 'x');
    const qint64 free = QStorageInfo(directory).bytesAvailable();
    for (qint64 written = 0; written + leave < free; written += block.size())
        if (filler.write(block) != block.size())
            break;
    filler.close();
}


struct Window
{
    explicit Window(const QString &directory, const QStringList &fonts = Fonts(4))
        : source(fonts), window(std::make_unique<frmMain>(directory, source))
    {
        view = window->findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
        list = window->findChild<QListWidget *>(QStringLiteral("List1"));
        text1 = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
    }
    bool ShowAndLoad()
    {
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) && (loaded.count() > 0 || loaded.wait(kViewTimeout));
    }
    void Exit() { QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton); }

    ListFontSource source;
    std::unique_ptr<frmMain> window;
    QWebEngineView *view;
    QListWidget *list;
    QLineEdit *text1;
};

double ResidentMiB()
{
    for (const QByteArray &line : ReadAll(QStringLiteral("/proc/self/status")).split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

bool Gapless(const FontSelection &table)
{
    const int count = SelectedFontCount(table);
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        if (table[i].isEmpty() != (i > count))
            return false;
    return true;
}

// Presses Enter in the program's message box, as a user would, through the X server. Without a
// window manager xdotool reports errors about focus even when the key went through, so the
// caller looks at what the program did instead.
void AnswerMessageBox(qint64 pid)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--sync"),
                   QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                   QStringLiteral("--name"), QStringLiteral("^Glyvanta$"), QStringLiteral("windowfocus"),
                   QStringLiteral("key"), QStringLiteral("Return")});
    xdotool.waitForFinished(30000);
}

} // namespace

class FaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void settingsFileThatIsADirectory()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("set.ini")));
        Window w(dir.path());
        QCOMPARE(w.text1->text(), QStringLiteral("あいうえおABC"));
        QVERIFY(w.ShowAndLoad());
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        w.Exit();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);  // the save is skipped without a word
        QVERIFY(QFileInfo(SettingsFilePath(dir.path())).isDir());
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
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
        QTest::newRow("10 MB with the entry at the end") << big + "[TEXT]\r\nkey1=found\r\n" << "found";
        QByteArray oneLine(10 * 1024 * 1024, 'x');
        QTest::newRow("10 MB without a line end") << oneLine << fallback;
        QByteArray garbage;
        QRandomGenerator random(7);
        for (int i = 0; i < 65536; ++i)
            garbage += char(random.bounded(256));
        QTest::newRow("binary garbage") << garbage << fallback;
        QTest::newRow("UTF-16 with a byte-order mark")
            << (QByteArray("\xff\xfe", 2) + QByteArray("[\0T\0E\0X\0T\0]\0\r\0\n\0k\0e\0y\0001\0=\0x\0", 30)) << fallback;
        QTest::newRow("Shift_JIS from a Japanese system")
            << QByteArray("[TEXT]\r\nkey1=\x82\xa0\x82\xa2" "ABC\r\n[\x93\xfa]\r\nx=\x96\x7b\r\n")
            << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFDABC");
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
            Window w(dir.path());
            QCOMPARE(w.text1->text(), shown);
            QVERIFY(w.ShowAndLoad());
            w.text1->setText(QStringLiteral("saved at exit"));
            w.Exit();
            QVERIFY(w.window->Ended());
        }
        const QByteArray after = ReadAll(path);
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

    void diskThatFills()
    {
        QTemporaryDir dir;
        Mount mount;
        if (!mount.Tmpfs(dir.path(), 64))
            QSKIP("making a small file system needs root");
        const QString settings = QByteArrayLiteral("[TEXT]\r\nkey1=kept\r\n");
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), settings.toUtf8()));

        Window w(dir.path(), Fonts(200));
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QString(256, QChar(0x5B57)));
        Fill(dir.path(), 48 * 1024);

        // Each tick writes a longer page, until the disk is full.
        ErrorBoxWatcher watcher;
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        QByteArray lastGood;
        for (int row = 0; row < 200 && ended.isEmpty(); ++row) {
            w.list->item(row)->setCheckState(Qt::Checked);
            if (ended.isEmpty())
                lastGood = ReadAll(ComparisonPagePath(dir.path()));
        }
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 1);
        QVERIFY2(watcher.text.contains(QStringLiteral("実行時エラー")), qPrintable(watcher.text));
        QVERIFY2(watcher.text.contains(ComparisonPagePath(dir.path())), qPrintable(watcher.text));
        // The page that was there stays whole, and so does the saved text.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), lastGood);
        QVERIFY(lastGood.endsWith("</font></SPAN><br>\r\n\r\n"));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), settings.toUtf8());
    }

    void saveOnAFullDiskIsSkipped()
    {
        QTemporaryDir dir;
        Mount mount;
        if (!mount.Tmpfs(dir.path(), 64))
            QSKIP("making a small file system needs root");
        const QByteArray settings("[TEXT]\r\nkey1=kept\r\n");
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), settings));
        SaveSampleText(dir.path(), QStringLiteral("fits"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("fits"));
        Fill(dir.path(), 0);
        SaveSampleText(dir.path(), QString(4096, QChar(0x5B57)));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]\r\nkey1=fits\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"filler", "set.ini"}));
    }

    void killedMidWrite()
    {
        QTemporaryDir dir;
        // What the writer writes, in turn.
        FontSelection table;
        for (int i = 1; i <= kSelectedFontSlots; ++i)
            ApplyFontCheck(table, QStringLiteral("Font %1").arg(i), true);
        QSet<QByteArray> pages;
        QSet<QString> texts;
        for (const QString &sample : {QString(256, QChar(0x3042)), QString(200, QLatin1Char('b'))}) {
            WriteComparisonPage(dir.path(), table, QStringLiteral("30"), sample);
            pages << ReadAll(ComparisonPagePath(dir.path()));
            texts << sample;
        }
        SaveSampleText(dir.path(), QString(200, QLatin1Char('b')));

        QRandomGenerator random(2024);
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(GLYVANTA_FAULT_WRITER), {dir.path()});
            QVERIFY(writer.waitForStarted());
            QTest::qWait(int(random.bounded(5, 60)));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            QVERIFY2(pages.contains(ReadAll(ComparisonPagePath(dir.path()))), "a page was left half-written");
            QVERIFY2(texts.contains(LoadSampleText(dir.path())), "set.ini was left half-written");
            QVERIFY(ReadAll(SettingsFilePath(dir.path())).startsWith("[TEXT]\r\nkey1="));
        }
    }

    void longSession()
    {
        QTemporaryDir dir;
        Window w(dir.path(), Fonts(250));
        QVERIFY(w.ShowAndLoad());
        QRandomGenerator random(99);
        double warm = 0;
        const int steps = 10000;
        for (int step = 1; step <= steps; ++step) {
            QListWidgetItem *item = w.list->item(int(random.bounded(250)));
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            QVERIFY(Gapless(w.window->Selection()));
            QCoreApplication::processEvents();
            if (step % 500 == 0) {
                QSignalSpy loaded(w.view, &QWebEngineView::loadFinished);
                w.list->item(0)->setCheckState(w.list->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                QVERIFY(loaded.wait(kViewTimeout));
            }
            if (step == 1000)
                warm = ResidentMiB();
        }
        QVERIFY(!w.window->Ended());
        int ticked = 0;
        for (int i = 0; i < w.list->count(); ++i)
            ticked += w.list->item(i)->checkState() == Qt::Checked ? 1 : 0;
        QCOMPARE(SelectedFontCount(w.window->Selection()), qMin(ticked, kSelectedFontSlots));
        const double growth = ResidentMiB() - warm;
        qInfo("resident memory grew by %.1f MiB over %d ticks after the first 1000", growth, steps - 1000);
        QVERIFY2(growth < 64, qPrintable(QStringLiteral("grew by %1 MiB").arg(growth)));
    }

    void readOnlyProgramFolderUsesTheDataFolder()
    {
        QTemporaryDir dir;
        const ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        const QString &folder = copy.folder;
        const QString &program = copy.program;
        Mount mount;
        if (!mount.ReadOnly(folder))
            QSKIP("a read-only mount needs root");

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
        QVERIFY(QFile::link(QDir(folder).filePath(QStringLiteral("gone/url.html")), QDir(folder).filePath(QStringLiteral("url.html"))));

        QProcess process;
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains("実行時エラー")
                                     || process.state() == QProcess::NotRunning, kViewTimeout);
        QVERIFY(process.state() == QProcess::Running);  // waiting for the user to read the box
        AnswerMessageBox(process.processId());
        QVERIFY(process.waitForFinished(kViewTimeout));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("set.ini"))));
    }
};

GLYVANTA_TEST_MAIN(FaultsTest, QApplication, PrepareHtmlView())
#include "tst_faults.moc"
