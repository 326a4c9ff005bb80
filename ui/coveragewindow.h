// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CoverageTableModel;
class MissingCharactersModel;
class QLabel;
class QListView;
class QModelIndex;
class QTableView;
template <typename T>
class QFutureWatcher;

// A font of the coverage window: the name its column shows, and the face counted.
struct CoverageColumn
{
    QString name;
    FaceFile face;
};

// The window 文字セット: for each font, what it covers of the Japanese character sets, and for
// the chosen set and font the characters it lacks, drawn in a font that has them. The counts
// are made off the main thread; the window is at once on the screen.
class CoverageWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CoverageWindow(const QList<CoverageColumn> &columns, QWidget *parent = nullptr);
    ~CoverageWindow() override;

    // The chosen set (by its row) and font (by its column); the grid follows.
    void Choose(int row, int column);
    // The selected characters of the grid, in code point order, to the clipboard.
    void CopySelected();
    // Wide enough for every font's column, before the screen bounds it.
    QSize WantedSize() const { return m_wanted; }

signals:
    // Every font's coverage is in the table.
    void Counted();

private:
    void ShowMissing(const QModelIndex &cell);
    void ChooseFirstIncomplete();

    QList<CoverageColumn> m_columns;
    CoverageTableModel *m_table = nullptr;
    MissingCharactersModel *m_missing = nullptr;
    QTableView *m_tableView = nullptr;
    QLabel *m_label = nullptr;
    QListView *m_grid = nullptr;
    QFutureWatcher<std::optional<FaceCoverage>> *m_counting = nullptr;
    bool m_chosen = false;  // by the user, who is then left alone
    bool m_choosingFirst = false;
    QSize m_wanted;
};

// Opens a coverage window for the fonts, over parent and closed with it; deleted when closed.
CoverageWindow *ShowCoverageWindow(QWidget *parent, const QList<CoverageColumn> &columns);
