// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWebEnginePage;

// Has the page run the script (PageScript) in a world of the program's own once each document is
// loaded, in place of the script it had; none when the script is empty.
void InstallPageScript(QWebEnginePage *page, const QString &script);
