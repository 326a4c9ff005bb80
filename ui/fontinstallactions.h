// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

// The list menu's items that install fonts opened from files: the row the menu was asked on,
// and, only when opened rows are ticked, the ticked ones.
class FontInstallActions : public QObject
{
    Q_OBJECT
public:
    explicit FontInstallActions(QWidget *list);
    QAction *RowAction() const { return m_row; }
    QAction *TickedAction() const { return m_ticked; }
    // Before the menu shows: the row under the pointer (-1 for none), its name, whether it is an
    // opened font not installed, and how many such rows are ticked.
    void Prepare(int row, const QString &name, bool notInstalled, int ticked);

signals:
    // The row the menu was asked on; -1 when the item was triggered without the menu.
    void InstallRow(int row);
    void InstallTicked();

private:
    QAction *m_row = nullptr;
    QAction *m_ticked = nullptr;
    int m_asked = -1;
};

// 「name」をインストール
QString InstallRowText(const QString &name);
// チェックした N 個をインストール
QString InstallTickedText(int count);
