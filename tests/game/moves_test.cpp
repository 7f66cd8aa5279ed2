// Which number an answer names and what it may become, applying a move (the
// step-by-step statistics) and the end checks.
#include <gtest/gtest.h>

#include <random>

#include "game/computer_choice.h"
#include "game/moves.h"
#include "test_support.h"

namespace {

// Checks how moves change a GameState and how the game is found to be over. apply_move writes one
// number and updates the statistics held beside it, so the tests compare those with compute_stats,
// which counts afresh from the numbers. The end checks read the state after a move, with a
// separate function for each side that may have just moved. The last test joins the parts in
// playing order: end check, computer's choice, move, end check.
struct CountCase {
    int old_value;
    int new_value;
    int nonzero_change;
    int above_one_change;
};

TEST(ApplyMoveTest, CountsChangeOnlyWhenTheNumberCrossesTheirBounds) {
    const CountCase cases[] = {{5, 0, -1, -1}, {2, 1, 0, -1}, {1, 0, -1, 0}, {9, 4, 0, 0}, {2, 0, -1, -1}};
    for (const CountCase& c : cases) {
        GameState g = make_game(Variant::LAST_MOVER_WINS, 3, {3, c.old_value, 8});
        const CollectionStats before = g.current_stats;
        apply_move(g, 2, static_cast<std::int16_t>(c.new_value));
        const CollectionStats after = g.current_stats;
        SCOPED_TRACE(std::to_string(c.old_value) + " -> " + std::to_string(c.new_value));
        EXPECT_EQ(g.current_numbers[2], c.new_value);
        EXPECT_EQ(after.nonzero - before.nonzero, c.nonzero_change);
        EXPECT_EQ(after.above_one - before.above_one, c.above_one_change);
        EXPECT_EQ(after, compute_stats(g.current_numbers, g.size));
    }
}

TEST(ApplyMoveTest, LargestNumberStaysWhileAnotherPositionHoldsIt) {
    GameState g = make_game(Variant::LAST_MOVER_WINS, 3, {7, 3, 7});
    apply_move(g, 1, 2);
    EXPECT_EQ(g.current_stats.max, 7);
    apply_move(g, 3, 2);
    EXPECT_EQ(g.current_stats.max, 3);
}

TEST(RecomputeCurrentMaxTest, FindsTheLargestAtAnyPosition) {
    const std::pair<std::vector<int>, int> cases[] = {
        {{9, 0, 0}, 9}, {{0, 0, 4}, 4}, {{0, 5, 2, 5}, 5}, {{0, 0}, 0}, {{1, 3, 2}, 3}};
    for (const auto& [numbers, largest] : cases) {
        GameState g = make_game(Variant::LAST_MOVER_WINS, 3, numbers);
        g.current_stats.max = -1;
        recompute_current_max(g);
        EXPECT_EQ(g.current_stats.max, largest) << describe(g);
    }
}

// Random legal moves from random starts; small ranges give many equal numbers,
// which is where a largest number kept step by step goes wrong.
TEST(ApplyMoveTest, StatisticsStayEqualToAFreshCountThroughWholeGames) {
    std::mt19937 rng(20240611);
    const int ranges[] = {1, 2, 3, 5, 9, 99};
    int moves_checked = 0;
    for (int game = 0; game < 600; ++game) {
        const int top = ranges[game % 6];
        const int size = 2 + static_cast<int>(rng() % 17);
        std::vector<int> numbers(static_cast<std::size_t>(size));
        for (int& n : numbers) n = static_cast<int>(rng() % static_cast<unsigned>(top + 1));
        GameState g = make_game(Variant::LAST_MOVER_WINS, 3, numbers);
        ASSERT_EQ(g.current_stats, compute_stats(g.current_numbers, g.size));
        while (g.current_stats.nonzero > 0) {
            std::int16_t p = 0;
            do p = static_cast<std::int16_t>(1 + rng() % static_cast<unsigned>(size));
            while (g.current_numbers[index_of(p)] == 0);
            const auto old_value = static_cast<std::mt19937::result_type>(g.current_numbers[index_of(p)]);
            const auto new_value = static_cast<std::int16_t>(rng() % old_value);
            apply_move(g, p, new_value);
            ++moves_checked;
            ASSERT_EQ(g.current_stats, compute_stats(g.current_numbers, g.size))
                << "game " << game << " after position " << p << " -> " << new_value << ": " << describe(g);
        }
    }
    EXPECT_GT(moves_checked, 5000);
}

struct EndCheckCase {
    Variant variant;
    std::vector<int> numbers;
    TurnOutcome after_person;
    TurnOutcome after_computer;
};

constexpr Variant K = Variant::LAST_MOVER_WINS;
constexpr Variant X = Variant::LAST_MOVER_LOSES;

TEST(ReplaceableTest, TheLowestPositionOfTheValueAndNeverA0) {
    GameState g = make_game(Variant::LAST_MOVER_WINS, 1, {12, 7, 12, 0});
    EXPECT_EQ(replaceable_position(g, 12), 1);
    EXPECT_EQ(replaceable_position(g, 7), 2);
    EXPECT_EQ(replaceable_position(g, 0), std::nullopt) << "a 0 is in the collection but cannot be replaced";
    EXPECT_EQ(replaceable_position(g, 5), std::nullopt);
    EXPECT_EQ(replaceable_position(g, -12), std::nullopt);
    // Shrinking the size hides the second 12 at position 3. Position 1 still answers for 12 until
    // it is overwritten with 3; then the only 12 left lies outside the size and must not be found.
    g.size = 2;
    EXPECT_EQ(replaceable_position(g, 12), 1);
    g.current_numbers[1] = 3;
    EXPECT_EQ(replaceable_position(g, 12), std::nullopt) << "beyond size";
}

TEST(ReplaceableTest, OnlyA1HasNoChoice) {
    // A 1 can only become 0, while a 2 can already become 0 or 1, so from 2 upward there is no
    // single answer.
    EXPECT_EQ(only_replacement(1), 0);
    for (const std::int16_t v : {std::int16_t{2}, std::int16_t{3}, MAX_NUMBER})
        EXPECT_EQ(only_replacement(v), std::nullopt) << v;
}

constexpr TurnOutcome PERSON_WON = TurnOutcome::PERSON_WON;
constexpr TurnOutcome COMPUTER_WON = TurnOutcome::COMPUTER_WON;
constexpr TurnOutcome PERSON_TO_MOVE = TurnOutcome::PERSON_TO_MOVE;
constexpr TurnOutcome COMPUTER_TO_MOVE = TurnOutcome::COMPUTER_TO_MOVE;

TEST(EndCheckTest, DecidesTheForcedEndsEarly) {
    // The two columns are not mirror images. On three 1s under X the side to move is lost either
    // way, but only the computer's loss is declared at once; the person plays on until a single 1
    // is left. A lone 1 under K likewise ends the game early only when the person would take it.
    const EndCheckCase cases[] = {
        {X, {1, 1, 1}, PERSON_WON, PERSON_TO_MOVE},        // computer first on three 1s: the person has won
        {X, {1, 0, 1, 1}, PERSON_WON, PERSON_TO_MOVE},
        {X, {0, 1, 0}, PERSON_WON, COMPUTER_WON},          // a single 1: whoever must take it loses
        {X, {1, 1}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},
        {X, {1, 6, 0}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},  // one number above 1: the endgame rule plays it
        {X, {2, 2}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},
        {X, {0, 3}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},
        {K, {0, 0, 0}, PERSON_WON, COMPUTER_WON},          // the side that moved last has won
        {K, {0, 1, 0}, COMPUTER_TO_MOVE, PERSON_WON},      // the person's last move is not asked for
        {K, {1, 1}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},
        {K, {2, 0}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},
        {K, {1, 1, 1}, COMPUTER_TO_MOVE, PERSON_TO_MOVE},
    };
    for (const EndCheckCase& c : cases) {
        // The state does not have to say who moved last: the choice of function does, so one state
        // serves both columns.
        const GameState g = make_game(c.variant, 3, c.numbers);
        EXPECT_EQ(end_check_after_person_move(g), c.after_person) << describe(g);
        EXPECT_EQ(end_check_after_computer_move(g), c.after_computer) << describe(g);
    }
}

TEST(EndCheckTest, PersonTakingTheLastNumberWinsUnderLastMoverWins) {
    GameState g = make_game(K, 3, {0, 3, 0});
    apply_move(g, 2, 0);
    EXPECT_EQ(end_check_after_person_move(g), PERSON_WON);
}

TEST(EndCheckTest, ComputerFirstOnTwoOnesTakesOneAndWinsUnderLastMoverLoses) {
    GameState g = make_game(X, 1, {1, 1});
    ASSERT_EQ(end_check_after_person_move(g), COMPUTER_TO_MOVE);
    ChosenDraws draws({0.7});
    const Replacement move = choose_computer_move(g, draws.source());
    EXPECT_EQ(move.new_value, 0);
    apply_move(g, move.position, move.new_value);
    EXPECT_EQ(g.current_stats.sum, 1);
    EXPECT_EQ(end_check_after_computer_move(g), COMPUTER_WON);
}

}  // namespace
