// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontfileopening.h"

#include <QtConcurrent/QtConcurrentRun>

FontFileOpening::FontFileOpening(const QStringList &paths, QObject *parent) : QObject(parent)
{
    m_reading = QtConcurrent::run([this, paths] {
        if (m_stop.load())
            return;  // taken up by the destructor's wait before a thread of the pool had it
        FontFileReading reading = ReadFontPaths(paths, [this](int filesRead, const QString &) {
            m_filesRead.store(filesRead);
            return !m_stop.load();
        });
        if (m_stop.load())
            return;
        QMetaObject::invokeMethod(
            this, [this, reading] { emit Finished(reading); }, Qt::QueuedConnection);
    });
}

FontFileOpening::~FontFileOpening()
{
    m_stop.store(true);
    m_reading.waitForFinished();
}
