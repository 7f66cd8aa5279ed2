// The device on a real terminal: raw mode and the alternate screen, frames,
// keys, time, beeps, signals and the hand-over to another program.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/device/key_decoder.h"
#include "console/device/renderer.h"
#include "console/device/terminal_description.h"

// Thrown once the terminal has been restored, when the program must end: a
// terminating signal or a hang-up (`exit_status` 128 + the signal), or a
// second Ctrl+C while the first still waits (0).
struct TerminalEnded {
    int exit_status;
};

class TerminalDevice final : public Device {
public:
    // Takes over the terminal on standard input and output. Throws
    // std::system_error when they are not a terminal. `description` says how
    // to draw on it and read from it.
    explicit TerminalDevice(const TerminalDescription& description = {});
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    // Gives the terminal back as it was: colours reset, cursor shown, main
    // screen, original mode, signal handlers. Safe to call more than once.
    void restore() noexcept;

    void present(const Screen& screen) override;
    std::int64_t now_us() override;
    void collect_keys(std::deque<Key>& keys) override;
    void discard_keys(std::deque<Key>& keys) override;
    void wait_for_key(std::deque<Key>& keys) override;
    void sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) override;
    bool stop_requested() override;
    void sound_beep(std::int64_t start_us) override;
    TimeOfDay time_of_day() override;
    StartFailure replace_program(const std::string& file_name) override;

private:
    // What start-up changes, undone in reverse order.
    enum class Step : std::uint8_t { SIGNALS, RAW_MODE, ALTERNATE_SCREEN };
    void apply(Step step);
    void undo(Step step) noexcept;
    void leave_terminal() noexcept;  // undoes all but SIGNALS
    void enter_terminal();

    void act_on_signals();  // what the handlers recorded: end, suspend, repaint
    bool take_suspend_request();
    void suspend();
    bool second_stop_request() const;
    [[noreturn]] void end_at_once();
    void check_size();
    void repaint();
    [[noreturn]] void hang_up();

    // Reads and decodes input until `until_us` or, with `until_key`, a key.
    void pump(std::deque<Key>& keys, std::optional<std::int64_t> until_us, bool until_key);
    bool wait_for_input(std::optional<std::int64_t> wake_us);
    void read_input(std::deque<Key>& keys);
    void dispatch(std::deque<Key>& keys);
    std::string due_beeps();

    // What a write met: all of it out, or cut short by a request that cannot
    // wait for the terminal (see must_stop_writing); a failed one is a hang-up.
    enum class Sent : std::uint8_t { ALL, CUT_SHORT, FAILED };
    // Sends `bytes` to the terminal; CUT_SHORT is for the caller to act on
    // (act_on_signals). Ends the program on a hang-up.
    Sent send(const std::string& bytes);
    // Writes all of `data`, over partial writes, unless a terminating signal,
    // a second Ctrl+C or a suspend comes while the terminal takes none:
    // keys typed meanwhile are read, so that those typed are seen too.
    Sent write_all(std::string_view data);
    bool must_stop_writing() const;
    // Reads what was typed while a write waits; false when the terminal is gone.
    bool read_while_writing();

    int in_fd_;
    int out_fd_;
    int frame_fd_ = -1;  // out_fd_'s terminal, non-blocking; -1: out_fd_ itself
    std::int64_t origin_ns_ = 0;
    termios original_{};
    termios raw_{};
    std::vector<Step> applied_;
    KeyDecoder decoder_;
    std::vector<DecodedInput> decoded_;
    std::vector<DecodedInput> typed_while_writing_;  // keys only, bounded
    bool suspend_typed_ = false;  // Ctrl+Z read while a write waited
    bool frame_cut_short_ = false;
    Renderer renderer_;
    Screen wanted_;  // the last screen presented, for repaints
    bool has_wanted_ = false;
    bool too_small_ = false;
    int stop_presses_ = 0;  // Ctrl+C typed
    std::deque<std::int64_t> beeps_;  // start times, in order
};
