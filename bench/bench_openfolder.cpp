// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opens a folder of font files in the window, as a drop or 開く… does, while a timer every 5 ms
// watches the event loop: prints the rows added, the time until the last is in the list, and the
// longest the window went without answering.
//
// usage: bench_openfolder FOLDER   (bench/make_fonts.py DIR 1000 makes a folder DIR/fonts)
#include "fonts/fontconfigsource.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char *argv[])
{
    PrepareHtmlView();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_openfolder FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    FontconfigSource fonts;
    frmMain window(dir.path(), fonts);
    auto *view = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    const auto *rows = qobject_cast<QSortFilterProxyModel *>(
                           window.findChild<QListView *>(QStringLiteral("List1"))->model())
                           ->sourceModel();
    window.show();
    {
        QEventLoop loop;
        QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const int before = rows->rowCount();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 joined = -1;
    int count = before;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        // Joined: the reading over, and no row added for a while.
        if (rows->rowCount() != count) {
            count = rows->rowCount();
            joined = now;
        }
        if (count > before && window.windowTitle() == QLatin1String("Glyvanta") && now - joined > 500000000)
            app.quit();
    });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    clock.start();
    tick.start(5);
    window.OpenFontPaths({folder});
    app.exec();
    std::printf("rows before %d, added %d, in the list after %.3f s, longest pause of the event loop %.1f ms\n", before,
                rows->rowCount() - before, double(joined) / 1e9, double(longest) / 1e6);
    return joined < 0 ? 1 : 0;
}
