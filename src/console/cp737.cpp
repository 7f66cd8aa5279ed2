// Run-time conversions between code page 737 and UTF-8.
#include "console/cp737.h"

namespace cp737 {

// Converts text character by character in both directions; from_utf8 gives up at the first failure
// and returns no partial text, while to_utf8 has a table entry for every byte.
std::optional<std::string> from_utf8(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto cp = decode_utf8(utf8, pos);
        if (!cp) return std::nullopt;
        auto code = from_unicode(*cp);
        if (!code) return std::nullopt;
        out.push_back(static_cast<char>(*code));
    }
    return out;
}

std::string to_utf8(std::uint8_t ch) {
    const char32_t cp = TO_UNICODE[ch];
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Byte 0x80 is U+0391, which becomes 0xCE 0x91.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Three bytes are enough, as the table stays below U+10000.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string to_utf8(std::string_view text) {
    std::string out;
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (char c : text) out += to_utf8(static_cast<std::uint8_t>(c));
    return out;
}

}  // namespace cp737
