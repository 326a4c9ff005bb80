// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListView;
class FontFilterModel;
class QWidget;

// Finding families in the list: a search field over the list's bottom rows, opened by Ctrl+F or
// by typing in the list, and the Japanese-only switch of the list's menu. Rows are only hidden
// and shown; their ticks, order and the current item's font stay as they are. While any filter
// is in force the field stays over the list, with the number of rows shown; Escape lifts it.
class ListFinder : public QObject
{
public:
    ListFinder(QListView *list, FontFilterModel *shown, QWidget *window);
    void Open(const QString &typed = QString());
    void Close();
    // Every filter taken off: the typed text and the Japanese-only switch.
    void Lift();
    bool IsOpen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply();
    void ShowBar();
    void Place();
    void KeepClearOfField();
    bool ListKey(QEvent *event);
    bool FieldKey(QEvent *event);
    void AddCoverageFilter(QListView *list);
    void SetCoverageFilter(QAction *chosen);

    QListView *m_list;
    FontFilterModel *m_shown;
    QWidget *m_bar;
    QLineEdit *m_field;
    QLabel *m_count;
    QLabel *m_onlyJapanese;  // says that the Japanese-only switch is on
    QAction *m_japaneseOnly;
    QLabel *m_coverageNeed = nullptr;  // says which coverage filter is on
    QActionGroup *m_coverage = nullptr;
    QAction *m_coverageOff = nullptr;
    int m_hiddenCurrent = -1;
    int m_selected =
        -1;  // the model's row that is selected, shown or not  // the model's row that was current when the filter hid it
};
