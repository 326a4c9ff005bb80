// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/comparisonset.h"
#include "fonts/variations.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class AxesWindow;
class FontSource;
class QWidget;

// 軸…: the rows set at coordinates other than their instance's, with their font's axes, and the
// window that sets them.
class RowAxes : public QObject
{
    Q_OBJECT
public:
    // `guarded` runs a step of the window's, the program ending on a run-time error.
    RowAxes(const FontSource &fonts, QWidget *window, std::function<void(const std::function<void()> &)> guarded);
    // The row's axes with its coordinates, where they are not its instance's; else null.
    const FaceVariation *SetOf(const QString &row) const;
    // The lines of the row's tooltip: the coordinates changed, what is wrong in its variable font;
    // empty where there is nothing to say.
    QString ToolTipLine(const QString &row) const;
    // The line the preview's tooltip ends with for the row: it shows the instance, not the axes.
    QString PreviewNote(const QString &row) const;
    // The row's coordinates as a saved set keeps them; empty for a row at its instance's.
    QMap<QString, double> SetAxes(const QString &row) const;
    // The coordinates of a set's fonts (each under its row) in place of all rows'.
    void Restore(const QList<SetFont> &fonts);
    // Opens the window on the row, when it is a variable font's.
    void Show(const QString &row);

signals:
    // A row's coordinates were set: the page is drawn at them.
    void Changed();

private:
    const FontSource &m_fonts;
    QWidget *m_window;
    std::function<void(const std::function<void()> &)> m_guarded;
    AxesWindow *m_axesWindow = nullptr;
    QHash<QString, FaceVariation> m_rowAxes;
};
