// Code page 737 (DOS Greek) <-> Unicode and ISO-8859-7, and the `_cp` literal
// that turns the program's UTF-8 texts into code page 737 at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The codesets the programs speak with a terminal.
enum class Codeset : unsigned char { UTF8, ISO_8859_7 };

namespace cp737 {

// Unicode code point of every code page 737 byte. Control codes map to
// themselves; the console shows them as blanks.
inline constexpr std::array<char32_t, 256> TO_UNICODE = [] {
    std::array<char32_t, 256> t{};
    for (unsigned i = 0; i < 128; ++i) t[i] = i;
    constexpr char32_t high[128] = {
        // 0x80 Greek capitals
        0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398,
        0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, 0x03A0,
        0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9,
        // 0x98 Greek small letters
        0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8,
        0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0,
        0x03C1, 0x03C3, 0x03C2, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8,
        // 0xB0 shades and box drawing
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        // 0xE0 omega, accented letters and symbols
        0x03C9, 0x03AC, 0x03AD, 0x03AE, 0x03CA, 0x03AF, 0x03CC, 0x03CD,
        0x03CB, 0x03CE, 0x0386, 0x0388, 0x0389, 0x038A, 0x038C, 0x038E,
        0x038F, 0x00B1, 0x2265, 0x2264, 0x03AA, 0x03AB, 0x00F7, 0x2248,
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    for (unsigned i = 0; i < 128; ++i) t[128 + i] = high[i];
    return t;
}();

// The code page 737 byte of a code point, or nothing when the code page has
// no such character.
constexpr std::optional<std::uint8_t> from_unicode(char32_t cp) {
    if (cp < 128) return static_cast<std::uint8_t>(cp);
    for (unsigned i = 128; i < 256; ++i)
        if (TO_UNICODE[i] == cp) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

// Decodes one UTF-8 character at `s[pos]`, advancing `pos`; nothing for a
// malformed or truncated sequence (then `pos` is left where it was).
constexpr std::optional<char32_t> decode_utf8(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) { ++pos; return lead; }
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else return std::nullopt;
    if (pos + extra >= s.size()) return std::nullopt;
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

// UTF-8 text -> code page 737 bytes; nothing when a character has no code.
std::optional<std::string> from_utf8(std::string_view utf8);

// Code page 737 bytes -> UTF-8 (control codes kept as they are).
std::string to_utf8(std::string_view text);

// The UTF-8 form of one code page 737 byte.
std::string to_utf8(std::uint8_t ch);

// The ISO-8859-7 (8-bit Greek) byte of a code point, or nothing where that
// codeset lacks it. Never a byte in 0x80..0x9F, which 8-bit terminals take
// for control codes.
std::optional<std::uint8_t> iso8859_7_from_unicode(char32_t cp);

// The ISO-8859-7 byte of a code page 737 character: its Greek letters and
// the symbols both have (box drawing and shades are not among them).
std::optional<std::uint8_t> to_iso8859_7(std::uint8_t ch);

// The code page 737 character of an ISO-8859-7 byte, or nothing.
std::optional<std::uint8_t> from_iso8859_7(std::uint8_t byte);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N>
struct Converted {
    char chars[N]{};
    std::size_t length = 0;
};

template <std::size_t N>
consteval Converted<N> convert(const Utf8Literal<N>& lit) {
    Converted<N> out{};
    const std::string_view s(lit.bytes, N - 1);
    std::size_t pos = 0;
    while (pos < s.size()) {
        auto cp = decode_utf8(s, pos);
        if (!cp) throw "malformed UTF-8 in a program text";
        auto code = from_unicode(*cp);
        if (!code) throw "character outside code page 737 in a program text";
        if (*code < 32) throw "control character in a program text";
        out.chars[out.length++] = static_cast<char>(*code);
    }
    return out;
}

template <Utf8Literal S>
inline constexpr Converted<sizeof(S.bytes)> converted = convert(S);

}  // namespace detail

}  // namespace cp737

// "Δώστε"_cp is the code page 737 form of the text, made at compile time: a
// character that the code page lacks stops the build.
template <cp737::detail::Utf8Literal S>
consteval std::string_view operator""_cp() {
    const auto& c = cp737::detail::converted<S>;
    return std::string_view(c.chars, c.length);
}
