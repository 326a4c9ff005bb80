// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfiles.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <atomic>

// Font files read on a thread of Qt's pool, the window answering meanwhile.
class FontFileOpening : public QObject
{
    Q_OBJECT
public:
    FontFileOpening(const QStringList &paths, QObject *parent = nullptr);
    // Stops the reading and waits for it.
    ~FontFileOpening() override;
    int FilesRead() const { return m_filesRead.load(); }

signals:
    void Finished(const FontFileReading &reading);

private:
    QFuture<void> m_reading;
    std::atomic<int> m_filesRead{0};
    std::atomic<bool> m_stop{false};
};
