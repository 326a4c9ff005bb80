// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do by its arguments.
struct CommandLine
{
    enum class Action { Window, Help, Version, Coverage, Error };
    Action action = Action::Window;
    QStringList names;  // Window: the files and folders to open; Coverage: files and families
    QString error;  // Error: the whole message for standard error
};

// The arguments after the program's name. The toolkit's own options (-platform NAME, -style
// NAME, -reverse ...) are left for it and not named here; "--" ends the options.
CommandLine ParseCommandLine(const QStringList &arguments);

QString HelpText();
QString VersionText();
