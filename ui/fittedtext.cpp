// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fittedtext.h"

#include "ui/listtexts.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

// Shrinks a font until one line of text fits its room, applies that to labels, and words the font
// count. FitLabelText starts from the design size on every call, so a label grows back when its
// text gets shorter.
bool Fits(const QFont &font, const QString &text, const QSize &room)
{
    const QFontMetricsF metrics(font);
    // Ascent and descent round up separately: 10.2 and 3.1 need 11 + 4 = 15 pixels, not 14.
    return metrics.horizontalAdvance(text) <= room.width()
        && std::ceil(metrics.ascent()) + std::ceil(metrics.descent()) <= room.height();
}

}  // namespace

QFont FontFitting(const QFont &font, const QString &text, const QSize &room)
{
    constexpr qreal kSmallest = 5;
    QFont fitted = font;
    // A font sized in pixels reports -1 points; it starts from 9.
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    fitted.setPointSizeF(size);
    while (size > kSmallest && !Fits(fitted, text, room)) {
        // From 5.1 the step stops at 5, not 4.85; a text too long even there comes back at 5.
        size = std::max(kSmallest, size - 0.25);
        fitted.setPointSizeF(size);
    }
    return fitted;
}

void FitLabelText(QLabel *label, qreal designPointSize, const QSize &room)
{
    QFont font = label->font();
    font.setPointSizeF(designPointSize);
    // The margin lies on both sides: 2 takes 4 from each dimension.
    const QFont fitted = FontFitting(font, label->text(), room - QSize(2 * label->margin(), 2 * label->margin()));
    if (fitted != label->font())
        label->setFont(fitted);
    // Centred, a text the label's neighbours cut into would lose its lower part.
    label->setAlignment(Qt::AlignLeft | (room.height() < label->height() ? Qt::AlignTop : Qt::AlignVCenter));
}

QString FontCountText(const QString &caption, int installed, int opened)
{
    const QString count = FontCountCaption(caption, installed);
    return opened > 0 ? count + QStringLiteral("＋%1").arg(opened) : count;
}

QString FontCountToolTip(int installed, int opened)
{
    const QString first = QStringLiteral("インストールされているフォント %1 個").arg(installed);
    return opened > 0
        ? first + QStringLiteral("\nファイルから開いたフォント %1 個（インストールされていません）").arg(opened)
        : first;
}
