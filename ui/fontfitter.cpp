// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontfitter.h"

#include "fonts/fontsource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QAbstractItemView>
#include <QMessageBox>

// Chooses the family and fallback strategy of the window's fonts, so that Qt gathers fallback
// fonts only where a text needs them. A design font starts with merging off. Fitting a widget
// takes the text it shows, asks the font source whether the widget's family has all of it, and
// turns fallbacks on when it does not. Follow does this for a tree of widgets and repeats it on
// edits. The font source is held by reference and must outlive this object.
FontFitter::FontFitter(const FontSource &fonts, QObject *parent) : QObject(parent), m_fonts(fonts)
{
}

QFont FontFitter::DesignFont(const QString &family, qreal pointSize) const
{
    QFont font(m_fonts.JapaneseStandIn(family));
    font.setPointSizeF(pointSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void FontFitter::UseApplicationFont(const QString &family, qreal pointSize) const
{
    const QFont design = DesignFont(family, pointSize);
    QApplication::setFont(design);
    // These show what the user or the fonts name (families, the characters a font lacks, files),
    // and are not fitted: Qt's fallbacks draw what the design font lacks.
    QFont open = design;
    open.setStyleStrategy(QFont::PreferDefault);
    for (const char *kind : {"QTipLabel", "QMenu", "QFileDialog", "QPrintDialog"})
        QApplication::setFont(open, kind);
}

namespace {

QString ShownText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    // The current text is taken besides the items, since an editable box can show text that is
    // none of them. The items count too, so that the opened list is covered. Repeated characters
    // do no harm here.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QString all = combo->currentText();
        for (int i = 0; i < combo->count(); ++i)
            all += combo->itemText(i);
        return all;
    }
    if (auto *box = qobject_cast<QMessageBox *>(widget))
        return box->text() + box->informativeText();
    if (auto *list = qobject_cast<QAbstractItemView *>(widget); list && list->model()) {
        // Each character once: a list of thousands of names repeats the same few hundred.
        const QAbstractItemModel *model = list->model();
        QSet<char32_t> seen;
        QString all;
        for (int i = 0; i < model->rowCount(); ++i)
            for (const char32_t c : model->index(i, 0).data(Qt::DisplayRole).toString().toUcs4())
                if (!seen.contains(c)) {
                    seen.insert(c);
                    all += QString::fromUcs4(&c, 1);
                }
        return all;
    }
    return QString();
}

}  // namespace

void FontFitter::Fit(QWidget *widget) const
{
    Fit(widget, ShownText(widget));
}

void FontFitter::Fit(QWidget *widget, const QString &text) const
{
    QFont font = widget->font();
    const bool covers = m_fonts.HasAllCharacters(font.family(), text);
    const auto strategy = covers ? QFont::NoFontMerging : QFont::PreferDefault;
    // Setting a font makes the widget lay itself out again, so it is skipped when the strategy
    // fits already. A widget that only inherits its font is given one even then, which ties the
    // strategy to the widget itself.
    if (font.styleStrategy() != strategy || !widget->testAttribute(Qt::WA_SetFont)) {
        font.setStyleStrategy(strategy);
        widget->setFont(font);
    }
}

// Only widgets that exist now are found, and root itself is not among them. One added later needs
// its own Fit. A second call on the same root would connect each editor again.
void FontFitter::Follow(QWidget *root)
{
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // The editor inside a combo box is fitted with the box.
        if (qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { Fit(edit); });
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            connect(combo, &QComboBox::editTextChanged, this, [this, combo] { Fit(combo); });
        else if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget)
                 && !qobject_cast<QAbstractItemView *>(widget))
            continue;
        Fit(widget);
    }
}
