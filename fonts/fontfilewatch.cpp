// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontfilewatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// A file whose last reading gave no font is looked at this often besides: a writer's last event
// may have come before what it wrote was whole.
constexpr int kUnsettledMs = 500;

}  // namespace

// The file system signals only mark files; the timer decides when a marked file is read, and a
// finished batch comes back through ReadingDone. The maps need no lock, as the worker is handed
// copies and never touches them.
FontFileWatch::FontFileWatch(WatchTimes times, QObject *parent)
    : QObject(parent), m_times(times), m_system(new QFileSystemWatcher(this)), m_timer(new QTimer(this))
{
    // A third of the still time, held within 5 to 50 ms: 90 gives 30, 6 gives 5, 300 gives 50.
    m_timer->setInterval(std::clamp(m_times.stillMs / 3, 5, 50));
    connect(m_system, &QFileSystemWatcher::fileChanged, this, &FontFileWatch::Touched);
    connect(m_system, &QFileSystemWatcher::directoryChanged, this, &FontFileWatch::Touched);
    connect(m_timer, &QTimer::timeout, this, &FontFileWatch::Tick);
    connect(&m_reading, &QFutureWatcher<Batch>::finished, this, &FontFileWatch::ReadingDone);
}

FontFileWatch::~FontFileWatch()
{
    m_reading.waitForFinished();
}

// Called again after each reading, because QFileSystemWatcher drops a file that was removed or
// replaced.
void FontFileWatch::WatchSystem(const QString &file)
{
    if (!m_system->files().contains(file) && QFileInfo::exists(file))
        m_system->addPath(file);
}

void FontFileWatch::Watch(const QStringList &files)
{
    for (const QString &given : files) {
        const QString file = QFileInfo(given).absoluteFilePath();
        if (m_known.contains(file))
            continue;
        // A missing file is kept with no identity, so its appearing later counts as a change. The
        // folder watch below is what reports it.
        m_known.insert(file, IdentityOf(file));
        const QString folder = QFileInfo(file).absolutePath();
        m_byFolder[folder].append(file);
        WatchSystem(file);
        if (!m_system->directories().contains(folder))
            m_system->addPath(folder);
    }
}

void FontFileWatch::Mark(const QString &file)
{
    // The first event's clock starts once, while the last event's restarts on each call; Tick
    // weighs both.
    Pending &pending = m_pending[file];
    if (!pending.first.isValid())
        pending.first.start();
    pending.last.start();
    if (!m_timer->isActive())
        m_timer->start();
}

void FontFileWatch::Touched(const QString &path)
{
    if (m_known.contains(path)) {
        Mark(path);
        return;
    }
    const auto folder = m_byFolder.constFind(path);
    if (folder == m_byFolder.constEnd())
        return;
    // Entries of the folder came or went: a watched file among them is another file now.
    for (const QString &file : *folder)
        if (IdentityOf(file) != m_known.value(file))
            Mark(file);
}

void FontFileWatch::Tick()
{
    // Comes before the busy check, so changes to unsettled files are still marked while a batch is
    // being read.
    if (!m_unsettled.isEmpty() && (!m_lastLook.isValid() || m_lastLook.elapsed() >= kUnsettledMs)) {
        m_lastLook.start();
        for (const QString &file : std::as_const(m_unsettled))
            if (!m_pending.contains(file) && IdentityOf(file) != m_known.value(file))
                Mark(file);
    }
    if (m_busy)
        return;
    QStringList ready;
    for (auto at = m_pending.begin(); at != m_pending.end();) {
        // With stillMs 300 and latestMs 2000, a file touched every 100 ms is never still, yet is
        // taken about 2000 ms after its first event.
        if (at->last.elapsed() >= m_times.stillMs || at->first.elapsed() >= m_times.latestMs) {
            ready.append(at.key());
            at = m_pending.erase(at);
        } else {
            ++at;
        }
    }
    if (!ready.isEmpty())
        StartReading(ready);
    else if (m_pending.isEmpty() && m_unsettled.isEmpty())
        m_timer->stop();
}

void FontFileWatch::StartReading(const QStringList &paths)
{
    m_busy = true;
    m_reading.setFuture(QtConcurrent::run([paths, prepare = m_prepare] {
        Batch batch;
        const FontFileReader reader;
        for (const QString &path : paths) {
            // The identity is taken before the reading, so that comparing it afterwards shows a
            // change made in between.
            Reading read{path, IdentityOf(path), {}, {}};
            reader.Read(path, read.reading);
            if (prepare && !read.reading.faces.isEmpty() && read.reading.unopened.isEmpty())
                read.copies = prepare(read.reading);
            // Changed while it was read: read again once it is still.
            if (IdentityOf(path) != read.state) {
                batch.moving.append(path);
                for (const RenamedFace &copy : std::as_const(read.copies))
                    ForgetCopy(copy);
            } else {
                batch.read.append(std::move(read));
            }
        }
        return batch;
    }));
}

void FontFileWatch::ReadingDone()
{
    m_busy = false;
    const Batch batch = m_reading.result();
    // Marking starts the still time anew, so the file goes through Tick again before another
    // reading.
    for (const QString &path : batch.moving)
        Mark(path);
    for (const Reading &read : batch.read) {
        WatchSystem(read.path);
        const bool whole = !read.reading.faces.isEmpty() && read.reading.unopened.isEmpty();
        // A file that is gone is not polled either: its folder's event tells of its return.
        if (whole || !read.state)
            m_unsettled.remove(read.path);
        else
            m_unsettled.insert(read.path);
        // Nothing is emitted for a state already known, as after an event that left the identity
        // alone, so the copies made for it have no taker and are let go here.
        if (read.state == m_known.value(read.path)) {
            for (const RenamedFace &copy : read.copies)
                ForgetCopy(copy);
            continue;
        }
        // Recorded before the signal, so a slot that leads back into this object finds the new
        // state.
        m_known.insert(read.path, read.state);
        emit Read(read);
    }
    if (!m_pending.isEmpty() || !m_unsettled.isEmpty())
        m_timer->start();
}
