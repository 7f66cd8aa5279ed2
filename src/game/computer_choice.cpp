// Choosing the computer's move: which rule applies, and the two ways of choosing.
#include "game/computer_choice.h"

#include "game/evaluation.h"
#include "game/rounding.h"

Replacement choose_computer_move(const GameState& g, const std::function<double()>& random_unit) {
    if (in_misere_endgame(g) && g.current_stats.above_one == 0) {
        // An even count of 1s (an odd one has already ended the game): every move wins.
        return choose_random_move(g, random_unit);
    }
    if (in_misere_endgame(g) && g.current_stats.above_one == 1) return misere_endgame_move(g);
    // The level limits when the computer searches, not how well.
    if (g.current_stats.nonzero >= FEW_NUMBERS_LIMIT && g.current_stats.max > g.perfect_play_limit)
        return choose_random_move(g, random_unit);
    if (g.current_stats.xor_all == 0) return choose_random_move(g, random_unit);
    return choose_balancing_move(g);
}

Replacement choose_balancing_move(const GameState& g) { return winning_replacements(g).front(); }

Replacement choose_random_move(const GameState& g, const std::function<double()>& random_unit) {
    const double u = random_unit();
    const auto drawn = static_cast<std::int16_t>(round_half_even((g.size - 1) * u + 1));
    std::int16_t position = drawn;
    while (position <= g.size && g.current_numbers[index_of(position)] == 0) ++position;
    if (position > g.size) {
        position = drawn;
        while (position > 1 && g.current_numbers[index_of(position)] == 0) --position;
    }
    const std::int16_t old_value = g.current_numbers[index_of(position)];
    const auto new_value =
        static_cast<std::int16_t>(g.current_stats.sum > HALVING_SUM_LIMIT ? old_value / 2 : old_value - 1);
    return {position, new_value};
}
