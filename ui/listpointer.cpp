// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/listpointer.h"

#include "ui/fontlistmodel.h"
#include "ui/listtexts.h"
#include "ui/rowaxes.h"

#include <QEvent>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QToolTip>

// Adds two behaviours to a list by filtering its viewport's events: a left press makes the item
// under it current, and a tooltip is built from the item's own text plus a line from the row axes.
// Presses are passed on afterwards, so the view still handles them, while tooltip events end here.
ListPointer::ListPointer(QListView *list, FontListModel *rows, FontFilterModel *shown, const RowAxes *rowAxes)
    : QObject(list), m_list(list), m_rows(rows), m_shown(shown), m_rowAxes(rowAxes)
{
    // Mouse and tooltip events reach the viewport rather than the list, and their positions are
    // already in the coordinates indexAt expects.
    list->viewport()->installEventFilter(this);
}

bool ListPointer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::ToolTip) {
        ShowItemToolTip(static_cast<QHelpEvent *>(event));
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on an item's check box makes it the current item too, as on its text.
        const auto *press = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_list->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && index.isValid() && index != m_list->currentIndex())
            m_list->setCurrentIndex(index);
    }
    return QObject::eventFilter(watched, event);
}

void ListPointer::ShowItemToolTip(const QHelpEvent *event)
{
    const QModelIndex index = m_list->indexAt(event->pos());
    if (!index.isValid()) {
        QToolTip::hideText();
        return;
    }
    QString tip = index.data(Qt::ToolTipRole).toString();
    // The index belongs to the filtered model, so its row is mapped back before the full model is
    // asked for the name.
    const QString name = m_rows->Name(m_shown->mapToSource(index).row());
    if (const QString axes = m_rowAxes->ToolTipLine(name); !axes.isEmpty())
        tip += QLatin1Char('\n') + axes;
    // Given the item's rectangle, the tooltip goes away once the pointer leaves that item.
    QToolTip::showText(event->globalPos(), ToolTipHtml(tip), m_list->viewport(), m_list->visualRect(index));
}
