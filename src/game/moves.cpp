// Which number an answer names and what it may become, applying a move, and the
// end checks after each side's move.
#include "game/moves.h"

#include "game/evaluation.h"

std::optional<std::int16_t> replaceable_position(const GameState& g, std::int16_t value) {
    if (value == 0) return std::nullopt;
    for (std::int16_t p = 1; p <= g.size; ++p)
        if (g.current_numbers[index_of(p)] == value) return p;
    return std::nullopt;
}

std::optional<std::int16_t> only_replacement(std::int16_t value) {
    if (value == 1) return std::int16_t{0};
    return std::nullopt;
}

void apply_move(GameState& g, std::int16_t position, std::int16_t new_value) {
    const std::int16_t old_value = g.current_numbers[index_of(position)];
    if (old_value > 1 && new_value < 2) --g.current_stats.above_one;
    g.current_numbers[index_of(position)] = new_value;
    g.current_stats.sum = static_cast<std::int16_t>(g.current_stats.sum - old_value + new_value);
    if (new_value == 0) --g.current_stats.nonzero;
    if (g.current_stats.max == old_value) recompute_current_max(g);
    g.current_stats.xor_all = static_cast<std::int16_t>(g.current_stats.xor_all ^ new_value ^ old_value);
}

void recompute_current_max(GameState& g) {
    std::int16_t largest = g.current_numbers[1];
    for (std::int16_t p = 2; p <= g.size; ++p) {
        if (g.current_numbers[index_of(p)] > largest) largest = g.current_numbers[index_of(p)];
    }
    g.current_stats.max = largest;
}

TurnOutcome end_check_after_person_move(const GameState& g) {
    if (in_misere_endgame(g)) {
        // Only 1s, odd count: every move is forced and the computer makes the last one.
        if (g.current_stats.above_one == 0 && g.current_stats.nonzero % 2 != 0) return TurnOutcome::PERSON_WON;
        return TurnOutcome::COMPUTER_TO_MOVE;
    }
    if (g.current_stats.nonzero == 0) return TurnOutcome::PERSON_WON;
    return TurnOutcome::COMPUTER_TO_MOVE;
}

TurnOutcome end_check_after_computer_move(const GameState& g) {
    if (g.variant == Variant::LAST_MOVER_LOSES) {
        // A single 1 left: the person would have to take it.
        return g.current_stats.sum == 1 ? TurnOutcome::COMPUTER_WON : TurnOutcome::PERSON_TO_MOVE;
    }
    if (g.current_stats.nonzero == 0) return TurnOutcome::COMPUTER_WON;
    // The person's only move would be the last one.
    if (g.current_stats.sum == 1) return TurnOutcome::PERSON_WON;
    return TurnOutcome::PERSON_TO_MOVE;
}
