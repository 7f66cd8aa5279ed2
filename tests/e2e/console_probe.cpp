// A small program on the terminal device for the end-to-end tests: draws cells
// in colour, shows each key typed, and ends in each of the ways a program can.
//
//   console_probe        draw, wait for one key, end; then print the key's codes
//   console_probe keys   count the keys and show the last one's codes on row 5
//                        until "q"; after Ctrl+C the next key ends it through
//                        the stop request; "b" beeps 0.3 s later, "e" throws an
//                        error, "t" shows the time of day, "m" tries to start a
//                        missing program, "x" starts console_probe in this
//                        one's place, "f" drops every key typed so far,
//                        "c" crashes (abort)
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/cp737.h"
#include "console/device/run_on_terminal.h"
#include "console/text_console.h"

namespace {

void put(Screen& s, int row, int column, std::string_view cp, int fg = 7, int bg = 0, bool blink = false) {
    for (char ch : cp) {
        if (column > SCREEN_COLUMNS) break;
        s.at(row, column++) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg), blink,
                                   static_cast<std::uint8_t>(bg)};
    }
}

Screen sample_screen() {
    Screen s;
    put(s, 1, 1, "Γειά σου, κόσμε: probe ready"_cp);
    put(s, 2, 1, " 0 on 7 "_cp, 0, 7);
    put(s, 3, 1, "<-----"_cp, 0, 7, true);
    put(s, 4, 1, "╔══╗"_cp);
    put(s, 4, 10, "yellow on blue"_cp, 14, 1);
    put(s, 24, 1, "row 24"_cp);
    put(s, 25, 80, "Z"_cp);
    s.cursor_row = 10;
    s.cursor_column = 20;
    return s;
}

std::string codes(Key key) {
    std::string s;
    for (char c : key_text(key)) s += (s.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return s;
}

void show_line(Screen& s, int row, const std::string& ascii) {
    put(s, row, 1, std::string(SCREEN_COLUMNS, ' '));
    put(s, row, 1, ascii);
}

void show_keys(Device& device) {
    Screen screen = sample_screen();
    std::deque<Key> keys;
    int count = 0;
    for (;;) {
        device.present(screen);
        device.wait_for_key(keys);
        while (!keys.empty()) {
            const Key key = keys.front();
            keys.pop_front();
            if (device.stop_requested()) throw StopRequested{};
            if (key == character_key('q')) return;
            if (key == character_key('e')) throw std::runtime_error("probe error");
            if (key == character_key('c')) std::abort();
            if (key == character_key('b')) device.sound_beep(device.now_us() + 300'000);
            if (key == character_key('x')) device.replace_program("console_probe");
            if (key == character_key('f')) device.discard_keys(keys);
            if (key == character_key('t')) {
                const TimeOfDay t = device.time_of_day();
                char text[32];
                std::snprintf(text, sizeof text, "time: %02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
                show_line(screen, 7, text);
            }
            if (key == character_key('m'))
                show_line(screen, 6, "start failed: " + std::to_string(device.replace_program("no-such.prg").error));
            show_line(screen, 5, "keys: " + std::to_string(++count) + " last: " + codes(key));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    Key last;
    const int status = run_on_terminal("console_probe", [&](Device& device) {
        if (mode == "keys") {
            show_keys(device);
            return;
        }
        device.present(sample_screen());
        std::deque<Key> keys;
        device.wait_for_key(keys);
        last = keys.front();
    });
    if (mode.empty() && status == 0) std::printf("probe ended, key %s\n", codes(last).c_str());
    return status;
}
