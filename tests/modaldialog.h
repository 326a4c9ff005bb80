// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs the handler on the next modal dialog of the type, once it is shown.
template <typename Dialog>
void WhenShown(std::function<void(Dialog *)> handler)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            handler(dialog);
        }
    });
    timer->start(50);
}

// Runs the handler on the next pop-up menu, once it is shown.
inline void WhenMenuShown(std::function<void(QMenu *)> handler)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            timer->stop();
            timer->deleteLater();
            handler(menu);
        }
    });
    timer->start(50);
}
