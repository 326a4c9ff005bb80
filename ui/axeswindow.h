// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/variations.h"

#include <QList>
#include <QWidget>

class QDoubleSpinBox;
class QSlider;

// 軸…: a slider and a number for each axis of a row's variable font, telling each move.
class AxesWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AxesWindow(QWidget *parent);
    // Shows the row's axes at the coordinates given; `own` are its instance's.
    void ShowRow(const QString &row, const FaceVariation &variation, const QList<double> &coordinates);
    QString Row() const { return m_row; }

signals:
    void CoordinatesChanged(const QString &row, const QList<double> &coordinates);

private:
    void Rebuild();
    void Tell();
    QString m_row;
    FaceVariation m_variation;
    QList<double> m_coordinates;
    QList<QSlider *> m_sliders;
    QList<QDoubleSpinBox *> m_numbers;
    QWidget *m_axes = nullptr;
    bool m_setting = false;
};
