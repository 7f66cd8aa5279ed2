// Number forms: the fixed-width field, blanks, and reading a typed answer as
// a number.
#include "console/number_text.h"

#include <algorithm>

std::string format_number(int width, int n) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) > width) return "%" + digits + " ";
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the decimal fraction 0.<digits> is at most 2^-k (k >= 1): doubled k
// times it must stay below 1, or reach exactly 1.
bool at_most_power_of_half(std::string digits, int k) {
    int whole = 0;
    for (int step = 0; step < k && whole == 0; ++step) {
        int carry = 0;
        for (std::size_t i = digits.size(); i-- > 0;) {
            const int d = (digits[i] - '0') * 2 + carry;
            digits[i] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        whole = carry;
        if (whole == 1 && step + 1 < k) return false;
    }
    if (whole == 0) return true;
    return digits.find_first_not_of('0') == std::string::npos;
}

// Distance of 0.<fraction> from one half, as the digits of a fraction.
std::string distance_from_half(const std::string& fraction, bool& above) {
    std::string d = fraction;
    if (fraction[0] >= '5') {
        above = true;
        d[0] = static_cast<char>(d[0] - 5);
        return d;
    }
    above = false;
    // 0.5 - f, digit by digit with borrow, over as many places as f has.
    int borrow = 0;
    for (std::size_t i = d.size(); i-- > 0;) {
        int v = (i == 0 ? 5 : 0) - (fraction[i] - '0') - borrow;
        borrow = v < 0;
        if (v < 0) v += 10;
        d[i] = static_cast<char>('0' + v);
    }
    return d;
}

}  // namespace

// The double nearest the decimal (as strtod gives it) rounded half to even,
// worked out on the digits: the two roundings differ from one exact rounding
// only when the decimal lies within half a unit of the last place of the
// double one half above its whole part, where that half is what the double is.
std::optional<std::int16_t> text_to_number(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;
    while (i < s.size() && is_digit(s[i])) digits.push_back(s[i++]);
    long point = static_cast<long>(digits.size());  // digits before the decimal point
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && is_digit(s[i]); ++i) digits.push_back(s[i]);
    }
    if (digits.empty()) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        bool exponent_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent_negative = s[j++] == '-';
        long exponent = 0;
        for (; j < s.size() && is_digit(s[j]); ++j) exponent = std::min(exponent * 10 + (s[j] - '0'), 100000L);
        point += exponent_negative ? -exponent : exponent;
    }
    // The value is 0.<digits> x 10^point, with significant digits only.
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) return 0;
    digits.erase(0, lead);
    point -= static_cast<long>(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (point > 5) return std::nullopt;  // at least 100000
    if (point < 0) return 0;             // under 0.1
    long whole = 0;
    for (long k = 0; k < point; ++k)
        whole = whole * 10 + (k < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0);
    if (static_cast<long>(digits.size()) > point) {
        bool above = false;
        const std::string distance = distance_from_half(digits.substr(static_cast<std::size_t>(point)), above);
        // Half a unit of the last place of whole + 0.5; below 0.5 the unit halves.
        int magnitude = 0;
        while ((2L << magnitude) <= whole) ++magnitude;
        int k = whole == 0 ? (above ? 54 : 55) : 53 - magnitude;
        if (at_most_power_of_half(distance, k)) {
            if (whole % 2 != 0) ++whole;
        } else if (above) {
            ++whole;
        }
    }
    const long value = negative ? -whole : whole;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
}
