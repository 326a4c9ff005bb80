// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/sizebox.h"

#include "core/pageoptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

SizeBox::SizeBox(QComboBox *box) : QObject(box), m_box(box)
{
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);  // a completion would change the size the user typed
    if (QLineEdit *edit = box->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, &SizeBox::Want);
    connect(box, &QComboBox::activated, this, &SizeBox::Want);
    // The size typed, as the trade counts it too.
    box->setToolTip(TradeSizesText(box->currentText()));
    connect(box, &QComboBox::editTextChanged, box,
            [box](const QString &text) { box->setToolTip(TradeSizesText(text)); });
}

void SizeBox::ListSizes()
{
    const QString sizeText = m_box->currentText();
    m_box->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                     QStringLiteral("50"), QStringLiteral("70"), QStringLiteral("100"), QStringLiteral("150"),
                     QStringLiteral("200")});
    m_box->setCurrentIndex(-1);
    m_box->setEditText(sizeText);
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
