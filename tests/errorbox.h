#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

// Accepts the run-time error box as soon as it shows, keeping its caption and text.
class ErrorBoxWatcher : public QObject
{
public:
    ErrorBoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        m_timer.start(50);
    }
    QString title;
    QString text;

private:
    QTimer m_timer;
};
