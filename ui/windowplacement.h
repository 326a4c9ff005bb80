// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QObject>

class ComparisonPageView;
class FontFilterModel;
class QListView;
class QWidget;

// The window's place on the screen, centred once its frame is known, and the view and the list
// sized to the window's outer size as the frame changes.
class WindowPlacement : public QObject
{
public:
    WindowPlacement(QWidget *window, QListView *list, FontFilterModel *shown, ComparisonPageView *view);
    // The window is shown: placed the first time.
    void Shown();
    // A move or an activation: the frame may have changed without an event of its own.
    void FrameMayHaveChanged();
    void LayOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceOnScreen();

    QWidget *m_window;
    QListView *m_list;
    FontFilterModel *m_shown;
    ComparisonPageView *m_view;
    int m_rowHeight = 0;
    bool m_placed = false;
    bool m_placedInFrame = false;
    QMargins m_frame;  // as last laid out; none until the window manager has framed the window
};
