#pragma once

#include "fonts/coverage.h"

#include <QString>

// The tooltip's line of what a face covers: the JIS levels it covers whole, the 常用漢字, the
// next level in part, and its ideographic variation sequences where it has any.
QString CoverageLine(const FaceCoverage &coverage);

// A character set's name as the window shows it; the id itself for one it does not know.
QString CharacterSetName(const QString &id);
