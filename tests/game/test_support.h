// Helpers shared by the game tests: the current numbers as a list, a position
// described, and a source of chosen random draws (games from numbers: support/).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "support/game_setup.h"

inline std::vector<int> current_numbers_of(const GameState& g) {
    return {g.current_numbers.begin() + 1, g.current_numbers.begin() + 1 + g.size};
}

inline std::string describe(const GameState& g) {
    std::string s = g.variant == Variant::LAST_MOVER_WINS ? "k [" : "x [";
    for (std::int16_t p = 1; p <= g.size; ++p)
        s += (p > 1 ? ", " : "") + std::to_string(g.current_numbers[index_of(p)]);
    return s + "] level " + std::to_string(g.level);
}

// Hands out the given draws in turn and counts the calls; a call beyond them throws.
class ChosenDraws {
public:
    explicit ChosenDraws(std::vector<double> draws) : draws_(std::make_shared<State>(State{std::move(draws), 0})) {}

    std::function<double()> source() const {
        return [state = draws_]() {
            if (state->next >= state->values.size()) throw std::logic_error("more random draws than expected");
            return state->values[state->next++];
        };
    }
    std::size_t calls() const { return draws_->next; }

private:
    struct State {
        std::vector<double> values;
        std::size_t next;
    };
    std::shared_ptr<State> draws_;
};
