// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class FontFitter;
class QWidget;

// What the user sees when something fails: a modal box and the same text on standard error.
// The caller then ends the program with exit code 1. Without fonts to fit, Qt's fallbacks are
// used throughout.
void ShowRuntimeError(QWidget *parent, const QString &what, const FontFitter *fonts = nullptr);
