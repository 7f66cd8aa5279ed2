// The console probe's driver: its options, its sample screen and its key line.
#include "probe_driver.h"

#include <termios.h>

namespace probe_e2e {

// Starts the console probe and recognises its state by polling the emulated screen through
// wait_until. Call shows_sample or start_keys before reading anything else, since a frame can
// arrive in pieces.
PtyProgram::Options probe(std::vector<std::string> args) {
    PtyProgram::Options options;
    options.argv = {ZK_CONSOLE_PROBE};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    return options;
}

testing::AssertionResult raw(const PtyProgram& p) {
    const termios mode = p.terminal_mode();
    if ((mode.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) != 0 || (mode.c_iflag & (ICRNL | IXON)) != 0)
        return testing::AssertionFailure() << "not in raw mode: c_lflag " << mode.c_lflag << ", c_iflag "
                                           << mode.c_iflag;
    return testing::AssertionSuccess();
}

bool shows_sample(PtyProgram& p) {
    return p.wait_until([&] {
        // The first row, the last cell and the cursor position together show that the frame is
        // complete.
        return p.row_text(1).ends_with("probe ready") && p.cell(25, 80).text == "Z" && p.cursor_row() == 10 &&
               p.cursor_column() == 20;
    });
}

// A failed ASSERT leaves this function but not its caller, which goes on unless it checks for a
// fatal failure.
void start_keys(PtyProgram& p) {
    ASSERT_TRUE(shows_sample(p));
    ASSERT_TRUE(p.alternate_screen());
}

bool shows_last_key(PtyProgram& p, int count, const std::string& codes) {
    const std::string want = "keys: " + std::to_string(count) + " last: " + codes;
    return p.wait_until([&] { return p.row_text(5) == want; });
}

}  // namespace probe_e2e
