// Moves and the end of a game: applying a move with its step-by-step
// statistics, and the two end checks that decide who moves next or who won.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "game/game_state.h"

// A move: the number at `position` becomes `new_value`.
struct Replacement {
    std::int16_t position = 0;
    std::int16_t new_value = 0;
    // By position, then new value: the order in which the analysis lists them.
    friend auto operator<=>(const Replacement&, const Replacement&) = default;
};

// The position a person's answer names: the lowest that holds `value`; none for
// a 0, which cannot be replaced, or for a value not in the collection.
std::optional<std::int16_t> replaceable_position(const GameState& g, std::int16_t value);

// The value a number must become when there is no choice: a 1 only becomes 0.
std::optional<std::int16_t> only_replacement(std::int16_t value);

enum class TurnOutcome {
    PERSON_WON,
    COMPUTER_WON,
    PERSON_TO_MOVE,
    COMPUTER_TO_MOVE,
};

// Replaces the number at `position` (1..size, not 0) by the smaller `new_value`
// and updates the five current statistics from the old and the new value alone;
// the largest number is searched again only when the replaced one was it.
void apply_move(GameState& g, std::int16_t position, std::int16_t new_value);

// current_stats.max from position 1, then any strictly greater number at 2..size.
void recompute_current_max(GameState& g);

// PERSON_WON or COMPUTER_TO_MOVE; also run on the start when the computer moves first.
TurnOutcome end_check_after_person_move(const GameState& g);

// COMPUTER_WON, PERSON_WON or PERSON_TO_MOVE.
TurnOutcome end_check_after_computer_move(const GameState& g);
