// A regression check of the computer's choices: whole games from fixed
// pseudo-random starts, at every level and in both variants, folded into one value.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "game/computer_choice.h"
#include "game/moves.h"
#include "test_support.h"

namespace {

// FNV-1a over 16-bit values.
std::uint64_t fold(std::uint64_t hash, int value) {
    for (int byte = 0; byte < 2; ++byte) {
        hash ^= static_cast<std::uint64_t>((value >> (8 * byte)) & 0xFF);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// The computer plays both sides, from its own first move, through the same end
// checks as the program. To regenerate after an intended change of the choices:
// run game_tests --gtest_filter='ComputerChoiceChecksumTest.*' and pin the value
// that the failure reports (the oracle tests must still pass).
TEST(ComputerChoiceChecksumTest, ManyWholeGames) {
    constexpr std::uint64_t PINNED = 0xB54B7646A00CD7AAull;
    std::mt19937 starts(1987);
    std::mt19937 draws(2024);  // mt19937 output is fixed by the standard, unlike its distributions
    const auto random_unit = [&draws] { return static_cast<double>(draws()) / 4294967296.0; };
    const int tops[] = {3, 7, 15, 99};

    std::uint64_t hash = 0xCBF29CE484222325ull;
    long choices = 0;
    for (int start = 0; start < 2000; ++start) {
        const int size = 2 + static_cast<int>(starts() % 17);
        std::vector<int> numbers(static_cast<std::size_t>(size));
        int nonzero = 0;
        while (nonzero < 2) {  // a start has at least two non-zero numbers
            nonzero = 0;
            for (int& n : numbers) {
                n = static_cast<int>(starts() % static_cast<unsigned>(tops[start % 4] + 1));
                nonzero += n != 0;
            }
        }
        for (const Variant variant : {Variant::LAST_MOVER_WINS, Variant::LAST_MOVER_LOSES}) {
            for (Level level = 1; level <= 3; ++level) {
                GameState g = make_game(variant, level, numbers);
                TurnOutcome outcome = end_check_after_person_move(g);
                while (outcome == TurnOutcome::COMPUTER_TO_MOVE || outcome == TurnOutcome::PERSON_TO_MOVE) {
                    const Replacement move = choose_computer_move(g, random_unit);
                    const std::int16_t old_value = g.current_numbers[index_of(move.position)];
                    ASSERT_LT(move.new_value, old_value) << describe(g);
                    ASSERT_GE(move.new_value, 0) << describe(g);
                    hash = fold(fold(fold(hash, move.position), old_value), move.new_value);
                    ++choices;
                    apply_move(g, move.position, move.new_value);
                    outcome = outcome == TurnOutcome::COMPUTER_TO_MOVE ? end_check_after_computer_move(g)
                                                                       : end_check_after_person_move(g);
                }
                hash = fold(hash, static_cast<int>(outcome));
            }
        }
    }
    EXPECT_GT(choices, 100000);
    EXPECT_EQ(hash, PINNED) << "checksum 0x" << std::hex << hash << " over " << std::dec << choices << " choices";
}

}  // namespace
