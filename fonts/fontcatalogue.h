#pragma once

#include "fonts/fontsource.h"

#include <QStringList>

// The names to show, in source order: all but those starting with "@" or "$".
QStringList ListInstalledFonts(const FontSource &source);
// The caption with the number of fonts appended.
QString FontCountCaption(const QString &caption, int count);
