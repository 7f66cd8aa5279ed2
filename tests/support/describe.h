// Shared by the tests: a position and a list of moves in a few words, for the
// messages of a failed comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/moves.h"

// "k [3, 4, 5] level 3": the variant's letter, the current numbers, the level.
inline std::string describe(const GameState& g) {
    std::string s = g.variant == Variant::LAST_MOVER_WINS ? "k [" : "x [";
    for (std::int16_t p = 1; p <= g.size; ++p)
        s += (p > 1 ? ", " : "") + std::to_string(g.current_numbers[index_of(p)]);
    return s + "] level " + std::to_string(g.level);
}

// " 1->0 3->2" (position->new value), or " none".
inline std::string describe_moves(const std::vector<Replacement>& moves) {
    std::string s;
    for (const Replacement& m : moves) s += " " + std::to_string(m.position) + "->" + std::to_string(m.new_value);
    return s.empty() ? " none" : s;
}
