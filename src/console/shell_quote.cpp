// GNU's quoting of an argument for the shell: printable runs in '...', control
// codes and stray bytes as $'\ooo', cut with an ellipsis to a width.
#include "console/shell_quote.h"

#include <optional>

#include "console/cp737.h"

namespace {

// One character of an argument: a printable one as UTF-8, or the bytes to
// escape (a control code, or bytes that are no character of the codeset).
struct ArgumentCharacter {
    std::string printable;
    std::string escaped;
};

ArgumentCharacter next_character(std::string_view arg, std::size_t& pos, Codeset codeset) {
    const auto byte = static_cast<unsigned char>(arg[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
        ++pos;
        return {std::string(1, static_cast<char>(byte)), {}};
    }
    if (byte >= 0x80 && codeset == Codeset::UTF8) {
        std::size_t end = pos;
        const std::optional<char32_t> cp = cp737::decode_utf8(arg, end);
        // The C1 controls (U+0080..U+009F) are control codes too.
        if (cp && *cp >= 0xA0) {
            ArgumentCharacter c{std::string(arg.substr(pos, end - pos)), {}};
            pos = end;
            return c;
        }
    }
    if (byte >= 0xA0 && codeset == Codeset::ISO_8859_7) {
        if (const auto ch = cp737::from_iso8859_7(byte)) {
            ++pos;
            return {cp737::to_utf8(*ch), {}};
        }
    }
    ++pos;
    return {{}, std::string(1, static_cast<char>(byte))};
}

// A byte inside $'...': the C escapes the shell knows, else three octal digits.
std::string escape_byte(unsigned char b) {
    switch (b) {
        case '\a': return "\\a";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\v': return "\\v";
        case '\f': return "\\f";
        case '\r': return "\\r";
        default: {
            std::string s = "\\";
            s += static_cast<char>('0' + ((b >> 6) & 7));
            s += static_cast<char>('0' + ((b >> 3) & 7));
            s += static_cast<char>('0' + (b & 7));
            return s;
        }
    }
}

// The quoted form of the first `count` characters of `arg` (all when count
// is larger): runs of printable characters in '...', escapes in $'...', and
// an apostrophe as \' between them.
std::string quote_characters(std::string_view arg, std::size_t count, Codeset codeset, bool& whole) {
    enum class In { NOTHING, QUOTES, ESCAPES } in = In::NOTHING;
    std::string out;
    auto close = [&] {
        if (in != In::NOTHING) out += '\'';
        in = In::NOTHING;
    };
    std::size_t pos = 0;
    std::size_t taken = 0;
    for (; pos < arg.size() && taken < count; ++taken) {
        const ArgumentCharacter c = next_character(arg, pos, codeset);
        if (c.printable == "'") {
            close();
            out += "\\'";
        } else if (!c.printable.empty()) {
            if (in != In::QUOTES) {
                close();
                out += '\'';
                in = In::QUOTES;
            }
            out += c.printable;
        } else {
            if (in != In::ESCAPES) {
                close();
                out += "$'";
                in = In::ESCAPES;
            }
            for (char b : c.escaped) out += escape_byte(static_cast<unsigned char>(b));
        }
    }
    close();
    whole = pos >= arg.size();
    return out.empty() ? "''" : out;
}

}  // namespace

std::size_t text_columns(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string quote_argument(std::string_view arg, std::size_t max_columns, Codeset codeset) {
    bool whole = false;
    std::string quoted = quote_characters(arg, arg.size(), codeset, whole);
    if (text_columns(quoted) <= max_columns) return quoted;
    // Each character takes a column at least, so no more than max_columns of
    // them can fit: the longest such beginning that leaves room for the ellipsis.
    for (std::size_t count = max_columns; count > 0; --count) {
        quoted = quote_characters(arg, count, codeset, whole);
        if (text_columns(quoted) + 1 <= max_columns) return quoted + "…";
    }
    return "…";
}
