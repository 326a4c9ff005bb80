// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the program was asked to do by its arguments.
struct CommandLine
{
    enum class Action { Window, Help, Version, Coverage, Metrics, List, Proof, Error };
    Action action = Action::Window;
    QStringList names;  // Window, List: the files and folders to open; Coverage, Metrics: files and families
    QString error;  // Error: the whole message for standard error
    QString output{};  // Proof: the PDF to write (names holds the set)
    QString paper{};  // Proof: A4, A3, B5 or B4; empty for A4
};

// The arguments after the program's name. The toolkit's own options (-platform NAME, -style
// NAME, -reverse ...) are left for it and not named here; "--" ends the options.
CommandLine ParseCommandLine(const QStringList &arguments);

QString HelpText();
QString VersionText();

// Before anything opens a file: a standard stream that the caller closed gets /dev/null, so that
// no file opened later takes its number and a report's text into it; a closed standard output is
// remembered, and WriteStandardOutput fails on it.
void GuardStandardStreams();

// Writes a report to standard output, whole. Where it cannot (a full disk, a closed output),
// says so in one line on standard error and returns false: the program then ends with code 1.
bool WriteStandardOutput(const QByteArray &text);
// Writes to standard error; what cannot be written there is lost.
void WriteStandardError(const QByteArray &text);

// The end of every report without a window: its output on standard output, its errors on
// standard error; the report's exit code, or 1 where standard output did not take the output.
int FinishReport(const QByteArray &output, const QByteArray &errors, int exitCode);
