// The console's writing, scrolling, line input, keys, ticks and beeps.
#include "console/text_console.h"

#include <algorithm>

#include "console/device.h"
#include "console/keys.h"

// Characters are written into a Screen held in memory, which the device shows only when present
// runs. print_text decides whether a text fits its row, then put_char stores each character and
// wraps. After column 80 of row 24, scroll_pending_ postpones the scroll until more output needs
// it, while clearing the screen or moving the cursor cancels it. Keys gather in keys_ and are cut
// to KEY_BUFFER_SIZE before one is taken.
TextConsole::TextConsole(Device& device) : device_(device) {}

void TextConsole::clear_screen() {
    for (auto& row : screen_.cells) row.fill(Cell{' ', fg_, blink_, bg_});
    screen_.cursor_row = 1;
    screen_.cursor_column = 1;
    scroll_pending_ = false;
}

void TextConsole::move_cursor(int row, int column) {
    screen_.cursor_row = std::clamp(row, 1, SCREEN_ROWS);
    screen_.cursor_column = std::clamp(column, 1, SCREEN_COLUMNS);
    scroll_pending_ = false;
}

// Foreground 20, for example, gives blink and colour 4 (20 & 15). Only cells written afterwards
// take the new colours.
void TextConsole::set_colors(int foreground, int background) {
    blink_ = foreground >= 16;
    fg_ = static_cast<std::uint8_t>(foreground & 15);
    bg_ = static_cast<std::uint8_t>(background & 7);
}

void TextConsole::set_cursor_visible(bool visible) { screen_.cursor_visible = visible; }

// The waiting keys are dropped before the throw, so none typed before the stop remains in keys_.
void TextConsole::check_stop() {
    if (device_.stop_requested()) {
        keys_.clear();
        throw StopRequested{};
    }
}

void TextConsole::print_text(std::string_view text) {
    check_stop();
    // While a scroll waits, the rest of the row is empty: nothing fits.
    const int column = scroll_pending_ ? SCREEN_COLUMNS + 1 : screen_.cursor_column;
    const int length = static_cast<int>(text.size());
    // A text that would cross column 80 starts on a new row: 10 characters fit from column 71 (71
    // + 10 - 1 = 80) but not from 72. One longer than a row fits nowhere, so it starts at the
    // cursor and put_char wraps it. An empty text never ends the line, even while a scroll waits
    // (81 + 0 - 1 = 80).
    if (length <= SCREEN_COLUMNS && column + length - 1 > SCREEN_COLUMNS) end_line();
    for (char c : text) put_char(static_cast<std::uint8_t>(c));
}

void TextConsole::put_char(std::uint8_t ch) {
    // The postponed scroll happens here, just before the character that needs the new row.
    if (scroll_pending_) {
        scroll();
        screen_.cursor_row = SCROLL_LAST_ROW;
        screen_.cursor_column = 1;
        scroll_pending_ = false;
    }
    // Control codes (and the code 0 of an extended key) show as blanks.
    screen_.at(screen_.cursor_row, screen_.cursor_column) = Cell{ch < 32 ? std::uint8_t{' '} : ch, fg_, blink_, bg_};
    if (screen_.cursor_column < SCREEN_COLUMNS) {
        ++screen_.cursor_column;
    } else if (screen_.cursor_row < SCROLL_LAST_ROW) {
        ++screen_.cursor_row;
        screen_.cursor_column = 1;
    } else {
        // The cursor stays on column 80, so a full row 24 does not push row 1 off until something
        // follows.
        scroll_pending_ = true;
    }
}

void TextConsole::end_line() {
    // A waiting scroll and the line end together move the rows up once, not twice.
    if (scroll_pending_ || screen_.cursor_row >= SCROLL_LAST_ROW) {
        scroll();
        screen_.cursor_row = SCROLL_LAST_ROW;
    } else {
        ++screen_.cursor_row;
    }
    screen_.cursor_column = 1;
    scroll_pending_ = false;
}

void TextConsole::scroll() {
    constexpr auto last = static_cast<std::size_t>(SCROLL_LAST_ROW);
    // Row r lives at cells[r - 1], so this moves rows 2 to 24 up by one and leaves row 25 alone.
    // The emptied row takes the current colours.
    for (std::size_t r = 1; r < last; ++r) screen_.cells[r - 1] = screen_.cells[r];
    screen_.cells[last - 1].fill(Cell{' ', fg_, blink_, bg_});
}

// 5 prints as " 5 " and -5 as "-5 ". Negating as int keeps -32768 in range. The number goes out as
// one text, so the fit rule never splits it across rows.
void TextConsole::print_number(std::int16_t n) {
    std::string text = n < 0 ? "-" : " ";
    text += std::to_string(n < 0 ? -static_cast<int>(n) : static_cast<int>(n));
    text += ' ';
    print_text(text);
}

// One typed character taken back: the cell before the cursor becomes a blank
// and the cursor stands on it (from column 1 back to column 80 above).
void TextConsole::rub_out() {
    // With a scroll waiting, the cursor still stands on the character to remove, so it must not
    // step back.
    if (scroll_pending_) {
        scroll_pending_ = false;
    } else if (screen_.cursor_column > 1) {
        --screen_.cursor_column;
    } else if (screen_.cursor_row > 1) {
        --screen_.cursor_row;
        screen_.cursor_column = SCREEN_COLUMNS;
    }
    screen_.at(screen_.cursor_row, screen_.cursor_column) = Cell{' ', fg_, blink_, bg_};
}

namespace {

bool is_field_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Leading blanks are skipped. A quoted field runs to the closing quote, or to the line's end
// without one, and may hold commas: "a,b",c gives a,b. An unquoted field ends at the first comma
// and keeps its trailing blanks.
std::string first_field(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && is_field_blank(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        return line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    }
    const std::size_t comma = line.find(',', i);
    return line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
}

constexpr std::size_t MAX_LINE = 255;

}  // namespace

// The prompt goes straight to put_char, so neither the fit rule nor the stop check applies to it.
// The cursor is shown during input and hidden again afterwards if it was hidden before.
std::string TextConsole::read_line(std::string_view prompt) {
    for (char c : prompt) put_char(static_cast<std::uint8_t>(c));
    put_char('?');
    put_char(' ');
    const bool was_hidden = !screen_.cursor_visible;
    screen_.cursor_visible = true;
    std::string line;
    for (;;) {
        const Key key = wait_key();
        if (key == KEY_ENTER) break;
        if (key == KEY_BACKSPACE || key == extended_key(SCAN_LEFT)) {
            // Each character in line has one cell on the screen, so stopping at an empty line
            // protects the prompt.
            if (!line.empty()) {
                line.pop_back();
                rub_out();
            }
        } else if (key == KEY_ESC) {
            while (!line.empty()) {
                line.pop_back();
                rub_out();
            }
        } else if (line.size() < MAX_LINE) {
            // An extended key enters its first code, 0, as the PC reads it.
            line.push_back(static_cast<char>(key.character()));
            put_char(key.character());
        }
    }
    end_line();
    if (was_hidden) screen_.cursor_visible = false;
    return first_field(line);
}

void TextConsole::drop_excess_keys() {
    // The oldest keys are kept; those beyond the limit are lost.
    if (keys_.size() > KEY_BUFFER_SIZE) keys_.resize(KEY_BUFFER_SIZE);
}

std::optional<Key> TextConsole::poll_key() {
    if (!key_waiting()) return std::nullopt;
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool TextConsole::key_waiting() {
    device_.collect_keys(keys_);
    drop_excess_keys();
    return !keys_.empty();
}

Key TextConsole::wait_key() {
    if (!key_waiting()) {
        // The screen is presented only when no key is ready, so keys typed ahead are taken without
        // a redraw.
        present();
        while (keys_.empty()) device_.wait_for_key(keys_);
        drop_excess_keys();
    }
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void TextConsole::flush_keys() { device_.discard_keys(keys_); }

void TextConsole::beep() {
    const std::int64_t now = device_.now_us();
    // A beep starts when the one before it ends, or now if none is sounding. One that would have
    // to wait BEEP_QUEUE_US or longer is dropped.
    const std::int64_t start = std::max(now, beep_free_at_us_);
    if (start - now >= BEEP_QUEUE_US) return;
    device_.sound_beep(start);
    beep_free_at_us_ = start + BEEP_US;
}

std::int64_t TextConsole::ticks() { return tick_of(device_.now_us()); }

void TextConsole::pause_seconds(double seconds) {
    // One second becomes 18 ticks (18.2 rounded); 0.02 seconds rounds to 0 and returns without
    // presenting.
    const std::int64_t n = seconds_to_ticks(seconds);
    if (n <= 0) return;
    present();
    for (std::int64_t i = 0; i < n; ++i) {
        // Each round ends when the tick changes, and an early wake just sleeps again. The first
        // tick may be partly over, so the pause can be up to one tick short.
        const std::int64_t t = ticks();
        while (ticks() == t) device_.sleep_until(tick_start_us(t + 1), keys_);
        drop_excess_keys();
    }
}

void TextConsole::present() { device_.present(screen_); }

void TextConsole::describe(const Meaning& meaning) { device_.describe(meaning); }

TimeOfDay TextConsole::time_of_day() { return device_.time_of_day(); }

StartFailure TextConsole::replace_program(const std::string& file_name) {
    present();
    return device_.replace_program(file_name);
}
