// The ending checks: the mode compared flag by flag, the cursor and the screen
// as the emulated terminal shows them, the status from wait4.
#include "terminal_checks.h"

#include <string>

testing::AssertionResult restored(const PtyProgram& p) {
    std::string differences;
    if (!same_mode(p.terminal_mode(), p.initial_mode(), &differences))
        return testing::AssertionFailure() << "terminal mode differs: " << differences;
    if (!p.cursor_shown_last() || !p.cursor_visible()) return testing::AssertionFailure() << "cursor left hidden";
    if (p.alternate_screen() || p.output().find("\x1b[?1049l") == std::string::npos)
        return testing::AssertionFailure() << "still on the alternate screen";
    return testing::AssertionSuccess();
}

testing::AssertionResult ends_restored(PtyProgram& p, int code, PtyProgram::Timeout timeout) {
    const auto end = p.wait_exit(timeout);
    if (!end) return testing::AssertionFailure() << "still running:\n" << p.screen_text();
    if (!end->exited) return testing::AssertionFailure() << "killed by signal " << end->signal;
    if (end->code != code) return testing::AssertionFailure() << "exit status " << end->code << ", not " << code;
    return restored(p);
}
