// The device under the console: what shows the screen, delivers keys, keeps
// time and sounds the beep. The real terminal and the test fake implement it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "console/keys.h"
#include "console/meaning.h"
#include "console/screen.h"
#include "console/start_failure.h"
#include "console/time_of_day.h"

// The most keys that wait to be taken (a whole typed line and its Enter fit):
// the keys beyond it are dropped, so that a long paste keeps memory flat.
inline constexpr std::size_t KEY_BUFFER_SIZE = 256;

// The beep's tone: 144 cycles of the PC timer's 1193182/2048 Hz, in microseconds.
inline constexpr std::int64_t BEEP_US = 144 * 2048 * 1'000'000LL / 1'193'182;

// About a second of tones may wait; a beep asked for beyond that is dropped,
// so that a paste of refused keys does not beep for hours.
inline constexpr std::int64_t BEEP_QUEUE_US = 1'000'000;

class Device {
public:
    virtual ~Device() = default;

    // Shows the screen as it is now. Called just before every wait.
    virtual void present(const Screen& screen) = 0;

    // What the screen about to be presented means; it holds until the next.
    // A device without a use for it ignores it.
    virtual void describe(const Meaning&) {}

    // Monotonic time in microseconds.
    virtual std::int64_t now_us() = 0;

    // Appends the keys that have arrived, without waiting.
    virtual void collect_keys(std::deque<Key>& keys) = 0;

    // Empties `keys` and drops every key that has arrived, including one still
    // being decoded (a lone Esc waiting for its timeout).
    virtual void discard_keys(std::deque<Key>& keys) {
        collect_keys(keys);
        keys.clear();
    }

    // Blocks until at least one key has been appended to `keys`.
    virtual void wait_for_key(std::deque<Key>& keys) = 0;

    // Sleeps until `deadline_us` (monotonic), appending keys that arrive.
    virtual void sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) = 0;

    // Whether Ctrl+Break has been pressed. Set once, never cleared.
    virtual bool stop_requested() = 0;

    // Sounds the beep tone starting at `start_us` (monotonic; never earlier
    // than the previous beep's end, and never more than BEEP_QUEUE_US ahead:
    // the console sees to both).
    virtual void sound_beep(std::int64_t start_us) = 0;

    virtual TimeOfDay time_of_day() = 0;

    // Starts the program file `file_name`, looked up in the directory of the
    // running program (never the current directory or the PATH), in this
    // program's place; the screen stays as it is. Returns only on failure,
    // saying which step failed and why.
    virtual StartFailure replace_program(const std::string& file_name) = 0;
};

