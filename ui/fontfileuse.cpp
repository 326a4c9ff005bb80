// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontfileuse.h"

#include "core/nativepath.h"
#include "fonts/fontfiles.h"

#include <QFontDatabase>

// Qt takes the file into its own font list and into fontconfig's application fonts of the
// current configuration, which the HTML view's engine asks in this process: one call serves both.
// fontconfig alone would not do for Qt, which reads fontconfig's list once.
bool UseFontFile(const QString &path)
{
    // Qt opens it blocking: a file that became a FIFO or a device meanwhile is refused here.
    if (!IsRegularFile(path))
        return false;
    const QString forQt = PathForQt(path);
    return !forQt.isEmpty() && QFontDatabase::addApplicationFont(forQt) >= 0;
}
