// Signal handlers that only record: atomic flags and a byte in a self-pipe.
#include "console/device/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace terminal_signals {
namespace {

constexpr int HANDLED[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int COUNT = sizeof HANDLED / sizeof HANDLED[0];

std::atomic<bool> g_stop{false};
std::atomic<bool> g_resized{false};
std::atomic<bool> g_suspend{false};
std::atomic<bool> g_continued{false};
std::atomic<int> g_fatal{0};
std::atomic<int> g_wake_write{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

int g_wake_read = -1;
bool g_installed = false;
struct sigaction g_previous[COUNT];

void on_signal(int sig) {
    const int saved_errno = errno;
    switch (sig) {
        case SIGINT: g_stop = true; break;
        case SIGWINCH: g_resized = true; break;
        case SIGTSTP: g_suspend = true; break;
        case SIGCONT: g_continued = true; break;
        default:
            // A second terminating signal means the main flow did not get to
            // act on the first: take the default action now.
            if (g_fatal.exchange(sig) != 0) {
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

void install() {
    if (g_installed) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    g_wake_read = fds[0];
    g_wake_write = fds[1];
    g_stop = g_resized = g_suspend = g_continued = false;
    g_fatal = 0;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : HANDLED) sigaddset(&action.sa_mask, sig);
    // No SA_RESTART: a blocked write must come back with EINTR so that a
    // terminating signal is acted on.
    action.sa_flags = 0;
    for (int i = 0; i < COUNT; ++i) sigaction(HANDLED[i], &action, &g_previous[i]);
    g_installed = true;
}

void uninstall() noexcept {
    if (!g_installed) return;
    for (int i = 0; i < COUNT; ++i) sigaction(HANDLED[i], &g_previous[i], nullptr);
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

bool stop_requested() { return g_stop; }
int fatal_signal() { return g_fatal; }
bool take_resized() { return g_resized.exchange(false); }
bool take_suspend() { return g_suspend.exchange(false); }
bool take_continued() { return g_continued.exchange(false); }

}  // namespace terminal_signals
