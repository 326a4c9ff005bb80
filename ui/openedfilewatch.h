// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfilewatch.h"
#include "fonts/openedfonts.h"

#include <QObject>
#include <QStringList>

// The opened files watched: what a changed one holds is read off the window's thread and taken
// into the opened rows; the window is told which rows to show again.
class OpenedFileWatch : public QObject
{
    Q_OBJECT
public:
    OpenedFileWatch(OpenedFontSource &opened, QObject *parent = nullptr, WatchTimes times = {});
    // Watches every file the opened rows read, those opened since included.
    void WatchOpened();
    FontFileWatch &Watch() { return *m_watch; }

signals:
    // The rows whose file changed; added holds the copies to make usable and any rows new.
    void Reread(const QStringList &rows, const OpenedFontSource::Added &added);

private:
    OpenedFontSource &m_opened;
    FontFileWatch *m_watch = nullptr;
};
