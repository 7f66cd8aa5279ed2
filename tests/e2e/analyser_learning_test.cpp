// kestrima.prg over the pseudo-terminal as a learner uses it: a position
// typed, a winning move played by changing one number, another number
// changed, and the end.
#include <gtest/gtest.h>

#include <string>

#include "game_driver.h"

namespace {

using namespace game_e2e;

const std::string NEXT_QUESTION = "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3";

PtyProgram::Options analyser_options() {
    PtyProgram::Options options;
    options.argv = {built("kestrima.prg")};
    return options;
}

// Answers the place and value questions of a change, each seen whole first.
void change_number(PtyProgram& p, int place, int current, int value) {
    p.send("3");
    ASSERT_TRUE(shows(p, {{21, "Ποιον αριθμό θέλετε να αλλάξετε; Δώστε τη σειρά του, από πάνω προς τα κάτω."},
                          {22, "Σειρά ( Από 1 μέχρι 3 ) ?"}},
                      22, 27));
    p.send(std::to_string(place) + "\r");
    ASSERT_TRUE(shows(p, {{21, "Ο αριθμός της σειράς " + std::to_string(place) + " είναι τώρα " + std::to_string(current)},
                          {22, "Νέα τιμή ( Από 0 μέχρι 99 ) ?"}},
                      22, 31));
    p.send(std::to_string(value) + "\r");
}

TEST(AnalyserLearningE2E, APositionTypedANumberChangedTwiceThenTheEnd) {
    PtyProgram p(analyser_options());
    ASSERT_TRUE(shows(p, {{1, " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ"}, {23, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"}}));
    enter_analyser_position(p, {3, 4, 5});
    ASSERT_TRUE(shows(p, {{21, "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."}, {23, NEXT_QUESTION}}));
    EXPECT_EQ(p.row_text(2), columns({{34, " 1 <-"}, {40, " 3"}, {51, "  0  0  0  0  0  1  1"}}));

    // The winning move shown, 3 by 1: the exclusive-or becomes 0.
    change_number(p, 1, 3, 1);
    ASSERT_TRUE(shows(p, {{2, columns({{40, " 1"}, {43, "->  1"}, {51, "  0  0  0  0  0  0  1"}})},
                          {3, columns({{40, " 4"}, {43, "->  4"}, {51, "  0  0  0  0  1  0  0"}})},
                          {4, columns({{40, " 5"}, {43, "->  5"}, {51, "  0  0  0  0  1  0  1"}})},
                          {21, "Το XOR είναι 0: ο παίκτης που έχει σειρά ΧΑΝΕΙ, αν ο αντίπαλος παίζει σωστά."},
                          {23, NEXT_QUESTION}}));
    EXPECT_EQ(p.row_text(5),
              columns({{2, "Αποκλειστική διάζευξη (XOR)"}, {39, "  0"}, {51, "  0  0  0  0  0  0  0"}}));

    // The 5 becomes 0: 1 and 4 are left, and 4 by 1 wins.
    change_number(p, 3, 5, 0);
    ASSERT_TRUE(shows(p, {{2, columns({{40, " 1"}, {43, "->  4"}, {51, "  0  0  0  0  0  0  1"}})},
                          {3, columns({{34, " 1 <-"}, {40, " 4"}, {51, "  0  0  0  0  1  0  0"}})},
                          {4, columns({{40, " 0"}, {43, "->  5"}, {51, "  0  0  0  0  0  0  0"}})},
                          {21, "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."},
                          {23, NEXT_QUESTION}}));
    EXPECT_TRUE(in_colors(p, 3, 34, 35, 0, 7)) << "the winning replacement highlighted";

    p.send("2");
    EXPECT_TRUE(ends_restored(p));
}

}  // namespace
