// TextConsole: the DOS text console's rules (fit rule, wrapping, deferred
// scroll, number forms, line editing, keys, ticks, beeps, stop request).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/start_failure.h"
#include "console/stop_request.h"
#include "console/ticks.h"
#include "console/time_of_day.h"

// Printing scrolls rows 1 to 24 only: a line end on row 24, or a character
// after its column 80, moves them up one. Row 25 stays out of the scroll and
// the program never prints there, so a window of PLAYABLE_ROWS shows all it prints.
inline constexpr int SCROLL_LAST_ROW = 24;

// The number forms and the timer's ticks come with the console: the screens
// use them beside it. The device is known here only by name.
class Device;
struct Meaning;

class TextConsole {
public:
    explicit TextConsole(Device& device);

    void clear_screen();
    void move_cursor(int row, int column);
    // Foreground 16..31 is colour (foreground - 16) blinking.
    void set_colors(int foreground, int background);
    void set_cursor_visible(bool visible);

    // Texts are code page 737 bytes.
    void print_text(std::string_view text);
    void end_line();
    void print_number(std::int16_t n);

    // Shows the prompt and "? ", reads an edited line, returns its first field.
    std::string read_line(std::string_view prompt);

    std::optional<Key> poll_key();  // nothing when no key is waiting
    bool key_waiting();
    // Waits (without spinning) until a key is in the buffer, then takes it.
    Key wait_key();
    void flush_keys();

    void beep();
    void pause_seconds(double seconds);

    void seed_random(std::int16_t seed) { random_.seed(seed); }
    double random_unit() { return random_.next_unit(); }

    // Read once at start-up, for the seed.
    TimeOfDay time_of_day();
    // Starts the program file `file_name` (beside the running program) in
    // this program's place, on the screen as it stands now. Returns only on
    // failure, saying why.
    StartFailure replace_program(const std::string& file_name);

    const Screen& screen() const { return screen_; }
    // Current tick count of the system timer.
    std::int64_t ticks();
    // Shows the screen now (the waits do this themselves).
    void present();
    // Tells the device what the screen means, for the frame it presents next.
    void describe(const Meaning& meaning);

private:
    void check_stop();
    void drop_excess_keys();
    void put_char(std::uint8_t ch);
    void scroll();
    void rub_out();

    Device& device_;
    Screen screen_;
    std::deque<Key> keys_;
    Random random_;
    std::uint8_t fg_ = 7;
    bool blink_ = false;
    std::uint8_t bg_ = 0;
    // A character went into column 80 of SCROLL_LAST_ROW; the scroll waits for the next.
    bool scroll_pending_ = false;
    std::int64_t beep_free_at_us_ = 0;
};
