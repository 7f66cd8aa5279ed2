// A window made smaller than 80x24 during a game: the notice, the game going
// on meanwhile, and the whole screen back as it was once the window is large again.
#include <gtest/gtest.h>

#include "game_driver.h"

namespace {

using namespace game_e2e;

// Every cell with its colours, and the cursor.
std::string picture(const PtyProgram& p) {
    std::string s;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const ShownCell cell = p.cell(r, c);
            s += cell.text + static_cast<char>('a' + dos_color(cell.fg)) + static_cast<char>('a' + dos_color(cell.bg)) +
                 (cell.blink ? "*" : "");
        }
        s += '\n';
    }
    return s + "cursor " + std::to_string(p.cursor_row()) + "," + std::to_string(p.cursor_column()) +
           (p.cursor_visible() ? " shown" : " hidden");
}

testing::AssertionResult shows_notice(PtyProgram& p, int rows, int columns) {
    const std::string now = std::to_string(columns) + "x" + std::to_string(rows) + ".";
    if (!p.wait_for_text("It needs 80x24, now " + now))
        return testing::AssertionFailure() << "no notice for " << now << "\n" << p.screen_text();
    if (p.screen_text().find("Χρειάζεται 80x24, τώρα " + now) == std::string::npos)
        return testing::AssertionFailure() << "no Greek notice\n" << p.screen_text();
    if (p.screen_text().find("Ο παίκτης") != std::string::npos)
        return testing::AssertionFailure() << "the board is still shown\n" << p.screen_text();
    return testing::AssertionSuccess();
}

TEST(GameResizeE2E, ASmallWindowShowsTheNoticeAndThenTheScreenAsItWas) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {3, 4, 5}});

    // Too small while the computer's mark slides: the slide goes on unseen
    // and is seen again, whole, once the window is large enough (its pace is
    // the benchmark's to measure).
    {
        const auto mark = MarkWatch::computer(p);
        p.send("2");
        ASSERT_TRUE(p.wait_until([&] { return !mark.sightings().empty(); }, SLIDE_TIMEOUT));
        p.resize(23, 80);
        ASSERT_TRUE(shows_notice(p, 23, 80));
        p.resize(25, 80);
        ASSERT_TRUE(shows_number_question(p));
        EXPECT_TRUE(mark.slid(2, 43, COMPUTER_MARK_COLUMN, 2));
    }
    EXPECT_TRUE(shows_board(p, 'k', {1, 4, 5}));

    // At a question, with an analysis beside the board: shrunk in both
    // directions, then back to 80x25, every cell as before.
    p.send("A\r");
    ASSERT_TRUE(shows_number_question(p, false));
    const std::string before = picture(p);
    p.resize(25, 79);
    ASSERT_TRUE(shows_notice(p, 25, 79));
    p.resize(20, 70);
    ASSERT_TRUE(shows_notice(p, 20, 70));
    p.resize(25, 80);
    EXPECT_TRUE(p.wait_until([&] { return picture(p) == before; })) << picture(p) << "\nwanted\n" << before;

    // A larger window is large enough: the screen stays at the top left.
    const std::size_t sent = p.output().size();
    p.resize(30, 100);
    ASSERT_TRUE(p.wait_until([&] { return p.output().size() > sent && picture(p) == before; }))
        << p.screen_text();
    for (int r = 26; r <= 30; ++r) EXPECT_EQ(p.row_text(r), "") << r;
    for (int r = 1; r <= 30; ++r)
        for (int c = 81; c <= 100; ++c) EXPECT_EQ(p.cell(r, c).text, " ") << r << "," << c;
    p.resize(25, 80);
    ASSERT_TRUE(p.wait_until([&] { return picture(p) == before; }));

    // And the game goes on from there.
    p.send("N\r");
    EXPECT_TRUE(shows_replay_question(p));
    end_by_stop_request(p, "1");
}

}  // namespace
