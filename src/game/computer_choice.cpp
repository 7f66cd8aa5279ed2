// Choosing the computer's move: which rule applies, and the two ways of choosing.
#include "game/computer_choice.h"

#include "game/evaluation.h"
#include "game/rounding.h"

namespace {

void set_move(GameState& g, std::int16_t position, std::int16_t new_value) {
    g.move_position = position;
    g.move_old_value = g.current_numbers[index_of(position)];
    g.move_new_value = new_value;
}

}  // namespace

void choose_computer_move(GameState& g, const std::function<double()>& random_unit) {
    if (in_misere_endgame(g) && g.current_above_one == 0) {
        // An even count of 1s (an odd one has already ended the game): every move wins.
        choose_random_move(g, random_unit);
    } else if (in_misere_endgame(g) && g.current_above_one == 1) {
        const Replacement r = misere_endgame_move(g);
        set_move(g, r.position, r.new_value);
    } else if (g.current_nonzero >= FEW_NUMBERS_LIMIT && g.current_max > g.perfect_play_limit) {
        // The level limits when the computer searches, not how well.
        choose_random_move(g, random_unit);
    } else if (g.current_xor == 0) {
        choose_random_move(g, random_unit);
    } else {
        choose_balancing_move(g);
    }
}

void choose_balancing_move(GameState& g) {
    for (std::int16_t p = 1; p <= g.size; ++p) {
        if (g.current_numbers[index_of(p)] != 0 && is_permitted_replacement(g, p)) {
            set_move(g, p, target_value(g, p));
            return;
        }
    }
}

void choose_random_move(GameState& g, const std::function<double()>& random_unit) {
    const double u = random_unit();
    const auto drawn = static_cast<std::int16_t>(round_half_even((g.size - 1) * u + 1));
    std::int16_t position = drawn;
    while (position <= g.size && g.current_numbers[index_of(position)] == 0) ++position;
    if (position > g.size) {
        position = drawn;
        while (position > 1 && g.current_numbers[index_of(position)] == 0) --position;
    }
    const std::int16_t old_value = g.current_numbers[index_of(position)];
    const auto new_value = static_cast<std::int16_t>(
        g.current_sum > HALVING_SUM_LIMIT ? old_value / 2 : old_value - 1);
    set_move(g, position, new_value);
}
