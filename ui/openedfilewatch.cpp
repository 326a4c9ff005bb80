// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/openedfilewatch.h"

OpenedFileWatch::OpenedFileWatch(OpenedFontSource &opened, QObject *parent, WatchTimes times)
    : QObject(parent), m_opened(opened), m_watch(new FontFileWatch(times, this))
{
    // The copies of a new version are made on the reading's thread too.
    m_watch->SetPreparation(&OpenedFontSource::CopiesFor);
    connect(m_watch, &FontFileWatch::Read, this, [this](const FontFileWatch::Reading &read) {
        const OpenedFontSource::Reread reread = m_opened.TakeReading(read.path, read.state, read.reading, read.copies);
        if (reread.rows.isEmpty() && reread.added.rows.isEmpty())
            return;
        // A file's new fonts are watched as well.
        if (!reread.added.rows.isEmpty())
            WatchOpened();
        emit Reread(reread.rows, reread.added);
    });
}

void OpenedFileWatch::WatchOpened()
{
    m_watch->Watch(m_opened.OpenedFiles());
}
