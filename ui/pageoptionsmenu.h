// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pageoptions.h"

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// The page options' items in the view's context menu, after what is there already; their
// shortcuts work wherever the focus is in the window.
class PageOptionsMenu : public QObject
{
    Q_OBJECT
public:
    PageOptionsMenu(QWidget *view, QWidget *window);
    const PageOptions &Options() const { return m_options; }
    void SetOptions(const PageOptions &options);

signals:
    // The user changed an option.
    void Changed(const PageOptions &options);

private:
    void Read();
    void Show();
    void AddVerticalSetting(QWidget *view);
    QAction *Checkable(QMenu *menu, const QString &text, const QString &name, const QString &tip = {});
    PageOptions m_options;
    bool m_showing = false;
    QAction *m_vertical = nullptr;
    QList<QAction *> m_features;
    QList<QAction *> m_lineHeights;
    QList<QAction *> m_letterSpacings;
    QAction *m_blackOnWhite = nullptr;
    QAction *m_whiteOnBlack = nullptr;
    QAction *m_boxMissing = nullptr;
    QAction *m_waterfall = nullptr;
    QList<QAction *> m_tateChuYoko;
    QList<QAction *> m_columnLengths;
};

// The box font, as an address the style sheet may name: the page loads no file for it.
QString MissingBoxFontUrl();

// The preview box's tooltip: the family, and what of the options the box cannot show.
QString PreviewToolTip(const QString &family, const PageOptions &options);
