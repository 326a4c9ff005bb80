// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct RunResult
{
    int code = -1;  // also when the program did not start, crashed or hung
    QByteArray output;  // standard output and error together
};

// Runs a program to its end, for at most a minute.
inline RunResult Run(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAll()};
}

struct SeparateRunResult
{
    int code = -1;  // also when the program did not start, crashed or hung
    QByteArray output;
    QByteArray errors;
};

// Runs a program to its end, for at most a minute, keeping its standard output and error apart.
inline SeparateRunResult RunSeparately(const QString &program, const QStringList &arguments,
                                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The command-line answers need no window system: none is named, so a test shows it.
inline QProcessEnvironment EnvironmentWithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

inline SeparateRunResult RunWithoutDisplay(const QString &program, const QStringList &arguments)
{
    return RunSeparately(program, arguments, EnvironmentWithoutDisplay());
}
