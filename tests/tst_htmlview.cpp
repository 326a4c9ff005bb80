// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "settings/settingsfile.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"
#include "ui/programrestart.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include <memory>

#include <fcntl.h>
#include <signal.h>

namespace {

// Checks what the comparison page's view may open and load, and how it recovers when the engine's
// processes die. The rules are first tested as plain functions, then in a live view, where pixels
// grabbed from the screen and the Refused signal tell what was shown. The later cases kill
// renderers by process id, read the notice that takes the page's place and press its buttons. They
// rely on Linux signals and /proc. Qt Test runs the slots in the order of their declaration, and
// the last one leaves the process without a zygote, so new cases that need a renderer belong
// before it.
constexpr int kTimeout = 20000;
// The rule tests use this only as an address to compare with.
const QUrl kHome = QUrl::fromLocalFile(QStringLiteral("/tmp/program/url.html"));

using Type = QWebEngineUrlRequestInfo::ResourceType;

// The spot that every case below paints, or would paint if the view let it.
const QPoint kSpot(40, 40);

// Every page also shows a green mark away from the spot: once it is on the screen, the page has
// been drawn.
const QString kDrawn = QStringLiteral("<div style='position:absolute;left:300px;top:240px;width:40px;"
                                      "height:40px;background:#0f0'></div>");
// The middle of the green mark: 300 + 20 across and 240 + 20 down.
const QPoint kDrawnSpot(320, 260);

// Grabs from the screen, so it sees what was really painted, not what the page's document says.
// The window must therefore be exposed. The point is taken as a pixel of the grab, which equals
// page coordinates at a device pixel ratio of 1.
QColor At(QWidget *view, QPoint point)
{
    return view->screen()->grabWindow(view->winId()).toImage().pixelColor(point);
}

bool SpotIsRed(QWidget *view)
{
    return At(view, kSpot) == QColor(0xFF, 0x00, 0x00);
}

// Ends a process of the engine as the system would on a crash or for want of memory.
bool Kill(qint64 pid)
{
    // The guard matters: kill() with 0 signals the caller's whole process group and with -1 every
    // process it may reach. The page reports 0 while it has no renderer, and ParentOf() returns -1
    // on failure.
    return pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
}

// The process that a renderer was forked from: the engine's zygote.
qint64 ParentOf(qint64 pid)
{
    // The name may itself hold spaces and brackets, so the split starts after the last bracket.
    // From "12 (a) b) S 7 1" the rest is "S 7 1", and field 1 is the parent, 7. Empty content
    // splits into a single empty field and gives -1.
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // pid (name) state ppid ...
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

QString NoticeText(QWidget *view)
{
    const auto *notice = view->findChild<QWidget *>(QStringLiteral("ViewStopped"));
    // A hidden notice counts as none, so comparing the result with an empty string checks that the
    // notice is not on show.
    if (!notice || !notice->isVisible())
        return QString();
    return view->findChild<QLabel *>(QStringLiteral("ViewStoppedText"))->text();
}

// Expected when renderers have ended too often in a row; it offers only to restart the view.
const QString kStoppedOnce = QStringLiteral(
    "比較ページを表示できなくなりました。\n"
    "ページを描くプロセスが繰り返し終了したため、読み込み直しをやめています。\n\n"
    "［表示をやり直す］か F5 キーで表示をやり直してください。");
// Expected when a restart of the view has failed as well; only then is a restart of the program
// offered.
const QString kStoppedForGood = QStringLiteral(
    "比較ページを表示できなくなりました。\n"
    "ページを描くプロセスを新しく起動できません。\n\n"
    "［Glyvanta を起動し直す］を押すと、表示させたい文字列を保存して起動し直します。"
    "チェックは外れ、比較ページは今のまま表示されます。");

// A view of a page that shows a green square, started and drawn.
struct ShownPage
{
    // The file has to be there before Start() loads it. Start() also shows the view, as nothing
    // here calls show(); callers still wait until the window is exposed.
    ShownPage()
    {
        page = QDir(dir.path()).filePath(QStringLiteral("url.html"));
        WriteAll(page, (QStringLiteral("shown") + kDrawn).toUtf8());
        view.resize(400, 300);
        view.Navigate(page);
        view.Start(profile.get());
    }
    bool Drawn()
    {
        // The text alone would not do: a document can be loaded before anything is painted. The
        // green mark proves the painting.
        return ViewText(&view) == QStringLiteral("shown") && At(&view, kDrawnSpot) == QColor(0x00, 0xFF, 0x00);
    }
    // The order of the members matters. They are destroyed from the last to the first, so the view
    // and its page go before the profile they use, and the folder goes after both.
    QTemporaryDir dir;
    QString page;
    const std::unique_ptr<QWebEngineProfile> profile{NewComparisonProfile()};
    ComparisonPageView view{nullptr};
};

}  // namespace

class HtmlViewTest : public QObject
{
    Q_OBJECT
private slots:
    void mayNavigate_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        const QUrl other = QUrl::fromLocalFile(QStringLiteral("/etc/os-release"));
        const QUrl markup(QStringLiteral("data:text/html,<b>x</b>"));
        const QUrl blank(QStringLiteral("about:blank"));
        const QUrl web(QStringLiteral("https://example.com/"));
        // An anchor stays within the page and is allowed, while a query makes another address and
        // is refused. Markup in the address and the empty page are allowed in a frame but not as
        // the page itself.
        QTest::newRow("page") << kHome << true << true;
        QTest::newRow("page, at an anchor") << QUrl(kHome.toString() + QStringLiteral("#top")) << true << true;
        QTest::newRow("page with a query") << QUrl(kHome.toString() + QStringLiteral("?x")) << true << false;
        QTest::newRow("another local file") << other << true << false;
        QTest::newRow("markup in the address") << markup << true << false;
        QTest::newRow("empty page") << blank << true << false;
        QTest::newRow("the network") << web << true << false;
        QTest::newRow("frame: page") << kHome << false << true;
        QTest::newRow("frame: another local file") << other << false << false;
        QTest::newRow("frame: the folder") << QUrl::fromLocalFile(QStringLiteral("/tmp/program/")) << false << false;
        QTest::newRow("frame: markup in the address") << markup << false << true;
        QTest::newRow("frame: empty page") << blank << false << true;
        QTest::newRow("frame: the network") << web << false << false;
    }

    void mayNavigate()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allowed);
        QCOMPARE(MayNavigate(url, kHome, mainFrame), allowed);
    }

    void mayLoad_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        const QUrl local = QUrl::fromLocalFile(QStringLiteral("/home/u/file"));
        const QUrl web(QStringLiteral("http://example.com/file"));
        // The page is the only local file that may load as a document, in the main frame or in a
        // frame. Of the other local files only images and fonts pass, and nothing from the network
        // does.
        QTest::newRow("the page") << kHome << int(Type::ResourceTypeMainFrame) << true;
        QTest::newRow("the page in a frame") << kHome << int(Type::ResourceTypeSubFrame) << true;
        QTest::newRow("a local file as the page") << local << int(Type::ResourceTypeMainFrame) << false;
        QTest::newRow("a local file in a frame") << local << int(Type::ResourceTypeSubFrame) << false;
        QTest::newRow("a local image") << local << int(Type::ResourceTypeImage) << true;
        QTest::newRow("a local font") << local << int(Type::ResourceTypeFontResource) << true;
        QTest::newRow("a local stylesheet") << local << int(Type::ResourceTypeStylesheet) << false;
        QTest::newRow("a local script") << local << int(Type::ResourceTypeScript) << false;
        QTest::newRow("a local object") << local << int(Type::ResourceTypeObject) << false;
        QTest::newRow("local media") << local << int(Type::ResourceTypeMedia) << false;
        QTest::newRow("a local file read by the page") << local << int(Type::ResourceTypeXhr) << false;
        QTest::newRow("a local something else") << local << int(Type::ResourceTypeUnknown) << false;
        QTest::newRow("an image from the network") << web << int(Type::ResourceTypeImage) << false;
        QTest::newRow("a font from the network") << web << int(Type::ResourceTypeFontResource) << false;
        QTest::newRow("a page from the network") << web << int(Type::ResourceTypeMainFrame) << false;
        QTest::newRow("an image in the address")
            << QUrl(QStringLiteral("data:image/png;base64,AAAA")) << int(Type::ResourceTypeImage) << true;
    }

    void mayLoad()
    {
        QFETCH(QUrl, url);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        QCOMPARE(MayLoad(url, Type(type), kHome), allowed);
    }

    // Each page would paint the spot red if the view showed what it names. %1 is the folder's
    // address, which holds red.html, red.png and red.css.
    void viewShowsOnlyThePage_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("red");
        // The %1 is filled twice. Here it takes the attributes, which may bring a new %1 along;
        // the test then puts the folder's address in that one.
        const QString frame = QStringLiteral("<iframe %1 style='position:absolute;left:0;top:0;width:200px;"
                                             "height:200px;border:0'></iframe>");
        // Both places are filled in one call, so passing "%1" for the first leaves it in the text
        // for the folder's address later.
        const QString link = QStringLiteral("<a href='%1/red.html' %2 style='position:absolute;left:0;top:0;"
                                            "width:200px;height:200px;display:block'>link</a>");
        QTest::newRow("a frame of a local file")
            << frame.arg(QStringLiteral("src='%1/red.html'")) << false << "red.html" << false;
        QTest::newRow("a frame of markup")
            << frame.arg(QStringLiteral("src='data:text/html,<body style=\"background:red\">'")) << false << QString()
            << true;
        QTest::newRow("a local image") << QStringLiteral(
            "<img src='%1/red.png' style='position:absolute;left:0;top:0'>")
                                       << false << QString() << true;
        QTest::newRow("a local stylesheet")
            << QStringLiteral("<link rel='stylesheet' href='%1/red.css'>") << false << "red.css" << false;
        // The frame lies on top of the link at the same place. With pointer-events:none, which
        // replace() puts into the frame's style only, the click goes through it to the link, whose
        // target is that frame.
        QTest::newRow("a link into a frame") << link.arg(QStringLiteral("%1"), QStringLiteral("target='f'"))
                + frame.arg(QStringLiteral("name='f'"))
                      .replace(QStringLiteral("left:0;top:0"), QStringLiteral("left:0;top:0;pointer-events:none"))
                                             << true << "red.html" << false;
        QTest::newRow("a link in the page") << link.arg(QStringLiteral("%1"), QString()) << true << "red.html" << false;
    }

    void viewShowsOnlyThePage()
    {
        QFETCH(QString, markup);
        QFETCH(bool, click);
        QFETCH(QString, refused);
        QFETCH(bool, red);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString address = QUrl::fromLocalFile(dir.path()).toString();
        QVERIFY(WriteAll(folder.filePath(QStringLiteral("red.html")), "<body style='margin:0;background:#f00'>"));
        QVERIFY(WriteAll(folder.filePath(QStringLiteral("red.css")), "body { background: #f00 }"));
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(QColor(0xFF, 0x00, 0x00));
        QVERIFY(image.save(folder.filePath(QStringLiteral("red.png"))));
        const QString page = folder.filePath(QStringLiteral("url.html"));
        // The mark is added after arg(), so it is there whatever the case's markup does.
        QVERIFY(WriteAll(page, (markup.arg(address) + kDrawn).toUtf8()));

        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        {
            ComparisonPageView view(nullptr);
            view.resize(400, 300);
            // Both spies must exist before Start(), or an early signal would be missed.
            QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
            QSignalSpy refusals(&view, &ComparisonPageView::Refused);
            view.Navigate(page);
            view.Start(profile.get());
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(loaded.wait(kTimeout));
            QCOMPARE(loaded.at(0).at(0).toBool(), true);
            // loadFinished may come before the first painting, and a click or a look at the spot
            // is of use only once the page is on the screen.
            QTRY_COMPARE_WITH_TIMEOUT(At(&view, kDrawnSpot), QColor(0x00, 0xFF, 0x00), kTimeout);
            if (click) {
                // The engine takes its input through a child widget, the focus proxy; a click sent
                // to the view itself would not reach the page.
                QVERIFY(view.focusProxy());
                QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, kSpot);
            }
            const QUrl refusedUrl(address + QLatin1Char('/') + refused);
            if (red) {
                QTRY_VERIFY_WITH_TIMEOUT(SpotIsRed(&view), kTimeout);
            } else {
                // Red also ends the wait, so that a page that shows too much fails at once in the
                // loop below and not after the full timeout.
                QTRY_VERIFY_WITH_TIMEOUT(refusals.contains(QVariantList{refusedUrl}) || SpotIsRed(&view), kTimeout);
                // And left so for a while: what the engine would show has come by then.
                for (int i = 0; i < 10; ++i) {
                    QVERIFY(!SpotIsRed(&view));
                    QTest::qWait(100);
                }
                // Asked again, since the wait above could also have ended because of red.
                QVERIFY(refusals.contains(QVariantList{refusedUrl}));
            }
            // Neither a refused link nor a refused frame may move the view off its page.
            QCOMPARE(view.url(), QUrl::fromLocalFile(page));
        }
    }

    void aKilledRendererIsReplaced()
    {
        ShownPage shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        QTRY_VERIFY_WITH_TIMEOUT(shown.Drawn(), kTimeout);
        // The README promises the notice after three ends in a row: the first two are mended.
        QCOMPARE(ComparisonPageView::kEndsInARow, 3);
        for (int time = 0; time < 2; ++time) {
            // Kept to tell the replacement from the killed renderer, as the page may still report
            // the old id for a moment.
            const qint64 pid = shown.view.page()->renderProcessPid();
            QSignalSpy ended(shown.view.page(), &QWebEnginePage::renderProcessTerminated);
            QVERIFY(Kill(pid));
            QVERIFY(ended.wait(kTimeout));
            QTRY_VERIFY_WITH_TIMEOUT(
                shown.view.page()->renderProcessPid() > 0 && shown.view.page()->renderProcessPid() != pid, kTimeout);
            QTRY_VERIFY_WITH_TIMEOUT(shown.Drawn(), kTimeout);
            QVERIFY(!shown.view.GaveUp());
            QCOMPARE(NoticeText(&shown.view), QString());
        }
    }

    // Each new renderer ends as soon as it is there: the third end in a row is given up.
    void rendererThatKeepsEndingIsGivenUpAndRestarted()
    {
        ShownPage shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        QTRY_VERIFY_WITH_TIMEOUT(shown.Drawn(), kTimeout);
        for (int time = 0; time < 3; ++time) {
            QVERIFY(!shown.view.GaveUp());
            // Waits only for a process, not for the drawn page, so each renderer is killed as
            // early as possible and the ends follow each other.
            QTRY_VERIFY_WITH_TIMEOUT(shown.view.page()->renderProcessPid() > 0, kTimeout);
            QSignalSpy ended(shown.view.page(), &QWebEnginePage::renderProcessTerminated);
            QVERIFY(Kill(shown.view.page()->renderProcessPid()));
            QVERIFY(ended.wait(kTimeout));
        }
        QTRY_VERIFY(shown.view.GaveUp());
        QCOMPARE(NoticeText(&shown.view), kStoppedOnce);
        // The engine can still start renderers here, so restarting the view is enough and the
        // program's restart is not offered.
        QVERIFY(!shown.view.findChild<QPushButton *>(QStringLiteral("RestartProgram"))->isVisible());
        // What the user sees: the notice in the page's place.
        QTRY_VERIFY(At(&shown.view, kDrawnSpot) != QColor(0x00, 0xFF, 0x00));

        QTest::mouseClick(shown.view.findChild<QPushButton *>(QStringLiteral("RestartView")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown.Drawn(), kTimeout);
        QVERIFY(!shown.view.GaveUp());
        QCOMPARE(NoticeText(&shown.view), QString());
    }

    // The program started again holds none of this one's files: the engine's helpers end with
    // this process only when nobody else holds their sockets.
    void aNewStartInheritsNoFiles()
    {
        ShownPage shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        QTRY_VERIFY_WITH_TIMEOUT(shown.Drawn(), kTimeout);
        int inheritable = 0;
        // The second line of an fdinfo file holds the flags in octal, such as "flags: 0100002";
        // mid(6) drops the label. A descriptor above the three standard ones counts when its
        // close-on-exec bit is not set.
        for (const QString &fd : QDir(QStringLiteral("/proc/self/fdinfo")).entryList(QDir::Files))
            if (fd.toInt() > 2
                && !(ReadAll(QStringLiteral("/proc/self/fdinfo/") + fd)
                         .split('\n')
                         .value(1)
                         .mid(6)
                         .trimmed()
                         .toInt(nullptr, 8)
                     & O_CLOEXEC))
                ++inheritable;
        QVERIFY2(inheritable > 0, "the engine's sockets are inherited by a child");
        QTemporaryDir dir;
        // The shell's exec turns it into ls, so /proc/self is ls itself and the list shows what
        // the started program was given.
        const QString listed = dir.filePath(QStringLiteral("fds"));
        // ls's own are the three and the folder it reads.
        QVERIFY(StartProgramAgain(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), QStringLiteral("exec ls /proc/self/fd > '%1'").arg(listed)}));
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(listed), QByteArray("0\n1\n2\n3\n"), kTimeout);
    }

    // Last: without the engine's zygote no renderer can be had in this process any more.
    void withoutTheZygoteTheProgramOffersToStartAgain()
    {
        QTemporaryDir dir;
        Window w(dir.path(), QStringList{QStringLiteral("DejaVu Sans")});
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("残す文"));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(0); }));
        // Kept to show at the end that the restart leaves the comparison page as it was, byte for
        // byte.
        const QByteArray page = ReadAll(ComparisonPagePath(dir.path()));
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(QStringLiteral("残す文")), kTimeout);

        // Both ids must be read while the renderer lives, since its /proc entry leads to the
        // zygote.
        const qint64 renderer = w.view->page()->renderProcessPid();
        const qint64 zygote = ParentOf(renderer);
        // Rules out a failed lookup (-1), the init process (1) and this program itself, which
        // would be the parent if no zygote were in use. Killing one of these would be disastrous.
        QVERIFY(zygote > 1 && zygote != QCoreApplication::applicationPid());
        QVERIFY(ReadAll(QStringLiteral("/proc/%1/cmdline").arg(zygote)).contains("--type=zygote"));
        // The zygote goes first. In the other order it could still fork a replacement for the
        // renderer.
        QVERIFY(Kill(zygote));
        QVERIFY(Kill(renderer));
        QTRY_COMPARE_WITH_TIMEOUT(NoticeText(w.view), kStoppedOnce, kTimeout);
        // The killed zygote is collected, not left a zombie for as long as the program runs.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(zygote)), kTimeout);

        // F5 restarts the view with a new page, then the button with a new profile too; the
        // renderers still cannot start.
        auto *restart = w.view->findChild<QPushButton *>(QStringLiteral("RestartProgram"));
        QVERIFY(!restart->isVisible());
        QTest::keyClick(w.window.get(), Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(NoticeText(w.view), kStoppedForGood, kTimeout);
        QVERIFY(restart->isVisible());
        auto *notice = w.view->findChild<QWidget *>(QStringLiteral("ViewStopped"));
        // The notice reads the same before and after this attempt, so its text cannot show that
        // anything happened. The Hide event does: the button took the notice away and tried again.
        bool hiddenMeanwhile = false;
        EventWatch watch(notice, QEvent::Hide, [&] { hiddenMeanwhile = true; });
        QTest::mouseClick(w.view->findChild<QPushButton *>(QStringLiteral("RestartView")), Qt::LeftButton);
        QVERIFY(hiddenMeanwhile);
        QTRY_COMPARE_WITH_TIMEOUT(NoticeText(w.view), kStoppedForGood, kTimeout);
        QVERIFY(restart->isVisible());

        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        QTest::mouseClick(restart, Qt::LeftButton);
        // Checked without waiting: the signal must come during the click, once, with 0 as its
        // argument.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(w.window->RestartWanted());
        // The text typed above must be on disk by now, because the program started next can only
        // read it from there.
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("残す文"));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), page);
    }
};

GLYVANTA_TEST_MAIN(HtmlViewTest, QApplication, PrepareHtmlView())
#include "tst_htmlview.moc"
