// Signal handlers that only record: atomic flags and a byte in a self-pipe.
#include "console/device/terminal_signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sstream>
#include <string>
#include <system_error>

namespace terminal_signals {
namespace {

// Signals recorded for the main flow: the terminal's own, and the
// terminating ones (SIGTERM, SIGHUP, SIGQUIT), which end the program once the
// main flow has restored the terminal.
constexpr int RECORDED[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int COUNT = sizeof RECORDED / sizeof RECORDED[0];
// Signals the program does not expect: nothing is left to do but give the
// terminal back and end as the signal says.
constexpr int FATAL[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGUSR1, SIGUSR2,
                         SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};
constexpr int FATAL_COUNT = sizeof FATAL / sizeof FATAL[0];

std::atomic<int> g_stop{0};
std::atomic<bool> g_resized{false};
std::atomic<bool> g_suspend{false};
std::atomic<bool> g_continued{false};
std::atomic<unsigned> g_continues{0};
std::atomic<int> g_terminating{0};
std::atomic<int> g_wake_write{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

int g_wake_read = -1;
int g_terminal_fd = -1;
bool g_installed = false;
struct sigaction g_previous[COUNT];
struct sigaction g_previous_fatal[FATAL_COUNT];

// Set before the flag that arms them; read only in the fatal handler.
int g_mode_fd = -1;
termios g_mode{};
std::atomic<bool> g_mode_armed{false};
int g_screen_fd = -1;
const char* g_screen_text = nullptr;
std::size_t g_screen_length = 0;
std::atomic<bool> g_screen_armed{false};

constexpr std::int64_t WAY_OUT_WRITE_MS = 500;

std::int64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The terminal's screen and mode put back, once, with async-signal-safe calls
// only (clock_gettime, poll, write, tcsetattr).
void emergency_restore() {
    if (g_screen_armed.exchange(false))
        write_on_the_way_out(g_screen_fd, std::string_view(g_screen_text, g_screen_length));
    if (g_mode_armed.exchange(false)) {
        while (tcsetattr(g_mode_fd, TCSANOW, &g_mode) != 0 && errno == EINTR) {
        }
    }
}

// Whether this process group has the terminal. When that cannot be told
// (the terminal is gone), the main flow decides as if it had.
bool in_foreground() {
    const pid_t foreground = tcgetpgrp(g_terminal_fd);
    return foreground < 0 || foreground == getpgrp();
}

// Only async-signal-safe calls: emergency_restore's, and raise.
void on_fatal_signal(int sig) {
    emergency_restore();
    // The handler was reset to the default on entry (SA_RESETHAND) and the
    // signal is not blocked in it (SA_NODEFER): this ends the process.
    raise(sig);
}

void on_signal(int sig) {
    const int saved_errno = errno;
    switch (sig) {
        case SIGINT: ++g_stop; break;
        case SIGWINCH: g_resized = true; break;
        case SIGTSTP: g_suspend = true; break;
        case SIGCONT:
            // A continue undoes every stop asked before it, as the kernel
            // drops a stop signal still pending when SIGCONT comes.
            g_suspend = false;
            ++g_continues;
            g_continued = true;
            break;
        default:
            // Not the terminal's foreground (suspended, or after `bg`): the
            // mode was given back at the suspend, and any terminal call would
            // only stop the process again (SIGTTOU). End now, touching nothing.
            if (!in_foreground()) _exit(128 + sig);
            // A second terminating signal means the main flow did not get to
            // act on the first (it may be stuck writing to the terminal):
            // restore what can be restored and take the default action now.
            if (g_terminating.exchange(sig) != 0) {
                emergency_restore();
                // The signal is blocked while its own handler runs: raise()
                // leaves it pending, and its default action (now SIG_DFL)
                // ends the process the moment this handler returns and the
                // mask is put back.
                std::signal(sig, SIG_DFL);
                std::raise(sig);
            }
            break;
    }
    const int fd = g_wake_write.load();
    if (fd >= 0) {
        const char byte = 0;
        [[maybe_unused]] const auto ignored = write(fd, &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

bool write_on_the_way_out(int fd, std::string_view bytes) noexcept {
    const std::int64_t deadline = monotonic_ms() + WAY_OUT_WRITE_MS;
    while (!bytes.empty()) {
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (p.revents & POLLOUT) == 0) return false;
        // The terminal has room for at least one byte: a write of one never
        // blocks, however little more it takes.
        const ssize_t n = write(fd, bytes.data(), 1);
        if (n == 1) bytes.remove_prefix(1);
        else if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) return false;
    }
    return true;
}

void install(int terminal_fd) {
    if (g_installed) return;
    g_terminal_fd = terminal_fd;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    g_wake_read = fds[0];
    g_wake_write = fds[1];
    g_stop = 0;
    g_resized = g_suspend = g_continued = false;
    g_continues = 0;
    g_terminating = 0;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : RECORDED) sigaddset(&action.sa_mask, sig);
    // No SA_RESTART: a blocked write must come back with EINTR so that a
    // terminating signal is acted on.
    action.sa_flags = 0;
    for (int i = 0; i < COUNT; ++i) sigaction(RECORDED[i], &action, &g_previous[i]);
    struct sigaction fatal {};
    fatal.sa_handler = on_fatal_signal;
    sigemptyset(&fatal.sa_mask);
    fatal.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    for (int i = 0; i < FATAL_COUNT; ++i) sigaction(FATAL[i], &fatal, &g_previous_fatal[i]);
    g_installed = true;
}

void uninstall() noexcept {
    if (!g_installed) return;
    disarm_mode_restore();
    disarm_screen_restore();
    for (int i = 0; i < FATAL_COUNT; ++i) sigaction(FATAL[i], &g_previous_fatal[i], nullptr);
    for (int i = 0; i < COUNT; ++i) sigaction(RECORDED[i], &g_previous[i], nullptr);
    close(g_wake_write.exchange(-1));
    close(g_wake_read);
    g_wake_read = -1;
    g_installed = false;
}

int wake_fd() { return g_wake_read; }

void drain_wake() noexcept {
    char buffer[64];
    while (g_wake_read >= 0 && read(g_wake_read, buffer, sizeof buffer) > 0) {
    }
}

void arm_mode_restore(int fd, const termios& mode) noexcept {
    g_mode_armed = false;
    g_mode_fd = fd;
    g_mode = mode;
    g_mode_armed = true;
}

void disarm_mode_restore() noexcept { g_mode_armed = false; }

void arm_screen_restore(int fd, std::string_view text) noexcept {
    g_screen_armed = false;
    g_screen_fd = fd;
    g_screen_text = text.data();
    g_screen_length = text.size();
    g_screen_armed = true;
}

void disarm_screen_restore() noexcept { g_screen_armed = false; }

namespace {

// A process's stat line, empty once it is gone: a process may end while the
// others are looked at, and a read of its file then fails (which a stream
// would throw on, ending the game at a Ctrl+Z).
std::string process_stat(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

bool stop_would_be_dropped() {
    const pid_t group = getpgrp();
    const pid_t session = getsid(0);
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool orphaned = true;
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = process_stat("/proc/" + pid + "/stat");
        // After the command name in parentheses: state, ppid, pgrp.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = '?';
        long parent = 0, member_group = 0;
        if (!(rest >> state >> parent >> member_group) || member_group != group || state == 'Z') continue;
        const auto parent_pid = static_cast<pid_t>(parent);
        if (parent_pid > 0 && getpgid(parent_pid) != group && getsid(parent_pid) == session) {
            orphaned = false;
            break;
        }
    }
    closedir(proc);
    return orphaned;
}

void stop_process_group() noexcept {
    struct sigaction stop {};
    struct sigaction ours {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp, previous;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &previous);
    // Delivered to this process before kill returns: it stops here, or goes
    // on at once where the group is orphaned.
    kill(0, SIGTSTP);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

bool stop_requested() { return g_stop > 0; }
int stop_requests() { return g_stop; }
int terminating_signal() { return g_terminating; }
bool suspend_pending() { return g_suspend; }
bool take_resized() { return g_resized.exchange(false); }
bool take_suspend() { return g_suspend.exchange(false); }
bool take_continued() { return g_continued.exchange(false); }
unsigned continues() { return g_continues; }

}  // namespace terminal_signals
