// A console on the fake device with a game state and the board's marks; the
// screen is read back through the base.
#pragma once

#include <vector>

#include "game/game_state.h"
#include "screens/board.h"
#include "support/fake_console_test.h"
#include "support/game_setup.h"

struct ScreenTest : FakeConsoleTest {
    GameState g;
    BoardMarks marks;  // as a new game begins

    // A starting collection with its statistics, as a completed setup leaves
    // it, and the board's marks of a new game.
    void set_start(Variant variant, Level level, const std::vector<int>& numbers) {
        g = make_game(variant, level, numbers);
        marks = BoardMarks{};
    }
};
