// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"

#include <QString>
#include <QStringList>

// The words the font list shows about its fonts.

// A name as the list shows it: control characters as their visible pictures (U+2400 …), so that
// a name made of them still reads as something, and bidirectional controls as U+FFFD, inert.
QString VisibleName(const QString &name);

// The caption with the number of fonts appended.
QString FontCountCaption(const QString &caption, int count);

// A character as the missing ones are listed: itself, or with its code points where it is a
// base with a variation selector or outside the BMP: "葛󠄀 (U+845B U+E0100)", "𠮷 (U+20BB7)".
QString SequenceText(const QString &character);

// "あ い う がありません"; empty when nothing is missing. Long lists are cut short.
QString MissingCharactersText(const QString &missing);

// A tooltip's text as rich text: its lines kept, each character outside the BMP and each
// variation sequence drawn large enough to tell apart (𠮷 from 吉, 葛󠄀 from 葛).
QString ToolTipHtml(const QString &text);

// "Regular のみ" or "Regular, Bold"; empty when no style is known.
QString StylesText(const QStringList &styles);

// "300 Light": a CSS weight and its name, the nearest hundred's.
QString WeightText(int weight);

// One line of a face: "Light　300 Light　幅 100%　TrueType 1.000　/path/file.ttf", an italic
// face marked 斜体, a face of a collection with its number.
QString FaceText(const FaceFacts &face);

// A list item's tooltip: the whole name, the other names, the styles, what it lacks, and a line
// for each of its faces. A tooltip stays on the screen: the first kShownFaces faces and styles
// are listed, and the rest counted ("… ほか N 書体").
QString FamilyToolTip(const FamilyDetails &details, const QString &missing, const QList<FaceFacts> &faces = {});
inline constexpr qsizetype kShownFaces = 20;
// How many lines the faces take in the tooltip.
qsizetype FaceLineCount(qsizetype faces);

// "palt vpal がありません": the OpenType features a face lacks; empty when it lacks none.
QString LackedFeaturesText(const QStringList &features);
