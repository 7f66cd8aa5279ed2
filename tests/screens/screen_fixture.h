// A console on the fake device with a game state, and helpers that read the
// screen back as UTF-8 text and colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/keys.h"
#include "console/text_console.h"
#include "game/game_state.h"
#include "screens/board.h"
#include "support/game_setup.h"

struct ScreenTest : ::testing::Test {
    FakeDevice device;
    TextConsole con{device};
    GameState g;
    BoardMarks marks;  // as a new game begins

    // Row r (columns first..last) as UTF-8.
    std::string row(int r, int first = 1, int last = SCREEN_COLUMNS) const {
        return cp737::to_utf8(con.screen().text(r, first, last));
    }
    const Cell& cell(int r, int c) const { return con.screen().at(r, c); }

    // Whether columns first..last of row r are all in these colours.
    bool colours(int r, int first, int last, int fg, int bg, bool blink = false) const {
        for (int c = first; c <= last; ++c) {
            const Cell& x = cell(r, c);
            if (x.fg != fg || x.bg != bg || x.blink != blink) return false;
        }
        return true;
    }

    // A starting collection with its statistics, as a completed setup leaves
    // it, and the board's marks of a new game.
    void set_start(Variant variant, Level level, const std::vector<int>& numbers) {
        g = make_game(variant, level, numbers);
        marks = BoardMarks{};
    }
};
