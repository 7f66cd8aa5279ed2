// Run-time conversions between code page 737, UTF-8 and ISO-8859-7.
#include "console/cp737.h"

#include <algorithm>
#include <iterator>

namespace cp737 {

// Converts texts and single characters between the three codesets, with no state of its own.
// Unicode is the middle step: TO_UNICODE leads out of code page 737 and from_unicode back into it.
// from_utf8 is all or nothing, so one malformed or unknown character discards the whole text,
// while an empty text gives an empty result.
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
        // Two bytes: 0x80 is U+0391, which becomes 0xCE 0x91.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Three bytes are enough, as the highest code point in the table is U+25A0.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string to_utf8(std::string_view text) {
    std::string out;
    for (char c : text) out += to_utf8(static_cast<std::uint8_t>(c));
    return out;
}

std::optional<std::uint8_t> iso8859_7_from_unicode(char32_t cp) {
    if (cp < 0x80) return static_cast<std::uint8_t>(cp);
    // Tonos, the accented capitals and the Greek block lie in one run, at a
    // fixed distance from Unicode; U+03A2 has no letter in either.
    if (cp >= 0x0384 && cp <= 0x03CE && cp != 0x038B && cp != 0x038D && cp != 0x03A2)
        return static_cast<std::uint8_t>(cp - 0x02D0);
    // The Latin-1 symbols the codeset keeps in their places.
    constexpr char32_t KEPT[] = {0x00A0, 0x00A3, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AB, 0x00AC,
                                 0x00AD, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B7, 0x00BB, 0x00BD};
    if (std::find(std::begin(KEPT), std::end(KEPT), cp) != std::end(KEPT)) return static_cast<std::uint8_t>(cp);
    // These three are moved by no common distance, so each is named.
    switch (cp) {
        case 0x2015: return 0xAF;
        case 0x2018: return 0xA1;
        case 0x2019: return 0xA2;
        default: return std::nullopt;
    }
}

std::optional<std::uint8_t> to_iso8859_7(std::uint8_t ch) {
    if (ch < 0x80) return ch;
    return iso8859_7_from_unicode(TO_UNICODE[ch]);
}

std::optional<std::uint8_t> from_iso8859_7(std::uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xA0) return std::nullopt;
    // Searches the upper half through to_iso8859_7, so the two directions cannot disagree: 0xC1
    // finds 0x80, while 0xC0 (U+0390) has no match in the code page and gives nothing.
    for (unsigned i = 0x80; i < 256; ++i)
        if (to_iso8859_7(static_cast<std::uint8_t>(i)) == byte) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace cp737
