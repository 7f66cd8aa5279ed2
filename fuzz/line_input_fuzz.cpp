// Fuzz target for line input and the reading of numbers: read_line on any
// start position and prompt with any keys, and text_to_number on what it gives
// and on raw text, against a slow exact decimal reading.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checking_device.h"
#include "console/keys.h"
#include "console/text_console.h"
#include "script_reader.h"

namespace {

constexpr std::size_t MAX_LINE = 255;

// --- The line a read must return, from its keys --------------------------

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The edited line: Enter ends it, Backspace and Left take one character
// back, Esc takes all back, anything else adds its first byte (up to 255).
std::string edited_line(const std::vector<Key>& keys) {
    std::string line;
    for (const Key& k : keys) {
        if (k == KEY_BACKSPACE || k == extended_key(SCAN_LEFT)) {
            if (!line.empty()) line.pop_back();
        } else if (k == KEY_ESC) {
            line.clear();
        } else if (line.size() < MAX_LINE) {
            line += static_cast<char>(k.character());
        }
    }
    return line;
}

// The first field: leading blanks skipped; in quotes up to the closing quote
// (or the end), else up to the first comma.
std::string first_field_of(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) field += line[i];
    } else {
        for (; i < line.size() && line[i] != ','; ++i) field += line[i];
    }
    return field;
}

// --- An exact decimal reading, for the texts where it is cheap -----------

struct Reference {
    bool known = false;  // false: too many digits to compare with a double
    std::optional<std::int16_t> value;
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// Blanks, sign, digits with at most one point, an E or D exponent; rounded
// half to even from the exact decimal value. Known only with at most 15
// significant digits, where the double of the program rounds the same way.
Reference reference_number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    long point = 0;  // digits before the decimal point
    while (i < text.size() && digit(text[i])) digits += text[i++];
    point = static_cast<long>(digits.size());
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && digit(text[i]); ++i) digits += text[i];
    }
    if (digits.empty()) return {true, 0};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        bool exp_negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp_negative = text[j++] == '-';
        if (j < text.size() && digit(text[j])) {
            long exponent = 0;
            for (; j < text.size() && digit(text[j]); ++j) exponent = std::min(exponent * 10 + (text[j] - '0'), 100000L);
            point += exp_negative ? -exponent : exponent;
        }
    }
    // value = 0.<digits> x 10^point, significant digits only
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) return {true, 0};
    digits.erase(0, lead);
    point -= static_cast<long>(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.size() > 15) return {false, {}};
    if (point > 5) return {true, std::nullopt};  // at least 100000
    if (point < 0) return {true, 0};             // under 0.1
    long whole = 0;
    for (long k = 0; k < point; ++k)
        whole = whole * 10 + (k < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0);
    const std::string fraction = static_cast<long>(digits.size()) > point ? digits.substr(static_cast<std::size_t>(point)) : "";
    if (!fraction.empty()) {
        // Trailing zeros are gone: "5" alone is exactly one half.
        if (fraction[0] > '5' || (fraction[0] == '5' && fraction.size() > 1)) ++whole;
        else if (fraction == "5" && whole % 2 != 0) ++whole;
    }
    const long value = negative ? -whole : whole;
    if (value < -32768 || value > 32767) return {true, std::nullopt};
    return {true, static_cast<std::int16_t>(value)};
}

void check_number(const std::string& text) {
    const std::optional<std::int16_t> got = text_to_number(text);
    const Reference want = reference_number(text);
    if (want.known && got != want.value)
        fuzz_failure("text_to_number differs from the exact reading", got ? *got : 99999,
                     want.value ? *want.value : 99999);
}

}  // namespace

// The input: row, column, count of characters printed first, cursor hidden
// (bit 0), prompt length and prompt, length and text of a number to read;
// then keys: 0 s is the extended key s, 1 c n is c held down for 2n+1 keys,
// 2 ends a batch, any other byte is itself (13 Enter, 8 Backspace, 27 Esc).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptReader in(data, size);
    CheckingDevice device;
    TextConsole con(device);

    // Anywhere on the screen, past its edges (clamped), with a scroll pending
    // after column 80 of row 24, cursor shown or hidden.
    const int row = in.in_range(-2, 28);
    con.move_cursor(row, in.in_range(-2, 83));
    for (int n = in.in_range(0, 90); n > 0; --n) con.print_text("x");
    const bool hidden = (in.byte() & 1) != 0;
    con.set_cursor_visible(!hidden);
    const std::string prompt = in.bytes(in.byte() % 101);
    check_number(in.bytes(in.byte() % 41));

    // The lines the keys type, in order.
    std::vector<std::vector<Key>> lines(1);
    std::vector<Key> batch;
    auto add = [&](Key k) {
        // A batch arrives at once: what the keyboard buffer cannot hold is lost.
        if (batch.size() >= KEY_BUFFER_SIZE) return;
        if (k == KEY_ENTER) lines.emplace_back();
        else lines.back().push_back(k);
        batch.push_back(std::move(k));
    };
    while (!in.done() && lines.size() < 64) {
        const std::uint8_t b = in.byte();
        if (b == 0) {
            add(extended_key(in.byte()));
        } else if (b == 1) {
            const Key k = character_key(in.byte());
            for (int n = 2 * in.byte() + 1; n > 0; --n) add(k);
        } else if (b == 2) {
            device.type_keys(std::move(batch));
            batch.clear();
        } else {
            add(character_key(static_cast<char>(b)));
        }
    }
    device.type_keys(std::move(batch));

    for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
        const std::string got = con.read_line(prompt);
        if (got.size() > MAX_LINE) fuzz_failure("line longer than 255", static_cast<int>(got.size()));
        if (got != first_field_of(edited_line(lines[n]))) fuzz_failure("line differs from the keys typed", static_cast<int>(n));
        if (con.screen().cursor_visible == hidden) fuzz_failure("cursor visibility not restored");
        check_frame(con.screen());
        check_number(got);
    }
    // The last line has no Enter: the read waits for ever.
    try {
        con.read_line(prompt);
        fuzz_failure("a line read without Enter");
    } catch (const FakeDevice::ScriptExhausted&) {
    }
    return 0;
}
