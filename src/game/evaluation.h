// Position evaluation: the balancing (exclusive-or) rule for both variants and
// the endgame rule of LAST_MOVER_LOSES once at most one number is above 1.
#pragma once

#include <compare>
#include <cstdint>

#include "game/game_state.h"

struct Replacement {
    std::int16_t position = 0;
    std::int16_t new_value = 0;
    // By position, then new value: the order in which the analysis lists them.
    friend auto operator<=>(const Replacement&, const Replacement&) = default;
};

// LAST_MOVER_LOSES with fewer than two numbers above 1.
bool in_misere_endgame(const GameState& g);

// The value that, put at `position`, makes the exclusive-or of the collection 0.
std::int16_t target_value(const GameState& g, std::int16_t position);

// The balancing rule's winning replacement at `position` exists (and is legal).
bool is_permitted_replacement(const GameState& g, std::int16_t position);

bool side_to_move_loses(const GameState& g);

// Only when in_misere_endgame holds and exactly one number is above 1: that
// number becomes 0 or 1 so that an odd count of 1s is left for the opponent.
Replacement misere_endgame_move(const GameState& g);
