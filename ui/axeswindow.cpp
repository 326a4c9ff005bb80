// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/axeswindow.h"

#include "fonts/fontsource.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The slider moves in hundredths of an axis unit.
constexpr double kSteps = 100.0;

// Lets the user move the axes of a variable font, and words what is wrong with such a font for
// tooltips and the window's note. ShowRow takes over a row's name, variation and coordinates, and
// Rebuild makes a slider and a spin box for each axis. A move of either control stores the
// coordinate, updates its partner under the m_setting guard and goes out once through
// CoordinatesChanged. m_coordinates, m_sliders and m_numbers follow the order of m_variation.axes,
// so one index serves them all.
QString Number(double value)
{
    return QString::number(value, 'g', 10);
}

}  // namespace

// Faults are listed whatever the problem is. The text is empty when there is nothing to tell,
// which ShowRow uses to hide its note.
QString VariationFaultsText(const FaceVariation &variation)
{
    QStringList lines;
    if (variation.problem == VariationProblem::NoAxes)
        lines << QStringLiteral("可変フォントの軸を読めません。");
    if (variation.problem == VariationProblem::None && variation.instances == 0)
        lines << QStringLiteral("名前付きインスタンスのない可変フォントです（既定の位置で表示しています）。");
    for (const VariationFault &fault : variation.faults) {
        switch (fault.kind) {
        case VariationFault::Kind::BrokenTable:
            lines << QStringLiteral("%1 表が壊れています（使わずに表示しています）。").arg(fault.tag);
            break;
        case VariationFault::Kind::LimitsReversed:
            lines << QStringLiteral("軸 %1 の最小値と最大値が逆です（既定値から動かせません）。").arg(fault.tag);
            break;
        case VariationFault::Kind::DefaultOutside:
            lines << QStringLiteral("軸 %1 の既定値が範囲の外です（既定値から動かせません）。").arg(fault.tag);
            break;
        case VariationFault::Kind::SameTag:
            lines << QStringLiteral("軸 %1 が重複しています（ページでは後の軸が使われます）。").arg(fault.tag);
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The text starts with a newline so that it can follow other tooltip text, and is empty when there
// is nothing to add. A face index carries its named instance in the upper 16 bits: 0x20000 gives 2
// and counts as variable, while 1, the second face of a collection, gives 0.
QString VariableRowToolTip(const QList<FaceFacts> &faces, const FaceVariation *set)
{
    // fontconfig takes a font whose axes all stay at their defaults for a static one; its named
    // instances still tell it, and so does its fvar.
    auto variable = std::find_if(faces.cbegin(), faces.cend(),
                                 [](const FaceFacts &face) { return face.variable || face.index >> 16; });
    FaceVariation own;
    if (variable != faces.cend()) {
        own = VariationOf(variable->file, variable->index);
    } else if (!faces.isEmpty()) {
        // No face is marked variable, so the front face's own file decides; if its axes cannot be
        // read, the row adds nothing.
        own = VariationOf(faces.front().file, faces.front().index);
        if (own.problem != VariationProblem::None)
            return {};
        variable = faces.cbegin();
    } else {
        return {};
    }
    QStringList lines;
    // The row shows its front face, so set coordinates are told only when that face is the
    // variable one.
    if (set && variable == faces.cbegin()) {
        const QString changed = ChangedCoordinates(set->axes, own.coordinates, set->coordinates);
        if (!changed.isEmpty())
            lines << QStringLiteral("軸: %1").arg(changed);
    }
    if (const QString faults = VariationFaultsText(own); !faults.isEmpty())
        lines << faults;
    // Compared by file, so several instances of one variable font do not count as a mixture.
    const auto fromVariable = [&](const FaceFacts &face) { return face.file == variable->file; };
    if (!std::all_of(faces.cbegin(), faces.cend(), fromVariable))
        lines << QStringLiteral(
                     "この名前には静的なフォントと可変フォントのインスタンスがあります。表示しているのは%1（%2）です。")
                     .arg(fromVariable(faces.front()) ? QStringLiteral("可変フォントのインスタンス")
                                                      : QStringLiteral("静的なフォント"),
                          QFileInfo(faces.front().file).fileName());
    return lines.isEmpty() ? QString() : QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

QString PreviewAxesNote(const QString &row, const QHash<QString, FaceVariation> &rows)
{
    // The end check has to come before set is dereferenced; a row without coordinates of its own
    // gets no note.
    const auto set = rows.constFind(row);
    if (row.isEmpty() || set == rows.constEnd())
        return {};
    return QStringLiteral("\n軸の位置 (%1): この欄 (Qt 6.4) には反映されず、インスタンスの位置で表示しています")
        .arg(ChangedCoordinates(set->axes, {}, set->coordinates));
}

AxesWindow::AxesWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AxesWindow"));
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("AxesNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_note);
    m_axes = new QWidget(scroll);
    scroll->setWidget(m_axes);
    layout->addWidget(scroll);
    auto *reset = new QPushButton(QStringLiteral("既定に戻す"), this);
    reset->setObjectName(QStringLiteral("ResetAxes"));
    layout->addWidget(reset, 0, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Back to the row's own instance.
        m_coordinates = m_variation.coordinates;
        // With the guard up the controls' handlers return at once: the reset goes out as one
        // signal, and rounded control values do not overwrite m_coordinates.
        m_setting = true;
        for (qsizetype i = 0; i < m_sliders.size() && i < m_coordinates.size(); ++i) {
            m_sliders[i]->setValue(int(std::lround(m_coordinates[i] * kSteps)));
            m_numbers[i]->setValue(m_coordinates[i]);
        }
        m_setting = false;
        Tell();
    });
    resize(420, 260);
}

// The sliders are moved while the page is watched: the window goes beside the main window where
// the screen has room, else over the page's lower right, never over the list.
void AxesWindow::PlaceBesideTheWindow()
{
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *shown = main ? main->screen() : nullptr;
    if (!main || !shown)
        return;
    const QRect available = shown->availableGeometry();
    // QRect::right() is the last column inside the rectangle, so one more is the first column
    // beside the window.
    const QRect outer = main->frameGeometry();
    const QSize size = frameGeometry().size().boundedTo(available.size());
    QPoint at(outer.right() + 1, outer.top());
    // On a screen 1920 wide, a main window ending at column 1499 puts this one at 1500. A width of
    // 440 would reach 1940, past 1920, so it moves to 1060, inside the lower right corner.
    if (at.x() + size.width() > available.right() + 1)
        at = QPoint(outer.right() + 1 - size.width(), outer.bottom() + 1 - size.height());
    // std::clamp needs an upper bound that is not below the lower one, which the max ensures.
    at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
    move(at);
}

void AxesWindow::ShowRow(const QString &row, const FaceVariation &variation, const QList<double> &coordinates)
{
    m_row = row;
    m_variation = variation;
    // Rebuild reads one coordinate per axis, so a list of another length, say three values for two
    // axes, gives way to the instance's own.
    m_coordinates = coordinates.size() == variation.axes.size() ? coordinates : variation.coordinates;
    setWindowTitle(QStringLiteral("軸 - %1").arg(row));
    m_note->setText(VariationFaultsText(variation));
    m_note->setVisible(!m_note->text().isEmpty());
    Rebuild();
    // Placed on the first showing only; later rows leave the window where the user has moved it.
    if (!std::exchange(m_placed, true))
        PlaceBesideTheWindow();
    show();
    raise();
    activateWindow();
    if (!m_sliders.isEmpty())
        m_sliders.front()->setFocus();
}

void AxesWindow::Rebuild()
{
    // A widget that still has a layout does not accept a new one, so the old grid goes first.
    delete m_axes->layout();
    for (QWidget *child : m_axes->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    // The pointers in both lists dangle once the children are deleted.
    m_sliders.clear();
    m_numbers.clear();
    auto *grid = new QGridLayout(m_axes);
    m_setting = true;
    for (qsizetype i = 0; i < m_variation.axes.size(); ++i) {
        const VariationAxis &axis = m_variation.axes[i];
        auto *label = new QLabel(QStringLiteral("%1 (%2)%3  %4 / %5 / %6")
                                     .arg(axis.name, axis.tag, axis.registered ? QString() : QStringLiteral(" 独自"),
                                          Number(axis.minimum), Number(axis.defaultValue), Number(axis.maximum)),
                                 m_axes);
        auto *slider = new QSlider(Qt::Horizontal, m_axes);
        slider->setObjectName(QStringLiteral("Axis_%1").arg(axis.tag));
        // QSlider holds integers, so a coordinate is scaled and rounded: 62.5 becomes 6250.
        slider->setRange(int(std::lround(axis.minimum * kSteps)), int(std::lround(axis.maximum * kSteps)));
        slider->setValue(int(std::lround(m_coordinates[i] * kSteps)));
        // The keys move a unit of the axis, and a tenth of its range a page.
        slider->setSingleStep(int(kSteps));
        // An axis from 100 to 900 pages by 8000 steps, 80 units. One from 0 to 1 would page by 10
        // steps and is raised to 100, a whole unit.
        slider->setPageStep(std::max(int(kSteps), int(std::lround((axis.maximum - axis.minimum) * kSteps / 10))));
        auto *number = new QDoubleSpinBox(m_axes);
        number->setObjectName(QStringLiteral("AxisValue_%1").arg(axis.tag));
        number->setDecimals(2);
        number->setRange(axis.minimum, axis.maximum);
        number->setValue(m_coordinates[i]);
        // Each axis takes two grid rows, its label above its controls: axis 1 uses rows 2 and 3.
        grid->addWidget(label, int(i) * 2, 0, 1, 2);
        grid->addWidget(slider, int(i) * 2 + 1, 0);
        grid->addWidget(number, int(i) * 2 + 1, 1);
        connect(slider, &QSlider::valueChanged, this, [this, i, number](int value) {
            if (m_setting)
                return;
            m_coordinates[i] = value / kSteps;
            // Without the guard the spin box would answer with its own valueChanged, and one move
            // would be told twice.
            m_setting = true;
            number->setValue(m_coordinates[i]);
            m_setting = false;
            Tell();
        });
        connect(number, &QDoubleSpinBox::valueChanged, this, [this, i, slider](double value) {
            if (m_setting)
                return;
            // The typed value is kept as it is; the slider only follows it.
            m_coordinates[i] = value;
            m_setting = true;
            slider->setValue(int(std::lround(value * kSteps)));
            m_setting = false;
            Tell();
        });
        m_sliders.append(slider);
        m_numbers.append(number);
    }
    if (m_variation.axes.isEmpty())
        grid->addWidget(new QLabel(QStringLiteral("このフォントには軸がありません"), m_axes), 0, 0);
    // Few axes stay at the top of a tall window.
    grid->setRowStretch(grid->rowCount(), 1);
    m_setting = false;
}

// Listeners get the coordinates of the whole row, not just the axis that moved.
void AxesWindow::Tell()
{
    emit CoordinatesChanged(m_row, m_coordinates);
}
