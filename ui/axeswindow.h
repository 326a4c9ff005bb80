// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/variations.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QSlider;
struct FaceFacts;

// What is wrong in a variable font, in words, a line each; empty for a sound font.
QString VariationFaultsText(const FaceVariation &variation);
// The lines a row of a variable font adds to its tooltip: the coordinates it is set at
// (`set`, none for its instance's), what is wrong in its font, and which face it shows where
// faces of a static font and of a variable one go by its name.
QString VariableRowToolTip(const QList<FaceFacts> &faces, const FaceVariation *set);
// The line the preview's tooltip adds for a row set at other coordinates: the preview shows the
// row's instance.
QString PreviewAxesNote(const QString &row, const QHash<QString, FaceVariation> &rows);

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
    void PlaceBesideTheWindow();
    QString m_row;
    FaceVariation m_variation;
    QList<double> m_coordinates;
    QList<QSlider *> m_sliders;
    QList<QDoubleSpinBox *> m_numbers;
    QWidget *m_axes = nullptr;
    QLabel *m_note = nullptr;
    bool m_setting = false;
    bool m_placed = false;
};
