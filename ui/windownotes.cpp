// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windownotes.h"

#include "ui/fontfitter.h"

// Two ways to show a fitted message box over the window: this one blocks in its own event loop
// until the box is closed, the other returns at once.
void SayItFailed(QWidget *window, FontFitter *fitter, const QString &what, const QString &problem)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Glyvanta"), what + QStringLiteral("\n\n") + problem,
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("FailureBox"));
    fitter->Fit(&box);
    box.exec();
}

void ShowNote(QWidget *window, FontFitter *fitter, QMessageBox::Icon icon, const QString &name, const QString &text)
{
    auto *box = new QMessageBox(icon, QStringLiteral("Glyvanta"), text, QMessageBox::Ok, window);
    box->setObjectName(name);
    // The box outlives this call, so it is on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    fitter->Fit(box);
    box->open();
}
