// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

// The sample box: its text selected whole when it gets the focus (a click included), Return asks
// for the page, and leaving it shows the sample elsewhere; the note on how much of it is kept.
class SampleField : public QObject
{
    Q_OBJECT
public:
    // `ended` says the program has ended: the box then does nothing of its own.
    SampleField(QLineEdit *sample, std::function<bool()> ended);

signals:
    void RedisplayWanted();
    void FocusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_sample;
    std::function<bool()> m_ended;
    bool m_swallowPress = false;
};
