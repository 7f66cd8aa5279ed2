// The game on a terminal that takes no more output, a reader that stopped or
// output suspended (tcflow): a terminating signal still ends it at once, the
// saved mode set back, whether or not the last bytes got out.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "game_driver.h"

namespace {

using namespace game_e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reading nothing, waits until the game sleeps in a write the terminal does
// not take.
bool blocked_writing(const PtyProgram& p) {
    const auto deadline = Clock::now() + 10s;
    while (!p.waits_on_terminal()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(GameStalledTerminalE2E, TerminatingSignalsEndItAtOnceAndSetTheModeBack) {
    for (const bool reader_stops : {true, false}) {
        for (const int signals : {1, 2}) {
            SCOPED_TRACE(std::string(reader_stops ? "a reader that stops" : "output suspended") + ", " +
                         std::to_string(signals) + " SIGTERM");
            PtyProgram p(game_options());
            ASSERT_TRUE(shows_title(p));
            p.send("\r");
            ASSERT_TRUE(shows_help_page(p, 1));
            if (reader_stops) {
                // Each window change repaints the whole screen: nothing is
                // read from here on, until the terminal's buffers are full.
                for (int i = 0; i < 200 && !p.waits_on_terminal(); ++i) {
                    p.resize(i % 2 ? 25 : 26, 80);
                    ASSERT_TRUE(p.signal_taken(SIGWINCH));
                    std::this_thread::sleep_for(5ms);
                }
            } else {
                p.suspend_output(true);
                p.send(" ");
            }
            ASSERT_TRUE(blocked_writing(p));

            const auto sent = Clock::now();
            p.signal(SIGTERM);
            if (signals == 2) {
                // The second while the first is acted on: the way out waits
                // for the terminal for a while.
                std::this_thread::sleep_for(100ms);
                p.signal(SIGTERM);
            }
            const auto end = p.wait_exit_unread(10s);
            const auto took = Clock::now() - sent;
            ASSERT_TRUE(end) << "still running after a terminating signal";
            std::printf("ended %.0f ms after the first SIGTERM\n",
                        std::chrono::duration<double, std::milli>(took).count());
            // Within a second; the margin is for a loaded machine.
            EXPECT_LT(took, 3s);
            if (signals == 1) {
                EXPECT_TRUE(end->exited);
                EXPECT_EQ(end->code, 128 + SIGTERM);
            } else {
                // Whichever acted: exit 143, or the signal's default action.
                EXPECT_TRUE((end->exited && end->code == 128 + SIGTERM) || (end->signaled && end->signal == SIGTERM));
            }
            std::string differences;
            EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode(), &differences)) << differences;
            if (!reader_stops) p.suspend_output(false);
        }
    }
}

// Output suspended for a moment: the restoring write waits for the terminal
// through the signals that come meanwhile (here a window change), so the
// main screen is back once the terminal takes output again.
TEST(GameStalledTerminalE2E, ASignalDuringTheRestoringWriteDoesNotCutItShort) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    p.suspend_output(true);
    ASSERT_TRUE(p.signal_taken(SIGTERM));
    std::this_thread::sleep_for(20ms);
    p.resize(26, 80);
    ASSERT_TRUE(p.signal_taken(SIGWINCH));
    std::this_thread::sleep_for(20ms);
    p.suspend_output(false);
    EXPECT_TRUE(ends_restored(p, 128 + SIGTERM));
}

}  // namespace
