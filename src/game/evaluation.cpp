// The balancing rule and the endgame rule, read from the current statistics.
#include "game/evaluation.h"

bool in_misere_endgame(const GameState& g) {
    return g.variant == Variant::LAST_MOVER_LOSES && g.current_above_one < 2;
}

std::int16_t target_value(const GameState& g, std::int16_t position) {
    return static_cast<std::int16_t>(g.current_numbers[index_of(position)] ^ g.current_xor);
}

bool is_permitted_replacement(const GameState& g, std::int16_t position) {
    return target_value(g, position) < g.current_numbers[index_of(position)];
}

bool side_to_move_loses(const GameState& g) {
    if (in_misere_endgame(g)) {
        // With a number above 1 the mover can always leave an odd count of 1s.
        if (g.current_above_one == 1) return false;
        return g.current_nonzero % 2 != 0;
    }
    return g.current_xor == 0;
}

Replacement misere_endgame_move(const GameState& g) {
    std::int16_t position = 1;
    while (position < g.size && g.current_numbers[index_of(position)] <= 1) ++position;
    // current_nonzero counts this number too: with it gone an odd count of 1s
    // must remain, so it goes to 0 when the count is even and to 1 when odd.
    const std::int16_t new_value = g.current_nonzero % 2 == 0 ? 0 : 1;
    return Replacement{position, new_value};
}
