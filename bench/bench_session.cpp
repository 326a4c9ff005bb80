// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long session: 10,000 ticks and unticks at random among 250 names, the view reloading after
// each as the program does. Prints the resident memory after the first 1,000 ticks and at the
// end, as key=value lines, to show whether a session grows without bound.
//
//   bench_session [TICKS]

#include "fonts/fontsource.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QAbstractItemModel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

namespace {

double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

bool WaitForLoad(QWebEngineView *view)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

// As the view ticks a row of the list's model.
void Toggle(QAbstractItemModel *rows, int row)
{
    const QModelIndex index = rows->index(row, 0);
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    rows->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace

int main(int argc, char *argv[])
{
    PrepareHtmlView();
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 250; ++i)
        names << QStringLiteral("Fixture Font %1").arg(i, 3, 10, QLatin1Char('0'));
    ListFontSource source(names);
    frmMain window(dir.path(), source);
    auto *view = window.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    auto *list = window.findChild<QListView *>(QStringLiteral("List1"))->model();
    window.show();
    if (!WaitForLoad(view)) {
        std::fprintf(stderr, "the view did not load the page\n");
        return 1;
    }

    QRandomGenerator random(99);
    double warm = ResidentMiB();
    for (int step = 1; step <= ticks; ++step) {
        Toggle(list, int(random.bounded(250)));
        QCoreApplication::processEvents();
        // Let the engine catch up now and then, as a user's pauses would.
        if (step % 500 == 0) {
            Toggle(list, 0);
            if (!WaitForLoad(view)) {
                std::fprintf(stderr, "the view did not reload at tick %d\n", step);
                return 1;
            }
        }
        if (step == 1000)
            warm = ResidentMiB();
    }
    const double end = ResidentMiB();
    std::printf("ticks=%d\nresident_after_1000_mib=%.1f\nresident_at_end_mib=%.1f\ngrowth_mib=%.1f\n", ticks, warm, end,
                end - warm);
    return window.Ended() ? 1 : 0;
}
