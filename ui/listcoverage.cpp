// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/listcoverage.h"

#include "ui/fontlistmodel.h"
#include "ui/listtexts.h"

#include <QAction>
#include <QListView>

namespace {

// Chooses the faces for the character set window: the first face of each ticked row or, when that
// gives none, every face of the current row. The list's action gathers them anew at each use and
// opens the window only if there are any.
QString FaceName(const QString &row, const FaceFacts &face)
{
    if (!face.fullName.isEmpty())
        return face.fullName;
    return face.style.isEmpty() ? VisibleName(row) : VisibleName(row) + QLatin1Char(' ') + face.style;
}

}  // namespace

QList<CoverageColumn> CoverageColumnsOf(const FontListModel &rows, int currentRow)
{
    QList<CoverageColumn> columns;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (!rows.IsTicked(row))
            continue;
        const QList<FaceFacts> faces = rows.Faces(row);
        // A ticked row without faces adds nothing, so the current row may still be used although
        // something is ticked.
        if (!faces.isEmpty())
            columns.append({VisibleName(rows.Name(row)), {faces.front().file, faces.front().index}});
    }
    if (!columns.isEmpty() || currentRow < 0 || currentRow >= rows.rowCount())
        return columns;
    for (const FaceFacts &face : rows.Faces(currentRow))
        columns.append({FaceName(rows.Name(currentRow), face), {face.file, face.index}});
    return columns;
}

void AddCoverageWindowAction(QListView *list, FontFilterModel *shown, QWidget *window)
{
    auto *open = new QAction(QStringLiteral("文字セット…"), list);
    open->setObjectName(QStringLiteral("CoverageWindow"));
    list->addAction(open);
    QObject::connect(open, &QAction::triggered, window, [list, shown, window] {
        // The list shows filtered rows, while CoverageColumnsOf() counts in the full model. A row
        // below 0 adds no fallback.
        const int current = shown->mapToSource(list->currentIndex()).row();
        const QList<CoverageColumn> columns = CoverageColumnsOf(*shown->Rows(), current);
        if (!columns.isEmpty())
            ShowCoverageWindow(window, columns);
    });
}
