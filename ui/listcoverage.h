// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/coveragewindow.h"

#include <QList>

class FontFilterModel;
class FontListModel;
class QListView;
class QWidget;

// The fonts the coverage window opened from the list compares: the ticked rows side by side
// (each by its regular face) when any is ticked, else every face of the current row.
QList<CoverageColumn> CoverageColumnsOf(const FontListModel &rows, int currentRow);

// 文字セット… in the list's context menu, opening the coverage window for those fonts.
void AddCoverageWindowAction(QListView *list, FontFilterModel *shown, QWidget *window);
