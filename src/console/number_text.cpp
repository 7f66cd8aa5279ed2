// Number forms: the fixed-width field, blanks, and reading a typed answer as
// a number.
#include "console/number_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

std::string format_number(int width, int n) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) > width) return "%" + digits + " ";
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The longest beginning of `s` that reads as a decimal number (sign, digits,
// fraction, E or D exponent), in the form strtod reads; empty if none.
std::string number_prefix(std::string_view s, bool& negative_exponent) {
    std::size_t i = 0;
    std::string out;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) { out.push_back(s[i++]); ++digits; }
    if (i < s.size() && s[i] == '.') {
        out.push_back(s[i++]);
        while (i < s.size() && is_digit(s[i])) { out.push_back(s[i++]); ++digits; }
    }
    if (digits == 0) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
        if (j < s.size() && is_digit(s[j])) {
            out += negative ? "e-" : "e";
            while (j < s.size() && is_digit(s[j])) out.push_back(s[j++]);
            negative_exponent = negative;
        }
    }
    return out;
}

}  // namespace

std::optional<std::int16_t> text_to_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    bool negative_exponent = false;
    const std::string number = number_prefix(text.substr(i), negative_exponent);
    if (number.empty()) return 0;
    // strtod, not from_chars: some standard libraries still lack the double form.
    errno = 0;
    double value = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE) {
        if (!negative_exponent) return std::nullopt;
        value = 0;  // too small to be anything but 0
    }
    const double rounded = std::nearbyint(value);  // halves to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}
