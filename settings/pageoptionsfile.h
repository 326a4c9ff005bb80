// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pageoptions.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The page's options, kept between runs in a file of the program's own:
// $XDG_CONFIG_HOME/glyvanta/page.conf when that is an absolute path, else ~/.config/glyvanta/.
QString PageOptionsFilePath();

// The file's text, and back. Anything but a whole file of this program's, with every value one
// the options offer, reads as nothing. Lines may end in LF or CR LF.
QByteArray PageOptionsText(const PageOptions &options);
std::optional<PageOptions> ParsePageOptions(const QByteArray &text);

// The defaults when there is no such file to read, or it is broken or foreign.
PageOptions LoadPageOptions(const QString &path);

// How a save went. A file is written only when it is missing, empty, or this program's page
// options (its first line the program's, the rest broken or not); another program's is left as
// it is, and so is anything but a regular file (a folder, a FIFO ...) or one the user may not
// write.
struct PageOptionsSaving
{
    bool saved = true;
    bool foreign = false;  // not saved: the file is another program's
    QString reason;  // not saved, and not foreign: the system's or the writer's words
};

// Changes in the file, as it is now, only the options that differ between before and after, so
// that what another copy of the program saved meanwhile stays; makes the file's folder.
PageOptionsSaving SavePageOptions(const QString &path, const PageOptions &before, const PageOptions &after);
// The whole options, over whatever the file holds; returns whether it saved them.
bool SavePageOptions(const QString &path, const PageOptions &options);

// The session's options and their file: the options stay what the user chose whether the file
// keeps them or not, and a refusal is told once, until a save goes through again.
class PageOptionsStore
{
public:
    explicit PageOptionsStore(QString path);
    const QString &Path() const { return m_path; }
    PageOptions Load();
    // What to tell the user, the first time a save of a run of failed ones fails.
    std::optional<PageOptionsSaving> Save(const PageOptions &options);

private:
    QString m_path;
    PageOptions m_options;
    bool m_told = false;
};
