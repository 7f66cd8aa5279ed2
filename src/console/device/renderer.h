// Turns the Screen into the bytes that bring the terminal up to date: only the
// cells that differ from the last frame sent, cheapest cursor moves, in the
// terminal's codeset, in colour or as a monochrome adapter showed DOS text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/device/terminal_description.h"
#include "console/screen.h"

// How a monochrome display adapter showed a DOS attribute: a light
// background as reverse video, the bright colours bold, blue on black
// underlined, blinking as blinking; blinking text underlined too, so that it
// stays apart where a terminal ignores blink, and bold where the terminal
// has no underline.
struct MonoAttributes {
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const MonoAttributes&, const MonoAttributes&) = default;
};
constexpr MonoAttributes monochrome_attributes(int fg, bool blink, int bg, const TerminalDescription& terminal) {
    MonoAttributes a;
    a.reverse = bg != 0;
    a.bold = fg >= 8;
    const bool underlined = ((fg & 7) == 1 && bg == 0) || blink;
    if (terminal.underline) a.underline = underlined;
    else a.bold = a.bold || underlined;
    a.blink = blink && terminal.blink;
    return a;
}

class Renderer {
public:
    explicit Renderer(const TerminalDescription& description = {});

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

    // A notice for a window smaller than the playable size, in Greek and
    // English, with the size needed, the size now and how to quit; inside
    // tmux one row short, how to give back the row its status line takes.
    // Invalidates, so the board comes back whole.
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
    void set_mono_pen(std::string& out, const Pen& want);
    // Switches the terminal into or out of its line-drawing set.
    void use_line_drawing(std::string& out, bool on);
    std::string encoded(const std::string& cp737_text) const;

    void move_to(std::string& out, const Screen& screen, int row, int column);
    void set_pen(std::string& out, const Cell& cell);
    void put_cell(std::string& out, const Cell& cell, int row, int column);

    TerminalDescription description_;
    // Each code page 737 character in the terminal's codeset, and whether it
    // is drawn from the terminal's line-drawing set.
    std::array<std::string, 256> glyphs_;
    std::array<bool, 256> line_drawing_{};
    bool uses_line_drawing_ = false;  // for some character at all
    bool in_line_drawing_ = false;
    MonoAttributes mono_;  // how the terminal has it, in monochrome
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
