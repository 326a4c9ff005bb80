// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QLabel;

// The font at its own size, or the largest smaller one (in steps of a quarter point, down to
// 5 pt) in which one line of the text fits the room: its advance within the width and the line's
// ascent and descent within the height.
QFont FontFitting(const QFont &font, const QString &text, const QSize &room);

// A label whose place is fixed shows its text whole within room, from its left (and its top
// where room is lower than the label: the part of it that neighbours leave visible).
void FitLabelText(QLabel *label, qreal designPointSize, const QSize &room);

// The count of the list: the installed fonts as FontCountCaption gives them, and the fonts
// opened from files after a plus ("インストールフォント　10159　個＋3"); the tooltip says which is which.
QString FontCountText(const QString &caption, int installed, int opened);
QString FontCountToolTip(int installed, int opened);
