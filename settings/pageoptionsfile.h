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
// the options offer, reads as nothing.
QByteArray PageOptionsText(const PageOptions &options);
std::optional<PageOptions> ParsePageOptions(const QByteArray &text);

// The defaults when there is no such file to read, or it is broken or foreign.
PageOptions LoadPageOptions(const QString &path);
// Replaces the file whole, making its folder; returns whether it did. The window goes on
// without a word when it could not.
bool SavePageOptions(const QString &path, const PageOptions &options);
