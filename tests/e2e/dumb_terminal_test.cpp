// A terminal that cannot show the screen (TERM unset, empty or "dumb"): one
// message, status 2, and the terminal's mode and screen as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_driver.h"

namespace {

using namespace game_e2e;

// Runs both programs under all three settings, six runs in all, and sends no key, so each program
// has to end by itself.
TEST(DumbTerminalE2E, NoCursorAddressingNoScreen) {
    // Each entry lists the strings to add to the environment: the empty list adds no TERM at all,
    // while "TERM=" sets it to empty text.
    const std::vector<std::string> terms[] = {{}, {"TERM="}, {"TERM=dumb"}};
    for (const char* name : {"zervokant", "kestrima.prg"}) {
        for (const auto& term : terms) {
            SCOPED_TRACE(testing::Message() << name << " " << (term.empty() ? "TERM unset" : term.front()));
            PtyProgram::Options options;
            options.argv = {built(name)};
            options.environment = {"LANG=C.UTF-8"};
            options.environment.insert(options.environment.end(), term.begin(), term.end());
            PtyProgram p(options);
            const auto end = p.wait_exit();
            // The wait may come back without a result, so this is tested before end is
            // dereferenced.
            ASSERT_TRUE(end);
            EXPECT_TRUE(end->exited);
            EXPECT_EQ(end->code, 2);
            EXPECT_NE(p.screen_text().find("needs a terminal with cursor addressing and colours"), std::string::npos)
                << p.screen_text();
            EXPECT_NE(p.screen_text().find("χρειάζεται τερματικό με θέση δρομέα και χρώματα"), std::string::npos);
            EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << "no escape sequence was written";
            EXPECT_EQ(std::count(p.output().begin(), p.output().end(), '\n'), 2) << "the English line, then the Greek";
            EXPECT_FALSE(p.alternate_screen());
            std::string differences;
            // Compares the mode after the exit with the one held at the start; same_mode receives
            // a string for the differences, which is printed on failure.
            EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode(), &differences)) << differences;
        }
    }
}

}  // namespace
