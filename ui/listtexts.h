#pragma once

#include "fonts/fontsource.h"

#include <QString>
#include <QStringList>

// The words the font list shows about its fonts.

// The caption with the number of fonts appended.
QString FontCountCaption(const QString &caption, int count);

// "あ い う がありません"; empty when nothing is missing. Long lists are cut short.
QString MissingCharactersText(const QString &missing);

// "Regular のみ" or "Regular, Bold"; empty when no style is known.
QString StylesText(const QStringList &styles);

// A list item's tooltip: the whole name, the other names, the styles, what it lacks.
QString FamilyToolTip(const FamilyDetails &details, const QString &missing);
