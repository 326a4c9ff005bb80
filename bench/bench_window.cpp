// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the whole program against a bare HTML view, one measurement a process. The driver
// (bench/run.sh) starts it many times and takes medians. Prints key=value lines.
//
//   bench_window app-start DIR T0      the program as main() makes it, until the list is painted
//                                      and the view has loaded the page
//   bench_window bare-start PAGE T0    a bare QWebEngineView loading the same page
//   bench_window app-tick DIR N        ticks 200 fonts at size 200, then times N ticks of the
//                                      200th font until the view has reloaded
//   bench_window bare-reload PAGE N    a bare view reloading the same 200-font page N times
//   bench_window app-preview DIR N     N clicks on fonts that have the preview's glyphs, and N on
//                                      fonts whose preview needs fallback fonts
//   bench_window bare-show PAGE 0      a bare view showing the page until it is ended
//   bench_window bare-resize PAGE 0    a bare view where the program's view is, showing the page
//                                      until it is ended; F5 writes the page's sample lines at
//                                      the next of 47, 30, 53, 30 pt and reloads it, as 再表示 does
//   bench_window app-option DIR N      ticks 200 fonts at size 200, then times N switches of
//                                      縦書き and N of palt until the engine has laid the page
//                                      out again, beside N ticks of the 200th font until the same
//
// T0 is the driver's CLOCK_MONOTONIC in nanoseconds just before it started the process.

#include "core/comparisonpage.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontmatch.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QAction>
#include <QListView>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

int g_argc = 1;
char g_name[] = "glyvanta";
char *g_argv[] = {g_name, nullptr};

qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Print(const char *key, double value)
{
    std::printf("%s=%.3f\n", key, value);
    std::fflush(stdout);
}

// Peak resident memory of this process and every process under it, in MiB.
double TreePeakMiB()
{
    QMap<qint64, qint64> parentOf;
    QDirIterator procs(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (procs.hasNext()) {
        const QString pid = QFileInfo(procs.next()).fileName();
        bool numeric = false;
        const qint64 id = pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf[id] = fields[1].toLongLong();
    }
    QList<qint64> tree{QCoreApplication::applicationPid()};
    for (int i = 0; i < tree.size(); ++i)
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
            if (it.value() == tree[i])
                tree << it.key();
    double kib = 0;
    for (const qint64 pid : tree) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                kib += line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return kib / 1024.0;
}

bool WaitForLoad(QWebEngineView *view, int timeoutMs = 30000)
{
    QEventLoop loop;
    bool ok = false;
    const auto connection = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

class FirstPaint : public QObject
{
public:
    qint64 at = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at == 0)
            at = NowNs();
        return false;
    }
};

int AppStart(const QString &dir, qint64 t0)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    QCoreApplication::setApplicationName(QStringLiteral("glyvanta"));
    FontconfigSource fonts;
    frmMain window(dir, fonts);
    const qint64 made = NowNs();
    FirstPaint painted;
    window.findChild<QListView *>(QStringLiteral("List1"))->viewport()->installEventFilter(&painted);
    auto *view = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    qint64 loaded = 0;
    QObject::connect(view, &QWebEngineView::loadFinished, [&] {
        if (!loaded)
            loaded = NowNs();
    });
    window.show();
    while (!loaded || !painted.at)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Print("window_made_s", static_cast<double>(made - t0) / 1e9);
    Print("list_painted_s", static_cast<double>(painted.at - t0) / 1e9);
    Print("page_loaded_s", static_cast<double>(loaded - t0) / 1e9);
    Print("families", fonts.FontCount());
    return 0;
}

// A bare view of the program's view's size, showing the page.
void ShowBare(QWebEngineView &view, const QString &page)
{
    view.resize(705, 577);
    view.load(QUrl::fromLocalFile(page));
    view.show();
}

int BareStart(const QString &page, qint64 t0)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    QWebEngineView view;
    qint64 loaded = 0;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&] {
        if (!loaded)
            loaded = NowNs();
    });
    ShowBare(view, page);
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Print("page_loaded_s", static_cast<double>(loaded - t0) / 1e9);
    return 0;
}

// The installed families, repeated where there are fewer than 200, so that 200 can be ticked.
class Cycled : public FontSource
{
public:
    int FontCount() const override { return std::max(200, m_fonts.FontCount()); }
    QString FontName(int index) const override { return m_fonts.FontName(index % m_fonts.FontCount()); }
    FamilyDetails Details(const QString &family) const override { return m_fonts.Details(family); }
    QList<FaceFacts> Faces(const QString &family) const override { return m_fonts.Faces(family); }
    QString MissingCharacters(const QString &family, const QString &text) const override
    {
        return m_fonts.MissingCharacters(family, text);
    }
    QString JapaneseStandIn(const QString &family) const override { return m_fonts.JapaneseStandIn(family); }

private:
    FontconfigSource m_fonts;
};

int AppTick(const QString &dir, int samples)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    Cycled fonts;
    frmMain window(dir, fonts);
    auto *view = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    QAbstractItemModel *list = window.findChild<QListView *>(QStringLiteral("List1"))->model();
    const auto tick = [list](int row, Qt::CheckState state) {
        list->setData(list->index(row, 0), state, Qt::CheckStateRole);
    };
    window.findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("200"));
    window.show();
    WaitForLoad(view);
    for (int row = 0; row < 199; ++row) {
        tick(row, Qt::Checked);
        WaitForLoad(view);
    }
    QList<double> times;
    QList<double> handler;
    QList<double> started;
    qint64 startedAt = 0;
    QObject::connect(view, &QWebEngineView::loadStarted, [&] { startedAt = NowNs(); });
    for (int i = 0; i < samples; ++i) {
        Settle(100);
        const qint64 start = NowNs();
        tick(199, Qt::Checked);
        handler << static_cast<double>(NowNs() - start) / 1e6;
        WaitForLoad(view);
        times << static_cast<double>(NowNs() - start) / 1e6;
        started << static_cast<double>(startedAt - start) / 1e6;
        tick(199, Qt::Unchecked);
        WaitForLoad(view);
    }
    tick(199, Qt::Checked);
    WaitForLoad(view);
    Settle(500);
    Print("tick_to_page_ms", Median(times));
    Print("tick_handler_ms", Median(handler));
    Print("tick_load_started_ms", Median(started));
    Print("peak_tree_mib", TreePeakMiB());
    return 0;
}

// Until the engine has the page laid out as it is now: a question that needs its layout, asked
// after everything sent to the page before it.
void WaitForLayout(QWebEngineView *view)
{
    QEventLoop loop;
    view->page()->runJavaScript(QStringLiteral("document.documentElement.getBoundingClientRect().width"),
                                QWebEngineScript::ApplicationWorld, [&](const QVariant &) { loop.quit(); });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

int AppOption(const QString &dir, int samples)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    Cycled fonts;
    frmMain window(dir, fonts);
    auto *view = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    QAbstractItemModel *list = window.findChild<QListView *>(QStringLiteral("List1"))->model();
    const auto tick = [list](int row, Qt::CheckState state) {
        list->setData(list->index(row, 0), state, Qt::CheckStateRole);
    };
    window.findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("200"));
    window.show();
    WaitForLoad(view);
    for (int row = 0; row < 199; ++row) {
        tick(row, Qt::Checked);
        WaitForLoad(view);
    }
    const auto timed = [&](auto action, bool reloads) {
        QList<double> times;
        for (int i = 0; i < 2 * samples; ++i) {
            Settle(100);
            const qint64 start = NowNs();
            action(i % 2 == 0);
            if (reloads)
                WaitForLoad(view);
            WaitForLayout(view);
            if (i % 2 == 0)
                times << static_cast<double>(NowNs() - start) / 1e6;
        }
        return Median(times);
    };
    QAction *vertical = window.findChild<QAction *>(QStringLiteral("Vertical"));
    QAction *palt = window.findChild<QAction *>(QStringLiteral("Feature_palt"));
    Print("tick_to_layout_ms", timed([&](bool on) { tick(199, on ? Qt::Checked : Qt::Unchecked); }, true));
    Print("vertical_to_layout_ms", timed([&](bool) { vertical->trigger(); }, false));
    Print("palt_to_layout_ms", timed([&](bool) { palt->trigger(); }, false));
    return 0;
}

// Clicks on fonts, one click a font, until the preview box has repainted: fonts that have every
// glyph of the text, then fonts that lack one (𠮷 is in none of them) and must fall back to others.
int AppPreview(const QString &dir, int samples)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    FontconfigSource fonts;
    frmMain window(dir, fonts);
    auto *list = window.findChild<QListView *>(QStringLiteral("List1"));
    auto *preview = window.findChild<QLineEdit *>(QStringLiteral("Text2"));
    window.show();
    Settle(500);
    const auto time = [&](const QString &text, bool covered) {
        preview->setText(text);
        QList<double> times;
        for (int row = 0; row < list->model()->rowCount() && times.size() < samples; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (covered && !FamilyCovers(index.data().toString(), text))
                continue;
            const qint64 start = NowNs();
            list->setCurrentIndex(index);
            preview->repaint();
            times << static_cast<double>(NowNs() - start) / 1e6;
        }
        return Median(times);
    };
    Print("preview_covered_ms", time(QStringLiteral("あいうえおABC"), true));
    Print("preview_fallback_ms", time(QStringLiteral("あいうえおABC\U00020BB7"), false));
    return 0;
}

// A bare view showing the page until it is ended, for watching from outside.
int BareShow(const QString &page)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    QWebEngineView view;
    ShowBare(view, page);
    return app.exec();
}

int BareResize(const QString &page)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    QWidget window;
    window.resize(950, 720);
    auto *view = new QWebEngineView(&window);
    view->setGeometry(232, 128, 705, 577);
    view->load(QUrl::fromLocalFile(page));
    window.show();
    const QList<int> sizes{47, 30, 53, 30};
    int next = 0;
    auto *reload = new QAction(&window);
    reload->setShortcut(Qt::Key_F5);
    reload->setShortcutContext(Qt::ApplicationShortcut);
    window.addAction(reload);
    QObject::connect(reload, &QAction::triggered, [&] {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.replace(QRegularExpression(QStringLiteral("FONT-SIZE : [0-9.]+PT ; '><font")),
                     QStringLiteral("FONT-SIZE : %1PT ; '><font").arg(sizes[next++ % sizes.size()]));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(text.toUtf8());
        file.close();
        view->reload();
    });
    return app.exec();
}

int BareReload(const QString &page, int samples)
{
    PrepareHtmlView();
    QApplication app(g_argc, g_argv);
    QWebEngineView view;
    ShowBare(view, page);
    WaitForLoad(&view);
    // As many loads as the program's view has behind it when its ticks are timed.
    for (int i = 0; i < 199; ++i) {
        view.reload();
        WaitForLoad(&view);
    }
    QList<double> times;
    QList<double> started;
    qint64 startedAt = 0;
    QObject::connect(&view, &QWebEngineView::loadStarted, [&] { startedAt = NowNs(); });
    for (int i = 0; i < samples; ++i) {
        Settle(100);
        const qint64 start = NowNs();
        view.reload();
        WaitForLoad(&view);
        times << static_cast<double>(NowNs() - start) / 1e6;
        started << static_cast<double>(startedAt - start) / 1e6;
    }
    Print("load_started_ms", Median(started));
    Settle(500);
    Print("tick_to_page_ms", Median(times));
    Print("peak_tree_mib", TreePeakMiB());
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: bench_window app-start|bare-start|app-tick|app-preview|bare-reload|bare-show|bare-resize PATH NUMBER\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    const qint64 number = QByteArray(argv[3]).toLongLong();
    if (mode == "app-start")
        return AppStart(path, number);
    if (mode == "bare-start")
        return BareStart(path, number);
    if (mode == "app-tick")
        return AppTick(path, int(number));
    if (mode == "app-preview")
        return AppPreview(path, int(number));
    if (mode == "bare-show")
        return BareShow(path);
    if (mode == "app-option")
        return AppOption(path, int(number));
    if (mode == "bare-reload")
        return BareReload(path, int(number));
    if (mode == "bare-resize")
        return BareResize(path);
    return 2;
}
