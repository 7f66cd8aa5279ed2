// The signals the terminal device acts on. The handlers only record the signal
// in a flag and write a byte to a self-pipe that wakes the device's waits.
#pragma once

namespace terminal_signals {

// Installs the handlers (SIGINT, SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP,
// SIGQUIT) and the self-pipe; clears every flag. Throws std::system_error.
void install();
// Puts the previous handlers back and closes the pipe. Safe to call twice.
void uninstall() noexcept;

// The read end of the self-pipe (-1 when not installed), and emptying it.
int wake_fd();
void drain_wake() noexcept;

// SIGINT from outside: the stop request. Never cleared while installed.
bool stop_requested();
// The terminating signal received (SIGTERM, SIGHUP, SIGQUIT), or 0.
int fatal_signal();
// Each returns whether the signal came since the last call, and clears it.
bool take_resized();
bool take_suspend();
bool take_continued();

}  // namespace terminal_signals
