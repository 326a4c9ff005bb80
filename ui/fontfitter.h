// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class FontSource;
class QWidget;

// Asking Qt for a family that is not installed, or for text that a font lacks glyphs for,
// makes it compare every installed family with every fallback: seconds with thousands of fonts.
// So the window's fonts are set up here once: the design fonts by the installed families that
// stand in for them, and Qt's fallback search only for widgets whose font lacks a glyph of
// their text, as the font source says.
class FontFitter : public QObject
{
public:
    FontFitter(const FontSource &fonts, QObject *parent);
    const FontSource &Fonts() const { return m_fonts; }

    // A design font (by a name Linux lacks), without fallbacks until fitted.
    QFont DesignFont(const QString &family, qreal pointSize) const;
    // Makes the design font the application's, for controls without a font of their own;
    // tooltips, menus and dialogs get it with Qt's fallbacks.
    void UseApplicationFont(const QString &family, qreal pointSize) const;
    // Fits every label, button, line edit, combo box and list under root to its text now, and
    // line edits and combo boxes again whenever their text changes.
    void Follow(QWidget *root);
    // For a widget whose font or text changed otherwise. Lists are fitted to all their items.
    void Fit(QWidget *widget) const;
    void Fit(QWidget *widget, const QString &text) const;

private:
    const FontSource &m_fonts;
};
