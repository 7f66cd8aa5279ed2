// The balancing rule and the endgame rule, read from the current statistics.
#include "game/evaluation.h"

bool in_misere_endgame(const GameState& g) {
    return g.variant == Variant::LAST_MOVER_LOSES && g.current_stats.above_one < 2;
}

std::int16_t target_value(const GameState& g, std::int16_t position) {
    return static_cast<std::int16_t>(g.current_numbers[index_of(position)] ^ g.current_stats.xor_all);
}

bool is_permitted_replacement(const GameState& g, std::int16_t position) {
    return target_value(g, position) < g.current_numbers[index_of(position)];
}

bool side_to_move_loses(const GameState& g) {
    if (in_misere_endgame(g)) {
        // With a number above 1 the mover can always leave an odd count of 1s.
        if (g.current_stats.above_one == 1) return false;
        return g.current_stats.nonzero % 2 != 0;
    }
    return g.current_stats.xor_all == 0;
}

Replacement misere_endgame_move(const GameState& g) {
    std::int16_t position = 1;
    while (position < g.size && g.current_numbers[index_of(position)] <= 1) ++position;
    // current_stats.nonzero counts this number too: with it gone an odd count of 1s
    // must remain, so it goes to 0 when the count is even and to 1 when odd.
    const std::int16_t new_value = g.current_stats.nonzero % 2 == 0 ? 0 : 1;
    return Replacement{position, new_value};
}

std::optional<std::int16_t> misere_endgame_target(const GameState& g, std::int16_t position) {
    const std::int16_t n = g.current_numbers[index_of(position)];
    if (g.current_stats.above_one == 1) {
        if (n <= 1) return std::nullopt;
        return misere_endgame_move(g).new_value;
    }
    // Only 0s and 1s: the count of 1s at the other positions decides this one.
    const int others = g.current_stats.nonzero - (n == 1 ? 1 : 0);
    return static_cast<std::int16_t>(others % 2 == 0 ? 1 : 0);
}

std::vector<Replacement> winning_replacements(const GameState& g) {
    std::vector<Replacement> moves;
    if (!in_misere_endgame(g)) {
        for (std::int16_t p = 1; p <= g.size; ++p)
            if (is_permitted_replacement(g, p)) moves.push_back({p, target_value(g, p)});
    } else if (g.current_stats.above_one == 1) {
        moves.push_back(misere_endgame_move(g));
    } else if (!side_to_move_loses(g)) {
        // An even count of 1s: taking any one of them leaves an odd count.
        for (std::int16_t p = 1; p <= g.size; ++p)
            if (g.current_numbers[index_of(p)] == 1) moves.push_back({p, 0});
    }
    return moves;
}

Verdict verdict_of(const GameState& g) {
    using enum Verdict::Reason;
    const bool mover_wins = !side_to_move_loses(g);
    if (g.current_stats.nonzero == 0) return {mover_wins, ALL_ZERO};
    if (g.current_stats.nonzero == 1) return {mover_wins, LONE_NUMBER};
    if (in_misere_endgame(g) && g.current_stats.above_one == 1) return {mover_wins, ONE_ABOVE_ONE};
    if (in_misere_endgame(g)) return {mover_wins, ONES_ONLY};
    return {mover_wins, EXCLUSIVE_OR};
}
