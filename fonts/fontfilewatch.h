// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfiles.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class QFileSystemWatcher;
class QTimer;

// How long a changed file must be still before it is read, and how long a file that keeps
// changing waits at most.
struct WatchTimes
{
    int stillMs = 150;
    int latestMs = 700;
};

// Font files watched on disk. A change (a new file renamed over one, a rewrite in place, its
// removal, its return) is read again on a thread of Qt's pool once the file has been still for a
// moment; changes meanwhile make one reading. Its folder is watched too: a file renamed over a
// watched one is another file, which the system's watch of the old one does not see.
class FontFileWatch : public QObject
{
    Q_OBJECT
public:
    explicit FontFileWatch(WatchTimes times = {}, QObject *parent = nullptr);
    // Waits for a reading in flight.
    ~FontFileWatch() override;
    void Watch(const QStringList &files);
    QStringList Files() const { return m_known.keys(); }
    // A file or a folder the system says changed; a test may say it too.
    void Touched(const QString &path);

    struct Reading
    {
        QString path;
        std::optional<FileIdentity> state;  // of the file read; none: nothing there
        FontFileReading reading;
        QList<RenamedFace> copies;  // made with the reading by the preparation, if any
    };
    // Run on the reading's thread after each whole reading: what the taker will want of it.
    void SetPreparation(std::function<QList<RenamedFace>(const FontFileReading &)> prepare)
    {
        m_prepare = std::move(prepare);
    }

signals:
    // A file's new state, read whole: it did not change while it was read.
    void Read(const FontFileWatch::Reading &reading);

private:
    struct Batch
    {
        QList<Reading> read;
        QStringList moving;  // changed while they were read
    };
    void WatchSystem(const QString &file);
    void Mark(const QString &file);
    void Tick();
    void StartReading(const QStringList &paths);
    void ReadingDone();

    struct Pending
    {
        QElapsedTimer first;
        QElapsedTimer last;
    };
    WatchTimes m_times;
    QFileSystemWatcher *m_system = nullptr;
    QTimer *m_timer = nullptr;
    QHash<QString, std::optional<FileIdentity>> m_known;  // the state last handed on, by file
    QHash<QString, QStringList> m_byFolder;
    QHash<QString, Pending> m_pending;
    QSet<QString> m_unsettled;  // last read as no font, or not whole
    QElapsedTimer m_lastLook;
    QFutureWatcher<Batch> m_reading;
    bool m_busy = false;
    std::function<QList<RenamedFace>(const FontFileReading &)> m_prepare;
};
