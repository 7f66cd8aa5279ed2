// The game-tree search behind NimOracle.
#include "nim_oracle.h"

// Decides positions by trying moves to the end of the game and remembering each result. A
// collection first becomes a sorted list without zeros, built by inserting one number at a time,
// and key_of packs that list into the key of two memo tables. One search finds who wins with best
// play, the other whether play matters at all. Both tables belong to the object and fill up across
// calls, so later queries reuse earlier work.
NimOracle::Heaps NimOracle::heaps_of(const Collection& numbers, int size) {
    Heaps h;
    for (std::int16_t p = 1; p <= size; ++p) {
        if (numbers[index_of(p)] != 0) h = after_move(h, h.count, numbers[index_of(p)]);
    }
    return h;
}

// `index` == count inserts `new_value` as a new number; otherwise the number at
// `index` is replaced by `new_value` (dropped when 0).
NimOracle::Heaps NimOracle::after_move(const Heaps& h, std::size_t index, int new_value) {
    Heaps r;
    for (std::size_t i = 0; i < h.count; ++i) {
        if (i != index) r.values[r.count++] = h.values[i];
    }
    if (new_value == 0) return r;
    std::size_t i = r.count++;
    // Shifts smaller numbers right to keep decreasing order: replacing the 5 of {5, 3} by 4 leaves
    // {3}, then gives {4, 3}. Equal multisets thus get equal keys.
    while (i > 0 && r.values[i - 1] < new_value) {
        r.values[i] = r.values[i - 1];
        --i;
    }
    r.values[i] = static_cast<std::uint8_t>(new_value);
    return r;
}

NimOracle::Key NimOracle::key_of(const Heaps& h) {
    Key k;
    for (std::size_t i = 0; i < h.count; ++i) {
        // Seven bits hold any number up to 127, so nine fill 63 bits of the low word and the rest
        // go into the high one. Since no number is 0, lists of different lengths cannot share a
        // key.
        std::uint64_t& word = i < 9 ? k.low : k.high;
        word = word << 7 | h.values[i];
    }
    return k;
}

bool NimOracle::search(const Heaps& h) {
    if (h.count == 0) return terminal_mover_wins();
    const Key key = key_of(h);
    if (auto found = wins_.find(key); found != wins_.end()) return found->second;
    bool wins = false;
    for (std::size_t i = 0; i < h.count && !wins; ++i) {
        // Equal numbers are adjacent, and lowering either gives the same multiset.
        if (i > 0 && h.values[i] == h.values[i - 1]) continue;
        for (int v = 0; v < h.values[i] && !wins; ++v) wins = !search(after_move(h, i, v));
    }
    wins_.emplace(key, wins);
    return wins;
}

std::optional<bool> NimOracle::search_forced(const Heaps& h) {
    if (h.count == 0) return terminal_mover_wins();
    const Key key = key_of(h);
    if (auto found = forced_.find(key); found != forced_.end()) return found->second;
    std::optional<bool> child_result;
    bool forced = true;
    for (std::size_t i = 0; i < h.count && forced; ++i) {
        for (int v = 0; v < h.values[i] && forced; ++v) {
            const std::optional<bool> r = search_forced(after_move(h, i, v));
            // Stays true only while each move has a settled result equal to the previous one.
            // Under LAST_MOVER_LOSES, {2} can become empty or {1}, whose results differ, so it has
            // none.
            forced = r.has_value() && (!child_result || *child_result == *r);
            child_result = r;
        }
    }
    // A non-empty list has at least one move, so child_result is set here. It is negated because
    // it speaks for the opponent.
    const std::optional<bool> result = forced ? std::optional<bool>(!*child_result) : std::nullopt;
    forced_.emplace(key, result);
    return result;
}

bool NimOracle::mover_wins(const Collection& numbers, int size) { return search(heaps_of(numbers, size)); }

std::optional<bool> NimOracle::forced_result(const Collection& numbers, int size) {
    return search_forced(heaps_of(numbers, size));
}

std::vector<Replacement> NimOracle::winning_moves(const Collection& numbers, int size) {
    std::vector<Replacement> moves;
    Collection after = numbers;
    for (std::int16_t p = 1; p <= size; ++p) {
        for (int v = 0; v < numbers[index_of(p)]; ++v) {
            after[index_of(p)] = static_cast<std::int16_t>(v);
            if (!mover_wins(after, size)) {
                moves.push_back({p, static_cast<std::int16_t>(v)});
            }
        }
        // Restores this position so that the next trials differ from the original in one number
        // only.
        after[index_of(p)] = numbers[index_of(p)];
    }
    return moves;
}
