// Job control with a real interactive bash: Ctrl+Z stops the whole job even
// when the game is not the shell's direct child, `bg` leaves it waiting
// without CPU, `fg` brings it back whole; with no job control it goes on, the terminal untouched.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "game_driver.h"
#include "job_shell.h"

namespace {

using namespace game_e2e;
using namespace job_shell;
using namespace std::chrono_literals;

class GameUnderBash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.wait_until([&] { return last_line(shell) == "$"; })) << shell.screen_text();
        // Not the shell's own child: `sh` stands between, as `make` does.
        shell.send("sh -c '" + built("zervokant") + "; echo the game has ended'\r");
        ASSERT_TRUE(shows_title(shell));
    }

    // Brings the job back with `fg`: the whole title again, and it answers.
    void bring_back() {
        const std::size_t before = shell.output().size();
        shell.send("fg\r");
        ASSERT_TRUE(shows_title(shell));
        EXPECT_TRUE(shell.alternate_screen());
        EXPECT_NE(shell.output().find("\x1b[2J", before), std::string::npos) << "a full repaint";
        shell.send("\r");
        ASSERT_TRUE(shows_help_page(shell, 1));
    }

    void end_game() {
        shell.send("\x03");
        shell.send("x");
        ASSERT_TRUE(shell.wait_for_text("the game has ended")) << shell.screen_text();
        ASSERT_TRUE(shell.wait_until([&] { return last_line(shell) == "$"; })) << shell.screen_text();
        EXPECT_FALSE(shell.alternate_screen());
    }

    PtyProgram shell{interactive_bash()};
};

TEST_F(GameUnderBash, CtrlZStopsTheJobAndFgRepaints) {
    shell.send("\x1a");
    ASSERT_TRUE(reports_stopped(shell));
    // Stopped with the rest of its group (bash may see `sh` stop first).
    EXPECT_TRUE(shell.wait_until([&] {
        const auto game = find_process(shell.pid(), "zervokant");
        return game && game->state == 'T';
    }));
    bring_back();
    end_game();
}

// A continue that comes while the game is still giving the terminal back
// (its way out held by output suspended) makes the stop void, as the kernel
// drops a stop still pending when SIGCONT comes: the game goes on.
TEST_F(GameUnderBash, AContinueDuringTheSuspendLetsItGoOn) {
    const auto game = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(game);
    shell.suspend_output(true);
    ASSERT_TRUE(signal_taken(game->pid, SIGTSTP, 10s));
    // The way out waits for the terminal (or gives up after half a second):
    // the continue comes meanwhile.
    ASSERT_TRUE(shell.wait_until([&] { return waits_to_write(game->pid); }, 10s)) << "no way out under way";
    ASSERT_TRUE(signal_taken(game->pid, SIGCONT, 10s));
    shell.suspend_output(false);
    // The title drawn again, whole, and answering: not stopped.
    ASSERT_TRUE(shows_title(shell));
    shell.send("\r");
    ASSERT_TRUE(shows_help_page(shell, 1));
    EXPECT_EQ(shell.screen_text().find("Stopped"), std::string::npos);
    end_game();
}

TEST_F(GameUnderBash, InTheBackgroundItWaitsWithoutCpuUntilFg) {
    shell.send("\x1a");
    ASSERT_TRUE(reports_stopped(shell));
    shell.send("bg\r");
    // Continued in the background, the game cannot take the terminal back:
    // it is stopped again (SIGTTOU), and stays so.
    // bash echoes the job with its " &" (wrapped where the path is long) and
    // prompts again.
    ASSERT_TRUE(shell.wait_until([&] {
        const std::string text = shell.screen_text();
        const std::size_t at = text.rfind("$ bg");
        return at != std::string::npos && text.find('&', at) != std::string::npos && last_line(shell) == "$";
    })) << shell.screen_text();
    // Between the continue and the stop the job runs for a moment: the game
    // stopped again is the sign, and then bash says so once it has seen it.
    std::optional<ProcessState> game;
    ASSERT_TRUE(shell.wait_until([&] {
        game = find_process(shell.pid(), "zervokant");
        return game && game->state == 'T';
    })) << "not stopped again in the background";
    ASSERT_TRUE(shell.wait_until(
        [&] {
            const std::size_t before = shell.output().size();
            shell.send("jobs\r");
            shell.wait_until([&] { return shell.output().find("$ ", before) != std::string::npos; });
            return shell.output().find("Stopped", before) != std::string::npos;
        },
        10s))
        << shell.screen_text();
    // A window in which a process that spins would be seen using CPU.
    shell.settle(500ms);
    const auto later = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->state, 'T');
    EXPECT_EQ(later->cpu_ticks, game->cpu_ticks) << "no CPU while waiting in the background";
    bring_back();
    end_game();
}

// Started straight on the terminal the game leads its own session, and under
// `sh -c` it shares the shell's group: either way no shell can continue it,
// the kernel would drop the stop, and Ctrl+Z leaves the terminal as it is, so
// that a Ctrl+\\ typed right after it is a key like any other.
TEST(GameJobControlE2E, WithoutJobControlCtrlZLeavesTheTerminalAlone) {
    for (const bool under_sh : {false, true}) {
        SCOPED_TRACE(under_sh ? "under sh -c" : "leading its session");
        PtyProgram::Options options = game_options();
        if (under_sh) options.argv = {"/bin/sh", "-c", built("zervokant") + "; echo the game has ended"};
        PtyProgram p(options);
        ASSERT_TRUE(shows_title(p));
        const std::size_t before = p.output().size();
        p.send("\x1a");
        p.send("\x1c");
        // The Ctrl+\\ is the key that leaves the title (it did not end the
        // game, which ends by the stop request below).
        ASSERT_TRUE(shows_menu(p));
        EXPECT_EQ(p.output().find("\x1b[?1049l", before), std::string::npos) << "the terminal was given back";
        end_by_stop_request(p, "\r");
    }
}

}  // namespace
