// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Makes the fonts of a file that is not installed usable by their names in this process: in
// Qt's widgets and in the HTML view's pages.
bool UseFontFile(const QString &path);
