// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An opened font file replaced on disk, in the process: a copy of FILE (bytes added at its end, so
// that it is no installed font's file) is opened, its rows asked for as before they are drawn,
// and RUNS times replaced by rename with another such copy. Prints, for each replacement, the time
// until every row had the new version (taken_N_ms), how long taking it held the event loop
// (take_N_ms: the copies made under the rows' own family), and the longest the event loop went
// without answering a timer of 5 ms over the whole run (longest_gap_ms).
//
// usage: bench_reread FILE [RUNS]
#include "fonts/fontfilewatch.h"
#include "fonts/openedfonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    QFile original(QString::fromLocal8Bit(argv[1]));
    if (!original.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = original.readAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("font"));
    const auto write = [&](int version) {
        QFile file(path + QStringLiteral(".new"));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(bytes + QByteArray(version + 1, '\0')) != bytes.size() + version + 1)
            return false;
        file.close();
        return ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    };
    if (!write(0))
        return 1;
    ListFontSource installed(QStringList{});
    OpenedFontSource source(installed);
    const OpenedFontSource::Added added = source.Add(ReadFontPaths({path}).faces);
    for (const QString &row : added.rows)
        source.Recheck(row);
    std::printf("rows=%lld\n", static_cast<long long>(added.rows.size()));

    FontFileWatch watch;
    watch.SetPreparation(&OpenedFontSource::CopiesFor);
    watch.Watch(source.OpenedFiles());
    QElapsedTimer clock;
    clock.start();
    qint64 renamedAt = 0, takenAt = -1, takeTook = 0, longest = 0, last = clock.nsecsElapsed();
    QObject::connect(&watch, &FontFileWatch::Read, [&](const FontFileWatch::Reading &read) {
        QElapsedTimer take;
        take.start();
        source.TakeReading(read.path, read.state, read.reading, read.copies);
        takeTook = take.nsecsElapsed();
        takenAt = clock.nsecsElapsed();
    });
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(5);
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 500)
            app.processEvents(QEventLoop::AllEvents, 5);
        takenAt = -1;
        renamedAt = clock.nsecsElapsed();
        if (!write(run + 1))
            return 1;
        while (takenAt < 0 && clock.nsecsElapsed() - renamedAt < 10'000'000'000LL)
            app.processEvents(QEventLoop::AllEvents, 5);
        std::printf("taken_%d_ms=%.1f\ntake_%d_ms=%.1f\n", run, takenAt < 0 ? -1.0 : double(takenAt - renamedAt) / 1e6,
                    run, double(takeTook) / 1e6);
    }
    const QList<FaceFacts> faces = source.Faces(added.rows.value(0));
    std::printf("longest_gap_ms=%.1f\nnew_version_drawn=%d\n", double(longest) / 1e6,
                !faces.isEmpty() && !faces.front().drawnFamily.isEmpty() ? 1 : 0);
    return 0;
}
