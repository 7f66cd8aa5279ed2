// A real interactive bash on the pseudo-terminal, for the tests of job
// control: the shell's prompt, its reports and the processes of its session.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pty_harness.h"

namespace job_shell {

// bash -i without start files, prompting "$ ".
PtyProgram::Options interactive_bash();

// The last row with text on it.
std::string last_line(const PtyProgram& p);

// Waits until the shell prompts again on the main screen.
testing::AssertionResult at_prompt(PtyProgram& p);

// The shell is back at its prompt on the main screen, the job reported stopped.
testing::AssertionResult reports_stopped(PtyProgram& p);

// A process as /proc/<pid>/stat tells it.
struct ProcessState {
    pid_t pid = 0;
    char state = '?';    // 'T' stopped, 'S' sleeping, 'R' running, 'Z' ended, not yet reaped
    long cpu_ticks = 0;  // user + system
    int exit_code = -1;  // of a zombie: the status as wait(2) gives it
};

// The process of session `session` whose command name is `name`.
std::optional<ProcessState> find_process(pid_t session, const std::string& name);

}  // namespace job_shell
