// Messages on standard error: lines broken to fit 80 columns after the
// program's name, in the locale's codeset.
#include "console/device/messages.h"

#include <optional>

#include "console/cp737.h"

std::string encode_text(std::string_view utf8, Codeset codeset) {
    // UTF-8 passes through unchecked, malformed bytes included; only the other codeset goes
    // through the decoder.
    if (codeset == Codeset::UTF8) return std::string(utf8);
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> cp = cp737::decode_utf8(utf8, pos);
        if (!cp) {
            // A failed decode costs one '?' and one byte, then decoding is tried again from the
            // next.
            ++pos;
            out += '?';
            continue;
        }
        if (*cp == U'…') {
            out += "...";
        } else if (const auto byte = cp737::iso8859_7_from_unicode(*cp)) {
            out += static_cast<char>(*byte);
        } else {
            out += '?';
        }
    }
    return out;
}

std::string message_lines(std::string_view program, std::string_view text) {
    const std::string prefix = std::string(program) + ": ";
    // A five-letter name makes a prefix of 7 columns, leaving 73.
    const std::size_t width = MESSAGE_COLUMNS - text_columns(prefix);
    std::string out;
    std::size_t start = 0;
    // With <=, empty text still gives one line, the prefix alone, and so does a final '\n'.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Broken between words; a word longer than a line stands alone.
        std::string current;
        std::size_t i = 0;
        while (i <= line.size()) {
            const std::size_t space = std::min(line.find(' ', i), line.size());
            const std::string_view word = line.substr(i, space - i);
            // The 1 is the joining space: at width 73, 70 columns take a word of 2 but not of 3.
            if (!current.empty() && text_columns(current) + 1 + text_columns(word) > width) {
                out += prefix + current + '\n';
                current.clear();
            }
            // Repeated spaces inside a line survive as empty words; leading ones vanish, since
            // current is still empty.
            if (!current.empty()) current += ' ';
            current += word;
            i = space + 1;
        }
        out += prefix + current + '\n';
        start = end + 1;
    }
    return out;
}

bool write_message(std::FILE* err, std::string_view program, std::string_view text) {
    const std::string bytes = encode_text(message_lines(program, text), message_codeset());
    // Flushing reports errors a buffered stream would hide; a short write skips it.
    return std::fwrite(bytes.data(), 1, bytes.size(), err) == bytes.size() && std::fflush(err) == 0;
}
