#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The design fonts are asked for by names that Linux does not have: ask fontconfig which
// installed family stands in for them for Japanese text, and leave out Qt's fallback search
// until FitFontToText has seen what the widget shows.
QFont DesignFont(const QString &family, qreal pointSize);

// Where the widget's font has a glyph for every character, Qt need not gather fallback fonts,
// which takes it seconds with thousands of fonts installed; the text looks the same either way.
void FitFontToText(QWidget *widget, const QString &text);
