// Job control with a real interactive bash: Ctrl+Z stops the whole job even
// when the game is not the shell's direct child, `bg` leaves it waiting
// without CPU, `fg` brings it back whole; with no job control it goes on.
#include <dirent.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game_driver.h"

namespace {

using namespace game_e2e;
using namespace std::chrono_literals;

// A process as /proc/<pid>/stat tells it.
struct ProcessState {
    pid_t pid = 0;
    char state = '?';  // 'T' stopped, 'S' sleeping, 'R' running
    long cpu_ticks = 0;  // user + system
};

// The process of session `session` whose command name is `name`.
std::optional<ProcessState> find_process(pid_t session, const std::string& name) {
    DIR* proc = opendir("/proc");
    if (!proc) return std::nullopt;
    std::optional<ProcessState> found;
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file("/proc/" + pid + "/stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
        if (sid != session) continue;
        s.pid = static_cast<pid_t>(std::stol(pid));
        s.cpu_ticks = utime + stime;
        found = s;
    }
    closedir(proc);
    return found;
}

PtyProgram::Options interactive_bash() {
    PtyProgram::Options options;
    options.argv = {"/bin/bash", "--norc", "--noprofile", "-i"};
    options.environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "PS1=$ ", "PATH=/usr/bin:/bin",
                           "HISTFILE=/dev/null"};
    return options;
}

// The last row with text on it.
std::string last_line(const PtyProgram& p) {
    for (int r = 25; r >= 1; --r)
        if (!p.row_text(r).empty()) return p.row_text(r);
    return {};
}

// The shell is back at its prompt on the main screen, the job reported stopped.
testing::AssertionResult shell_reports_stopped(PtyProgram& p) {
    const bool ok = p.wait_until([&] {
        return !p.alternate_screen() && p.screen_text().find("Stopped") != std::string::npos && last_line(p) == "$";
    });
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the shell did not report the job stopped:\n" << p.screen_text();
}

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
    ASSERT_TRUE(shell_reports_stopped(shell));
    const auto game = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state, 'T');
    bring_back();
    end_game();
}

TEST_F(GameUnderBash, InTheBackgroundItWaitsWithoutCpuUntilFg) {
    shell.send("\x1a");
    ASSERT_TRUE(shell_reports_stopped(shell));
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
    shell.settle(200ms);
    shell.send("jobs\r");
    ASSERT_TRUE(shell.wait_for_text("$ jobs\n[1]+  Stopped")) << shell.screen_text();
    const auto game = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state, 'T');
    shell.settle(500ms);
    const auto later = find_process(shell.pid(), "zervokant");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->state, 'T');
    EXPECT_EQ(later->cpu_ticks, game->cpu_ticks) << "no CPU while waiting in the background";
    bring_back();
    end_game();
}

// Started straight on the terminal, the game leads its own session: there is
// no shell to take the terminal, so Ctrl+Z gives the terminal back for a
// moment and the game goes on.
TEST(GameJobControlE2E, WithoutJobControlCtrlZStopsNothing) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    const std::size_t before = p.output().size();
    p.send("\x1a");
    EXPECT_FALSE(p.wait_stopped(300ms));
    ASSERT_TRUE(shows_title(p));
    EXPECT_NE(p.output().find("\x1b[?1049l", before), std::string::npos) << "the terminal was given back";
    EXPECT_NE(p.output().find("\x1b[2J", p.output().find("\x1b[?1049h", before)), std::string::npos)
        << "then a full repaint";
    p.send("\r");
    ASSERT_TRUE(shows_help_page(p, 1));
    end_by_stop_request(p, "x");
}

}  // namespace
