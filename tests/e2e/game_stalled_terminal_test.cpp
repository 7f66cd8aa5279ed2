// The game on a terminal that takes no more output, a reader that stopped or
// output suspended (tcflow): a terminating signal, a second Ctrl+C and a
// suspend are still acted on at once, the saved mode set back.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "game_driver.h"
#include "job_shell.h"

namespace {

using namespace game_e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reading nothing, waits until `pid` sleeps in a write the terminal does
// not take.
bool blocked_writing(pid_t pid) {
    const auto deadline = Clock::now() + 10s;
    while (!waits_to_write(pid)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The game at its first help page, then made to write to a terminal that
// takes nothing: its reader stops (each window change repaints the whole
// screen, until the terminal's buffers are full), or its output is suspended.
void stall(PtyProgram& p, bool reader_stops) {
    ASSERT_TRUE(shows_title(p));
    p.send("\r");
    ASSERT_TRUE(shows_help_page(p, 1));
    if (reader_stops) {
        for (int i = 0; i < 200 && !p.waits_on_terminal(); ++i) {
            p.resize(i % 2 ? 25 : 26, 80);
            ASSERT_TRUE(p.signal_taken(SIGWINCH));
            std::this_thread::sleep_for(5ms);
        }
    } else {
        p.suspend_output(true);
        p.send(" ");
    }
    ASSERT_TRUE(blocked_writing(p.pid()));
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string stall_name(bool reader_stops) { return reader_stops ? "a reader that stops" : "output suspended"; }

TEST(GameStalledTerminalE2E, TerminatingSignalsEndItAtOnceAndSetTheModeBack) {
    for (const bool reader_stops : {true, false}) {
        for (const int signals : {1, 2}) {
            SCOPED_TRACE(stall_name(reader_stops) + ", " + std::to_string(signals) + " SIGTERM");
            PtyProgram p(game_options());
            ASSERT_NO_FATAL_FAILURE(stall(p, reader_stops));
            const auto sent = Clock::now();
            p.signal(SIGTERM);
            if (signals == 2) {
                // The second while the first is acted on: the way out waits
                // for the terminal, holding its write.
                ASSERT_TRUE(blocked_writing(p.pid()));
                p.signal(SIGTERM);
            }
            const auto end = p.wait_exit_unread(10s);
            ASSERT_TRUE(end) << "still running after a terminating signal";
            std::printf("ended %.0f ms after the first SIGTERM\n", ms_since(sent));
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

// The second Ctrl+C, typed or sent as SIGINT, while a frame waits for the
// terminal: the player means it now, whether or not the frame ever gets out.
TEST(GameStalledTerminalE2E, ASecondStopRequestEndsItAtOnce) {
    for (const bool reader_stops : {true, false}) {
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(stall_name(reader_stops) + (typed ? ", Ctrl+C typed" : ", SIGINT"));
            PtyProgram p(game_options());
            ASSERT_NO_FATAL_FAILURE(stall(p, reader_stops));
            const auto sent = Clock::now();
            for (int i = 0; i < 2; ++i) {
                if (typed) p.send("\x03");
                else ASSERT_TRUE(signal_taken(p.pid(), SIGINT, 10s));
            }
            const auto end = p.wait_exit_unread(10s);
            ASSERT_TRUE(end) << "still running after a second Ctrl+C";
            std::printf("ended %.0f ms after the two\n", ms_since(sent));
            EXPECT_TRUE(end->exited && end->code == 0);
            std::string differences;
            EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode(), &differences)) << differences;
            if (!reader_stops) p.suspend_output(false);
        }
    }
}

// Ctrl+Z, typed or sent as SIGTSTP, while a frame waits for a terminal whose
// output is suspended: the job stops all the same, and `fg` brings the screen
// back whole once output flows again (the way out, given up on the stalled
// terminal, may have left the alternate screen on).
TEST(GameStalledTerminalE2E, ASuspendStopsTheJobAtOnce) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "Ctrl+Z typed" : "SIGTSTP");
        PtyProgram shell(job_shell::interactive_bash());
        ASSERT_TRUE(job_shell::at_prompt(shell));
        shell.send(built("zervokant") + "\r");
        ASSERT_TRUE(shows_title(shell));
        const auto game = job_shell::find_process(shell.pid(), "zervokant");
        ASSERT_TRUE(game);
        shell.suspend_output(true);
        shell.send("\r");
        ASSERT_TRUE(blocked_writing(game->pid));
        const auto sent = Clock::now();
        if (typed) shell.send("\x1a");
        else kill(game->pid, SIGTSTP);
        const auto deadline = Clock::now() + 10s;
        bool stopped = false;
        while (Clock::now() < deadline) {
            const auto now = job_shell::find_process(shell.pid(), "zervokant");
            if ((stopped = now && now->state == 'T')) break;
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(stopped) << "not stopped 10 s after the suspend";
        std::printf("stopped %.0f ms after the suspend\n", ms_since(sent));
        shell.suspend_output(false);
        // The way out gave up on the stalled terminal: the shell's report may
        // be on the alternate screen still.
        ASSERT_TRUE(shell.wait_until([&] {
            return shell.screen_text().find("Stopped") != std::string::npos && job_shell::last_line(shell) == "$";
        })) << shell.screen_text();
        shell.send("fg\r");
        ASSERT_TRUE(shows_help_page(shell, 1));
        shell.send("\x03x");
        EXPECT_TRUE(job_shell::at_prompt(shell));
    }
}

// Output suspended while the terminal is given back: the restoring write
// holds on through the signals that come meanwhile (here a window change),
// so the main screen is back once the terminal takes output again.
TEST(GameStalledTerminalE2E, ASignalDuringTheRestoringWriteDoesNotCutItShort) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    p.suspend_output(true);
    ASSERT_TRUE(p.signal_taken(SIGTERM));
    ASSERT_TRUE(blocked_writing(p.pid())) << "the way out does not wait for the terminal";
    p.resize(26, 80);
    ASSERT_TRUE(p.signal_taken(SIGWINCH));
    ASSERT_TRUE(blocked_writing(p.pid())) << "the window change cut the restoring write short";
    p.suspend_output(false);
    EXPECT_TRUE(ends_restored(p, 128 + SIGTERM));
}

}  // namespace
