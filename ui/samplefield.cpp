// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/samplefield.h"

#include "ui/samplelength.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <utility>

SampleField::SampleField(QLineEdit *sample, std::function<bool()> ended)
    : QObject(sample), m_sample(sample), m_ended(std::move(ended))
{
    sample->installEventFilter(this);
    // Return after typing the sample: what new users expect of it.
    connect(sample, &QLineEdit::returnPressed, this, &SampleField::RedisplayWanted);
    new SampleLengthNote(sample);
}

bool SampleField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sample && !m_ended() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A context menu or another window takes the focus only for a while: the focus has not
        // moved inside the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return QObject::eventFilter(watched, event);
    }
    if (watched == m_sample && !m_ended()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // A click gives the focus before the press reaches the box, and the press would then
            // put the cursor where it landed and undo the selection.
            m_swallowPress = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            m_sample->setSelection(0, int(m_sample->text().size()));
            break;
        case QEvent::FocusOut:
            m_swallowPress = false;
            emit FocusLeft();
            break;
        case QEvent::MouseButtonPress:
            if (m_swallowPress) {
                m_swallowPress = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
