// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/selectedfonts.h"

#include <QString>

// The text as a CSS string, quotes included: any text, control characters too, stays inside.
QString CssString(const QString &text);
// The face attribute of a font's sample line as the view reads it (after the markup's escapes).
QString FaceAttributeValue(const QString &name);

// "url.html" in the given directory.
QString ComparisonPagePath(const QString &directory);

// Two lines per occupied slot: the number and name, then the sample at the chosen size.
QString ComparisonPageText(const FontSelection &selectedFonts, const QString &sizeText, const QString &sampleText);

// The fonts a page of ComparisonPageText shows, by their numbers: a page left by an earlier run
// is drawn in them before anything is ticked. Lines of any other shape are passed over.
FontSelection FontsOfComparisonPage(const QString &pageText);
// The page file's text, as the view reads it; empty where it is no regular file or over 16 MiB.
QString ReadComparisonPage(const QString &directory);
// Each write replaces the page whole and gives back the text written; a failure throws FileError.
QString WriteComparisonPage(const QString &directory, const FontSelection &selectedFonts, const QString &sizeText,
                            const QString &sampleText);
void EmptyComparisonPage(const QString &directory);
// At start-up: an empty page file unless one is there already. Something there that is not a
// regular file, or a page that could not be rewritten, throws FileError before the view is
// pointed at it. Removes what cut writes left.
void EnsureComparisonPage(const QString &directory);
