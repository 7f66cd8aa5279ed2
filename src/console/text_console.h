// TextConsole: the DOS text console's rules (fit rule, wrapping, deferred
// scroll, number forms, line editing, keys, ticks, beeps, stop request).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/device/device.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/stop_request.h"

// System timer ticks per second (1193182 / 65536).
inline constexpr double TICKS_PER_SECOND = 18.20648193359375;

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

    Key poll_key();  // the empty text when no key is waiting
    bool key_waiting();
    // Waits (without spinning) until a key is in the buffer, then takes it.
    Key wait_key();
    void flush_keys();

    void beep();
    void pause_seconds(double seconds);

    void seed_random(std::int16_t seed) { random_.seed(seed); }
    double random_unit() { return random_.next_unit(); }

    const Screen& screen() const { return screen_; }
    Device& device() { return device_; }
    // Current tick count of the system timer.
    std::int64_t ticks();
    // Shows the screen now (the waits do this themselves).
    void present();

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
    // A character went into column 80 of row 24; the scroll waits for the next.
    bool scroll_pending_ = false;
    std::int64_t beep_free_at_us_ = 0;
};

// The number right-aligned in a field of `width` (2 or 3) columns; a number too
// wide comes out as "%" and its standard form without the sign position.
std::string format_number(int width, int n);

std::string blanks(int n);

// The number a typed answer stands for, rounded half to even; nothing when the
// rounded value lies outside -32768..32767.
std::optional<std::int16_t> text_to_number(std::string_view text);

// Waits for one of the keys 1, 2, 3, beeping at every other key.
std::string read_choice_key(TextConsole& console);

// Number of timer ticks in `seconds`, rounded half to even.
std::int64_t seconds_to_ticks(double seconds);
