// The 80x25 text screen: cells of a code page 737 character with its colours,
// and the cursor. It is the single truth of what the program shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;
// The window the programs need: row 25 is never printed in, so one row fewer
// than the screen shows all they print.
inline constexpr int PLAYABLE_ROWS = SCREEN_ROWS - 1;

// The playable size as the messages write it, columns first ("80x24").
inline std::string playable_size_text() {
    return std::to_string(SCREEN_COLUMNS) + "x" + std::to_string(PLAYABLE_ROWS);
}

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;  // 0..15
    bool blink = false;
    std::uint8_t bg = 0;  // 0..7
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
    std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> cells{};
    int cursor_row = 1;  // 1..25
    int cursor_column = 1;  // 1..80
    bool cursor_visible = true;

    // 1-based access, as the program counts rows and columns (never below 1).
    Cell& at(int row, int column) {
        return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    const Cell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }

    // The characters of a row (code page 737), from `first` to `last` column.
    std::string text(int row, int first = 1, int last = SCREEN_COLUMNS) const {
        std::string s;
        for (int c = first; c <= last; ++c) s.push_back(static_cast<char>(at(row, c).ch));
        return s;
    }

    friend bool operator==(const Screen&, const Screen&) = default;
};
