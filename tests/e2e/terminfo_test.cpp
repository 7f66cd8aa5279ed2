// What the terminal's terminfo entry says decides the screen's colours:
// without eight colours, or with NO_COLOR, the game is monochrome, as a
// monochrome adapter showed it, its attributes still apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game_driver.h"

namespace {

using namespace game_e2e;

// Every SGR parameter the program sent.
std::set<int> sgr_parameters(const std::string& output) {
    std::set<int> seen;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 2)) {
        const std::size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || output[end] != 'm') continue;
        std::string params = output.substr(at + 2, end - at - 2) + ";";
        for (std::size_t start = 0, semi; (semi = params.find(';', start)) != std::string::npos; start = semi + 1)
            seen.insert(semi == start ? 0 : std::stoi(params.substr(start, semi - start)));
    }
    return seen;
}

bool any_colour(const std::set<int>& parameters) {
    for (int p : parameters)
        if ((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) return true;
    return false;
}

// Through the setup of 3 and 5 with the computer first, to the person's
// question after its move: the board, the banner and the blinking mark drawn.
void to_after_the_computers_move(PtyProgram& p) {
    ASSERT_NO_FATAL_FAILURE(go_to_setup(p));
    p.send("2");
    ASSERT_TRUE(p.wait_for_text("Για υψηλή,         πατήστε 3"));
    p.send("3");
    ASSERT_TRUE(p.wait_for_text("Από 2 μέχρι 18?"));
    p.send("2\r");
    ASSERT_TRUE(p.wait_for_text("Αλλιώς πατήστε 2"));
    p.send("2");
    ASSERT_TRUE(p.wait_for_text("Αριθμός 1 ( Από 0 μέχρι 99 ) ?"));
    p.send("3\r");
    ASSERT_TRUE(p.wait_for_text("Αριθμός 2 ( Από 0 μέχρι 99 ) ?"));
    p.send("5\r");
    ASSERT_TRUE(p.wait_for_text("Για να παίξει πρώτος ο παίκτης πατήστε 1"));
    p.send("2");
    ASSERT_TRUE(shows_number_question(p));
}

TEST(TerminfoE2E, WithoutColoursTheScreenIsMonochromeItsAttributesApart) {
    const struct {
        std::vector<std::string> environment;
        bool colours;
    } cases[] = {
        {{"TERM=vt100"}, false},
        {{"TERM=vt220"}, false},
        {{"TERM=xterm-256color", "NO_COLOR=1"}, false},
        {{"TERM=xterm-256color", "NO_COLOR="}, true},  // set but empty: no wish stated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.environment.back());
        PtyProgram::Options options = game_options();
        options.environment = c.environment;
        options.environment.push_back("LANG=C.UTF-8");
        PtyProgram p(options);
        ASSERT_NO_FATAL_FAILURE(to_after_the_computers_move(p));
        const std::set<int> sent = sgr_parameters(p.output());
        EXPECT_EQ(any_colour(sent), c.colours);
        if (!c.colours) {
            // The board's numbers and bars in reverse video, the computer's
            // blinking mark underlined as well.
            EXPECT_TRUE(sent.contains(7));
            EXPECT_TRUE(sent.contains(5));
            EXPECT_TRUE(sent.contains(4));
            EXPECT_FALSE(sent.contains(22) || sent.contains(24) || sent.contains(25) || sent.contains(27))
                << "the VT100 knows only SGR 0 to turn attributes off";
        }
        end_by_stop_request(p, "\r");
    }
}

}  // namespace
