// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/comparisonpage.h"
#include "fonts/fontsource.h"

#include <QList>
#include <QString>

// @font-face rules that make a row's name draw the row's own faces (by their full and PostScript
// names), for a row whose name is not its faces' typographic family; empty for any other row.
QString FaceRules(const QString &row, const QList<FaceFacts> &faces);
