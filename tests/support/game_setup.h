// Shared by the tests and the benchmarks: a game started from a list of
// numbers, as a completed setup and start_game leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/game_state.h"

// A game as the setup leaves it and start_game begins it.
inline GameState make_game(Variant variant, Level level, const std::vector<int>& numbers) {
    GameState g;
    g.variant = variant;
    g.level = level;
    g.perfect_play_limit = perfect_play_limit_for(level);
    g.size = static_cast<std::int16_t>(numbers.size());
    clear_numbers(g);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        g.start_numbers[i + 1] = static_cast<std::int16_t>(numbers[i]);
    }
    assign_start_statistics(g);
    start_game(g);
    return g;
}

