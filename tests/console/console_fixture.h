// A console on the fake device, and helpers to read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/keys.h"
#include "console/text_console.h"

struct ConsoleTest : ::testing::Test {
    FakeDevice device;
    TextConsole con{device};

    std::string row(int r, int first = 1, int last = SCREEN_COLUMNS) const {
        return con.screen().text(r, first, last);
    }
    std::pair<int, int> cursor() const { return {con.screen().cursor_row, con.screen().cursor_column}; }
    const Cell& cell(int r, int c) const { return con.screen().at(r, c); }

    // Takes keys until `wanted`, beeping at every other, as a question of one
    // key does; returns the keys refused.
    int take_until(const Key& wanted) {
        int refused = 0;
        for (Key k = con.wait_key(); k != wanted; k = con.wait_key()) {
            con.beep();
            ++refused;
        }
        return refused;
    }
};
