// The base of the unit tests on the fake device: a device, a console on it, and
// the screen read back as UTF-8 text, as code page 737 bytes and as cells.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/keys.h"
#include "console/text_console.h"

struct FakeConsoleTest : ::testing::Test {
    FakeDevice device;
    TextConsole con{device};

    FakeConsoleTest() = default;
    // A device whose clock reads `time_of_day` (the seed is taken from it).
    explicit FakeConsoleTest(TimeOfDay time_of_day) : device(time_of_day) {}

    // Row r (columns first..last) as a person reads it: UTF-8.
    std::string row(int r, int first = 1, int last = SCREEN_COLUMNS) const {
        return cp737::to_utf8(row_cp737(r, first, last));
    }
    // The same as the screen holds it: one code page 737 byte a column.
    std::string row_cp737(int r, int first = 1, int last = SCREEN_COLUMNS) const {
        return con.screen().text(r, first, last);
    }
    const Cell& cell(int r, int c) const { return con.screen().at(r, c); }
    std::pair<int, int> cursor() const { return {con.screen().cursor_row, con.screen().cursor_column}; }

    // Whether columns first..last of row r are all in these colours.
    bool colours(int r, int first, int last, int fg, int bg, bool blink = false) const {
        for (int c = first; c <= last; ++c) {
            const Cell& x = cell(r, c);
            if (x.fg != fg || x.bg != bg || x.blink != blink) return false;
        }
        return true;
    }
};
