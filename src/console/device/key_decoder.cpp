// The key decoder: a byte-at-a-time state machine over plain bytes, UTF-8 and
// the escape sequences of xterm, VT220, rxvt, st and the Linux console.
#include "console/device/key_decoder.h"

#include <charconv>

#include "console/cp737.h"

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr std::size_t MAX_SEQUENCE = 16;
// Longer than any reply a terminal sends unasked; an unterminated string
// gives the keys back after this many bytes (or after the Esc wait).
constexpr std::size_t MAX_STRING = 512;
constexpr char32_t C1_CSI = 0x9B;

void key(std::vector<DecodedInput>& out, unsigned char ch) {
    out.push_back({InputKind::KEY, Key(1, static_cast<char>(ch))});
}

void extended(std::vector<DecodedInput>& out, std::uint8_t scan) {
    out.push_back({InputKind::KEY, Key{'\0', static_cast<char>(scan)}});
}

// The scan code of a letter-final key (CSI and SS3 share most of them), 0 if none.
std::uint8_t letter_scan(char final) {
    switch (final) {
        case 'A': case 'a': return SCAN_UP;
        case 'B': case 'b': return SCAN_DOWN;
        case 'C': case 'c': return SCAN_RIGHT;
        case 'D': case 'd': return SCAN_LEFT;
        case 'H': return SCAN_HOME;
        case 'F': return SCAN_END;
        case 'P': return SCAN_F1;
        case 'Q': return SCAN_F2;
        case 'R': return SCAN_F3;
        case 'S': return SCAN_F4;
        default: return 0;
    }
}

// The VT220 / rxvt `ESC [ n ~` numbers.
std::uint8_t tilde_scan(int n) {
    switch (n) {
        case 1: case 7: return SCAN_HOME;
        case 2: return SCAN_INS;
        case 3: return SCAN_DEL;
        case 4: case 8: return SCAN_END;
        case 5: return SCAN_PGUP;
        case 6: return SCAN_PGDN;
        case 11: return SCAN_F1;
        case 12: return SCAN_F2;
        case 13: return SCAN_F3;
        case 14: return SCAN_F4;
        case 15: return SCAN_F5;
        case 17: return SCAN_F6;
        case 18: return SCAN_F7;
        case 19: return SCAN_F8;
        case 20: return SCAN_F9;
        case 21: return SCAN_F10;
        case 23: return SCAN_F11;
        case 24: return SCAN_F12;
        default: return 0;
    }
}

// Parameters of a key sequence: digits and ';' only. The first is the key
// (or empty), the rest are modifiers, which are ignored. -1: not a key form.
int first_parameter(std::string_view params) {
    for (char c : params)
        if (!(c == ';' || (c >= '0' && c <= '9'))) return -1;
    const std::string_view first = params.substr(0, params.find(';'));
    if (first.empty()) return 0;
    int n = 0;
    auto [end, err] = std::from_chars(first.data(), first.data() + first.size(), n);
    return (err == std::errc() && end == first.data() + first.size()) ? n : -1;
}

// What the keypad sends in application mode, should a terminal use it
// anyway: the keys it stands for, so that keypad minus stays "-".
unsigned char keypad_char(char final) {
    if (final >= 'p' && final <= 'y') return static_cast<unsigned char>('0' + (final - 'p'));
    switch (final) {
        case 'M': return 13;
        case 'j': return '*';
        case 'k': return '+';
        case 'l': return ',';
        case 'm': return '-';
        case 'n': return '.';
        case 'o': return '/';
        case 'X': return '=';
        default: return 0;
    }
}

// ESC followed by one of these opens a string: DCS, SOS, OSC, PM, APC.
bool is_string_introducer(unsigned char b) { return b == 'P' || b == 'X' || b == ']' || b == '^' || b == '_'; }
// The same five as 8-bit controls (in UTF-8, as a terminal sends them).
bool is_c1_string_introducer(char32_t cp) { return cp == 0x90 || cp == 0x98 || cp == 0x9D || cp == 0x9E || cp == 0x9F; }

// st's keys when the keypad is not in application mode, bare and modified
// (its Ctrl+Delete, `CSI M`, is read as the X10 mouse report it also is).
std::uint8_t st_scan(std::string_view params, char final) {
    if ((params == "4" && (final == 'h' || final == 'l')) || (params.empty() && final == 'L')) return SCAN_INS;
    if ((params.empty() && final == 'P') || (params == "2" && final == 'K')) return SCAN_DEL;
    if (params == "2" && final == 'J') return SCAN_HOME;
    return 0;
}

bool is_csi_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_csi_parameter(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_us, std::vector<DecodedInput>& out) {
    if (bytes.empty()) return;
    last_byte_us_ = now_us;
    for (char c : bytes) feed_byte(static_cast<unsigned char>(c), out);
}

void KeyDecoder::expire(std::int64_t now_us, std::vector<DecodedInput>& out) {
    if (state_ == State::GROUND || now_us < last_byte_us_ + ESC_TIMEOUT_US) return;
    // Esc typed alone, or Esc and then "[" or "O" typed quickly, are keys; a
    // longer unfinished sequence is never turned into typed letters.
    if (state_ == State::ESC) {
        key(out, ESC);
    } else if ((state_ == State::CSI || state_ == State::SS3) && sequence_.empty() && !too_long_) {
        key(out, ESC);
        key(out, state_ == State::CSI ? '[' : 'O');
    }
    state_ = State::GROUND;
}

std::optional<std::int64_t> KeyDecoder::deadline_us() const {
    if (state_ == State::GROUND) return std::nullopt;
    return last_byte_us_ + ESC_TIMEOUT_US;
}

void KeyDecoder::feed_byte(unsigned char b, std::vector<DecodedInput>& out) {
    switch (state_) {
        case State::GROUND:
            if (b == ESC) {
                state_ = State::ESC;
                sequence_.clear();
                too_long_ = false;
                after_cr_ = false;
            } else if (b >= 0x80) {
                after_cr_ = false;
                utf8_byte(b, out);
            } else {
                plain_byte(b, out);
            }
            return;
        case State::UTF8:
            utf8_byte(b, out);
            return;
        case State::STRING:
            string_byte(b, out);
            return;
        case State::X10_MOUSE:
            // Any three bytes: button and position, 32 onwards each.
            if (--mouse_bytes_left_ == 0) state_ = State::GROUND;
            return;
        default:
            escape_byte(b, out);
            return;
    }
}

void KeyDecoder::plain_byte(unsigned char b, std::vector<DecodedInput>& out) {
    const bool after_cr = after_cr_;
    after_cr_ = (b == '\r');
    switch (b) {
        case 3: out.push_back({InputKind::STOP_REQUEST, {}}); return;
        case 26: out.push_back({InputKind::SUSPEND, {}}); return;
        case '\r': key(out, 13); return;
        case '\n': if (!after_cr) key(out, 13); return;
        case 127: case 8: key(out, 8); return;
        // A lone code 0 would read as the first half of an extended key.
        case 0: return;
        default: key(out, b); return;
    }
}

void KeyDecoder::utf8_byte(unsigned char b, std::vector<DecodedInput>& out) {
    if (state_ == State::UTF8) {
        if ((b & 0xC0) != 0x80) {
            // The character was cut short: drop it, the byte stands by itself.
            state_ = State::GROUND;
            feed_byte(b, out);
            return;
        }
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--utf8_missing_ > 0) return;
        state_ = State::GROUND;
        const char32_t cp = code_point_;
        const bool overlong = (utf8_length_ == 3 && cp < 0x800) || (utf8_length_ == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return;
        if (cp == C1_CSI || is_c1_string_introducer(cp)) {
            begin_sequence(cp == C1_CSI ? '[' : 'P');
            return;
        }
        if (auto code = cp737::from_unicode(cp)) key(out, *code);
        return;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        utf8_length_ = 2;
        code_point_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        utf8_length_ = 3;
        code_point_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        utf8_length_ = 4;
        code_point_ = b & 0x07;
    } else {
        return;  // a stray continuation byte or an invalid lead
    }
    utf8_missing_ = utf8_length_ - 1;
    state_ = State::UTF8;
}

void KeyDecoder::escape_byte(unsigned char b, std::vector<DecodedInput>& out) {
    if (state_ == State::ESC) {
        if (b == '[' || is_string_introducer(b)) { begin_sequence(b); return; }
        if (b == 'O') { state_ = State::SS3; return; }
        // Not a sequence: the Esc key, then the byte as typed.
        state_ = State::GROUND;
        key(out, ESC);
        feed_byte(b, out);
        return;
    }
    if (state_ == State::LINUX_F) {
        state_ = State::GROUND;
        if (b >= 'A' && b <= 'E') {
            extended(out, static_cast<std::uint8_t>(SCAN_F1 + (b - 'A')));
        } else if (b < 0x20 || b >= 0x80) {
            feed_byte(b, out);  // a control acts, a non-ASCII byte stands by itself
        }
        // Any other ASCII byte ends an unknown sequence and goes with it.
        return;
    }
    if (state_ == State::CSI && sequence_.empty() && b == '[') {
        state_ = State::LINUX_F;
        return;
    }
    // rxvt ends its Shift forms with "$", which is otherwise an intermediate.
    const bool rxvt_shift = state_ == State::CSI && b == '$' && !sequence_.empty() &&
                            sequence_.find_first_not_of("0123456789") == std::string::npos;
    if (is_csi_parameter(b) && !rxvt_shift) {
        if (sequence_.size() < MAX_SEQUENCE) sequence_.push_back(static_cast<char>(b));
        else too_long_ = true;
        return;
    }
    if (is_csi_final(b) || rxvt_shift) {
        finish_escape(static_cast<char>(b), out);
        return;
    }
    if (b == 0x1B) {  // a new sequence begins; the unfinished one is dropped
        sequence_.clear();
        too_long_ = false;
        state_ = State::ESC;
        return;
    }
    if (b == 0x18) {  // CAN cancels the sequence
        state_ = State::GROUND;
        return;
    }
    if (b < 0x20) {
        // As terminals do, a control inside a sequence acts at once and the
        // sequence goes on, so that none of its bytes is ever typed.
        plain_byte(b, out);
        return;
    }
    // A non-ASCII byte breaks the sequence off: what came before is dropped,
    // the byte counts by itself.
    state_ = State::GROUND;
    feed_byte(b, out);
}

// After ESC (or its 8-bit form): `[` opens a CSI, the others a string.
void KeyDecoder::begin_sequence(unsigned char introducer) {
    sequence_.clear();
    too_long_ = false;
    if (introducer == '[') {
        state_ = State::CSI;
        return;
    }
    state_ = State::STRING;
    string_length_ = 0;
    string_after_esc_ = false;
    previous_byte_ = 0;
}

// A string ends at ST (ESC \ or its 8-bit form) or BEL, and is dropped whole.
void KeyDecoder::string_byte(unsigned char b, std::vector<DecodedInput>& out) {
    const unsigned char previous = previous_byte_;
    previous_byte_ = b;
    if (string_after_esc_) {
        string_after_esc_ = false;
        if (b == '\\') {
            state_ = State::GROUND;
            return;
        }
        // Any other Esc ends the string and begins what follows it.
        state_ = State::ESC;
        escape_byte(b, out);
        return;
    }
    if (b == 0x07 || b == 0x18 || (b == 0x9C && previous == 0xC2)) {  // BEL, CAN, ST
        state_ = State::GROUND;
    } else if (b == ESC) {
        string_after_esc_ = true;
    } else if (b < 0x20) {
        plain_byte(b, out);  // a control acts, as inside a CSI
    } else if (++string_length_ > MAX_STRING) {
        state_ = State::GROUND;
        feed_byte(b, out);
    }
}

void KeyDecoder::finish_escape(char final, std::vector<DecodedInput>& out) {
    const bool csi = state_ == State::CSI;
    state_ = State::GROUND;
    if (too_long_) return;
    if (csi && final == 'M' && sequence_.empty()) {
        state_ = State::X10_MOUSE;
        mouse_bytes_left_ = 3;
        return;
    }
    if (csi) {
        if (auto scan = st_scan(sequence_, final)) {
            extended(out, scan);
            return;
        }
    }
    const int n = first_parameter(sequence_);
    if (n < 0) return;  // private or intermediate forms: reports, not keys
    if (csi && (final == '~' || final == '^' || final == '$' || final == '@')) {
        if (auto scan = tilde_scan(n)) extended(out, scan);
        return;
    }
    if (n > 1) return;
    // rxvt's modified arrows (lower case) come without parameters.
    const bool lower = final >= 'a' && final <= 'z';
    if (lower && !sequence_.empty()) return;
    if (csi && final == 'Z') {
        extended(out, SCAN_SHIFT_TAB);
    } else if (auto scan = letter_scan(final)) {
        extended(out, scan);
    } else if (!csi) {
        if (auto ch = keypad_char(final)) key(out, ch);
    }
}
