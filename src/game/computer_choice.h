// The computer's choice of move by level: the endgame rule, the balancing move,
// or a random move of a fixed shape. Returns the move, does not apply it.
#pragma once

#include <cstdint>
#include <functional>

#include "game/game_state.h"
#include "game/moves.h"

// With fewer non-zero numbers than this the computer always searches.
inline constexpr std::int16_t FEW_NUMBERS_LIMIT = 3;
// Above this current_stats.sum a random move halves the number, else takes 1 from it.
inline constexpr std::int16_t HALVING_SUM_LIMIT = 20;

// Needs at least one non-zero number and a position that
// end_check_after_person_move has not declared won by the person.
// `random_unit` gives uniform values in [0, 1); called once per random move.
Replacement choose_computer_move(const GameState& g, const std::function<double()>& random_unit);

// Needs current_stats.xor_all not 0 outside the endgame: the first winning replacement
// (the lowest position).
Replacement choose_balancing_move(const GameState& g);

// Needs at least one non-zero number: a drawn position (the ends half as likely),
// moved to the nearest non-zero number upward, else downward.
Replacement choose_random_move(const GameState& g, const std::function<double()>& random_unit);
