// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Starts the program again, in a session of its own, with none of this process's files open but
// standard input, output and error: the browser engine's helpers keep running for as long as
// anyone holds their sockets, which a child would otherwise inherit. Whether it started.
bool StartProgramAgain(const QString &program, const QStringList &arguments);

// Reaps the browser engine's helpers that were this process's children and have ended (a zygote
// killed while the program runs): the engine waits only for the ones it ends itself.
void ReapEndedEngineHelpers();
