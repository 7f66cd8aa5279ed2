// The statistics of a collection, a start a game can be played from, and the
// two resets.
#include <gtest/gtest.h>

#include "game/moves.h"
#include "test_support.h"

namespace {

// Checks the statistics of a collection and the functions that prepare a GameState for play. A
// state keeps the start numbers apart from the current ones: moves change the current side, and
// start_game brings it back to the start. The reset tests therefore make moves first, so that a
// reset that did nothing would show.
struct StatsCase {
    std::vector<int> numbers;
    CollectionStats expected;  // sum, nonzero, above_one, max, xor
};

TEST(CollectionStatsTest, CountsSumsAndCombines) {
    // The combined value is a bitwise xor: 1 ^ 2 ^ 7 is 4, and an even count of equal numbers,
    // such as eighteen 99s, cancels to 0.
    const StatsCase cases[] = {
        {{1, 2, 3}, {6, 3, 2, 3, 0}},
        {{0, 1, 2, 7}, {10, 3, 2, 7, 4}},  // a 1 is not above one
        {{0, 0}, {0, 0, 0, 0, 0}},
        {std::vector<int>(18, 99), {1782, 18, 18, 99, 0}},
    };
    for (const StatsCase& c : cases) {
        // Positions count from 1, so the list is shifted by one and element 0 stays 0.
        Collection numbers{};
        for (std::size_t i = 0; i < c.numbers.size(); ++i) numbers[i + 1] = static_cast<std::int16_t>(c.numbers[i]);
        EXPECT_EQ(compute_stats(numbers, static_cast<std::int16_t>(c.numbers.size())), c.expected)
            << "numbers[0] " << c.numbers[0] << " size " << c.numbers.size();
    }
}

// Only positions 1..size count, so a number left beyond them makes no game.
TEST(PlayableStartTest, AtLeastTwoNumbersThatAreNotZero) {
    const struct {
        std::vector<int> numbers;
        std::int16_t size;
        bool playable;
    } cases[] = {
        {{0, 0}, 2, false},       {{0, 7}, 2, false},    {{1, 1}, 2, true},    {{0, 99, 0, 1}, 4, true},
        {{0, 0, 0, 5}, 4, false}, {{1, 0, 4}, 2, false}, {{1, 0, 4}, 3, true},
    };
    for (const auto& c : cases) {
        GameState g = make_game(Variant::LAST_MOVER_WINS, 1, c.numbers);
        // Set after make_game so that {1, 0, 4} can be judged with its 4 beyond the size: one
        // non-zero number counts at size 2, two at size 3.
        g.size = c.size;
        EXPECT_EQ(is_playable_start(g), c.playable) << describe(g);
    }
}

TEST(StartGameTest, ReplayRestoresTheStartAndKeepsTheSettings) {
    GameState g = make_game(Variant::LAST_MOVER_LOSES, 2, {4, 0, 9, 1});
    apply_move(g, 3, 0);
    apply_move(g, 1, 1);
    g.person_moves = 5;
    g.analyses_requested = 2;

    start_game(g);

    EXPECT_EQ(current_numbers_of(g), (std::vector<int>{4, 0, 9, 1}));
    EXPECT_EQ(g.current_stats, (CollectionStats{14, 3, 2, 9, 12}));
    EXPECT_EQ(g.person_moves, 0);
    EXPECT_EQ(g.analyses_requested, 0);
    EXPECT_EQ(g.variant, Variant::LAST_MOVER_LOSES);
    EXPECT_EQ(g.level, 2);
    EXPECT_EQ(g.size, 4);
}

TEST(ClearNumbersTest, ASmallSetupAfterALargeGameLeavesNoOldNumbers) {
    GameState g = make_game(Variant::LAST_MOVER_WINS, 3, std::vector<int>(18, 7));
    apply_move(g, 18, 3);

    // Has to come before the new numbers are written: only positions 1 to 3 are filled below, so
    // without it the old 7s would remain from position 4 on.
    clear_numbers(g);
    g.size = 3;
    g.start_numbers[1] = 1;
    g.start_numbers[2] = 2;
    g.start_numbers[3] = 3;
    start_game(g);

    for (std::int16_t p = 4; p <= MAX_SIZE; ++p) {
        EXPECT_EQ(g.start_numbers[index_of(p)], 0) << "position " << p;
        EXPECT_EQ(g.current_numbers[index_of(p)], 0) << "position " << p;
    }
    EXPECT_EQ(current_numbers_of(g), (std::vector<int>{1, 2, 3}));
}

}  // namespace
