// Keys as the program sees them: one code page 737 character, or two for an
// extended key (code 0, then the PC scan code).
#pragma once

#include <string>

// A key: one code page 737 character, or two for an extended key (a character
// of code 0, then the PC scan code).
using Key = std::string;

inline const Key KEY_ENTER = "\r";
inline const Key KEY_ESC = "\x1b";
inline const Key KEY_BACKSPACE = "\b";

inline Key extended_key(int scan_code) {
    return Key{'\0', static_cast<char>(scan_code)};
}

// PC scan codes of the extended keys a device can deliver: the one table of
// them, read by the key decoder and by the web page's generated constants.
enum ScanCode : int {
    SCAN_SHIFT_TAB = 15,
    SCAN_F1 = 59, SCAN_F2 = 60, SCAN_F3 = 61, SCAN_F4 = 62, SCAN_F5 = 63,
    SCAN_F6 = 64, SCAN_F7 = 65, SCAN_F8 = 66, SCAN_F9 = 67, SCAN_F10 = 68,
    SCAN_F11 = 133, SCAN_F12 = 134,
    SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75,
    SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81,
    SCAN_INS = 82, SCAN_DEL = 83,
};
