// WebDevice: the page side lives in the site's page script, reached through
// the `zkPage` object the page hands to each module.
#include "console/device/web_device.h"

#include <emscripten.h>

#include <cerrno>
#include <exception>

#include "console/cp737.h"
#include "console/device/web_contract.h"
#include "console/keys.h"
#include "console/meaning_json.h"
#include "console/screen_diff.h"
#include "console/stop_request.h"

namespace {

using namespace web_contract;

// The page takes the frame's changed cells (CHANGE_STRIDE numbers each: `length`
// in all) and the cursor.
EM_JS(void, zk_draw,
      (const std::uint32_t* changes, int length, int count, int cursor_row, int cursor_column, int cursor_visible), {
          Module.zkPage.draw(HEAPU32.subarray(changes >> 2, (changes >> 2) + length), count, cursor_row,
                             cursor_column, cursor_visible != 0);
      });
// The meaning of the frame just drawn, as one JSON text; a page that shows
// nothing of it may leave the method out.
EM_JS(void, zk_describe, (const char* json), {
    if (Module.zkPage.describe) Module.zkPage.describe(UTF8ToString(json));
});
EM_JS(double, zk_now_ms, (), { return performance.now(); });
EM_JS(int, zk_take_key, (), { return Module.zkPage.takeKey(); });
EM_JS(int, zk_stop_requested, (), { return Module.zkPage.stopRequested() ? 1 : 0; });
EM_JS(int, zk_end_now, (), { return Module.zkPage.endNow() ? 1 : 0; });
EM_JS(void, zk_beep, (double start_ms), { Module.zkPage.beep(start_ms); });
EM_JS(void, zk_time_of_day, (int* parts), {
    const now = new Date();
    HEAP32.set([ now.getHours(), now.getMinutes(), now.getSeconds(), Math.floor(now.getMilliseconds() / 10) ],
               parts >> 2);
});
// Resolves at the deadline (a negative one: none), or when a key arrives if
// `for_key`, or when the program must end at once.
EM_ASYNC_JS(void, zk_wait, (double deadline_ms, int for_key), {
    await Module.zkPage.wait(deadline_ms < 0 ? Infinity : deadline_ms, for_key != 0);
});
EM_ASYNC_JS(int, zk_prepare_program, (const char* file_name), {
    return await Module.zkPage.prepareProgram(UTF8ToString(file_name));
});
EM_JS(void, zk_finish, (int handed_over, const char* message), {
    Module.zkPage.finish(handed_over != 0, UTF8ToString(message));
});

// Nothing is masked here, so fg must stay in 0..15 and bg in 0..7, or they spill into other bits.
// A blinking fg 7 on bg 1 gives 7 + 16 + 32 = 55.
std::uint32_t attributes(const Cell& c) {
    return static_cast<std::uint32_t>(c.fg) | (c.blink ? ATTR_BLINK : 0u) |
           static_cast<std::uint32_t>(c.bg) << ATTR_BACKGROUND_SHIFT;
}

}  // namespace

void WebDevice::present(const Screen& screen) {
    changes_.clear();
    for_each_changed_cell(has_shown_ ? &shown_ : nullptr, screen, [&](int r, int c, const Cell& cell) {
        static_assert(CHANGE_STRIDE == 3, "a change is its index, its code point and its attributes");
        changes_.push_back(static_cast<std::uint32_t>((r - 1) * SCREEN_COLUMNS + (c - 1)));
        changes_.push_back(cp737::TO_UNICODE[cell.ch]);
        changes_.push_back(attributes(cell));
    });
    zk_draw(changes_.data(), static_cast<int>(changes_.size()), static_cast<int>(changes_.size() / CHANGE_STRIDE),
            screen.cursor_row, screen.cursor_column, screen.cursor_visible ? 1 : 0);
    shown_ = screen;
    has_shown_ = true;
    if (meaning_pending_) zk_describe(meaning_json_.c_str());
    meaning_pending_ = false;
}

void WebDevice::describe(const Meaning& meaning) {
    meaning_json_ = meaning_json(meaning);
    meaning_pending_ = true;
}

std::int64_t WebDevice::now_us() { return static_cast<std::int64_t>(zk_now_ms() * 1000.0); }

void WebDevice::collect_keys(std::deque<Key>& keys) {
    for (int k = zk_take_key(); k != NO_KEY; k = zk_take_key()) {
        if (k >= EXTENDED_KEY_BASE) {
            keys.push_back(extended_key(k - EXTENDED_KEY_BASE));
        } else if (const auto code = cp737::from_unicode(static_cast<char32_t>(k))) {
            keys.push_back(character_key(*code));
        }
        // A character outside code page 737 is ignored.
    }
}

void WebDevice::end_now_if_asked() {
    if (zk_end_now()) throw StopRequested{};
}

void WebDevice::wait_for_key(std::deque<Key>& keys) {
    // Keys already queued do not count as the awaited one, so the loop ends when the queue grows.
    // A key that collect_keys ignores ends the wait but adds nothing, and the loop waits again.
    const std::size_t before = keys.size();
    while (keys.size() == before) {
        zk_wait(-1, 1);
        end_now_if_asked();
        collect_keys(keys);
    }
}

void WebDevice::sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) {
    // A key does not cut this wait short; it is collected afterwards. The deadline must not be
    // negative, which zk_wait takes as none.
    zk_wait(static_cast<double>(deadline_us) / 1000.0, 0);
    end_now_if_asked();
    collect_keys(keys);
}

bool WebDevice::stop_requested() { return zk_stop_requested() != 0; }

void WebDevice::sound_beep(std::int64_t start_us) { zk_beep(static_cast<double>(start_us) / 1000.0); }

TimeOfDay WebDevice::time_of_day() {
    int parts[4] = {};
    zk_time_of_day(parts);
    return TimeOfDay{parts[0], parts[1], parts[2], parts[3]};
}

StartFailure WebDevice::replace_program(const std::string& file_name) {
    // The page fetches and compiles the other module first, so that a
    // failure leaves this program running, as a failed exec would.
    using enum StartFailure::Step;
    // Success leaves by exception, so a returned value means failure. An answer outside the
    // contract counts as a failed start.
    switch (zk_prepare_program(file_name.c_str())) {
        case START_OK: throw NextProgramReady{};
        case START_NOT_FOUND: return {CHECK_FILE, ENOENT};
        case START_NOT_RUNNABLE: return {CHECK_FILE, ENOEXEC};
        default: return {START, EIO};
    }
}

void run_on_web(const std::function<void(Device&)>& program) {
    WebDevice device;
    bool handed_over = false;
    std::string message;
    // StopRequested, NextProgramReady and ProgramStartFailed do not derive from std::exception, so
    // each needs its own handler; without it the last one would report "unexpected error".
    try {
        program(device);
    } catch (const StopRequested&) {
    } catch (const NextProgramReady&) {
        handed_over = true;
    } catch (const ProgramStartFailed& failed) {
        message = failed.message;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "unexpected error";
    }
    // By now the program's own objects are unwound. A normal return and a stop both arrive here
    // with an empty message and no hand-over.
    zk_finish(handed_over ? 1 : 0, message.c_str());
}
