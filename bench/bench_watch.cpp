// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Watches a program from outside, as a user sees it, on the X display: starts it, and prints
// key=value lines.
//
//   bench_watch settle -- PROGRAM ARGS...
//       mapped_s   first map of a top-level window of at least 200×200
//       settled_s  the last change of the screen before 3 s without any (screenshots every 30 ms)
//                  that end with the program idle (under 5 % of a core in the last second): a
//                  program that is busy behind a still window has not settled
//       peak_rss_mib, peak_pss_mib  the largest sums over the program's process tree, from
//                  /proc/PID/smaps_rollup every 100 ms
//   bench_watch settle X,Y FILE -- PROGRAM ARGS...
//       as settle, then a click at X,Y in the window, and once the screen has settled again the
//       window's pixels written to FILE (binary PPM)
//   bench_watch run -- PROGRAM ARGS...
//       the peaks as settle, for a program that ends by itself; its output passes through
//   bench_watch clicks X,Y,W,H X1,Y1 X2,Y2 OFFSETS -- PROGRAM ARGS...
//       clicks at X1,Y1 and X2,Y2 in turn (window coordinates), the first at the window's map
//       and then at each of OFFSETS (ms after the map, comma-separated) or as soon as the
//       previous click was answered; click_N_at_ms and click_N_ms, the time until the rectangle
//       X,Y,W,H of the window changed.
//   bench_watch keys X,Y,W,H N -- PROGRAM ARGS...
//       once the screen has been still for 3 s, N presses of Ctrl+T, each once the rectangle has
//       been still for 1 s; key_N_ms, the time until the rectangle X,Y,W,H of the window changed,
//       and key_N_done_ms, until its last change before it was still again.
//   bench_watch type X,Y X,Y,W,H TEXT -- PROGRAM ARGS...
//       once settled, a click at X,Y, then each character of TEXT typed once the rectangle has
//       been still for 1 s; type_N_ms until the rectangle X,Y,W,H changed, type_N_done_ms until
//       its last change before 1 s without any (the field's caret may keep the program busy).
//   bench_watch pagedown X,Y X,Y,W,H N -- PROGRAM ARGS...
//       once settled, a click at X,Y, then up to N presses of PageDown, each once the rectangle
//       X,Y,W,H has answered the one before and been still for 50 ms, until a press changes nothing
//       in 0.5 s (the last row reached, pagedown_end=1) or for 120 s: pagedown_presses that changed it, pagedown_total_ms from
//       the first press until its last change, pagedown_median_ms and pagedown_slowest_ms from a
//       press until it changed.
//   bench_watch resize X,Y N X2,Y2 SIZES X3,Y3,W,H -- PROGRAM ARGS...
//       once settled, a click on the row at X,Y and N ticks by the keyboard (Space, Down), then
//       for each of SIZES (comma-separated) a click at X2,Y2 (the size field), the size typed
//       and F5; resize_N_ms, from F5 until the last change of the rectangle X3,Y3,W,H of the
//       window before 2 s without any that end with the program idle (a caret blinks outside
//       it); also mapped_s and settled_s as settle.
//   bench_watch ping SECONDS -- PROGRAM ARGS...
//       from the map for SECONDS, a _NET_WM_PING to the window every 10 ms after the last was
//       answered (Qt answers it on its event loop): ping_count, ping_median_ms, ping_p99_ms,
//       ping_max_ms (sent at ping_max_sent_s), pings_over_50ms, ping_after_first_max_ms (the first
//       ping waits for the window's first show), and last_change_s, the last change of the screen
//   bench_watch axes X,Y X,Y,W,H N -- PROGRAM ARGS...
//       once settled, a click on the row at X,Y and Ctrl+Shift+A (軸…); the axes window is moved
//       to the screen's top left, off the page, and its first slider, which has the focus, moved N times by PageUp and
//       PageDown in turn, each once the rectangle X,Y,W,H has been still for 1 s: axes_N_ms until
//       the rectangle changed, axes_N_done_ms until its last change before 0.3 s without any;
//       the slowest answer to pings sent meanwhile, axes_ping_max_ms
//   bench_watch replace X,Y N X2,Y2,W,H FILE OTHER RUNS -- PROGRAM ARGS...
//       once settled, a click on the row at X,Y and N ticks by the keyboard (Space, Down), then
//       RUNS times, once the rectangle X2,Y2,W,H has been still for 1 s, the bytes of OTHER and of
//       FILE in turn written beside FILE and renamed over it; replace_N_ms, from the rename until
//       the rectangle changed, and replace_N_done_ms, until its last change before 1 s without any.
//   bench_watch ticks X,Y N X3,Y3,W,H -- PROGRAM ARGS...
//       once settled, a click on the row at X,Y, then N times Space (a tick) and Down, each once
//       the rectangle has been still for 1 s: tick_N_first_ms, from Space until the rectangle
//       X3,Y3,W,H changed, and tick_N_ms, until its last change before 1 s without any.
//
// Times are from just before the program is started.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;

double Seconds()
{
    return std::chrono::duration<double>(Clock::now() - g_start).count();
}

void Sleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct Memory
{
    double rss = 0;
    double pss = 0;
    double cpu = 0;  // seconds used so far by the processes alive
};

// The program and everything under it, summed: the browser engine's processes count too.
Memory TreeMemory(pid_t root)
{
    std::map<pid_t, std::vector<pid_t>> children;
    if (DIR *proc = opendir("/proc")) {
        while (dirent *entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            std::getline(stat, line);
            const size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(line.substr(close + 2));
            std::string state;
            pid_t parent = 0;
            rest >> state >> parent;
            children[parent].push_back(pid);
        }
        closedir(proc);
    }
    Memory sum;
    std::vector<pid_t> tree{root};
    for (size_t i = 0; i < tree.size(); ++i) {
        for (const pid_t child : children[tree[i]])
            tree.push_back(child);
        std::ifstream stat("/proc/" + std::to_string(tree[i]) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close != std::string::npos) {
            std::istringstream fields(line.substr(close + 2));
            std::string field;
            double ticks = 0;
            for (int n = 3; n <= 15 && fields >> field; ++n)
                if (n == 14 || n == 15)
                    ticks += std::atof(field.c_str());
            sum.cpu += ticks / double(sysconf(_SC_CLK_TCK));
        }
        std::ifstream rollup("/proc/" + std::to_string(tree[i]) + "/smaps_rollup");
        std::string key;
        double kib = 0;
        std::string unit;
        while (std::getline(rollup, line)) {
            std::istringstream fields(line);
            fields >> key >> kib >> unit;
            if (key == "Rss:")
                sum.rss += kib / 1024;
            else if (key == "Pss:")
                sum.pss += kib / 1024;
        }
    }
    return sum;
}

class Screen
{
public:
    explicit Screen(Display *display) : m_display(display), m_root(DefaultRootWindow(display))
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, m_root, &attributes);
        width = attributes.width;
        height = attributes.height;
    }
    // The pixels of a rectangle of the screen, as bytes.
    std::string Shot(int x, int y, int w, int h)
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        w = std::clamp(w, 1, width - x);
        h = std::clamp(h, 1, height - y);
        XImage *image = XGetImage(m_display, m_root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::string bytes(image->data, size_t(image->bytes_per_line) * size_t(image->height));
        XDestroyImage(image);
        return bytes;
    }
    std::string Whole() { return Shot(0, 0, width, height); }
    int width = 0;
    int height = 0;

private:
    Display *m_display;
    Window m_root;
};

struct Watched
{
    pid_t pid = 0;
    Window window = 0;
    double mappedAt = -1;
    int x = 0;
    int y = 0;
};

// The answers to _NET_WM_PING come to the root window; the last one's number.
Atom g_protocols = 0;
Atom g_ping = 0;
long g_answered = -1;
double g_answeredAt = 0;
std::vector<Window> g_laterWindows;  // large top-level windows mapped after the program's

// Top-level windows mapped since the last look; the first large one is the program's.
void LookForMap(Display *display, Watched &watched)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == g_protocols
            && Atom(event.xclient.data.l[0]) == g_ping) {
            g_answered = event.xclient.data.l[1];
            g_answeredAt = Seconds();
            continue;
        }
        if (event.type == MapNotify && watched.window && event.xmap.window != watched.window)
            g_laterWindows.push_back(event.xmap.window);
        if (event.type != MapNotify || watched.window)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, event.xmap.window, &attributes) || attributes.width < 200
            || attributes.height < 200)
            continue;
        watched.window = event.xmap.window;
        watched.mappedAt = Seconds();
        Window child;
        XTranslateCoordinates(display, event.xmap.window, DefaultRootWindow(display), 0, 0, &watched.x, &watched.y,
                              &child);
    }
}

pid_t Start(char **argv)
{
    g_start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        Sleep(0.1);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Exited(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

void Click(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

bool WritePpm(const char *path, Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    FILE *file = std::fopen(path, "wb");
    if (file) {
        std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                              static_cast<unsigned char>(pixel >> 8),
                                              static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, file);
            }
        std::fclose(file);
    }
    XDestroyImage(image);
    return file != nullptr;
}

struct SettleOptions
{
    bool untilEnd = false;  // the program ends by itself
    int clickX = -1;  // then a click, and a picture of the window
    int clickY = -1;
    const char *shot = nullptr;
};

int Settle(Display *display, char **argv, const SettleOptions &options)
{
    Screen screen(display);
    Watched watched;
    std::string last = screen.Whole();
    watched.pid = Start(argv);
    double changedAt = 0;
    double memoryAt = -1;
    Memory peak;
    std::vector<std::pair<double, double>> cpu;  // (when, seconds used)
    bool clicked = false;
    double settledAt = 0;
    while (Seconds() < 120) {
        LookForMap(display, watched);
        const std::string now = screen.Whole();
        if (now != last) {
            last = now;
            changedAt = Seconds();
        }
        if (Seconds() - memoryAt >= 0.1) {
            memoryAt = Seconds();
            const Memory memory = TreeMemory(watched.pid);
            peak.rss = std::max(peak.rss, memory.rss);
            peak.pss = std::max(peak.pss, memory.pss);
            cpu.emplace_back(memoryAt, memory.cpu);
        }
        const auto lastSecond = std::find_if(cpu.begin(), cpu.end(),
                                             [](const auto &sample) { return sample.first >= Seconds() - 1; });
        const bool idle = lastSecond != cpu.begin() && lastSecond != cpu.end()
            && cpu.back().second - std::prev(lastSecond)->second < 0.05;
        if (!options.untilEnd && watched.window && Seconds() - changedAt >= 3 && idle) {
            if (options.clickX < 0 || clicked)
                break;
            Click(display, watched.x + options.clickX, watched.y + options.clickY);
            clicked = true;
            settledAt = changedAt;
            changedAt = Seconds();
        }
        if (Exited(watched.pid)) {
            if (options.untilEnd) {
                std::printf("peak_rss_mib=%.1f\npeak_pss_mib=%.1f\n", peak.rss, peak.pss);
                return 0;
            }
            std::fprintf(stderr, "the program ended\n");
            return 1;
        }
        Sleep(0.03);
    }
    if (options.shot && !WritePpm(options.shot, display, watched.window))
        return 1;
    Stop(watched.pid);
    std::printf("mapped_s=%.3f\nsettled_s=%.3f\npeak_rss_mib=%.1f\npeak_pss_mib=%.1f\n", watched.mappedAt,
                clicked ? settledAt : changedAt, peak.rss, peak.pss);
    return watched.window ? 0 : 1;
}

void Key(Display *display, KeySym symbol, bool control = false)
{
    const KeyCode controlKey = XKeysymToKeycode(display, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(display, controlKey, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, controlKey, False, CurrentTime);
    XFlush(display);
}

// The last change of the screen before `quiet` seconds without any that end with the program's
// processes idle (under 5 % of a core in the last second).
double LastChange(Display *display, Screen &screen, Watched &watched, double quiet, const std::vector<int> &area)
{
    const auto shot = [&] {
        return area.empty() ? screen.Whole() : screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]);
    };
    std::string last = shot();
    double changedAt = Seconds();
    std::vector<std::pair<double, double>> cpu;
    double memoryAt = -1;
    while (Seconds() < 600) {
        LookForMap(display, watched);
        const std::string now = shot();
        if (now != last) {
            last = now;
            changedAt = Seconds();
        }
        if (Seconds() - memoryAt >= 0.1) {
            memoryAt = Seconds();
            cpu.emplace_back(memoryAt, TreeMemory(watched.pid).cpu);
        }
        const auto lastSecond = std::find_if(cpu.begin(), cpu.end(),
                                             [](const auto &sample) { return sample.first >= Seconds() - 1; });
        const bool idle = lastSecond != cpu.begin() && lastSecond != cpu.end()
            && cpu.back().second - std::prev(lastSecond)->second < 0.05;
        if (watched.window && Seconds() - changedAt >= quiet && idle)
            break;
        Sleep(0.01);
    }
    return changedAt;
}

bool ParseInts(const char *text, std::vector<int> &values)
{
    values.clear();
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        values.push_back(std::atoi(part.c_str()));
    return !values.empty();
}

// Starts the program and waits (at most two minutes) until its window is mapped.
bool StartAndWaitForMap(Display *display, Watched &watched, char **argv)
{
    watched.pid = Start(argv);
    while (!watched.window && Seconds() < 120 && !Exited(watched.pid)) {
        LookForMap(display, watched);
        Sleep(0.002);
    }
    return watched.window != 0;
}

int Clicks(Display *display, char **options, char **argv)
{
    std::vector<int> area, first, second, offsets;
    if (!ParseInts(options[0], area) || area.size() != 4 || !ParseInts(options[1], first) || first.size() != 2
        || !ParseInts(options[2], second) || second.size() != 2 || !ParseInts(options[3], offsets))
        return 2;
    offsets.insert(offsets.begin(), 0);
    Screen screen(display);
    Watched watched;
    if (!StartAndWaitForMap(display, watched, argv))
        return 1;
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    for (size_t i = 0; i < offsets.size(); ++i) {
        while (Seconds() < watched.mappedAt + offsets[i] / 1000.0)
            Sleep(0.001);
        const std::vector<int> &at = i % 2 ? second : first;
        const std::string before = shot();
        const double clickedAt = Seconds();
        Click(display, watched.x + at[0], watched.y + at[1]);
        double answeredAt = -1;
        while (Seconds() - clickedAt < 30) {
            if (shot() != before) {
                answeredAt = Seconds();
                break;
            }
            Sleep(0.002);
        }
        std::printf("click_%zu_at_ms=%.1f\nclick_%zu_ms=%.1f\n", i, (clickedAt - watched.mappedAt) * 1000, i,
                    answeredAt < 0 ? -1.0 : (answeredAt - clickedAt) * 1000);
    }
    Stop(watched.pid);
    return 0;
}

int Keys(Display *display, char **options, char **argv)
{
    std::vector<int> area;
    if (!ParseInts(options[0], area) || area.size() != 4)
        return 2;
    const int presses = std::atoi(options[1]);
    Screen screen(display);
    Watched watched;
    if (!StartAndWaitForMap(display, watched, argv))
        return 1;
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    // Waits until the rectangle has been still for a while; returns when it last changed.
    const auto still = [&](double seconds, std::string &last) {
        double changedAt = Seconds();
        while (Seconds() - changedAt < seconds && Seconds() < 300) {
            const std::string now = shot();
            if (now != last) {
                last = now;
                changedAt = Seconds();
            }
            Sleep(0.002);
        }
        return changedAt;
    };
    std::string last = shot();
    still(3, last);
    // Without a window manager the window is made active by a click: on the page, which does
    // nothing with it.
    Click(display, watched.x + area[0] + area[2] / 2, watched.y + area[1] + area[3] / 2);
    still(1, last);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode t = XKeysymToKeycode(display, XK_t);
    for (int i = 0; i < presses; ++i) {
        const std::string before = last;
        const double pressedAt = Seconds();
        XTestFakeKeyEvent(display, control, True, CurrentTime);
        XTestFakeKeyEvent(display, t, True, CurrentTime);
        XTestFakeKeyEvent(display, t, False, CurrentTime);
        XTestFakeKeyEvent(display, control, False, CurrentTime);
        XFlush(display);
        double changedAt = -1;
        while (Seconds() - pressedAt < 10) {
            last = shot();
            if (last != before) {
                changedAt = Seconds();
                break;
            }
            Sleep(0.002);
        }
        const double doneAt = changedAt < 0 ? -1 : still(1, last);
        std::printf("key_%d_ms=%.1f\nkey_%d_done_ms=%.1f\n", i, changedAt < 0 ? -1.0 : (changedAt - pressedAt) * 1000,
                    i, doneAt < 0 ? -1.0 : (doneAt - pressedAt) * 1000);
    }
    Stop(watched.pid);
    return 0;
}

// The last change of the rectangle before `quiet` seconds without any, the program busy or not: a
// caret that blinks elsewhere in the window keeps it from idling.
double StillAt(Screen &screen, const Watched &watched, double quiet, const std::vector<int> &area)
{
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    std::string last = shot();
    double changedAt = Seconds();
    while (Seconds() - changedAt < quiet && Seconds() < 600) {
        const std::string now = shot();
        if (now != last) {
            last = now;
            changedAt = Seconds();
        }
        Sleep(0.001);
    }
    return changedAt;
}

// The program started and settled, then a click at `at` and the rectangle still for 1 s.
bool StartAndClick(Display *display, Screen &screen, Watched &watched, char **argv, const std::vector<int> &at,
                   const std::vector<int> &area)
{
    watched.pid = Start(argv);
    LastChange(display, screen, watched, 3, {});
    if (!watched.window)
        return false;
    Click(display, watched.x + at[0], watched.y + at[1]);
    StillAt(screen, watched, 1, area);
    return true;
}

int Type(Display *display, char **options, char **argv)
{
    std::vector<int> at, area;
    if (!ParseInts(options[0], at) || at.size() != 2 || !ParseInts(options[1], area) || area.size() != 4)
        return 2;
    const std::string text = options[2];
    Screen screen(display);
    Watched watched;
    if (!StartAndClick(display, screen, watched, argv, at, area))
        return 1;
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string before = shot();
        const double pressedAt = Seconds();
        Key(display, XStringToKeysym(std::string(1, text[i]).c_str()));
        double changedAt = -1;
        while (Seconds() - pressedAt < 10) {
            if (shot() != before) {
                changedAt = Seconds();
                break;
            }
            Sleep(0.001);
        }
        const double doneAt = changedAt < 0 ? -1 : StillAt(screen, watched, 1, area);
        std::printf("type_%zu_ms=%.1f\ntype_%zu_done_ms=%.1f\n", i,
                    changedAt < 0 ? -1.0 : (changedAt - pressedAt) * 1000, i,
                    doneAt < 0 ? -1.0 : (doneAt - pressedAt) * 1000);
    }
    Stop(watched.pid);
    return 0;
}

int PageDown(Display *display, char **options, char **argv)
{
    std::vector<int> at, area;
    if (!ParseInts(options[0], at) || at.size() != 2 || !ParseInts(options[1], area) || area.size() != 4)
        return 2;
    const int presses = std::atoi(options[2]);
    Screen screen(display);
    Watched watched;
    if (!StartAndClick(display, screen, watched, argv, at, area))
        return 1;
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    // One press at a time (a burst overflows the X server's queue of input events), each once the
    // previous one was answered; the end is the press that changes nothing within 0.5 s.
    std::vector<double> answers;
    const double firstAt = Seconds();
    double lastChangeAt = firstAt;
    bool end = false;
    for (int i = 0; i < presses && Seconds() - firstAt < 120; ++i) {
        const std::string before = shot();
        const double pressedAt = Seconds();
        Key(display, XK_Page_Down);
        double changedAt = -1;
        while (Seconds() - pressedAt < 0.5) {
            if (shot() != before) {
                changedAt = Seconds();
                break;
            }
            Sleep(0.0005);
        }
        if (changedAt < 0) {
            end = true;
            break;
        }
        answers.push_back((changedAt - pressedAt) * 1000);
        lastChangeAt = StillAt(screen, watched, 0.05, area);
    }
    std::vector<double> sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "pagedown_end=%d\npagedown_presses=%zu\npagedown_total_ms=%.1f\npagedown_median_ms=%.1f\npagedown_slowest_ms=%.1f\n",
        end ? 1 : 0, answers.size(), (lastChangeAt - firstAt) * 1000, sorted.empty() ? -1.0 : sorted[sorted.size() / 2],
        sorted.empty() ? -1.0 : sorted.back());
    Stop(watched.pid);
    return 0;
}

int Resize(Display *display, char **options, char **argv)
{
    std::vector<int> row, field, sizes, area;
    const int ticks = std::atoi(options[1]);
    if (!ParseInts(options[0], row) || row.size() != 2 || !ParseInts(options[2], field) || field.size() != 2
        || !ParseInts(options[3], sizes) || !ParseInts(options[4], area) || area.size() != 4)
        return 2;
    Screen screen(display);
    Watched watched;
    watched.pid = Start(argv);
    const double settled = LastChange(display, screen, watched, 3, {});
    if (!watched.window)
        return 1;
    std::printf("mapped_s=%.3f\nsettled_s=%.3f\n", watched.mappedAt, settled);
    Click(display, watched.x + row[0], watched.y + row[1]);
    for (int i = 0; i < ticks; ++i) {
        Key(display, XK_space);
        Key(display, XK_Down);
    }
    LastChange(display, screen, watched, 3, area);
    for (size_t i = 0; i < sizes.size(); ++i) {
        Click(display, watched.x + field[0], watched.y + field[1]);
        Key(display, XK_a, true);
        for (const char digit : std::to_string(sizes[i]))
            Key(display, XStringToKeysym(std::string(1, digit).c_str()));
        LastChange(display, screen, watched, 1, area);
        const double pressed = Seconds();
        Key(display, XK_F5);
        const double answered = LastChange(display, screen, watched, 2, area);
        std::printf("resize_%zu_ms=%.1f\n", i, (answered - pressed) * 1000);
    }
    Stop(watched.pid);
    return 0;
}

// Pings the window one at a time, 10 ms after the last answer, and keeps each round trip.
class Pinger
{
public:
    void Tick(Display *display, Window window)
    {
        if (m_outstanding && g_answered == m_number) {
            m_outstanding = false;
            times.push_back((g_answeredAt - m_sentAt) * 1000);
            sentAt.push_back(m_sentAt);
            m_nextAt = Seconds() + 0.01;
        }
        if (m_outstanding || Seconds() < m_nextAt || !window)
            return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = g_protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(g_ping);
        event.xclient.data.l[1] = ++m_number;
        event.xclient.data.l[2] = long(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        m_sentAt = Seconds();
        m_outstanding = true;
    }
    // An unanswered ping counts for as long as it has waited.
    void End()
    {
        if (m_outstanding) {
            times.push_back((Seconds() - m_sentAt) * 1000);
            sentAt.push_back(m_sentAt);
        }
        m_outstanding = false;
    }
    double Max() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
    void Print(const char *prefix) const
    {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double share) {
            return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(share * double(sorted.size())))];
        };
        std::printf(
            "%sping_count=%zu\n%sping_median_ms=%.1f\n%sping_p99_ms=%.1f\n%sping_max_ms=%.1f\n%spings_over_50ms=%ld\n",
            prefix, sorted.size(), prefix, at(0.5), prefix, at(0.99), prefix, Max(), prefix,
            long(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 50; })));
        if (!times.empty())
            std::printf("%sping_max_sent_s=%.3f\n%sping_after_first_max_ms=%.1f\n", prefix,
                        sentAt[size_t(std::max_element(times.begin(), times.end()) - times.begin())], prefix,
                        times.size() > 1 ? *std::max_element(times.begin() + 1, times.end()) : 0.0);
    }
    std::vector<double> times;
    std::vector<double> sentAt;  // seconds from the start

private:
    long m_number = 0;
    bool m_outstanding = false;
    double m_sentAt = 0;
    double m_nextAt = 0;
};

int Ping(Display *display, char **options, char **argv)
{
    const double seconds = std::atof(options[0]);
    Screen screen(display);
    Watched watched;
    std::string last = screen.Whole();
    if (!StartAndWaitForMap(display, watched, argv))
        return 1;
    Pinger pinger;
    double changedAt = Seconds();
    double shotAt = 0;
    while (Seconds() < watched.mappedAt + seconds && !Exited(watched.pid)) {
        LookForMap(display, watched);
        pinger.Tick(display, watched.window);
        if (Seconds() - shotAt >= 0.1) {
            shotAt = Seconds();
            const std::string now = screen.Whole();
            if (now != last) {
                last = now;
                changedAt = Seconds();
            }
        }
        Sleep(0.0005);
    }
    pinger.End();
    Stop(watched.pid);
    std::printf("mapped_s=%.3f\nlast_change_s=%.3f\n", watched.mappedAt, changedAt);
    pinger.Print("");
    return 0;
}

void ControlShiftKey(Display *display, KeySym symbol)
{
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
}

int Axes(Display *display, char **options, char **argv)
{
    std::vector<int> row, area;
    if (!ParseInts(options[0], row) || row.size() != 2 || !ParseInts(options[1], area) || area.size() != 4)
        return 2;
    const int presses = std::atoi(options[2]);
    Screen screen(display);
    Watched watched;
    if (!StartAndWaitForMap(display, watched, argv))
        return 1;
    LastChange(display, screen, watched, 3, {});
    Click(display, watched.x + row[0], watched.y + row[1]);
    Sleep(0.5);
    g_laterWindows.clear();
    ControlShiftKey(display, XK_a);
    while (g_laterWindows.empty() && Seconds() < 600 && !Exited(watched.pid)) {
        LookForMap(display, watched);
        Sleep(0.005);
    }
    if (g_laterWindows.empty()) {
        std::fprintf(stderr, "no axes window\n");
        Stop(watched.pid);
        return 1;
    }
    // Above the page, which the program's window keeps below its 300th pixel.
    XMoveWindow(display, g_laterWindows.front(), 0, 0);
    XFlush(display);
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    Pinger pinger;
    std::vector<double> firsts;
    for (int i = 0; i < presses; ++i) {
        LastChange(display, screen, watched, 1, area);
        const std::string before = shot();
        const double pressed = Seconds();
        Key(display, i % 2 == 0 ? XK_Page_Up : XK_Page_Down);
        double changed = -1;
        while (Seconds() - pressed < 10) {
            LookForMap(display, watched);
            pinger.Tick(display, watched.window);
            if (shot() != before) {
                changed = Seconds();
                break;
            }
        }
        const double done = LastChange(display, screen, watched, 0.3, area);
        std::printf("axes_%d_ms=%.1f\naxes_%d_done_ms=%.1f\n", i, changed < 0 ? -1.0 : (changed - pressed) * 1000, i,
                    (done - pressed) * 1000);
    }
    pinger.End();
    std::printf("axes_ping_max_ms=%.1f\n", pinger.Max());
    Stop(watched.pid);
    return 0;
}

std::string FileBytes(const char *path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(std::size_t(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return in ? bytes : std::string();
}

int Replace(Display *display, char **options, char **argv)
{
    std::vector<int> row, area;
    const int ticks = std::atoi(options[1]);
    const int runs = std::atoi(options[5]);
    if (!ParseInts(options[0], row) || row.size() != 2 || !ParseInts(options[2], area) || area.size() != 4)
        return 2;
    const std::string file = options[3];
    const std::string versions[2] = {FileBytes(options[4]), FileBytes(options[3])};
    if (versions[0].empty() || versions[1].empty())
        return 2;
    Screen screen(display);
    Watched watched;
    watched.pid = Start(argv);
    const double settled = LastChange(display, screen, watched, 3, {});
    if (!watched.window)
        return 1;
    std::printf("mapped_s=%.3f\nsettled_s=%.3f\n", watched.mappedAt, settled);
    Click(display, watched.x + row[0], watched.y + row[1]);
    for (int i = 0; i < ticks; ++i) {
        Key(display, XK_space);
        Key(display, XK_Down);
    }
    LastChange(display, screen, watched, 3, area);
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    const std::string beside = file + ".new";
    for (int i = 0; i < runs; ++i) {
        StillAt(screen, watched, 1, area);
        {
            std::ofstream out(beside, std::ios::binary | std::ios::trunc);
            out << versions[i % 2];
        }
        const std::string before = shot();
        const double renamed = Seconds();
        if (std::rename(beside.c_str(), file.c_str()) != 0)
            return 1;
        double changed = -1;
        while (Seconds() - renamed < 10) {
            if (shot() != before) {
                changed = Seconds();
                break;
            }
            Sleep(0.0005);
        }
        const double done = changed < 0 ? -1 : StillAt(screen, watched, 1, area);
        std::printf("replace_%d_ms=%.1f\nreplace_%d_done_ms=%.1f\n", i, changed < 0 ? -1.0 : (changed - renamed) * 1000,
                    i, done < 0 ? -1.0 : (done - renamed) * 1000);
    }
    Stop(watched.pid);
    return 0;
}

int Ticks(Display *display, char **options, char **argv)
{
    std::vector<int> row, area;
    const int ticks = std::atoi(options[1]);
    if (!ParseInts(options[0], row) || row.size() != 2 || !ParseInts(options[2], area) || area.size() != 4)
        return 2;
    Screen screen(display);
    Watched watched;
    watched.pid = Start(argv);
    const double settled = LastChange(display, screen, watched, 3, {});
    if (!watched.window)
        return 1;
    std::printf("mapped_s=%.3f\nsettled_s=%.3f\n", watched.mappedAt, settled);
    Click(display, watched.x + row[0], watched.y + row[1]);
    LastChange(display, screen, watched, 1, area);
    const auto shot = [&] { return screen.Shot(watched.x + area[0], watched.y + area[1], area[2], area[3]); };
    for (int i = 0; i < ticks; ++i) {
        const std::string before = shot();
        const double pressed = Seconds();
        Key(display, XK_space);
        double changed = -1;
        while (Seconds() - pressed < 2) {
            if (shot() != before) {
                changed = Seconds();
                break;
            }
            Sleep(0.0005);
        }
        const double answered = LastChange(display, screen, watched, 1, area);
        std::printf("tick_%d_first_ms=%.1f\ntick_%d_ms=%.1f\n", i, changed < 0 ? -1.0 : (changed - pressed) * 1000, i,
                    (answered - pressed) * 1000);
        Key(display, XK_Down);
        LastChange(display, screen, watched, 1, area);
    }
    Stop(watched.pid);
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    int dash = 1;
    while (dash < argc && std::strcmp(argv[dash], "--") != 0)
        ++dash;
    Display *display = XOpenDisplay(nullptr);
    if (argc < 3 || dash + 1 >= argc || !display) {
        std::fprintf(
            stderr,
            "usage: bench_watch settle|run|clicks|keys|type|pagedown|ping|axes|replace|resize|ticks [OPTIONS] -- PROGRAM ARGS...\n");
        return 2;
    }
    // Qt answers a ping to the root window with StructureNotifyMask.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | StructureNotifyMask);
    g_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    g_ping = XInternAtom(display, "_NET_WM_PING", False);
    XSync(display, False);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string mode = argv[1];
    SettleOptions options;
    if (mode == "settle" && dash == 2)
        return Settle(display, argv + dash + 1, options);
    std::vector<int> at;
    if (mode == "settle" && dash == 4 && ParseInts(argv[2], at) && at.size() == 2) {
        options.clickX = at[0];
        options.clickY = at[1];
        options.shot = argv[3];
        return Settle(display, argv + dash + 1, options);
    }
    options.untilEnd = true;
    if (mode == "run" && dash == 2)
        return Settle(display, argv + dash + 1, options);
    if (mode == "resize" && dash == 7)
        return Resize(display, argv + 2, argv + dash + 1);
    if (mode == "ticks" && dash == 5)
        return Ticks(display, argv + 2, argv + dash + 1);
    if (mode == "clicks" && dash == 6)
        return Clicks(display, argv + 2, argv + dash + 1);
    if (mode == "keys" && dash == 4)
        return Keys(display, argv + 2, argv + dash + 1);
    if (mode == "type" && dash == 5)
        return Type(display, argv + 2, argv + dash + 1);
    if (mode == "ping" && dash == 3)
        return Ping(display, argv + 2, argv + dash + 1);
    if (mode == "axes" && dash == 5)
        return Axes(display, argv + 2, argv + dash + 1);
    if (mode == "replace" && dash == 8)
        return Replace(display, argv + 2, argv + dash + 1);
    if (mode == "pagedown" && dash == 5)
        return PageDown(display, argv + 2, argv + dash + 1);
    return 2;
}
