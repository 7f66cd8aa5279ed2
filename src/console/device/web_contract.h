// What the browser device and its page agree on, written once: the build
// generates the page's constants (contract.js) from this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/device.h"
#include "console/keys.h"
#include "console/ticks.h"

namespace web_contract {

// A key the page hands over: a Unicode code point, or this base (the first
// value beyond Unicode) plus the scan code of an extended key.
inline constexpr int EXTENDED_KEY_BASE = 0x110000;
inline constexpr int NO_KEY = -1;

// The browser's names (KeyboardEvent.key) of the extended keys the page types.
// The function keys are left to the browser (reload, full screen, its tools):
// the programs give them no meaning a player of the page would miss.
struct BrowserKey {
    const char* name;
    ScanCode scan_code;
};
inline constexpr BrowserKey BROWSER_KEYS[] = {
    {"Home", SCAN_HOME},        {"ArrowUp", SCAN_UP}, {"PageUp", SCAN_PGUP},    {"ArrowLeft", SCAN_LEFT},
    {"ArrowRight", SCAN_RIGHT}, {"End", SCAN_END},    {"ArrowDown", SCAN_DOWN}, {"PageDown", SCAN_PGDN},
    {"Insert", SCAN_INS},       {"Delete", SCAN_DEL},
};

// The page's answer when the device asks it to prepare the next program.
inline constexpr int START_OK = 0;
inline constexpr int START_NOT_FOUND = 1;
inline constexpr int START_NOT_RUNNABLE = 2;

// A cell's attributes as the page takes them: the foreground in the low four
// bits, then the blink bit, then the background's three bits.
inline constexpr std::uint32_t ATTR_FOREGROUND_MASK = 15;
inline constexpr std::uint32_t ATTR_BLINK = 16;
inline constexpr int ATTR_BACKGROUND_SHIFT = 5;
inline constexpr std::uint32_t ATTR_BACKGROUND_MASK = 7;

// The beep's pitch: the PC timer divided by this, as the speaker was set.
inline constexpr std::int64_t BEEP_DIVISOR = 1492;
inline constexpr double BEEP_HZ = static_cast<double>(TIMER_HZ) / BEEP_DIVISOR;
inline constexpr double BEEP_SECONDS = static_cast<double>(BEEP_US) / 1e6;

// The keys that may wait for the running program, as on every device.
inline constexpr std::size_t KEY_QUEUE_SIZE = KEY_BUFFER_SIZE;

}  // namespace web_contract
