// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"

#include <QByteArray>
#include <QStringList>

struct FaceListResult
{
    QByteArray output;  // UTF-8
    QByteArray errors;
    int exitCode = 0;
};

// The rows of the font list as the window shows them, the installed fonts and those of the files
// and folders given, in the list's order: one tab-separated line a row, "name, family, style, CSS
// weight, CSS width, italic (0/1), Japanese (1 where 日本語フォントのみ keeps it), installed or
// opened, file, index", of the row's first face. A path that gives no font has a line on the
// errors and exit code 2; the rest are still listed.
FaceListResult FaceList(const FontSource &installed, const QStringList &paths);
