// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowplacement.h"

#include "ui/fontlistmodel.h"
#include "ui/htmlview.h"
#include "ui/layout.h"

#include <QEvent>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

// Places a top-level window in two steps, first with an assumed frame when shown, then once more
// when the real frame is known. Each change of frame is noticed by comparing margins, and ends in
// a new layout of the view and the list.
WindowPlacement::WindowPlacement(QWidget *window, QListView *list, FontFilterModel *shown, ComparisonPageView *view)
    : QObject(window), m_window(window), m_list(list), m_shown(shown), m_view(view)
{
}

void WindowPlacement::Shown()
{
    if (!m_placed && !m_window->parentWidget()) {
        m_placed = true;
        // The frame comes later than the first resize, and without an event of its own.
        if (QWindow *handle = m_window->windowHandle())
            handle->installEventFilter(this);
        PlaceOnScreen();
    }
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window->windowHandle() && event->type() == QEvent::Expose)
        FrameMayHaveChanged();
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::PlaceOnScreen()
{
    if (const QScreen *screen = m_window->screen())
        m_window->setGeometry(
            FirstClientGeometry(QSize(ToPixels(design::kClientWidth), ToPixels(design::kClientHeight)),
                                m_frame.isNull() ? DesignFrame() : m_frame, screen->availableGeometry()));
}

void WindowPlacement::FrameMayHaveChanged()
{
    const QRect outer = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    // QRect's right() and bottom() are one less than left plus width or top plus height, but the
    // difference cancels that: right edges 915 and 907 give a margin of 8.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (frame == m_frame)
        return;
    // Stored before placing, since PlaceOnScreen reads it.
    m_frame = frame;
    // A maximized or minimized window is left alone and the flag stays unset, so a later frame
    // change can still place it.
    if (!m_placedInFrame && !frame.isNull() && m_window->windowState() == Qt::WindowNoState) {
        m_placedInFrame = true;
        PlaceOnScreen();
    }
    LayOut();
}

void WindowPlacement::LayOut()
{
    // Where the window system reports no frame, the outer size is the client size.
    const QSize outer = m_window->frameGeometry().size();
    const FittedSizes sizes = FitToWindow(outer.width() * kTwipsPerPixel, outer.height() * kTwipsPerPixel);
    m_view->resize(ToPixels(sizes.viewWidth), ToPixels(sizes.viewHeight));
    const QScrollBar *bar = m_list->horizontalScrollBar();
    const int overhead = 2 * m_list->frameWidth() + (bar->isVisibleTo(m_list) ? bar->height() : 0);
    // An empty list has no row to measure, so the last height known is kept, 0 if there was none.
    if (m_shown->rowCount() > 0)
        m_rowHeight = m_list->sizeHintForRow(0);
    m_list->resize(m_list->width(), WholeRowsHeight(ToPixels(sizes.listHeight), overhead, m_rowHeight));
}
