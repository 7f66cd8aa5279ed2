// The signals the terminal device acts on. The handlers only record the signal
// in a flag and write a byte to a self-pipe that wakes the device's waits;
// a fatal signal restores the terminal in the handler itself and ends.
#pragma once

#include <termios.h>

#include <string_view>

namespace terminal_signals {

// Installs the handlers (the recorded signals SIGINT, SIGWINCH, SIGTSTP,
// SIGCONT and the terminating SIGTERM, SIGHUP, SIGQUIT; the fatal signals
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE)
// and the self-pipe; clears every flag. `terminal_fd` is the terminal whose
// foreground a terminating signal asks about. Throws std::system_error.
void install(int terminal_fd);
// Puts the previous handlers back and closes the pipe. Safe to call twice.
void uninstall() noexcept;

// The read end of the self-pipe (-1 when not installed), and emptying it.
int wake_fd();
void drain_wake() noexcept;

// What a fatal signal puts back before it takes its default action: the
// terminal mode `mode` on `fd`, and the bytes `text` (which must outlive the
// arming) written to `fd`. Each is disarmed once the device has undone it.
void arm_mode_restore(int fd, const termios& mode) noexcept;
void disarm_mode_restore() noexcept;
void arm_screen_restore(int fd, std::string_view text) noexcept;
void disarm_screen_restore() noexcept;

// Writes `bytes` to the terminal on the way out, giving up once it has taken
// nothing for about half a second in all (a reader that stopped, output
// suspended); signals meanwhile do not cut the wait short. Whether all got
// out. Async-signal-safe: the handlers use it too.
bool write_on_the_way_out(int fd, std::string_view bytes) noexcept;

// Whether the kernel would drop a stop of this process group: the group is
// orphaned (no member has a parent in another group of the session, so no
// job-control shell is there to continue it), as under `xterm -e` or
// `tmux new`. When /proc cannot tell, false: stop as a shell expects.
bool stop_would_be_dropped();

// Stops the whole process group as a job-control shell expects (SIGTSTP at
// its default action). Returns once the process runs again, or at once in an
// orphaned group, where the kernel drops the signal.
void stop_process_group() noexcept;

// SIGINT from outside: the stop request. Never cleared while installed.
bool stop_requested();
// How many times SIGINT came.
int stop_requests();
// The terminating signal received (SIGTERM, SIGHUP, SIGQUIT), or 0.
int terminating_signal();
// Whether SIGTSTP came and has not been taken yet (see take_suspend).
bool suspend_pending();
// Each returns whether the signal came since the last call, and clears it.
bool take_resized();
bool take_suspend();
bool take_continued();
// How many times SIGCONT came: a stop asked before the last continue is void.
unsigned continues();

}  // namespace terminal_signals
