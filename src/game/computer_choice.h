// The computer's choice of move by level: the endgame rule, the balancing move,
// or a random move of a fixed shape. Sets the move under way, does not apply it.
#pragma once

#include <cstdint>
#include <functional>

#include "game/game_state.h"

// With fewer non-zero numbers than this the computer always searches.
inline constexpr std::int16_t FEW_NUMBERS_LIMIT = 3;
// Above this current_sum a random move halves the number, else takes 1 from it.
inline constexpr std::int16_t HALVING_SUM_LIMIT = 20;

// Needs at least one non-zero number and a position that
// end_check_after_person_move has not declared won by the person.
// `random_unit` gives uniform values in [0, 1); called once per random move.
void choose_computer_move(GameState& g, const std::function<double()>& random_unit);

// Needs current_xor not 0: the first position (lowest) with a permitted replacement.
void choose_balancing_move(GameState& g);

// Needs at least one non-zero number: a drawn position (the ends half as likely),
// moved to the nearest non-zero number upward, else downward.
void choose_random_move(GameState& g, const std::function<double()>& random_unit);
