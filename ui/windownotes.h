// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QString>

class FontFitter;
class QWidget;

// Says what could not be done and why, and waits for the user.
void SayItFailed(QWidget *window, FontFitter *fitter, const QString &what, const QString &problem);
// A message named `name` that the window answers beside while it is shown.
void ShowNote(QWidget *window, FontFitter *fitter, QMessageBox::Icon icon, const QString &name, const QString &text);
