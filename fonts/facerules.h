#pragma once

#include "fonts/fontsource.h"

#include <QList>
#include <QString>

// text as a CSS string, in double quotes: quotes, backslashes and control characters escaped,
// NUL as U+FFFD.
QString CssString(const QString &text);

// @font-face rules that make a row's name draw the row's own faces (by their full and PostScript
// names), for a row whose name is not its faces' typographic family; empty for any other row.
QString FaceRules(const QString &row, const QList<FaceFacts> &faces);
