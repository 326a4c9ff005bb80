// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/sizebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

SizeBox::SizeBox(QComboBox *box) : QObject(box)
{
    if (QLineEdit *edit = box->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, &SizeBox::Want);
    connect(box, &QComboBox::activated, this, &SizeBox::Want);
}

void SizeBox::Want()
{
    if (m_wanted)
        return;
    m_wanted = true;
    // After the key's or the choice's other reports, which come within the same event.
    QTimer::singleShot(0, this, [this] {
        m_wanted = false;
        emit RedisplayWanted();
    });
}
