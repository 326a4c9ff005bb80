// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/runtimeerror.h"

#include "ui/fontfitter.h"

#include <QMessageBox>

#include <cstdio>

void ShowRuntimeError(QWidget *parent, const QString &what, const FontFitter *fonts)
{
    const QString text = QStringLiteral("実行時エラー\n\n") + what;
    std::fprintf(stderr, "Glyvanta: %s\n", text.toUtf8().replace('\n', ' ').constData());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Glyvanta"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("RuntimeError"));
    if (fonts)
        fonts->Fit(&box);
    box.exec();
}
