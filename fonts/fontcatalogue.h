// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"

#include <QStringList>

#include <vector>

// The names to show, in source order: all but those starting with "@" or "$".
QStringList ListInstalledFonts(const FontSource &source);

// Where a face's row stands in the list: with its family's rows, where the family's name sorts
// (Japanese collation), and among them by weight, then width, then slope.
struct RowPlace
{
    QString family;  // the typographic family (name ID 16), else the family
    QString row;  // the row's own name, for faces that tie on everything else
    int weight = 400;  // CSS
    int width = 100;  // CSS, per cent
    int slant = 0;  // fontconfig's: roman 0, italic 100, oblique 110
};

// The places' indices in the list's order.
std::vector<std::size_t> RowOrder(const std::vector<RowPlace> &places);
