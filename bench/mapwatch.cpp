// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it takes until its first top-level window is mapped
// and first painted, and how much memory it has used at its peak shortly after that.
//
// Usage: mirelo_mapwatch [--settle MS] [--timeout MS] PROGRAM [ARG ...]
//
// The watcher listens for the creation and mapping of the root window's children before it
// starts the program, so that nothing is missed. It prints one line:
//
//   <ms to map> <peak KiB> <CPU ms to map> <ms to first paint> <CPU ms to first paint>
//
//  - ms to map: from the launch to the first map of a top-level window (CLOCK_MONOTONIC);
//  - CPU ms to map: the processor time all threads of the program had used at that moment
//    (/proc/<pid>/task/*/schedstat); it suffers less than the wall time from other programs
//    that share the machine. A thread that has already ended is no longer listed there and its
//    time is missing (mirelo's font read-ahead thread ends before the map), so this figure
//    compares only programs that start alike;
//  - ms to first paint: from the launch to the first drawing into that window (the X DAMAGE
//    extension reports it), -1 when the watcher was built without it or saw no drawing; and
//    the processor time the program had used at that moment;
//  - peak KiB: the program's peak resident size (VmHWM), read --settle milliseconds (default
//    400) after the first paint (or after the map when no paint was seen); then the program is
//    ended.
// Run it on an X server where no other client maps windows (a private Xvfb).
#include <X11/Xlib.h>
#ifdef MIRELO_HAVE_XDAMAGE
#include <X11/extensions/Xdamage.h>
#endif

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace
{

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The child's peak resident size in KiB, or -1 when /proc does not tell.
long PeakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The processor time all threads of the child have used so far, in milliseconds; -1 when
// /proc does not tell.
double CpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return -1.0;
    double ns = 0.0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double onCpu = 0.0;
        if (schedstat >> onCpu)
            ns += onCpu;
    }
    closedir(dir);
    return ns / 1e6;
}

void EndChild(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int Usage()
{
    std::fprintf(stderr, "usage: mirelo_mapwatch [--settle MS] [--timeout MS] PROGRAM [ARG ...]\n");
    return 2;
}

// Waits up to `ms` for the display connection to have something to read.
void WaitForEvents(Display* display, double ms)
{
    if (ms <= 0.0 || XPending(display) > 0)
        return;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, ms < 50.0 ? static_cast<int>(ms) + 1 : 50);
}

} // namespace

int main(int argc, char* argv[])
{
    int settleMs = 400;
    int timeoutMs = 30'000;
    int first = 1;
    while (first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--settle") == 0)
            settleMs = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeoutMs = std::atoi(argv[first + 1]);
        else
            return Usage();
        first += 2;
    }
    if (first >= argc)
        return Usage();

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "mirelo_mapwatch: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
#ifdef MIRELO_HAVE_XDAMAGE
    int damageEvent = 0;
    int damageError = 0;
    const bool damage = XDamageQueryExtension(display, &damageEvent, &damageError) != 0;
#endif
    XSync(display, False); // the selection is in force before the program starts

    const double launched = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("mirelo_mapwatch: fork");
        return 1;
    }
    if (child == 0) {
        close(ConnectionNumber(display)); // the program opens its own connection
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "mirelo_mapwatch: cannot start %s: %s\n", argv[first],
                     std::strerror(errno));
        _exit(127);
    }

    Window window = None;
    double mapped = -1.0;
    double cpu = -1.0;
    double painted = -1.0;
    double paintCpu = -1.0;
    // Until the first paint of the mapped window; without the DAMAGE extension until the map.
    bool waiting = true;
    double deadline = launched + timeoutMs;
    while (waiting) {
        while (waiting && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
#ifdef MIRELO_HAVE_XDAMAGE
            // Every top-level window is watched for drawing from its creation on, so that a
            // paint right after the map cannot slip through.
            if (damage && event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                continue;
            }
            if (damage && event.type == damageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (mapped >= 0.0 && notify.drawable == window) {
                    painted = NowMs();
                    paintCpu = CpuMs(child);
                    waiting = false;
                }
                continue;
            }
#endif
            // A map of a child of the root window is a top-level window showing; menus and
            // tool tips (override-redirect) do not count.
            if (mapped < 0.0 && event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                mapped = NowMs();
                cpu = CpuMs(child);
                window = event.xmap.window;
#ifdef MIRELO_HAVE_XDAMAGE
                waiting = damage;
                deadline = mapped + 5'000; // a window that never paints ends the wait
#else
                waiting = false;
#endif
            }
        }
        if (!waiting)
            break;
        const double left = deadline - NowMs();
        if (left <= 0.0)
            break;
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "mirelo_mapwatch: %s ended early\n", argv[first]);
            return 1;
        }
        WaitForEvents(display, left);
    }
    if (mapped < 0.0) {
        std::fprintf(stderr, "mirelo_mapwatch: %s mapped no window\n", argv[first]);
        EndChild(child);
        return 1;
    }

    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long peak = PeakKiB(child);
    EndChild(child);
    XCloseDisplay(display);
    std::printf("%.3f %ld %.3f %.3f %.3f\n", mapped - launched, peak, cpu,
                painted < 0.0 ? -1.0 : painted - launched, paintCpu);
    return peak < 0 ? 1 : 0;
}
