// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/samplelength.h"

#include "settings/settingsfile.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// Shows a note below the sample box the first time its text is longer than what is saved. A change
// of the text brings it up; eight seconds or the loss of focus hide it. m_shown is not cleared
// here, so the note comes up once in this object's life. The label belongs to the window the box
// is in at construction, so the box must be placed there first.
SampleLengthNote::SampleLengthNote(QLineEdit *sample) : QObject(sample), m_sample(sample)
{
    sample->setToolTip(ToolTip());
    // Over the window's other controls for a while, as a tooltip is: none of them moves.
    m_note = new QLabel(Note(), sample->window());
    m_note->setObjectName(QStringLiteral("SampleLengthNote"));
    m_note->setForegroundRole(QPalette::ToolTipText);
    m_note->setBackgroundRole(QPalette::ToolTipBase);
    m_note->setAutoFillBackground(true);
    m_note->setFrameShape(QFrame::Box);
    m_note->setMargin(3);
    m_note->setFocusPolicy(Qt::NoFocus);
    m_note->hide();
    m_hide = new QTimer(this);
    m_hide->setSingleShot(true);
    m_hide->setInterval(8000);
    connect(m_hide, &QTimer::timeout, m_note, &QWidget::hide);
    connect(sample, &QLineEdit::textChanged, this, &SampleLengthNote::TextChanged);
    sample->installEventFilter(this);
}

QString SampleLengthNote::ToolTip()
{
    return QStringLiteral("終了すると、表示させたい文字列の最初の %1 文字が保存されます。").arg(kMaxSampleCharacters);
}

QString SampleLengthNote::Note()
{
    return QStringLiteral("%1 文字を超えました。終了時に保存されるのは最初の %1 文字までです。")
        .arg(kMaxSampleCharacters);
}

void SampleLengthNote::TextChanged()
{
    // Text that the cut leaves unchanged still fits, so it does not use up the one showing.
    if (m_shown || CutSampleText(m_sample->text()) == m_sample->text())
        return;
    m_shown = true;
    m_note->adjustSize();
    // Two pixels below the box, in the coordinates of the label's parent.
    const QPoint below = m_sample->mapTo(m_note->parentWidget(), QPoint(0, m_sample->height() + 2));
    m_note->move(below);
    m_note->raise();
    m_note->show();
    m_hide->start();
}

bool SampleLengthNote::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sample && event->type() == QEvent::FocusOut)
        m_note->hide();
    return QObject::eventFilter(watched, event);
}
