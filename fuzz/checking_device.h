// The fake device of the fuzz targets: checks every frame presented (cursor on
// the screen, valid colours, no control code shown) and then keeps it as usual.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "console/device/fake_device.h"

[[noreturn]] inline void fuzz_failure(const char* what, int a = 0, int b = 0) {
    std::fprintf(stderr, "fuzz check failed: %s (%d, %d)\n", what, a, b);
    std::abort();
}

// Not instrumented for coverage: it runs over all 2000 cells of every frame,
// and its comparisons would only drown the fuzzer's view of the program.
__attribute__((no_sanitize("coverage"))) inline void check_frame(const Screen& s) {
    if (s.cursor_row < 1 || s.cursor_row > SCREEN_ROWS || s.cursor_column < 1 || s.cursor_column > SCREEN_COLUMNS)
        fuzz_failure("cursor off the screen", s.cursor_row, s.cursor_column);
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const Cell& cell = s.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (cell.fg > 15 || cell.bg > 7) fuzz_failure("colour out of range", r + 1, c + 1);
            // The console writes control codes as blanks.
            if (cell.ch < 32) fuzz_failure("control code in a cell", r + 1, c + 1);
        }
    }
}

class CheckingDevice : public FakeDevice {
public:
    using FakeDevice::FakeDevice;

    // Runs after the frame checks, for what the target knows beyond the screen.
    std::function<void(const Screen&)> on_frame;

    void present(const Screen& screen) override {
        check_frame(screen);
        if (on_frame) on_frame(screen);
        FakeDevice::present(screen);
    }
};
