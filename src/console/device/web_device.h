// The device in a web browser: frames go to the page's cell grid, keys come
// from its keyboard events, and every wait is a promise the page resolves.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/device.h"

// Thrown once the page holds the next program, fetched and compiled: the
// running program unwinds and ends, and the page starts the other.
struct NextProgramReady {};

class WebDevice final : public Device {
public:
    void present(const Screen& screen) override;
    void describe(const Meaning& meaning) override;
    std::int64_t now_us() override;
    void collect_keys(std::deque<Key>& keys) override;
    void wait_for_key(std::deque<Key>& keys) override;
    void sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) override;
    bool stop_requested() override;
    void sound_beep(std::int64_t start_us) override;
    TimeOfDay time_of_day() override;
    StartFailure replace_program(const std::string& file_name) override;

private:
    // After every wait: a second Ctrl+C while the stop request waits ends
    // the program at once (throws StopRequested).
    void end_now_if_asked();

    Screen shown_;  // what the page shows
    bool has_shown_ = false;
    std::vector<std::uint32_t> changes_;  // (index, code point, attributes) triples
    std::string meaning_json_;            // handed to the page after the next frame
    bool meaning_pending_ = false;
};

// Runs a program on the page and tells the page how it ended (the end
// screen, an error message, or the hand-over to the next program).
void run_on_web(const std::function<void(Device&)>& program);
