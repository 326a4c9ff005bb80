// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QTimer;

// The sample box says where the user types that 終了 saves only its first 256 characters: in
// its tooltip, and once a run in a note under it when the text first grows past them.
class SampleLengthNote : public QObject
{
public:
    explicit SampleLengthNote(QLineEdit *sample);
    static QString ToolTip();
    static QString Note();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TextChanged();

    QLineEdit *m_sample;
    QLabel *m_note;
    QTimer *m_hide;
    bool m_shown = false;
};
