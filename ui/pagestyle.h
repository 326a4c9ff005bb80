// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/selectedfonts.h"

#include <QString>
#include <QStringList>

class FontSource;
class RowAxes;
struct PageOptions;

// The page's user style sheet for the rows compared: each row's face rules (at the coordinates
// its row is set at), the options' style with the boxes of the characters each font draws
// blank, and the Japanese fallbacks of the rows named by a family.
QString PageUserStyleSheet(const FontSource &fontSource, const FontSelection &selected, const PageOptions &options,
                           const RowAxes &rowAxes, const QStringList &japaneseFallbacks);

// The page script for the options and the page shown (its text as written, not the sample box,
// which may have been typed in since): with the box on, the variation sequences of the page's
// text that each compared row's face lacks are boxed.
QString PageScriptOf(const FontSource &fontSource, const FontSelection &selected, const PageOptions &options,
                     const QString &pageText);
