// Keys as the program sees them: one code page 737 character, or an extended
// key known by its PC scan code (read on the PC as code 0, then that code).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A key: a code page 737 character or an extended key's scan code. The
// default key is character 0, which no device delivers: it stands for none.
class Key {
public:
    constexpr Key() = default;

    constexpr bool is_extended() const { return extended_; }
    // The character typed; 0 for an extended key, as the PC reads its first code.
    constexpr std::uint8_t character() const { return extended_ ? 0 : code_; }
    // The scan code of an extended key; 0 for a character.
    constexpr std::uint8_t scan_code() const { return extended_ ? code_ : 0; }

    friend constexpr bool operator==(Key, Key) = default;

private:
    friend constexpr Key character_key(std::uint8_t ch);
    friend constexpr Key extended_key(int scan_code);
    constexpr Key(bool extended, std::uint8_t code) : extended_(extended), code_(code) {}

    bool extended_ = false;
    std::uint8_t code_ = 0;
};

constexpr Key character_key(std::uint8_t ch) { return Key(false, ch); }
// `ch` as the code page 737 byte a char holds.
constexpr Key character_key(char ch) { return character_key(static_cast<std::uint8_t>(ch)); }
constexpr Key extended_key(int scan_code) { return Key(true, static_cast<std::uint8_t>(scan_code)); }

inline constexpr Key KEY_ENTER = character_key('\r');
inline constexpr Key KEY_ESC = character_key('\x1b');
inline constexpr Key KEY_BACKSPACE = character_key('\b');

// The key as the bytes a DOS program reads for it: the character, or code 0
// then the scan code.
inline std::string key_text(Key key) {
    if (key.is_extended()) return std::string{'\0', static_cast<char>(key.scan_code())};
    return std::string(1, static_cast<char>(key.character()));
}

// The characters of `cp737_text` as keys, one after another.
inline std::vector<Key> character_keys(std::string_view cp737_text) {
    std::vector<Key> keys;
    for (char c : cp737_text) keys.push_back(character_key(c));
    return keys;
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
