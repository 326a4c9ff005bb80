// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/programrestart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Starts a program as a separate process and collects ended helper processes of the web engine.
// The two functions share no state: one hands posix_spawn an argument list and this environment,
// the other searches /proc for children of this process that have ended but not been waited for.
extern char **environ;

bool StartProgramAgain(const QString &program, const QStringList &arguments)
{
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    std::vector<char *> argv;
    // argv only points into the arrays held by bytes, so bytes must stay alive and unchanged until
    // the spawn is done.
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool started = false;
    if (posix_spawnattr_init(&attributes) == 0) {
        pid_t pid = 0;
        // The child keeps descriptors 0 to 2 and none above, and gets a session of its own. The
        // chain stops at the first step that fails, leaving started false.
        started = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0
            && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0
            && posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ) == 0;
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

void ReapEndedEngineHelpers()
{
    const QString self = QString::number(::getpid());
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool number = false;
        const pid_t pid = process.toInt(&number);
        if (!number)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(process));
        // A process may vanish between the listing and this open; it is skipped.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...
        const QByteArray stat = file.readAll();
        // The name may itself hold spaces and parentheses, so it runs from the first opening one
        // to the last closing one.
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // Skips the parenthesis and the space after it: "42 (QtWebEngineProc) Z 7 1" leaves Z as
        // field 0 and the parent 7 as field 1. The kernel cuts names to 15 characters, hence the
        // short form compared below.
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        // Only the engine's own: another child's end is its owner's to collect.
        if (fields.size() > 1 && fields.at(0) == "Z" && fields.at(1) == self.toLatin1()
            && stat.mid(open + 1, close - open - 1).startsWith("QtWebEngineProc"))
            ::waitpid(pid, nullptr, WNOHANG);
    }
}
