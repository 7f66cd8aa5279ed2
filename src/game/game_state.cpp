// Resetting the game state at a new setup and at the start of every game, and
// what each level changes.
#include "game/game_state.h"

#include "game/rounding.h"

// Statistics are computed from scratch for the starting collection, and a game then begins by
// copying both. After start_numbers change, assign_start_statistics must run before start_game,
// which copies start_stats without checking them.
CollectionStats compute_stats(const Collection& numbers, std::int16_t size) {
    CollectionStats s;
    for (std::int16_t p = 1; p <= size; ++p) {
        const std::int16_t n = numbers[index_of(p)];
        s.sum = static_cast<std::int16_t>(s.sum + n);
        if (n != 0) ++s.nonzero;
        if (n > 1) ++s.above_one;
        if (n > s.max) s.max = n;
        s.xor_all = static_cast<std::int16_t>(s.xor_all ^ n);
    }
    return s;
}

bool is_playable_start(const GameState& g) {
    return compute_stats(g.start_numbers, g.size).nonzero >= MIN_NONZERO_AT_START;
}

void assign_start_statistics(GameState& g) { g.start_stats = compute_stats(g.start_numbers, g.size); }

// A random number reaches random_span + 1, so level 1 draws 1 to 7 and level 3 draws 1 to 99.
LevelRules rules_of_level(Level level) {
    switch (level) {
        case 1: return {3, 6};
        case 2: return {7, 14};
        default: return {MAX_NUMBER, MAX_NUMBER - 1};
    }
}

std::int16_t perfect_play_limit_for(Level level) { return rules_of_level(level).perfect_play_limit; }

void draw_random_start(GameState& g, const std::function<double()>& random_unit) {
    const std::int16_t span = rules_of_level(g.level).random_span;
    for (std::int16_t p = 1; p <= g.size; ++p) {
        const double r = random_unit();
        // At level 1, r = 0.5 gives 6 * 0.5 + 1 = 4. Rounding makes 1 and 7 half as likely as the
        // numbers between. start_stats are left as they were.
        g.start_numbers[index_of(p)] = static_cast<std::int16_t>(round_half_even(span * r + 1));
    }
}

void clear_numbers(GameState& g) {
    for (std::int16_t p = 1; p <= MAX_SIZE; ++p) {
        g.start_numbers[index_of(p)] = 0;
        g.current_numbers[index_of(p)] = 0;
    }
}

void start_game(GameState& g) {
    g.person_moves = 0;
    // Only positions 1 to size are copied; later ones keep what they held.
    for (std::int16_t p = 1; p <= g.size; ++p) g.current_numbers[index_of(p)] = g.start_numbers[index_of(p)];
    g.current_stats = g.start_stats;
    g.analyses_requested = 0;
}
