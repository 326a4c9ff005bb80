// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the font files of folders on another thread, as the window would, while the main thread
// runs its event loop with a timer every 5 ms: prints the files and faces read, the time, and the
// longest the event loop went without answering.
//
// usage: bench_fontfiles FOLDER|FILE ...   (bench/make_fonts.py DIR 1000 makes a folder DIR/fonts)
#include "fonts/fontfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    std::atomic<int> progress{0};
    FontFileReading reading;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        reading = ReadFontPaths(paths, [&](int done, const QString &) {
            progress.store(done + 1, std::memory_order_relaxed);
            return true;
        });
    }));
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QObject::connect(worker.get(), &QThread::finished, &app, &QCoreApplication::quit);
    tick.start(5);
    worker->start();
    app.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf(
        "files read %d, faces %lld, unopened %lld, %.3f s, %.0f files/s, longest pause of the event loop %.1f ms\n",
        progress.load(), static_cast<long long>(reading.faces.size()), static_cast<long long>(reading.unopened.size()),
        seconds, progress.load() / seconds, double(longest) / 1e6);
    return 0;
}
