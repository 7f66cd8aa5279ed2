// Stops and continues sent from outside in a burst: whatever the order in
// which the game saw them, one `fg` brings it back, running.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game_driver.h"
#include "job_shell.h"

namespace {

using namespace game_e2e;
using namespace job_shell;
using namespace std::chrono_literals;

TEST(GameStopBurstE2E, AfterManyStopsAndContinuesOneFgResumesTheGame) {
    PtyProgram shell(interactive_bash());
    ASSERT_TRUE(at_prompt(shell));
    shell.send(built("zervokant") + "\r");
    ASSERT_TRUE(shows_title(shell));
    const auto game = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(game);
    for (int i = 0; i < 200; ++i) {
        kill(game->pid, SIGTSTP);
        shell.settle(1ms);
        kill(game->pid, SIGCONT);
        shell.settle(1ms);
    }
    shell.settle(500ms);
    // The shell took the terminal back when it saw the job stopped.
    ASSERT_TRUE(at_prompt(shell));
    shell.send("fg\r");
    ASSERT_TRUE(shows_title(shell));
    shell.settle(300ms);
    const auto resumed = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(resumed);
    EXPECT_NE(resumed->state, 'T') << "stopped again after fg";
    shell.send("\r");
    ASSERT_TRUE(shows_help_page(shell, 1));
    shell.send("\x03");
    shell.send("x");
    ASSERT_TRUE(at_prompt(shell));
    EXPECT_FALSE(find_process(shell.pid(), "zervokant"));
}

}  // namespace
