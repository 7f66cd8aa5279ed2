// The scripted device used by tests and fuzzing.
#include "console/device/fake_device.h"

#include <algorithm>

// Scripted input waits in two queues, untimed batches and timed items, and both go out through
// deliver as virtual time moves. A wait takes what is already due, then a batch, then jumps to the
// next timed item, and asks the responder last. The responder sees the frame kept by present, so
// the screen has to be presented before the wait.
void FakeDevice::type_keys(std::vector<Key> keys) {
    std::vector<Item> batch;
    for (auto& k : keys) batch.push_back(Item{false, std::move(k)});
    batches_.push_back(std::move(batch));
}

void FakeDevice::type(std::string_view cp737_text) { type_keys(character_keys(cp737_text)); }

void FakeDevice::type_line(std::string_view cp737_text) {
    std::vector<Key> keys = character_keys(cp737_text);
    keys.push_back(KEY_ENTER);
    type_keys(std::move(keys));
}

void FakeDevice::press_ctrl_break() { batches_.push_back({Item{true, {}}}); }

void FakeDevice::type_at(std::int64_t at_us, Key key) {
    timed_.push_back(Timed{at_us, Item{false, std::move(key)}});
    // deliver_due stops at the first item still in the future, so the order must hold; a stable
    // sort keeps items of equal time as scripted.
    std::stable_sort(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) { return a.at_us < b.at_us; });
}

void FakeDevice::ctrl_break_at(std::int64_t at_us) {
    timed_.push_back(Timed{at_us, Item{true, {}}});
    std::stable_sort(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) { return a.at_us < b.at_us; });
}

void FakeDevice::present(const Screen& screen) {
    ++frames_presented_;
    last_frame_ = screen;
    if (record_frames_) frames_.push_back(screen);
    // Only describe sets the flag, together with last_meaning_, so the optional holds a value
    // here.
    if (meaning_pending_ && record_meanings_) described_.push_back(DescribedFrame{*last_meaning_, screen});
    meaning_pending_ = false;
}

void FakeDevice::describe(const Meaning& meaning) {
    last_meaning_ = meaning;
    meaning_pending_ = true;
}

void FakeDevice::deliver(const Item& item, std::deque<Key>& keys) {
    if (item.ctrl_break) {
        stop_ = true;  // Ctrl+Break never enters the keyboard buffer
    } else {
        keys.push_back(item.key);
    }
}

void FakeDevice::deliver_due(std::deque<Key>& keys) {
    // With items at 5, 10 and 20 and the clock at 10, n ends at 2 and the first two are erased.
    std::size_t n = 0;
    while (n < timed_.size() && timed_[n].at_us <= now_us_) deliver(timed_[n++].item, keys);
    timed_.erase(timed_.begin(), timed_.begin() + static_cast<std::ptrdiff_t>(n));
}

void FakeDevice::collect_keys(std::deque<Key>& keys) { deliver_due(keys); }

void FakeDevice::wait_for_key(std::deque<Key>& keys) {
    deliver_due(keys);
    // A batch of Ctrl+Break alone leaves `keys` empty, so the loop goes on to the next source.
    while (keys.empty()) {
        if (!batches_.empty()) {
            now_us_ += answer_time_us_;
            for (const Item& item : batches_.front()) deliver(item, keys);
            batches_.pop_front();
        } else if (!timed_.empty()) {
            // The answer time of a batch may have carried the clock past this item; max keeps it
            // from running back.
            now_us_ = std::max(now_us_, timed_.front().at_us);
            deliver_due(keys);
        } else if (responder_) {
            std::vector<Key> answer = responder_(last_frame_);
            if (answer.empty()) throw ScriptExhausted{};
            // Queued as a batch, so the next turn delivers it after the answer time.
            type_keys(std::move(answer));
        } else {
            throw ScriptExhausted{};
        }
    }
}

void FakeDevice::sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) {
    now_us_ = std::max(now_us_, deadline_us);
    deliver_due(keys);
}

StartFailure FakeDevice::replace_program(const std::string& file_name) {
    // The failure set stays in force for later calls too.
    if (replace_failure_.error != 0) return replace_failure_;
    throw ProgramStarted{file_name};
}
