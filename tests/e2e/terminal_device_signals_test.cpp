// Signals from outside and the terminal device: a continue after another
// program changed the mode, terminating signals that pile up while the
// program is stopped, and the stop request sent twice.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "probe_driver.h"
#include "pty_harness.h"
#include "terminal_checks.h"

namespace {

using namespace probe_e2e;

// Stopped, the terminal handed to something that sets its ordinary mode
// (a shell, an editor), continued: raw mode again, so keys neither echo nor
// wait for Enter.
TEST(TerminalDeviceSignalsE2E, ContinuedAfterAnotherProgramChangedTheModeSetsRawModeAgain) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.signal(SIGSTOP);
    ASSERT_TRUE(p.wait_stopped());
    p.set_terminal_mode(p.initial_mode());
    p.signal(SIGCONT);
    ASSERT_TRUE(p.wait_until([&] { return raw(p); })) << raw(p).message();
    p.send("b");
    EXPECT_TRUE(shows_last_key(p, 1, "98")) << "the key waited for Enter";
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

// Both come while the program is stopped; continued, the first is recorded
// for the main flow and the second arrives before the main flow runs: the
// second restores the terminal itself before it ends the program.
TEST(TerminalDeviceSignalsE2E, ASecondTerminatingSignalBeforeTheFirstIsActedOnStillRestores) {
    // Signals pending together are delivered lowest number first.
    for (const auto& [first, second] : {std::pair{SIGHUP, SIGTERM}, std::pair{SIGHUP, SIGQUIT}}) {
        SCOPED_TRACE(std::string(sigabbrev_np(second)) + " after " + sigabbrev_np(first));
        PtyProgram p(probe({"keys"}));
        start_keys(p);
        p.signal(SIGSTOP);
        ASSERT_TRUE(p.wait_stopped());
        p.signal(first);
        p.signal(second);
        p.signal(SIGCONT);
        const auto end = p.wait_exit();
        ASSERT_TRUE(end);
        EXPECT_TRUE(end->signaled && end->signal == second) << "ended by the second, at its default action";
        EXPECT_TRUE(restored(p));
    }
}

// SIGINT is the stop request; the second ends the program at once, as a
// second Ctrl+C does, with no key to wait for.
TEST(TerminalDeviceSignalsE2E, TwoSigintsFromOutsideEndAtOnce) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    ASSERT_TRUE(p.signal_taken(SIGINT));
    EXPECT_TRUE(p.wait_until([&] { return p.waits_for_key(); })) << "one SIGINT waits for the next output";
    ASSERT_TRUE(p.signal_taken(SIGINT));
    EXPECT_TRUE(ends_restored(p));
}

}  // namespace
