// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class FontFilterModel;
class FontListModel;
class QHelpEvent;
class QListView;
class RowAxes;

// The list under the pointer: a press on an item's check box makes it the current item too, as
// on its text, and an item's tooltip says also the coordinates its row is set at.
class ListPointer : public QObject
{
public:
    ListPointer(QListView *list, FontListModel *rows, FontFilterModel *shown, const RowAxes *rowAxes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowItemToolTip(const QHelpEvent *event);

    QListView *m_list;
    FontListModel *m_rows;
    FontFilterModel *m_shown;
    const RowAxes *m_rowAxes;
};
