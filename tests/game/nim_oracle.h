// A plain game-tree search of the game, memoised on the multiset of non-zero
// numbers: the tests' independent judge of who wins, knowing no Nim theory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/evaluation.h"
#include "game/game_state.h"

class NimOracle {
public:
    explicit NimOracle(Variant variant) : variant_(variant) {}

    // The side to move wins with best play by both sides.
    bool mover_wins(const Collection& numbers, int size);

    // Every (position, new value) after which the opponent loses with best play.
    std::vector<Replacement> winning_moves(const Collection& numbers, int size);

    // Whether the side to move wins when that does not depend on how either side
    // plays; empty when some line of play leads to the other result.
    std::optional<bool> forced_result(const Collection& numbers, int size);

private:
    // Non-zero numbers in decreasing order; zeros have no moves and order plays no part.
    struct Heaps {
        std::array<std::uint8_t, MAX_SIZE> values{};
        std::size_t count = 0;
    };
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return k.low * 0x9E3779B97F4A7C15ull ^ k.high; }
    };

    static Heaps heaps_of(const Collection& numbers, int size);
    static Heaps after_move(const Heaps& h, std::size_t index, int new_value);
    static Key key_of(const Heaps& h);
    bool terminal_mover_wins() const { return variant_ == Variant::LAST_MOVER_LOSES; }
    bool search(const Heaps& h);
    std::optional<bool> search_forced(const Heaps& h);

    Variant variant_;
    std::unordered_map<Key, bool, KeyHash> wins_;
    std::unordered_map<Key, std::optional<bool>, KeyHash> forced_;
};
