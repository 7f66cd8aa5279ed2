// The computer's choice on chosen positions with chosen draws, and the rounding
// of the drawn position.
#include <gtest/gtest.h>

#include <cfenv>

#include "game/computer_choice.h"
#include "game/rounding.h"
#include "test_support.h"

namespace {

constexpr Variant K = Variant::LAST_MOVER_WINS;
constexpr Variant X = Variant::LAST_MOVER_LOSES;

struct ChoiceCase {
    Variant variant;
    Level level;
    std::vector<int> numbers;
    std::vector<double> draws;  // empty: the choice must not draw
    int position;
    int old_value;
    int new_value;
};

TEST(ChooseComputerMoveTest, ChosenPositionsAndDraws) {
    const ChoiceCase cases[] = {
        // Level 1 above its limit plays at random although 5 -> 1 would win; sum 18 takes 1.
        {K, 1, {5, 6, 7}, {0.0}, 1, 5, 4},
        {K, 1, {5, 6, 7}, {0.5}, 2, 6, 5},
        {K, 1, {5, 6, 7}, {0.9}, 3, 7, 6},
        {X, 1, {5, 6, 7}, {0.0}, 1, 5, 4},
        {K, 1, {7, 7, 7}, {0.0}, 1, 7, 3},  // sum 21 halves
        {K, 1, {6, 7, 7}, {0.0}, 1, 6, 5},  // sum 20 takes 1
        {K, 1, {3, 2, 1, 3}, {}, 1, 3, 0},  // largest 3 is not above 3
        {K, 1, {4, 1, 0}, {}, 1, 4, 1},     // two non-zero numbers: always the balancing move
        {K, 2, {7, 1, 2}, {}, 1, 7, 3},
        {K, 2, {8, 1, 2}, {0.0}, 1, 8, 7},
        {K, 2, {9, 12}, {}, 2, 12, 9},
        {K, 3, {1, 2, 3}, {0.0}, 1, 1, 0},  // lost: a random move
        {K, 3, {1, 2, 3}, {0.5}, 2, 2, 1},
        {X, 3, {2, 3, 1}, {0.0}, 1, 2, 1},
        {K, 3, {40, 40}, {0.2}, 1, 40, 20},
        {K, 3, {40, 40}, {0.7}, 2, 40, 20},
        {K, 3, {99, 98, 97}, {}, 1, 99, 3},
        // A draw on a 0 looks upward first, then downward.
        {K, 1, {0, 4, 4, 0, 6}, {0.0}, 2, 4, 3},
        {K, 1, {6, 4, 4, 0, 0}, {0.9}, 3, 4, 3},
        // The endgame rule at every level.
        {X, 1, {1, 1, 9}, {}, 3, 9, 1},
        {X, 1, {1, 6, 0}, {}, 2, 6, 0},
        {X, 3, {2, 2, 1}, {}, 3, 1, 0},
        {X, 3, {0, 1, 1, 0}, {0.0}, 2, 1, 0},
        {X, 3, {0, 1, 1, 0}, {0.99}, 3, 1, 0},
    };
    for (const ChoiceCase& c : cases) {
        const GameState g = make_game(c.variant, c.level, c.numbers);
        SCOPED_TRACE(describe(g));
        ChosenDraws draws(c.draws);
        const Replacement move = choose_computer_move(g, draws.source());
        EXPECT_EQ(draws.calls(), c.draws.size());
        EXPECT_EQ(move.position, c.position);
        EXPECT_EQ(g.current_numbers[index_of(move.position)], c.old_value);
        EXPECT_EQ(move.new_value, c.new_value);
    }
}

// 1, 2, 3, 4, 4 has exclusive-or 0 and sum 14, so level 3 plays at random and
// takes 1: the drawn position shows in the old value. (size - 1) * u + 1 is
// 4u + 1 here; the ends come out half as often, halves go to the even neighbour.
TEST(ChooseRandomMoveTest, DrawnPositionRoundsHalfToEven) {
    const std::pair<double, int> cases[] = {{0.0, 1},   {0.124, 1}, {0.125, 2}, {0.375, 2}, {0.376, 3},
                                            {0.625, 4}, {0.875, 4}, {0.876, 5}, {0.999, 5}};
    for (const auto& [u, position] : cases) {
        GameState g = make_game(K, 3, {1, 2, 3, 4, 4});
        ChosenDraws draws({u});
        EXPECT_EQ(choose_random_move(g, draws.source()).position, position) << "u " << u;
    }
    for (const auto& [u, position] : {std::pair{0.4999, 1}, std::pair{0.5, 2}}) {
        GameState g = make_game(K, 3, {5, 5});
        ChosenDraws draws({u});
        EXPECT_EQ(choose_random_move(g, draws.source()).position, position) << "size 2, u " << u;
    }
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbourInEveryRoundingMode) {
    const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},    {2.5, 2},   {3.5, 4},   {2.4999, 2},
                                               {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {4.0, 4}};
    const int original = std::fegetround();
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const auto& [x, expected] : cases) {
            volatile double in = x;  // keep the call at run time, under the mode just set
            const double got = round_half_even(in);
            std::fesetround(original);
            EXPECT_EQ(got, expected) << "x " << x << " mode " << mode;
            std::fesetround(mode);
        }
    }
    std::fesetround(original);
}

}  // namespace
