// Helpers shared by the game tests: the current numbers as a list and a source
// of chosen random draws (games from numbers and the describers: support/).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "support/describe.h"
#include "support/game_setup.h"

inline std::vector<int> current_numbers_of(const GameState& g) {
    return {g.current_numbers.begin() + 1, g.current_numbers.begin() + 1 + g.size};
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
