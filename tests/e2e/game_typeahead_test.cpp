// Typing ahead on a real terminal: keys typed while a mark slides are kept
// for the next question; Ctrl+C during a slide ends the game at the next frame.
#include <gtest/gtest.h>

#include "game_driver.h"

namespace {

using namespace game_e2e;
using Clock = std::chrono::steady_clock;

bool seen_after(const MarkWatch& mark, Clock::time_point t) {
    return !mark.sightings().empty() && mark.sightings().back().time > t;
}

bool person_mark_on(const PtyProgram& p, int row) {
    for (int c = 39; c <= PERSON_MARK_COLUMN; ++c)
        if (p.cell(row, c).text == "Π" && p.cell(row, c).blink) return true;
    return false;
}

TEST(GameTypeaheadE2E, KeysTypedDuringTheSlidesAnswerTheNextQuestions) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {3, 4, 5}});

    // The computer begins (3 -> 1); the person's choice is typed meanwhile.
    Clock::time_point typed;
    {
        const auto mark = MarkWatch::computer(p);
        p.send("2");
        ASSERT_TRUE(p.wait_until([&] { return !mark.sightings().empty(); }, SLIDE_TIMEOUT));
        p.send("5\r");
        typed = Clock::now();
        // Nothing more is typed: the 5 alone starts the person's slide on row 4.
        ASSERT_TRUE(p.wait_until([&] { return person_mark_on(p, 4); }, SLIDE_TIMEOUT)) << p.screen_text();
        EXPECT_TRUE(seen_after(mark, typed)) << "the keys came while the computer's mark still slid";
        EXPECT_EQ(mark.sightings().front().column, 43);
        EXPECT_EQ(p.cell(2, 41).text, "1") << "the computer's move is on the board";
    }

    // The replacement, typed while the person's own mark slides.
    {
        const auto mark = MarkWatch::person(p);
        p.send("4\r");
        typed = Clock::now();
        ASSERT_TRUE(p.wait_until([&] { return p.cell(4, 40).text == " " && p.cell(4, 41).text == "4"; },
                                 SLIDE_TIMEOUT))
            << p.screen_text();
        EXPECT_TRUE(seen_after(mark, typed)) << "the keys came while the person's mark still slid";
    }
    EXPECT_EQ(p.bells(), 0) << "no answer was refused";

    // 1, 4, 4: the computer takes the 1. Ctrl+C while it slides: the next
    // frame is not drawn and the game ends without waiting for a key.
    const auto mark = MarkWatch::computer(p);
    ASSERT_TRUE(p.wait_until([&] { return !mark.sightings().empty(); }, SLIDE_TIMEOUT));
    EXPECT_EQ(mark.sightings().front().row, 2);
    p.send("\x03");
    EXPECT_TRUE(ends_restored(p));
    EXPECT_GT(mark.sightings().back().column, 20) << "the slide was cut short";
}

}  // namespace
