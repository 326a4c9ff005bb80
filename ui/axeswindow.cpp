// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/axeswindow.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The slider moves in hundredths of an axis unit.
constexpr double kSteps = 100.0;

QString Number(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

AxesWindow::AxesWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AxesWindow"));
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_axes = new QWidget(scroll);
    scroll->setWidget(m_axes);
    layout->addWidget(scroll);
    auto *reset = new QPushButton(QStringLiteral("既定に戻す"), this);
    reset->setObjectName(QStringLiteral("ResetAxes"));
    layout->addWidget(reset, 0, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Back to the row's own instance.
        m_coordinates = m_variation.coordinates;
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

void AxesWindow::ShowRow(const QString &row, const FaceVariation &variation, const QList<double> &coordinates)
{
    m_row = row;
    m_variation = variation;
    m_coordinates = coordinates.size() == variation.axes.size() ? coordinates : variation.coordinates;
    setWindowTitle(QStringLiteral("軸 - %1").arg(row));
    Rebuild();
    show();
    raise();
}

void AxesWindow::Rebuild()
{
    delete m_axes->layout();
    for (QWidget *child : m_axes->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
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
        slider->setRange(int(std::lround(axis.minimum * kSteps)), int(std::lround(axis.maximum * kSteps)));
        slider->setValue(int(std::lround(m_coordinates[i] * kSteps)));
        auto *number = new QDoubleSpinBox(m_axes);
        number->setObjectName(QStringLiteral("AxisValue_%1").arg(axis.tag));
        number->setDecimals(2);
        number->setRange(axis.minimum, axis.maximum);
        number->setValue(m_coordinates[i]);
        grid->addWidget(label, int(i) * 2, 0, 1, 2);
        grid->addWidget(slider, int(i) * 2 + 1, 0);
        grid->addWidget(number, int(i) * 2 + 1, 1);
        connect(slider, &QSlider::valueChanged, this, [this, i, number](int value) {
            if (m_setting)
                return;
            m_coordinates[i] = value / kSteps;
            m_setting = true;
            number->setValue(m_coordinates[i]);
            m_setting = false;
            Tell();
        });
        connect(number, &QDoubleSpinBox::valueChanged, this, [this, i, slider](double value) {
            if (m_setting)
                return;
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
    m_setting = false;
}

void AxesWindow::Tell()
{
    emit CoordinatesChanged(m_row, m_coordinates);
}
