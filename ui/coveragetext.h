// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QString>

// The tooltip's line of what a face covers: the JIS levels it covers whole, the 常用漢字, the
// next level in part, and its ideographic variation sequences where it has any.
QString CoverageLine(const FaceCoverage &coverage);

// A character set's name as the window shows it; the id itself for one it does not know.
QString CharacterSetName(const QString &id);

// A cell of the coverage window: "2,133 / 2,136".
QString CoverageCount(const SetCoverage &set);

// The part covered, rounded down to a tenth so that only a whole set reads 100%: "99.8%".
QString CoveragePercent(const SetCoverage &set);

// A number in threes with commas, whatever the locale: "14,664".
QString GroupedNumber(int number);

// A character's code point as the hover shows it: "U+20BB7".
QString CodePointText(char32_t code);
