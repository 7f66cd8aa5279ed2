// The balancing rule and the endgame rule on chosen positions.
#include <gtest/gtest.h>

#include <optional>

#include "game/evaluation.h"
#include "test_support.h"

namespace {

// Runs tables of chosen collections through the evaluation rules and compares each answer with the
// one expected in the same row. Each row becomes a GameState through make_game, and the rule
// functions read that state without a move being applied. The first table covers the balancing
// rule and the endgame rule, which takes over under LAST_MOVER_LOSES once at most one number is
// above 1. The second covers verdict_of, whose reason tells which rule settled the position.
constexpr Variant K = Variant::LAST_MOVER_WINS;
constexpr Variant X = Variant::LAST_MOVER_LOSES;

struct EvaluationCase {
    Variant variant;
    std::vector<int> numbers;
    bool endgame;
    bool loses;
    std::vector<int> targets;              // target_value at every position (balancing rule only)
    std::vector<int> permitted;            // positions with a permitted replacement
    std::optional<Replacement> endgame_move;  // when exactly one number is above 1
};

TEST(EvaluationTest, ChosenPositions) {
    // A target is the number xor the xor of the whole collection. For {3, 4, 5} that xor is 2,
    // giving 1, 6 and 7; only 1 is below the number it replaces, so only position 1 is permitted.
    // With an xor of 0, as in {1, 2, 3}, each target equals its number and nothing is permitted.
    const EvaluationCase cases[] = {
        {K, {1, 1}, false, true, {1, 1}, {}, {}},
        {K, {1, 2, 3}, false, true, {1, 2, 3}, {}, {}},
        {K, {3, 4, 5}, false, false, {1, 6, 7}, {1}, {}},
        {K, {0, 5}, false, false, {5, 0}, {2}, {}},  // a 0 is never permitted
        {K, {6, 5, 4}, false, false, {1, 2, 3}, {1, 2, 3}, {}},
        {X, {2, 2}, false, true, {2, 2}, {}, {}},
        {X, {2, 2, 1}, false, false, {3, 3, 0}, {3}, {}},
        {X, {1, 1}, true, false, {}, {}, {}},
        {X, {1, 0, 1, 1}, true, true, {}, {}, {}},
        {X, {0, 0}, true, false, {}, {}, {}},  // the other side moved last and lost
        {X, {1, 6, 0}, true, false, {}, {}, Replacement{2, 0}},
        {X, {1, 1, 6}, true, false, {}, {}, Replacement{3, 1}},
        {X, {0, 0, 7}, true, false, {}, {}, Replacement{3, 1}},
        {X, {0, 1, 9, 1, 1}, true, false, {}, {}, Replacement{3, 0}},
    };
    for (const EvaluationCase& c : cases) {
        const GameState g = make_game(c.variant, 3, c.numbers);
        SCOPED_TRACE(describe(g));
        EXPECT_EQ(in_misere_endgame(g), c.endgame);
        EXPECT_EQ(side_to_move_loses(g), c.loses);
        // Endgame rows leave both lists empty, so comparing them there would fail.
        if (!c.endgame) {
            std::vector<int> targets;
            std::vector<int> permitted;
            for (std::int16_t p = 1; p <= g.size; ++p) {
                targets.push_back(target_value(g, p));
                if (is_permitted_replacement(g, p)) permitted.push_back(p);
            }
            EXPECT_EQ(targets, c.targets);
            EXPECT_EQ(permitted, c.permitted);
        }
        // The expected move leaves an odd count of 1s: {1, 6, 0} becomes a single 1, while {1, 1,
        // 6} becomes three.
        if (c.endgame_move) {
            EXPECT_EQ(misere_endgame_move(g), *c.endgame_move);
        }
    }
}

// The verdict names the rule that decides: each reason, both results where
// the reason allows both, in both variants.
TEST(VerdictTest, WhoWinsAndWhy) {
    using enum Verdict::Reason;
    // LONE_NUMBER takes precedence: {0, 5} under X also has one number above 1, yet reports the
    // lone number.
    const struct {
        Variant variant;
        std::vector<int> numbers;
        Verdict verdict;
    } cases[] = {
        {K, {0, 0}, {false, ALL_ZERO}},        {X, {0, 0}, {true, ALL_ZERO}},
        {K, {0, 5}, {true, LONE_NUMBER}},      {X, {0, 5}, {true, LONE_NUMBER}},
        {X, {1, 0}, {false, LONE_NUMBER}},     {K, {1, 0}, {true, LONE_NUMBER}},
        {X, {5, 1, 1}, {true, ONE_ABOVE_ONE}}, {X, {1, 9, 0}, {true, ONE_ABOVE_ONE}},
        {X, {1, 1, 1}, {false, ONES_ONLY}},    {X, {1, 0, 1}, {true, ONES_ONLY}},
        {K, {1, 1, 1}, {true, EXCLUSIVE_OR}},  {K, {1, 1}, {false, EXCLUSIVE_OR}},
        {X, {2, 2}, {false, EXCLUSIVE_OR}},    {X, {2, 2, 1}, {true, EXCLUSIVE_OR}},
    };
    for (const auto& c : cases) {
        const GameState g = make_game(c.variant, 3, c.numbers);
        EXPECT_EQ(verdict_of(g), c.verdict) << describe(g);
    }
}

}  // namespace
