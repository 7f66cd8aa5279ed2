// Whole games typed on a real terminal, in both variants, at level 3 with
// hand-entered starts, so that every move of the computer is known beforehand.
#include <gtest/gtest.h>

#include "game_driver.h"

namespace {

using namespace game_e2e;
using namespace std::chrono_literals;

// The row of the number the computer has just moved: its mark (the old value
// and the blinking "C") at the left edge and the new value in the board column.
std::string computer_marked(int old_value, int new_value) {
    auto two = [](int n) { return (n < 10 ? " " : "") + std::to_string(n); };
    return columns({{4, two(old_value)}, {7, "C"}, {40, two(new_value)}});
}

TEST(GamePlayE2E, VariantKThePersonWinsAfterAnAnalysisAskedWithLatinA) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {1, 2}});
    p.send("1");
    ASSERT_TRUE(shows_number_question(p));

    // 1, 2 (exclusive-or 3): the 1 would have to become 2; the 2 may become 1.
    p.send("A\r");
    ASSERT_TRUE(shows_number_question(p, false));
    EXPECT_EQ(p.row_text(2), columns({{24, "Ανάλυση:"}, {40, " 1"}, {43, "->  2"}}));
    EXPECT_EQ(p.row_text(3), columns({{13, "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"}, {34, " 1 <-"}, {40, " 2"},
                                      {49, "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"}}));
    EXPECT_TRUE(in_colors(p, 2, 24, 31, 0, 7)) << "the title highlighted";
    EXPECT_TRUE(in_colors(p, 3, 34, 35, 0, 7)) << "the permitted value highlighted";
    EXPECT_TRUE(in_colors(p, 3, 36, 38, 7, 0));
    EXPECT_TRUE(in_colors(p, 2, 43, 47, 7, 0));

    {
        const auto mark = MarkWatch::person(p);
        p.send("2\r");
        ASSERT_TRUE(shows_replacement_question(p, 2));
        EXPECT_TRUE(mark.slid(3, 39, PERSON_MARK_COLUMN, 3));
    }
    // The mark holds the old value; its own cell is blank until the new one.
    EXPECT_EQ(p.row_text(3), columns({{13, "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"}, {34, " 1"}, {73, "Π  2"}}));
    EXPECT_TRUE(in_colors(p, 3, 72, 73, 0, 7, true));
    EXPECT_TRUE(in_colors(p, 3, 74, 77, 0, 7));

    // 1, 1 leaves the computer a move of its own choosing, and either 1 it
    // takes leaves the person the last one: the person has won.
    const auto mark = MarkWatch::computer(p);
    p.send("1\r");
    ASSERT_TRUE(shows(p,
                      {{21, "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 1"},
                       {22, "Πλήθος αναλύσεων που ζητήσατε: 1"},
                       {23, "Πατήστε ένα κουμπί για συνέχιση."}},
                      SLIDE_TIMEOUT));
    ASSERT_FALSE(mark.sightings().empty());
    const int row = mark.sightings().front().row;
    EXPECT_TRUE(mark.slid(row, 43, COMPUTER_MARK_COLUMN, 3));
    EXPECT_EQ(p.row_text(2), row == 2 ? computer_marked(1, 0) : columns({{40, " 1"}}));
    EXPECT_EQ(p.row_text(3), row == 3 ? computer_marked(1, 0) : columns({{40, " 1"}}))
        << "the analysis and the person's mark are gone";
    EXPECT_TRUE(in_colors(p, row, 4, 5, 0, 7));
    EXPECT_TRUE(in_colors(p, row, 7, 8, 0, 7, true));
    EXPECT_TRUE(in_colors(p, 21, 1, 58, 0, 7)) << "the result in black on light grey";
    EXPECT_TRUE(in_colors(p, 23, 1, 32, 0, 7));
    EXPECT_EQ(p.bells(), 1) << "the result's beep";

    // Any key, then the replay from the same start: the same numbers again.
    p.send("\x1b[24~");
    ASSERT_TRUE(shows_replay_question(p));
    p.send("1");
    ASSERT_TRUE(shows_who_moves_first(p));
    EXPECT_TRUE(shows_board(p, 'k', {1, 2}));
    EXPECT_EQ(p.row_text(2), columns({{40, " 1"}}));
    EXPECT_EQ(p.row_text(3), columns({{40, " 2"}}));
    end_by_stop_request(p, "1");
}

TEST(GamePlayE2E, VariantXTheComputerWinsAfterAnAnalysisAskedWithGreekAlpha) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'x', .level = '3', .numbers = {2, 3}});
    p.send("1");
    ASSERT_TRUE(shows_number_question(p));

    // 2, 3 (exclusive-or 1, two numbers above 1): the 3 may become 2.
    p.send("Α\r");
    ASSERT_TRUE(shows_number_question(p, false));
    EXPECT_EQ(p.row_text(2), columns({{24, "Ανάλυση:"}, {40, " 2"}, {43, "->  3"}}));
    EXPECT_EQ(p.row_text(3), columns({{13, "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"}, {34, " 2 <-"}, {40, " 3"},
                                      {49, "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"}}));
    EXPECT_TRUE(in_colors(p, 3, 34, 35, 0, 7));

    // The person plays 3 -> 1 instead; with one number above 1 left the
    // computer takes the 2 to 0 and leaves the person the last 1.
    {
        const auto mark = MarkWatch::person(p);
        p.send("3\r");
        ASSERT_TRUE(shows_replacement_question(p, 3));
        EXPECT_TRUE(mark.slid(3, 39, PERSON_MARK_COLUMN, 3));
    }
    const auto mark = MarkWatch::computer(p);
    p.send("1\r");
    ASSERT_TRUE(p.wait_until([&] { return !mark.sightings().empty(); }, SLIDE_TIMEOUT));
    // Typed during the last move's display: dropped by the result's key wait.
    p.send("z");
    ASSERT_TRUE(shows(p, {{21, "Λυπούμαι. Δεν προσέξατε πολύ."}, {22, "Πατήστε ένα κουμπί για συνέχιση."}},
                      SLIDE_TIMEOUT));
    EXPECT_TRUE(mark.slid(2, 43, COMPUTER_MARK_COLUMN, 3));
    EXPECT_EQ(p.row_text(2), computer_marked(2, 0));
    EXPECT_EQ(p.row_text(3), columns({{40, " 1"}}));
    EXPECT_EQ(p.row_text(23), "");
    EXPECT_TRUE(in_colors(p, 21, 1, 29, 0, 7));
    EXPECT_TRUE(in_colors(p, 22, 1, 32, 0, 7));
    EXPECT_TRUE(in_colors(p, 21, 30, 80, 7, 0));
    // Every key read and the game waiting for one, the result still shown.
    EXPECT_TRUE(p.wait_until([&] { return p.waits_for_key(); }));
    EXPECT_EQ(p.row_text(22), "Πατήστε ένα κουμπί για συνέχιση.") << "the key typed during the slide ended the wait";

    // A key, then a new setup: the variant question on a blank screen.
    p.send("k");
    ASSERT_TRUE(shows_replay_question(p));
    p.send("2");
    ASSERT_TRUE(shows_variant_question(p));
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(p.row_text(r), "") << r;
    end_by_stop_request(p, "2");
}

// An analysis, a refused second one, the new-game letter; then the replay
// from the same start with the computer moving first.
TEST(GamePlayE2E, AbandonedGameThenTheSameStartWithTheComputerFirst) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {3, 4, 5}});
    p.send("1");
    ASSERT_TRUE(shows_number_question(p));

    // 3, 4, 5 (exclusive-or 2): the 3 may become 1; 4 and 5 would have to be 6 and 7.
    p.send("α\r");
    ASSERT_TRUE(shows_number_question(p, false));
    EXPECT_EQ(p.row_text(2), columns({{24, "Ανάλυση:"}, {34, " 1 <-"}, {40, " 3"}}));
    EXPECT_TRUE(in_colors(p, 2, 34, 35, 0, 7)) << "a highlighted 1";
    EXPECT_TRUE(in_colors(p, 2, 36, 38, 7, 0));
    EXPECT_EQ(p.row_text(3), columns({{13, "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"}, {40, " 4"}, {43, "->  6"},
                                      {49, "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"}}));
    EXPECT_EQ(p.row_text(4), columns({{40, " 5"}, {43, "->  7"}}));
    EXPECT_EQ(p.bells(), 0);

    p.send("A\r");
    ASSERT_TRUE(p.wait_until([&] { return p.bells() == 1; })) << "a second analysis is refused";
    ASSERT_TRUE(shows_number_question(p, false));
    p.send("Ν\r");
    ASSERT_TRUE(shows_replay_question(p));

    p.send("1");
    ASSERT_TRUE(shows_who_moves_first(p));
    EXPECT_TRUE(shows_board(p, 'k', {3, 4, 5}));
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(p.row_text(r), columns({{40, " " + std::to_string(r + 1)}})) << r;

    const auto mark = MarkWatch::computer(p);
    p.send("2");
    ASSERT_TRUE(shows_number_question(p));
    EXPECT_TRUE(mark.slid(2, 43, COMPUTER_MARK_COLUMN, 3));
    EXPECT_EQ(p.row_text(2), computer_marked(3, 1));
    EXPECT_EQ(p.row_text(3), columns({{40, " 4"}}));
    EXPECT_EQ(p.row_text(4), columns({{40, " 5"}}));
    end_by_stop_request(p, "\r");
}

// Variant "x", computer first, a start of three 1s: the person has won
// before moving; the replay question refuses what is not 1 or 2.
TEST(GamePlayE2E, VariantXThreeOnesWithTheComputerFirstAreWonAtOnce) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'x', .level = '3', .numbers = {1, 1, 1}});
    p.send("2");
    ASSERT_TRUE(shows(p, {{21, "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 0"},
                          {22, "Δεν ζητήσατε ούτε μια ανάλυση."},
                          {23, "Πατήστε ένα κουμπί για συνέχιση."}}));
    EXPECT_TRUE(shows_board(p, 'x', {1, 1, 1}));
    EXPECT_EQ(p.cell(1, 57).text, "Χ");
    EXPECT_TRUE(p.wait_until([&] { return p.bells() == 1; }));

    p.send("\x1bOP");  // F1: one key, taken whole
    ASSERT_TRUE(shows_replay_question(p));
    p.send("3");
    ASSERT_TRUE(p.wait_until([&] { return p.bells() == 2; }));
    p.send("a");
    ASSERT_TRUE(p.wait_until([&] { return p.bells() == 3; }));
    EXPECT_TRUE(shows_replay_question(p));
    p.send("1");
    ASSERT_TRUE(shows_who_moves_first(p));
    EXPECT_TRUE(shows_board(p, 'x', {1, 1, 1}));
    end_by_stop_request(p, "1");
}

}  // namespace
