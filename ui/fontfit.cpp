/*
 * Makes fonts for given families, and turns a widget's font fallback on only where its family does
 * not cover the text.
 */
#include "ui/fontfit.h"

#include "fonts/fontmatch.h"

#include <QWidget>

QFont DesignFont(const QString &family, qreal pointSize)
{
    QFont font(JapaneseSubstitute(family));
    font.setPointSizeF(pointSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void FitFontToText(QWidget *widget, const QString &text)
{
    QFont font = widget->font();
    const auto strategy = FamilyCovers(font.family(), text) ? QFont::NoFontMerging : QFont::PreferDefault;
    // A widget still inheriting its font is given its own, even when the strategy already fits.
    if (font.styleStrategy() != strategy || !widget->testAttribute(Qt::WA_SetFont)) {
        font.setStyleStrategy(strategy);
        widget->setFont(font);
    }
}
