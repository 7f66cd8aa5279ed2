// Turns the Screen into the bytes that bring the terminal up to date: only the
// cells that differ from the last frame sent, cheapest cursor moves, UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "console/device/terminal_description.h"
#include "console/screen.h"

class Renderer {
public:
    explicit Renderer(const TerminalDescription& description = {}) : description_(description) {}

    // The bytes that make the terminal show `screen`; empty when it already
    // does. The first frame, and the first after `invalidate`, repaints all.
    std::string render(const Screen& screen);

    // Forgets what the terminal shows: the next frame is a full repaint
    // (start, resume, resize).
    void invalidate();

    // How many rows of the screen the window shows: 25, or 24 in a window of
    // 24 rows, where row 25 (which the program never prints in) is left out.
    // A change invalidates.
    void set_rows(int rows);

    // A notice for a window smaller than 80x24, in Greek and English, with the
    // size needed, the size now and how to quit. Invalidates, so the board
    // comes back whole.
    std::string render_too_small(int rows, int columns);

private:
    struct Pen {
        std::uint8_t fg = 0;
        std::uint8_t bg = 0;
        bool blink = false;
        friend bool operator==(const Pen&, const Pen&) = default;
    };
    // The terminal's SGR state behind a pen: with reverse video the colours
    // set are the pen's the other way round.
    struct Sgr {
        std::uint8_t fg = 0;
        std::uint8_t bg = 0;
        bool blink = false;
        bool reverse = false;
    };
    std::string sgr_change(const Sgr& to) const;

    void move_to(std::string& out, const Screen& screen, int row, int column);
    void set_pen(std::string& out, const Cell& cell);
    void put_cell(std::string& out, const Cell& cell, int row, int column);

    TerminalDescription description_;
    Screen sent_;          // what the terminal shows, when `valid_`
    int rows_ = SCREEN_ROWS;
    bool valid_ = false;
    bool pen_known_ = false;
    Pen pen_;  // what the next cell written gets
    Sgr sgr_;  // how the terminal has it
    // Where the terminal's cursor is; 0 when unknown. Column 81 means the
    // pending wrap after writing column 80, where only CR or CUP are safe.
    int cursor_row_ = 0;
    int cursor_column_ = 0;
    int cursor_visible_ = -1;  // -1 unknown
};

// The SGR colour numbers of a DOS colour (mapped by name: DOS 1 is blue, ANSI 1 red).
int sgr_foreground(int dos_color);  // 30..37, 90..97
int sgr_background(int dos_color);  // 40..47
