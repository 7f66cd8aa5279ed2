// The renderer: a frame diff in screen order with a model of the terminal's
// cursor and pen, so that each move and colour change is sent only when needed.
#include "console/device/renderer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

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

// The box drawing, shades and symbols of code page 737 that ISO-8859-7
// lacks: the VT100 line-drawing character nearest to each (terminfo's acsc
// names them so; double lines become single), and a plain character for a
// terminal without that set.
struct LineDrawing {
    char32_t code_point;
    char vt100;
    char plain;
};
// Four to a row, a family of corners or lines to a row.
// clang-format off
constexpr LineDrawing LINE_DRAWING[] = {
    {0x2500, 'q', '-'}, {0x2550, 'q', '='}, {0x2502, 'x', '|'}, {0x2551, 'x', '|'},
    {0x250C, 'l', '+'}, {0x2554, 'l', '+'}, {0x2552, 'l', '+'}, {0x2553, 'l', '+'},
    {0x2510, 'k', '+'}, {0x2557, 'k', '+'}, {0x2555, 'k', '+'}, {0x2556, 'k', '+'},
    {0x2514, 'm', '+'}, {0x255A, 'm', '+'}, {0x2558, 'm', '+'}, {0x2559, 'm', '+'},
    {0x2518, 'j', '+'}, {0x255D, 'j', '+'}, {0x255B, 'j', '+'}, {0x255C, 'j', '+'},
    {0x251C, 't', '+'}, {0x2560, 't', '+'}, {0x255E, 't', '+'}, {0x255F, 't', '+'},
    {0x2524, 'u', '+'}, {0x2563, 'u', '+'}, {0x2561, 'u', '+'}, {0x2562, 'u', '+'},
    {0x252C, 'w', '+'}, {0x2566, 'w', '+'}, {0x2564, 'w', '+'}, {0x2565, 'w', '+'},
    {0x2534, 'v', '+'}, {0x2569, 'v', '+'}, {0x2567, 'v', '+'}, {0x2568, 'v', '+'},
    {0x253C, 'n', '+'}, {0x256C, 'n', '+'}, {0x256A, 'n', '+'}, {0x256B, 'n', '+'},
    {0x2591, 'a', '#'}, {0x2592, 'a', '#'}, {0x2593, 'a', '#'}, {0x2588, '0', '#'},
    {0x2584, '0', '#'}, {0x258C, '0', '#'}, {0x2590, '0', '#'}, {0x2580, '0', '#'},
    {0x25A0, '0', '#'}, {0x2265, 'z', '>'}, {0x2264, 'y', '<'}, {0x2219, '~', '.'},
    {0x00F7, 0, '/'},   {0x2248, 0, '~'},   {0x221A, 0, 'v'},   {0x207F, 0, 'n'},
};
// clang-format on

// The character the terminal's line-drawing set shows for the VT100 name
// `vt100`, or 0. Only printable ASCII is taken: in ISO-8859-7 nothing is
// ever sent in 0x80..0x9F, and a control code would act.
char line_drawing_character(std::string_view acs_chars, char vt100) {
    for (std::size_t i = 0; i + 1 < acs_chars.size(); i += 2) {
        const char shown = acs_chars[i + 1];
        if (acs_chars[i] == vt100) return shown >= 0x20 && shown < 0x7F ? shown : 0;
    }
    return 0;
}

}  // namespace

Renderer::Renderer(const TerminalDescription& description) : description_(description) {
    const bool has_line_drawing = !description_.enter_acs.empty() && !description_.exit_acs.empty();
    for (unsigned i = 0; i < 256; ++i) {
        const auto ch = static_cast<std::uint8_t>(i);
        std::string& glyph = glyphs_[i];
        // Control codes and DEL show as blanks, as on the console.
        if (ch < 32 || ch == 127) {
            glyph = " ";
        } else if (description_.codeset == Codeset::UTF8) {
            glyph = cp737::to_utf8(ch);
        } else if (const auto byte = cp737::to_iso8859_7(ch)) {
            glyph = std::string(1, static_cast<char>(*byte));
        } else {
            glyph = "?";
            for (const LineDrawing& d : LINE_DRAWING) {
                if (d.code_point != cp737::TO_UNICODE[i]) continue;
                const char shown =
                    has_line_drawing && d.vt100 != 0 ? line_drawing_character(description_.acs_chars, d.vt100) : 0;
                line_drawing_[i] = shown != 0;
                uses_line_drawing_ = uses_line_drawing_ || shown != 0;
                glyph = std::string(1, shown != 0 ? shown : d.plain);
            }
        }
    }
}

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
        if (uses_line_drawing_) out += description_.enable_acs;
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
    // The line-drawing set is never left on between frames: whatever comes
    // next (a signal's restoring write, the next program) finds plain text.
    use_line_drawing(out, false);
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
                same_pen = Pen{static_cast<std::uint8_t>(gap.fg & 15), static_cast<std::uint8_t>(gap.bg & 7),
                               gap.blink} == pen_ &&
                           line_drawing_[gap.ch] == in_line_drawing_;
                through += glyphs_[gap.ch];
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
    if (!description_.colours) {
        set_mono_pen(out, want);
        return;
    }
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

// Monochrome: bold, underline, blink and reverse video. Attributes are
// turned off by SGR 0, which every terminal knows (22, 24, 25 and 27 came
// after the VT100).
void Renderer::set_mono_pen(std::string& out, const Pen& want) {
    const MonoAttributes to = monochrome_attributes(want.fg, want.blink, want.bg, description_);
    const bool off = !pen_known_ || (mono_.bold && !to.bold) || (mono_.underline && !to.underline) ||
                     (mono_.blink && !to.blink) || (mono_.reverse && !to.reverse);
    const MonoAttributes from = off ? MonoAttributes{} : mono_;
    std::string params = off ? "0" : "";
    auto add = [&params](bool now, bool before, char n) {
        if (!now || before) return;
        if (!params.empty()) params += ';';
        params += n;
    };
    add(to.bold, from.bold, '1');
    add(to.underline, from.underline, '4');
    add(to.blink, from.blink, '5');
    add(to.reverse, from.reverse, '7');
    if (!params.empty()) out += "\x1b[" + params + "m";
    pen_ = want;
    mono_ = to;
    pen_known_ = true;
}

void Renderer::use_line_drawing(std::string& out, bool on) {
    if (on == in_line_drawing_) return;
    out += on ? description_.enter_acs : description_.exit_acs;
    in_line_drawing_ = on;
}

// Text of the program (code page 737) in the terminal's codeset.
std::string Renderer::encoded(const std::string& cp737_text) const {
    std::string out;
    for (char c : cp737_text) {
        const auto ch = static_cast<std::uint8_t>(c);
        // A notice has no line drawing: its plain stand-in will do.
        out += line_drawing_[ch] ? "?" : glyphs_[ch];
    }
    return out;
}

void Renderer::put_cell(std::string& out, const Cell& cell, int row, int column) {
    use_line_drawing(out, line_drawing_[cell.ch]);
    out += glyphs_[cell.ch];
    cursor_row_ = row;
    cursor_column_ = column + 1;  // 81: the wrap is pending
}

std::string Renderer::render_too_small(int rows, int columns) {
    invalidate();
    const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
    const std::string needed = playable_size_text();
    std::string out = "\x1b[0m\x1b[2J";
    // Short lines, each placed by itself and cut to the window, so that a
    // narrow or low window still shows what fits and nothing wraps or scrolls.
    constexpr std::string_view too_small = "Το παράθυρο είναι πολύ μικρό."_cp;
    constexpr std::string_view needs = "Χρειάζεται "_cp;
    constexpr std::string_view now_is = ", τώρα "_cp;
    constexpr std::string_view to_quit = "Τέλος: Ctrl+C δύο φορές."_cp;
    constexpr std::string_view tmux_row = "Μια γραμμή παίρνει η γραμμή κατάστασης του tmux:"_cp;
    // Inside tmux in a terminal of the playable size, the pane is a row short.
    const bool tmux_status_line = description_.in_tmux && rows == PLAYABLE_ROWS - 1 && columns >= SCREEN_COLUMNS;
    std::vector<std::string> lines = {
        std::string(too_small),
        std::string(needs) + needed + std::string(now_is) + now + ".",
        std::string(to_quit),
    };
    if (tmux_status_line) lines.insert(lines.end(), {std::string(tmux_row), "  tmux set -g status off"});
    lines.insert(lines.end(),
                 {"The window is too small.", "It needs " + needed + ", now " + now + ".", "To quit: Ctrl+C twice."});
    if (tmux_status_line) lines.insert(lines.end(), {"tmux's status line takes a row:", "  tmux set -g status off"});
    const auto width = static_cast<std::size_t>(std::max(columns, 0));
    for (int row = 1; row <= std::min(rows, static_cast<int>(lines.size())); ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row - 1)];
        out += cup(row, 1) + encoded(line.substr(0, width));
    }
    out += "\x1b[?25l";
    return out;
}
