// A terminating signal for a game that is not in the terminal's foreground
// (suspended by Ctrl+Z, or continued with `bg`): it ends at once with the
// signal's status and leaves the terminal as the shell has it.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "game_driver.h"
#include "job_shell.h"

namespace {

using namespace game_e2e;
using namespace job_shell;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(GameSuspendedE2E, KillEndsTheJobAtOnceWith143AndTheTerminalAsItWas) {
    for (const bool continued_in_background : {false, true}) {
        SCOPED_TRACE(continued_in_background ? "after bg" : "after Ctrl+Z");
        PtyProgram shell(interactive_bash());
        ASSERT_TRUE(at_prompt(shell));
        shell.send(built("zervokant") + "\r");
        ASSERT_TRUE(shows_title(shell));
        const auto started = find_process(shell.pid(), "zervokant");
        ASSERT_TRUE(started);
        const pid_t game_pid = started->pid;
        shell.send("\x1a");
        ASSERT_TRUE(reports_stopped(shell));
        if (continued_in_background) {
            shell.send("bg\r");
            // Continued, it tries to take the terminal back and is stopped by
            // the kernel (SIGTTOU) before it has changed anything.
            ASSERT_TRUE(shell.wait_until([&] {
                const auto game = find_process(shell.pid(), "zervokant");
                return game && game->state == 'T' && last_line(shell) == "$";
            })) << shell.screen_text();
        }
        shell.settle(200ms);
        const termios before = shell.terminal_mode();
        const std::size_t from = shell.output().size();

        const auto sent = Clock::now();
        shell.send("kill %1\r");
        // bash continues a stopped job before it sends the signal; a game
        // that ran in between has tried the terminal and been stopped again
        // (SIGTTOU) with the signal pending. Continued once more, it takes it.
        ASSERT_TRUE(shell.wait_until(
            [&] { return shell.output().find("kill %1", from) != std::string::npos && last_line(shell) == "$"; }));
        kill(game_pid, SIGCONT);
        // Ended: gone, reaped by bash, or a zombie that bash has not reaped
        // yet (bash may leave one unreaped, and the job listed as stopped,
        // when it stopped again and ended while bash was sending its kill):
        // then its status is read from the kernel.
        std::optional<ProcessState> zombie;
        ASSERT_TRUE(shell.wait_until(
            [&] {
                const auto game = find_process(shell.pid(), "zervokant");
                if (game && game->state == 'Z') zombie = game;
                return !game || zombie;
            },
            10s))
            << "the game still runs:\n" << shell.screen_text();
        const auto took = Clock::now() - sent;
        std::printf("the game ended %.1f ms after kill was typed\n",
                    std::chrono::duration<double, std::milli>(took).count());
        if (zombie) {
            EXPECT_TRUE(WIFEXITED(zombie->exit_code) && WEXITSTATUS(zombie->exit_code) == 128 + SIGTERM)
                << "status " << zombie->exit_code;
        } else {
            // At its next prompt bash reports how the job ended.
            shell.send("\r");
            ASSERT_TRUE(shell.wait_until([&] { return shell.screen_text().find("Exit 143") != std::string::npos; }))
                << shell.screen_text();
        }
        ASSERT_TRUE(at_prompt(shell));
        shell.settle(200ms);
        std::string differences;
        EXPECT_TRUE(same_mode(shell.terminal_mode(), before, &differences)) << differences;
        EXPECT_EQ(shell.output().find("\x1b[?1049", from), std::string::npos) << "the game wrote nothing";
        if (zombie) continue;
        shell.send("jobs; echo \"jobs listed\"\r");
        EXPECT_TRUE(shell.wait_for_text("$ jobs; echo \"jobs listed\"\njobs listed\n$")) << "no job left:\n"
                                                                                     << shell.screen_text();
    }
}

}  // namespace
