// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"

#include <QStringList>

// The names to show, in source order: all but those starting with "@" or "$".
QStringList ListInstalledFonts(const FontSource &source);
