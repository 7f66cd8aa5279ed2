// The renderer: a frame diff in screen order with a model of the terminal's
// cursor and pen, so that each move and colour change is sent only when needed.
#include "console/device/renderer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/cp737.h"
#include "console/screen_diff.h"

namespace {

// ANSI colour index of each DOS colour 0..7 (black, blue, green, cyan, red,
// magenta, brown, light grey).
constexpr std::array<int, 8> ANSI_OF_DOS = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) { out += std::to_string(n); }

// Cursor position (CUP), shortest form.
std::string cup(int row, int column) {
    std::string s = "\x1b[";
    if (row != 1 || column != 1) {
        append_number(s, row);
        if (column != 1) {
            s += ';';
            append_number(s, column);
        }
    }
    s += 'H';
    return s;
}

// A cursor control with one count, the count left out when it is 1: CUF (C),
// CUB (D), CUU (A), CUD (B), CHA (G).
std::string csi_count(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) append_number(s, n);
    s += final;
    return s;
}

// Control codes and DEL show as blanks, as on the console.
std::string glyph(std::uint8_t ch) {
    if (ch < 32 || ch == 127) return " ";
    return cp737::to_utf8(ch);
}

}  // namespace

int sgr_foreground(int dos_color) {
    const int base = ANSI_OF_DOS[static_cast<std::size_t>(dos_color & 7)];
    return (dos_color & 8) ? 90 + base : 30 + base;
}

int sgr_background(int dos_color) { return 40 + ANSI_OF_DOS[static_cast<std::size_t>(dos_color & 7)]; }

void Renderer::invalidate() {
    valid_ = false;
    pen_known_ = false;
    cursor_row_ = cursor_column_ = 0;
    cursor_visible_ = -1;
}

void Renderer::set_rows(int rows) {
    if (rows == rows_) return;
    rows_ = rows;
    invalidate();
}

std::string Renderer::render(const Screen& screen) {
    std::string out;
    if (!valid_) {
        // Blank what lies beyond 80x25 too; the cells themselves are all written.
        out += "\x1b[0m\x1b[2J";
        pen_known_ = false;
    }
    for_each_changed_cell(
        valid_ ? &sent_ : nullptr, screen,
        [&](int row, int column, const Cell& cell) {
            move_to(out, screen, row, column);
            set_pen(out, cell);
            put_cell(out, cell, row, column);
            sent_.at(row, column) = cell;
        },
        rows_);
    valid_ = true;
    // A hidden cursor is left where the drawing ended: placing it would cost
    // bytes in every frame of an animation for nothing to see. A cursor on a
    // row the window lacks is hidden.
    const bool visible = screen.cursor_visible && screen.cursor_row <= rows_;
    if (visible) move_to(out, screen, screen.cursor_row, screen.cursor_column);
    if (cursor_visible_ != static_cast<int>(visible)) {
        out += visible ? "\x1b[?25h" : "\x1b[?25l";
        cursor_visible_ = visible;
    }
    return out;
}

// Chooses the cheapest way from the known cursor position to (row, column):
// CUP, CR, CR LF, a move along the row (forward, backward, to a column) or
// down or up the column, or writing through unchanged cells. The relative
// moves need a known column, not the pending wrap.
void Renderer::move_to(std::string& out, const Screen& screen, int row, int column) {
    if (cursor_row_ == row && cursor_column_ == column) return;
    std::string best = cup(row, column);
    auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (cursor_row_ == row && column == 1) consider("\r");
    if (cursor_row_ != 0 && cursor_row_ + 1 == row && column == 1) consider("\r\n");
    const bool column_known = cursor_column_ >= 1 && cursor_column_ <= SCREEN_COLUMNS;
    if (cursor_row_ == row && column_known) {
        if (column < cursor_column_) {
            const int back = cursor_column_ - column;
            consider(back == 1 ? std::string("\b") : csi_count(back, 'D'));
        }
    }
    if (cursor_row_ != 0 && cursor_column_ == column && column_known) {
        // Line feed goes straight down (no output processing in raw mode).
        if (row == cursor_row_ + 1) consider("\n");
        consider(row > cursor_row_ ? csi_count(row - cursor_row_, 'B') : csi_count(cursor_row_ - row, 'A'));
    }
    const bool same_row_ahead = cursor_row_ == row && column_known && cursor_column_ < column;
    if (same_row_ahead) {
        consider(csi_count(column - cursor_column_, 'C'));
        // The cells between are unchanged (the frame goes in screen order), so
        // rewriting them is invisible if the pen is already theirs.
        if (valid_ && pen_known_) {
            std::string through;
            bool same_pen = true;
            for (int c = cursor_column_; c < column && same_pen && through.size() < best.size(); ++c) {
                const Cell& gap = screen.at(row, c);
                same_pen = Pen{static_cast<std::uint8_t>(gap.fg & 15), static_cast<std::uint8_t>(gap.bg & 7), gap.blink} == pen_;
                through += glyph(gap.ch);
            }
            if (same_pen) consider(std::move(through));
        }
    }
    if (cursor_row_ == row && column_known) consider(csi_count(column, 'G'));
    out += best;
    cursor_row_ = row;
    cursor_column_ = column;
}

// The SGR parameters that take the terminal from `sgr_` (or from an unknown
// state) to `to`.
std::string Renderer::sgr_change(const Sgr& to) const {
    std::string params;
    auto add = [&params](int n) {
        if (!params.empty()) params += ';';
        append_number(params, n);
    };
    if (!pen_known_) {
        add(0);
        if (to.blink) add(5);
        if (to.reverse) add(7);
        add(sgr_foreground(to.fg));
        add(sgr_background(to.bg));
    } else {
        if (to.blink != sgr_.blink) add(to.blink ? 5 : 25);
        if (to.reverse != sgr_.reverse) add(to.reverse ? 7 : 27);
        if (to.fg != sgr_.fg) add(sgr_foreground(to.fg));
        if (to.bg != sgr_.bg) add(sgr_background(to.bg));
    }
    return params;
}

// Sets the pen the cheaper way: its own colours, or (for a dark foreground)
// reverse video over the colours already set, which turns 7 on 0 into 0 on 7
// with "7" alone.
void Renderer::set_pen(std::string& out, const Cell& cell) {
    const Pen want{static_cast<std::uint8_t>(cell.fg & 15), static_cast<std::uint8_t>(cell.bg & 7), cell.blink};
    if (pen_known_ && want == pen_) return;
    Sgr best{want.fg, want.bg, want.blink, false};
    std::string params = sgr_change(best);
    if (want.fg < 8) {
        const Sgr reversed{want.bg, want.fg, want.blink, true};
        std::string other = sgr_change(reversed);
        if (other.size() < params.size()) {
            best = reversed;
            params = std::move(other);
        }
    }
    out += "\x1b[" + params + "m";
    pen_ = want;
    sgr_ = best;
    pen_known_ = true;
}

void Renderer::put_cell(std::string& out, const Cell& cell, int row, int column) {
    out += glyph(cell.ch);
    cursor_row_ = row;
    cursor_column_ = column + 1;  // 81: the wrap is pending
}

std::string Renderer::render_too_small(int rows, int columns) {
    invalidate();
    const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
    std::string out = "\x1b[0m\x1b[2J";
    // Short lines, each placed by itself and cut to the window, so that a
    // narrow or low window still shows what fits and nothing wraps or scrolls.
    constexpr std::string_view too_small = "Το παράθυρο είναι πολύ μικρό."_cp;
    constexpr std::string_view needs = "Χρειάζεται 80x24, τώρα "_cp;
    constexpr std::string_view to_quit = "Τέλος: Ctrl+C δύο φορές."_cp;
    const std::string lines[] = {
        std::string(too_small),
        std::string(needs) + now + ".",
        std::string(to_quit),
        "The window is too small.",
        "It needs 80x24, now " + now + ".",
        "To quit: Ctrl+C twice.",
    };
    const auto width = static_cast<std::size_t>(std::max(columns, 0));
    for (int row = 1; row <= std::min(rows, static_cast<int>(std::size(lines))); ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row - 1)];
        out += cup(row, 1) + cp737::to_utf8(line.substr(0, width));
    }
    out += "\x1b[?25l";
    return out;
}
