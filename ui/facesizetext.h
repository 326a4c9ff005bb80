// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"
#include "fonts/metrics.h"

#include <QString>

// The tooltip's line of the face's 字面 and kana size, in percent of the em:
// "字面 88.1 × 89.5%　かな 75.6 × 77.7%（送り 100.0%、palt 89.1%）"; empty for a face with neither.
QString FaceSizeLine(const FaceMeasures &measures);

// That line for the row's first face; empty where it has neither kanji nor kana or cannot be read.
QString FaceSizeLineOf(const QList<FaceFacts> &faces);
