// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A display of the test's own with a window manager on it (openbox), for what only shows once a
// window has a frame. Call before the application exists; both go when the test ends.
namespace windowmanager_detail {
inline pid_t g_server = 0;
inline pid_t g_manager = 0;

inline void Stop()
{
    for (pid_t *pid : {&g_manager, &g_server}) {
        if (*pid > 0) {
            ::kill(*pid, SIGTERM);
            ::waitpid(*pid, nullptr, 0);
            *pid = 0;
        }
    }
}

inline pid_t Spawn(const char *const argv[], int keepFd = -1)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // not left behind if the test dies
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                ::close(fd);
        ::execvp(argv[0], const_cast<char *const *>(argv));
        ::_exit(127);
    }
    return pid;
}

inline bool ManagerReady()
{
    FILE *xprop = ::popen("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
    if (!xprop)
        return false;
    char line[256] = {};
    const bool ready = std::fgets(line, sizeof line, xprop) && std::string(line).find("window id") != std::string::npos;
    ::pclose(xprop);
    return ready;
}
}  // namespace windowmanager_detail

inline bool UseDisplayWithWindowManager(const char *screen = "1920x1080x24")
{
    using namespace windowmanager_detail;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const std::string fd = std::to_string(pipeFds[1]);
    const char *server[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr};
    g_server = Spawn(server, pipeFds[1]);
    ::close(pipeFds[1]);
    std::atexit(Stop);
    std::string number;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (g_server <= 0 || number.empty())
        return false;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    const char *manager[] = {"openbox", nullptr};
    g_manager = Spawn(manager);
    // Before the application exists there is no event loop to wait in: polled.
    for (int i = 0; i < 200; ++i) {
        if (ManagerReady())
            return true;
        ::usleep(50000);
    }
    return false;
}
