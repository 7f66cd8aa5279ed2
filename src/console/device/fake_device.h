// FakeDevice: a scripted keyboard, virtual time that jumps at once to the end
// of every wait, a set time of day, and recorded frames, beeps and hand-overs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"

class FakeDevice : public Device {
public:
    // The program waited for a key and the script had none left.
    struct ScriptExhausted {};
    // Thrown where a real device would start the program file `file_name`
    // in this program's place.
    struct ProgramStarted {
        std::string file_name;
    };

    explicit FakeDevice(TimeOfDay time_of_day = {10, 0, 0, 0}) : time_of_day_(time_of_day) {}

    // A batch of keys, delivered together when the program next waits for a
    // key with an empty buffer (as a person answers a question that is shown).
    void type_keys(std::vector<Key> keys);
    // Each byte of `cp737_text` as one key, as one batch.
    void type(std::string_view cp737_text);
    // Each byte of `cp737_text` as one key, then Enter, as one batch.
    void type_line(std::string_view cp737_text);
    // A batch that presses Ctrl+Break only.
    void press_ctrl_break();
    // A key that arrives at the virtual time `at_us` (typing ahead).
    void type_at(std::int64_t at_us, Key key);
    // Ctrl+Break at the virtual time `at_us`.
    void ctrl_break_at(std::int64_t at_us);
    // Virtual time that passes before each batch arrives, as a person takes
    // a moment to answer (none by default).
    void set_answer_time(std::int64_t us) { answer_time_us_ = us; }
    // Lets virtual time pass at once.
    void pass_time(std::int64_t us) { now_us_ += us; }

    // Called when the program waits for a key and the script is empty: it
    // sees the screen as last presented and answers with keys (none: the
    // script is exhausted). Lets a test play against the program.
    using Responder = std::function<std::vector<Key>(const Screen&)>;
    void set_responder(Responder responder) { responder_ = std::move(responder); }

    bool script_done() const { return batches_.empty() && timed_.empty(); }

    // Keeps a copy of every frame presented (off by default: whole games present many).
    void record_frames(bool on) { record_frames_ = on; }
    const std::vector<Screen>& frames() const { return frames_; }
    int frames_presented() const { return frames_presented_; }
    const Screen& last_frame() const { return last_frame_; }
    // Each meaning stated, with the frame presented next, which it describes
    // (off by default, as the frames). A meaning stated again before a frame
    // replaces the one before.
    struct DescribedFrame {
        Meaning meaning;
        Screen frame;
    };
    void record_meanings(bool on) { record_meanings_ = on; }
    const std::vector<DescribedFrame>& described_frames() const { return described_; }
    // The meaning stated last, presented or not.
    const std::optional<Meaning>& last_meaning() const { return last_meaning_; }
    // Start times of the beeps sounded, in virtual microseconds.
    const std::vector<std::int64_t>& beeps() const { return beeps_; }
    // The next hand-overs fail so (an error of 0: they succeed).
    void set_replace_failure(StartFailure failure) { replace_failure_ = failure; }
    // A file that is not there or may not be run.
    void set_replace_error(int error) { replace_failure_ = {StartFailure::Step::CHECK_FILE, error}; }

    // Device
    void present(const Screen& screen) override;
    void describe(const Meaning& meaning) override;
    std::int64_t now_us() override { return now_us_; }
    void collect_keys(std::deque<Key>& keys) override;
    void wait_for_key(std::deque<Key>& keys) override;
    void sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) override;
    bool stop_requested() override { return stop_; }
    void sound_beep(std::int64_t start_us) override { beeps_.push_back(start_us); }
    TimeOfDay time_of_day() override { return time_of_day_; }
    StartFailure replace_program(const std::string& file_name) override;

private:
    struct Item {
        bool ctrl_break = false;
        Key key;
    };
    struct Timed {
        std::int64_t at_us;
        Item item;
    };
    void deliver(const Item& item, std::deque<Key>& keys);
    void deliver_due(std::deque<Key>& keys);

    std::deque<std::vector<Item>> batches_;
    Responder responder_;
    std::vector<Timed> timed_;  // kept in order of time
    std::int64_t now_us_ = 0;
    std::int64_t answer_time_us_ = 0;
    bool stop_ = false;
    TimeOfDay time_of_day_;
    bool record_frames_ = false;
    std::vector<Screen> frames_;
    Screen last_frame_;
    int frames_presented_ = 0;
    std::vector<std::int64_t> beeps_;
    bool record_meanings_ = false;
    bool meaning_pending_ = false;
    std::optional<Meaning> last_meaning_;
    std::vector<DescribedFrame> described_;
    StartFailure replace_failure_;
};
