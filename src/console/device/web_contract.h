// What the browser device and its page agree on, written once: the build
// generates the page's constants (contract.js) from this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/device.h"
#include "console/keys.h"
#include "console/screen.h"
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

// The screen the page draws.
inline constexpr int ROWS = SCREEN_ROWS;
inline constexpr int COLUMNS = SCREEN_COLUMNS;
// A cell as the console clears it: light grey on black.
inline constexpr std::uint32_t DEFAULT_ATTRIBUTE = Cell{}.fg | (Cell{}.blink ? ATTR_BLINK : 0u) |
                                                   static_cast<std::uint32_t>(Cell{}.bg) << ATTR_BACKGROUND_SHIFT;
static_assert(DEFAULT_ATTRIBUTE == 7);
// A changed cell in a frame: its index (row by row from 0), its code point
// and its attributes.
inline constexpr int CHANGE_STRIDE = 3;

// The control keys the page types: the console's own keys, whose code points
// are their code page 737 codes.
inline constexpr int KEY_CODE_ENTER = KEY_ENTER.character();
inline constexpr int KEY_CODE_BACKSPACE = KEY_BACKSPACE.character();
inline constexpr int KEY_CODE_ESC = KEY_ESC.character();
// Ctrl+C is never a key: the first asks the program to stop (stopRequested),
// a second while it waits ends it at once (endNow), as on the terminal.
inline constexpr int STOP_PRESSES_TO_END_NOW = 2;

// The page's key pad, in its order. A key types its code point; the system
// keyboard's key brings that keyboard up; the way out does what Ctrl+C does.
enum class PadAction { TYPE, SYSTEM_KEYBOARD, STOP };
struct PadKey {
    const char* label;  // UTF-8
    int key;            // TYPE: the code point typed
    PadAction action;
    const char* name;  // the accessible name where the label is a sign, else ""
};
inline constexpr PadKey PAD_KEYS[] = {
    {"1", '1', PadAction::TYPE, ""},
    {"2", '2', PadAction::TYPE, ""},
    {"3", '3', PadAction::TYPE, ""},
    {"4", '4', PadAction::TYPE, ""},
    {"5", '5', PadAction::TYPE, ""},
    {"←", KEY_CODE_BACKSPACE, PadAction::TYPE, "Σβήσιμο"},
    {"6", '6', PadAction::TYPE, ""},
    {"7", '7', PadAction::TYPE, ""},
    {"8", '8', PadAction::TYPE, ""},
    {"9", '9', PadAction::TYPE, ""},
    {"0", '0', PadAction::TYPE, ""},
    {"ΕΝΤΕΡ", KEY_CODE_ENTER, PadAction::TYPE, ""},
    {"Α", 0x391, PadAction::TYPE, ""},
    {"Ν", 0x39D, PadAction::TYPE, ""},
    {"-", '-', PadAction::TYPE, ""},
    {"Esc", KEY_CODE_ESC, PadAction::TYPE, ""},
    {"Αβγ", 0, PadAction::SYSTEM_KEYBOARD, "Αβγ: το πληκτρολόγιο του συστήματος"},
    // Named as the menu names it.
    {"Ctrl + Break", 0, PadAction::STOP, ""},
};

// The methods of the page's `zkPage` object that the device calls.
inline constexpr const char* PAGE_METHODS[] = {
    "draw", "takeKey", "stopRequested", "endNow", "beep", "wait", "prepareProgram", "finish", "describe",
};

}  // namespace web_contract
