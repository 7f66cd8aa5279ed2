// The interactive shell for the job-control tests, and processes found by
// their session and name in /proc.
#include "job_shell.h"

#include <dirent.h>

#include <sstream>

namespace job_shell {

// Starts bash on the pseudo-terminal and judges from its screen, or from /proc, how a job stands.
// The two waiting functions go through wait_until, which also reads the shell's output, and take a
// bottom line of exactly "$" on the main screen as the sign that bash has the terminal back.
// find_process does not look at the screen: it needs a session id and a command name.
PtyProgram::Options interactive_bash() {
    PtyProgram::Options options;
    options.argv = {"/bin/bash", "--norc", "--noprofile", "-i"};
    options.environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "PS1=$ ", "PATH=/usr/bin:/bin",
                           "HISTFILE=/dev/null"};
    return options;
}

std::string last_line(const PtyProgram& p) {
    // The scan starts at row 25, the default height in Options. row_text drops trailing blanks, so
    // the prompt "$ " is returned as "$".
    for (int r = 25; r >= 1; --r)
        if (!p.row_text(r).empty()) return p.row_text(r);
    return {};
}

testing::AssertionResult at_prompt(PtyProgram& p) {
    if (p.wait_until([&] { return !p.alternate_screen() && last_line(p) == "$"; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the shell did not prompt again:\n" << p.screen_text();
}

testing::AssertionResult reports_stopped(PtyProgram& p) {
    const bool ok = p.wait_until([&] {
        return !p.alternate_screen() && p.screen_text().find("Stopped") != std::string::npos && last_line(p) == "$";
    });
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the shell did not report the job stopped:\n" << p.screen_text();
}

std::optional<ProcessState> find_process(pid_t session, const std::string& name) {
    DIR* proc = opendir("/proc");
    if (!proc) return std::nullopt;
    std::optional<ProcessState> found;
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = proc_text("/proc/" + pid + "/stat");
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (stat.substr(open + 1, close - open - 1) != name) continue;
        // After the name: state, ppid, pgrp, session, tty, tpgid, flags,
        // minflt, cminflt, majflt, cmajflt, utime, stime.
        std::istringstream rest(stat.substr(close + 2));
        ProcessState s;
        long ppid = 0, pgrp = 0, sid = 0, skip = 0, utime = 0, stime = 0;
        rest >> s.state >> ppid >> pgrp >> sid;
        for (int i = 0; i < 7; ++i) rest >> skip;
        rest >> utime >> stime;
        // The exit code is the 52nd field, 37 after stime (some between do
        // not fit a long).
        std::string field;
        for (int i = 0; i < 36; ++i) rest >> field;
        long exit_code = -1;
        if (rest >> exit_code) s.exit_code = static_cast<int>(exit_code);
        if (sid != session) continue;
        s.pid = static_cast<pid_t>(std::stol(pid));
        s.cpu_ticks = utime + stime;
        found = s;
    }
    closedir(proc);
    return found;
}

}  // namespace job_shell
