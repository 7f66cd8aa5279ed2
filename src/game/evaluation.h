// Position evaluation: the balancing (exclusive-or) rule for both variants and
// the endgame rule of LAST_MOVER_LOSES once at most one number is above 1.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/game_state.h"
#include "game/moves.h"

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

// The endgame's counterpart of target_value, when in_misere_endgame holds: the
// value, 0 or 1, that put at `position` leaves the opponent an odd count of 1s;
// none at the other positions when one number is above 1, as it alone decides.
std::optional<std::int16_t> misere_endgame_target(const GameState& g, std::int16_t position);

// Every replacement after which the opponent loses with best play, by
// position; none when the side to move loses.
std::vector<Replacement> winning_replacements(const GameState& g);

// Who wins a position, and the rule that decides it.
struct Verdict {
    enum class Reason {
        ALL_ZERO,       // the game is over: the player who moved last decided it
        LONE_NUMBER,    // only one number is not 0
        ONES_ONLY,      // LAST_MOVER_LOSES with only 0s and 1s: the count of 1s
        ONE_ABOVE_ONE,  // LAST_MOVER_LOSES with one number above 1: it makes the count
        EXCLUSIVE_OR,   // the balancing rule
    };
    bool mover_wins = false;
    Reason reason = Reason::EXCLUSIVE_OR;
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

Verdict verdict_of(const GameState& g);
