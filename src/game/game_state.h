// GameState: the one record of a run (settings, the starting and current
// collections with their statistics, the counters), and the levels' table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

inline constexpr std::int16_t MIN_SIZE = 2;
inline constexpr std::int16_t MAX_SIZE = 18;
inline constexpr std::int16_t MAX_NUMBER = 99;
// With fewer numbers that are not 0 there is no game to play.
inline constexpr std::int16_t MIN_NONZERO_AT_START = 2;

// Position 0 is never used; positions size+1..18 hold 0.
using Collection = std::array<std::int16_t, MAX_SIZE + 1>;

// Positions are 16-bit numbers like the program's other values; here one
// becomes the index of its number in a Collection (a position is never negative).
constexpr std::size_t index_of(std::int16_t position) { return static_cast<std::size_t>(position); }

enum class Variant : char {
    NONE = 0,
    LAST_MOVER_WINS = 'k',
    LAST_MOVER_LOSES = 'x',
};

using Level = std::int16_t;  // 1 low, 2 medium, 3 perfect play

// The five statistics of a collection: sum, how many numbers are not 0 and
// how many are above 1, the largest number and the exclusive-or of them all.
struct CollectionStats {
    std::int16_t sum = 0;
    std::int16_t nonzero = 0;
    std::int16_t above_one = 0;
    std::int16_t max = 0;
    std::int16_t xor_all = 0;
    friend bool operator==(const CollectionStats&, const CollectionStats&) = default;
};

struct GameState {
    // Settings
    Variant variant = Variant::NONE;
    Level level = 0;
    std::int16_t perfect_play_limit = 0;
    std::int16_t size = 0;

    // Starting collection and its statistics
    Collection start_numbers{};
    CollectionStats start_stats;

    // Current collection and its statistics, kept step by step by apply_move
    Collection current_numbers{};
    CollectionStats current_stats;

    // Counters of one game
    std::int16_t person_moves = 0;
    std::int16_t analyses_requested = 0;
};

// The statistics of positions 1..size of a collection, computed afresh.
CollectionStats compute_stats(const Collection& numbers, std::int16_t size);

// start_numbers hold at least MIN_NONZERO_AT_START numbers that are not 0.
bool is_playable_start(const GameState& g);

// start_stats computed afresh from start_numbers.
void assign_start_statistics(GameState& g);

// What a level changes: up to which largest number the computer plays
// perfectly (with at least FEW_NUMBERS_LIMIT numbers left), and the span of
// a random start's numbers (1 to span + 1).
struct LevelRules {
    std::int16_t perfect_play_limit;
    std::int16_t random_span;
};

// Levels 1, 2 and 3; any other level plays as 3.
LevelRules rules_of_level(Level level);

// perfect_play_limit for a level: 3, 7 or 99.
std::int16_t perfect_play_limit_for(Level level);

// Draws start_numbers at positions 1..size for g.level, each at least 1:
// `random_unit` (uniform in [0, 1)) is called once per position, in order.
void draw_random_start(GameState& g, const std::function<double()>& random_unit);

// Sets positions 1..18 of both collections to 0.
void clear_numbers(GameState& g);

// Begins a game from the starting collection: copies it and its statistics,
// resets the counters.
void start_game(GameState& g);
