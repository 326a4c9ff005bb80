// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/runtimeerror.h"

#include "core/logging.h"
#include "ui/fontfitter.h"

#include <QMessageBox>

#include <cstdio>

// Logs the message as a single line, with spaces for its line breaks, and then shows it unchanged
// in a box that blocks until closed. Logging first means the text is out while the box waits.
void ShowRuntimeError(QWidget *parent, const QString &what, const FontFitter *fonts)
{
    const QString text = QStringLiteral("実行時エラー\n\n") + what;
    qCWarning(WindowLog).noquote() << QStringLiteral("Glyvanta: ")
            + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Glyvanta"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("RuntimeError"));
    if (fonts)
        fonts->Fit(&box);
    box.exec();
}
