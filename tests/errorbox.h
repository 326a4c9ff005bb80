// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

// Accepts the run-time error box (or any message box) as soon as it shows, keeping its caption
// and text.
class ErrorBoxWatcher : public QObject
{
public:
    ErrorBoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                texts.append(text);
                // A question (replace the file?) is answered yes.
                if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->accept();
            }
        });
        m_timer.start(50);
    }
    QString title;
    QString text;
    QStringList texts;  // of every box, in order

private:
    QTimer m_timer;
};
