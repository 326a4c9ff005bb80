// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The characters that a page shows of the markup: the text between tags, with character
// references decoded; comments, tags and the contents of style and script elements left out,
// and no white space.
QString TextWithoutMarkup(const QString &markup);
