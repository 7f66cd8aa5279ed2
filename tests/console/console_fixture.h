// A console on the fake device (rows read back through the base), and taking
// keys as a question of one key does.
#pragma once

#include "support/fake_console_test.h"

struct ConsoleTest : FakeConsoleTest {
    // Takes keys until `wanted`, beeping at every other, as a question of one
    // key does; returns the keys refused.
    int take_until(Key wanted) {
        int refused = 0;
        for (Key k = con.wait_key(); k != wanted; k = con.wait_key()) {
            con.beep();
            ++refused;
        }
        return refused;
    }
};
