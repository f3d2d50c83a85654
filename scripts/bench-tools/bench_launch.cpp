// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and measures, from outside, how it comes up on an X
// display: the wall time from the start to the moment the X server maps
// the program's first top-level window and to the moment the program first
// draws into it, the CPU time the program has used by each, and its memory
// a while after.
//
//   bench_launch [-s SETTLE_MS] [-t TIMEOUT_MS] [-x COMMAND] PROGRAM [ARG...]
//
// Prints one line on standard output:
//
//   WALL_MS CPU_MS STAT_CPU_MS PRIVATE_KB PRIVATE_DIRTY_KB PSS_KB RSS_KB
//   PAINT_WALL_MS PAINT_CPU_MS OTHERS
//
// WALL_MS      from just before fork() to the MapNotify the server sends for
//              the window (the launcher watches the root window's
//              substructure, so with no window manager every top-level map
//              is seen the moment the server performs it)
// CPU_MS       user + system time of every thread of the program, living or
//              ended, read at that moment from the kernel's nanosecond
//              process clock (clock_getcpuclockid)
// STAT_CPU_MS  the same from utime + stime in /proc/PID/stat, in clock ticks
//              (10 ms), as a cross-check
// PRIVATE_KB   Private_Clean + Private_Dirty from /proc/PID/smaps_rollup,
//              SETTLE_MS (default 1000) after the map
// PRIVATE_DIRTY_KB, PSS_KB, RSS_KB   from the same read
// OTHERS       how many other processes had the program's Qt GUI library
//              mapped at the memory read: their pages of it, and of the
//              fonts and libraries they share with the program, count as
//              shared then, not private, so PRIVATE_KB comes out smaller
// PAINT_*      the same two times up to the first drawing on the screen
//              after the map, seen through the DAMAGE extension on the root
//              window (Qt creates its windows without a background, so the
//              server itself draws nothing when one is mapped; nothing else
//              draws on the private display)
//
// The program is then ended (SIGTERM, SIGKILL after 3 s), and how it ended
// goes to standard error: "bench_launch: end: exit N" or "... signal N".
// With -x, when the program showed no window (or drew nothing) within
// TIMEOUT_MS, COMMAND runs first (by /bin/sh, with the program's process
// number as its last argument and its output going to standard error), for
// example to print its threads' stacks.
// Exit status 0 on success, 1 when the program ended or showed no window
// within TIMEOUT_MS (default 30000), 2 on bad usage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t child = 0;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ProcessCpuMs(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) {
        return -1;
    }
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double StatCpuMs(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return -1;
    }
    // The command name may hold spaces and parentheses; fields after the
    // last ')' start with the state (field 3); utime and stime are 14 and 15.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int number = 3; number <= 15 && rest >> field; ++number) {
        if (number == 14) {
            utime = std::stoll(field);
        } else if (number == 15) {
            stime = std::stoll(field);
        }
    }
    return static_cast<double>(utime + stime) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::map<std::string, long> SmapsRollup(pid_t pid) {
    std::map<std::string, long> kb;
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        long value = 0;
        if (fields >> name >> value && !name.empty() && name.back() == ':') {
            name.pop_back();
            kb[name] = value;
        }
    }
    return kb;
}

// The _NET_WM_PID of a window, or 0 when it has none.
long WindowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

// The file the process maps whose path holds `part`, or "" when none does.
std::string MappedFile(pid_t pid, const std::string& part) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(part, slash) != std::string::npos) {
            return line.substr(slash);
        }
    }
    return {};
}

// How many processes other than `pid` map `file`.
int OtherProcessesMapping(pid_t pid, const std::string& file) {
    DIR* proc = opendir("/proc");
    if (!proc) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long other = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || other <= 0 || other == pid || file.empty()) {
            continue;
        }
        if (MappedFile(static_cast<pid_t>(other), file) == file) {
            ++count;
        }
    }
    closedir(proc);
    return count;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

void TellEnd(int status) {
    if (WIFEXITED(status)) {
        std::fprintf(stderr, "bench_launch: end: exit %d\n", WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "bench_launch: end: signal %d\n", WTERMSIG(status));
    }
}

void EndChild(pid_t pid) {
    kill(pid, SIGTERM);
    const double deadline = NowMs() + 3000;
    int status = 0;
    while (NowMs() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            TellEnd(status);
            return;
        }
        usleep(10000);
    }
    std::fprintf(stderr, "bench_launch: still running 3 s after SIGTERM\n");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    TellEnd(status);
}

void OnSignal(int signal) {
    if (child > 0) {
        kill(child, SIGKILL);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: bench_launch [-s SETTLE_MS] [-t TIMEOUT_MS] [-x COMMAND] PROGRAM [ARG...]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    int settleMs = 1000;
    int timeoutMs = 30000;
    const char* onTimeout = nullptr;
    int option = 0;
    while ((option = getopt(argc, argv, "+s:t:x:")) != -1) {
        switch (option) {
        case 's':
            settleMs = std::atoi(optarg);
            break;
        case 't':
            timeoutMs = std::atoi(optarg);
            break;
        case 'x':
            onTimeout = optarg;
            break;
        default:
            return Usage();
        }
    }
    if (optind >= argc) {
        return Usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_launch: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "bench_launch: the X server has no DAMAGE extension\n");
        return 1;
    }
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    // Anything drawn before the program starts is not its doing.
    XEvent stale;
    while (XPending(display) > 0) {
        XNextEvent(display, &stale);
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_launch: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[optind], argv + optind);
        std::fprintf(stderr, "bench_launch: cannot run %s: %s\n", argv[optind],
                     std::strerror(errno));
        _exit(127);
    }
    child = pid;

    double mappedAt = -1;
    double cpuMs = -1;
    double statCpuMs = -1;
    double paintedAt = -1;
    double paintCpuMs = -1;
    const int fd = ConnectionNumber(display);
    while (paintedAt < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                if (mappedAt >= 0) {
                    paintedAt = NowMs();
                    paintCpuMs = ProcessCpuMs(pid);
                    break;
                }
                continue;
            }
            if (mappedAt >= 0 || event.type != MapNotify || event.xmap.event != root) {
                continue;
            }
            // Read the clocks first, then make sure the window is the
            // program's (Qt sets _NET_WM_PID on its windows).
            const double at = NowMs();
            const double cpu = ProcessCpuMs(pid);
            const double statCpu = StatCpuMs(pid);
            const long owner = WindowPid(display, event.xmap.window);
            if (owner == 0 || owner == pid) {
                mappedAt = at;
                cpuMs = cpu;
                statCpuMs = statCpu;
            }
        }
        if (paintedAt >= 0) {
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_launch: %s ended without showing a window\n", argv[optind]);
            TellEnd(status);
            return 1;
        }
        if (NowMs() - start > timeoutMs) {
            std::fprintf(stderr, "bench_launch: %s %s within %d ms\n", argv[optind],
                         mappedAt < 0 ? "showed no window" : "drew nothing in its window",
                         timeoutMs);
            if (onTimeout) {
                const std::string command =
                    std::string(onTimeout) + " " + std::to_string(static_cast<long>(pid)) + " 1>&2";
                std::fflush(stderr);
                [[maybe_unused]] const int ran = std::system(command.c_str());
            }
            EndChild(pid);
            return 1;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }

    const double settleUntil = mappedAt + settleMs;
    for (double now = NowMs(); now < settleUntil; now = NowMs()) {
        usleep(static_cast<useconds_t>((settleUntil - now) * 1000));
    }
    std::map<std::string, long> kb = SmapsRollup(pid);
    const int others = OtherProcessesMapping(pid, MappedFile(pid, "libQt6Gui.so"));
    EndChild(pid);
    XCloseDisplay(display);

    if (kb.empty()) {
        std::fprintf(stderr, "bench_launch: no memory figures for %s\n", argv[optind]);
        return 1;
    }
    std::printf("%.2f %.2f %.0f %ld %ld %ld %ld %.2f %.2f %d\n", mappedAt - start, cpuMs, statCpuMs,
                kb["Private_Clean"] + kb["Private_Dirty"], kb["Private_Dirty"], kb["Pss"],
                kb["Rss"], paintedAt - start, paintCpuMs, others);
    return 0;
}
