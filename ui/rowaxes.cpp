// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rowaxes.h"

#include "fonts/fontsource.h"
#include "fonts/setfonts.h"
#include "ui/axeswindow.h"

#include <utility>

// Keeps, by row, the axis coordinates that differ from those of the row's instance, and opens the
// window that changes them. What the window sends back is stored or removes the row's entry, and
// Changed follows. The other methods read these entries for tooltips and saving, while Restore
// replaces them all. A row without an entry stands at its instance's coordinates.
RowAxes::RowAxes(const FontSource &fonts, QWidget *window, std::function<void(const std::function<void()> &)> guarded)
    : QObject(window), m_fonts(fonts), m_window(window), m_guarded(std::move(guarded))
{
}

// The pointer leads into the hash, so it must not be kept past the next change to the entries.
const FaceVariation *RowAxes::SetOf(const QString &row) const
{
    const auto set = m_rowAxes.constFind(row);
    return set == m_rowAxes.constEnd() ? nullptr : &*set;
}

QString RowAxes::ToolTipLine(const QString &row) const
{
    // Without the line break it starts with.
    return VariableRowToolTip(m_fonts.Faces(row), SetOf(row)).mid(1);
}

QString RowAxes::PreviewNote(const QString &row) const
{
    return PreviewAxesNote(row, m_rowAxes);
}

QMap<QString, double> RowAxes::SetAxes(const QString &row) const
{
    return SetAxesOfRow(m_rowAxes, row);
}

void RowAxes::Restore(const QList<SetFont> &fonts)
{
    m_rowAxes = RowCoordinatesOfSet(fonts, m_fonts);
    // Open on a row, the window would show the coordinates it had.
    if (m_axesWindow)
        m_axesWindow->hide();
}

void RowAxes::Show(const QString &row)
{
    const QList<FaceFacts> faces = m_fonts.Faces(row);
    if (faces.isEmpty() || !faces.front().variable)
        return;
    const FaceVariation own = VariationOf(faces.front().file, faces.front().index);
    // Made on first use and then kept, so the handler is connected once and takes the row from the
    // signal.
    if (!m_axesWindow) {
        m_axesWindow = new AxesWindow(m_window);
        connect(m_axesWindow, &AxesWindow::CoordinatesChanged, this,
                [this](const QString &changed, const QList<double> &coordinates) {
                    m_guarded([&] {
                        const QList<FaceFacts> rowFaces = m_fonts.Faces(changed);
                        if (rowFaces.isEmpty())
                            return;
                        FaceVariation set = VariationOf(rowFaces.front().file, rowFaces.front().index);
                        // Coordinates back at the instance's own remove the entry, so SetOf gives
                        // null again.
                        if (ChangedCoordinates(set.axes, set.coordinates, coordinates).isEmpty()) {
                            m_rowAxes.remove(changed);
                        } else {
                            set.coordinates = coordinates;
                            m_rowAxes.insert(changed, set);
                        }
                        emit Changed();
                    });
                });
    }
    // A row without an entry opens at its instance's coordinates.
    const auto set = m_rowAxes.constFind(row);
    m_axesWindow->ShowRow(row, own, set == m_rowAxes.constEnd() ? own.coordinates : set->coordinates);
}
