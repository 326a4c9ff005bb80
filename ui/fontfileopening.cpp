// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontfileopening.h"

#include <QThread>

FontFileOpening::FontFileOpening(const QStringList &paths, QObject *parent) : QObject(parent)
{
    m_thread = QThread::create([this, paths] {
        FontFileReading reading = ReadFontPaths(paths, [this](int filesRead, const QString &) {
            m_filesRead.store(filesRead);
            return !m_stop.load();
        });
        if (m_stop.load())
            return;
        QMetaObject::invokeMethod(this, [this, reading] { emit Finished(reading); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

FontFileOpening::~FontFileOpening()
{
    m_stop.store(true);
    m_thread->wait();
    delete m_thread;
}
