#pragma once

#include "core/selectedfonts.h"

#include <QString>

// "url.html" in the given directory.
QString ComparisonPagePath(const QString &directory);

// Two lines per occupied slot: the number and name, then the sample at the chosen size.
QString ComparisonPageText(const FontSelection &selectedFonts, const QString &sizeText,
                           const QString &sampleText);

// Each write replaces the page whole; a failure throws FileError.
void WriteComparisonPage(const QString &directory, const FontSelection &selectedFonts,
                         const QString &sizeText, const QString &sampleText);
void EmptyComparisonPage(const QString &directory);
// At start-up: an empty page file unless one is there already. Something there that is not a
// regular file throws FileError before the view is pointed at it. Removes what cut writes left.
void EnsureComparisonPage(const QString &directory);
