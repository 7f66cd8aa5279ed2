// The key decoder: a byte-at-a-time state machine over plain bytes, UTF-8 or
// ISO-8859-7, and the escape sequences of xterm, VT220, rxvt, st and Linux.
#include "console/device/key_decoder.h"

#include <charconv>

#include "console/cp737.h"

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char CTRL_C = 0x03;
constexpr unsigned char CTRL_H = 0x08;
constexpr unsigned char CTRL_Z = 0x1A;
constexpr unsigned char CAN = 0x18;
constexpr unsigned char BEL = 0x07;
constexpr unsigned char DEL = 0x7F;
constexpr std::size_t MAX_SEQUENCE = 16;
// The 8-bit controls a terminal may send: CSI, and the string terminator.
constexpr unsigned char C1_CSI = 0x9B;
constexpr unsigned char C1_ST = 0x9C;

void key(std::vector<DecodedInput>& out, unsigned char ch) {
    out.push_back({InputKind::KEY, character_key(ch)});
}

void key(std::vector<DecodedInput>& out, Key k) { out.push_back({InputKind::KEY, k}); }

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
// anyway: the keys it stands for, so that keypad minus stays "-". Nothing if none.
std::optional<Key> keypad_key(char final) {
    if (final >= 'p' && final <= 'y') return character_key(static_cast<char>('0' + (final - 'p')));
    switch (final) {
        case 'M': return KEY_ENTER;
        case 'j': return character_key('*');
        case 'k': return character_key('+');
        case 'l': return character_key(',');
        case 'm': return character_key('-');
        case 'n': return character_key('.');
        case 'o': return character_key('/');
        case 'X': return character_key('=');
        default: return std::nullopt;
    }
}

// ESC followed by one of these opens a string: DCS, SOS, OSC, PM, APC.
bool is_string_introducer(unsigned char b) { return b == 'P' || b == 'X' || b == ']' || b == '^' || b == '_'; }
// The same five as 8-bit controls, raw or in UTF-8.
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
        key(out, KEY_ESC);
    } else if ((state_ == State::CSI || state_ == State::SS3) && sequence_.empty() && !too_long_) {
        key(out, KEY_ESC);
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
        case State::GROUND: ground_byte(b, out); return;
        case State::UTF8: utf8_byte(b, out); return;
        case State::ESC: esc_byte(b, out); return;
        case State::CSI:
        case State::SS3: sequence_byte(b, out); return;
        case State::LINUX_F: linux_f_byte(b, out); return;
        case State::STRING: string_byte(b, out); return;
        case State::X10_MOUSE: mouse_byte(); return;
    }
}

void KeyDecoder::ground_byte(unsigned char b, std::vector<DecodedInput>& out) {
    if (b == ESC) {
        state_ = State::ESC;
        sequence_.clear();
        too_long_ = false;
        after_cr_ = false;
        return;
    }
    if (b < 0x80) {
        plain_byte(b, out);
        return;
    }
    after_cr_ = false;
    // 0x80-0x9F never begin a character of either codeset: they are the
    // 8-bit controls, as a terminal set to send them does.
    if (b < 0xA0) c1_control(b);
    else if (codeset_ == Codeset::ISO_8859_7) eight_bit_byte(b, out);
    else utf8_byte(b, out);
}

void KeyDecoder::plain_byte(unsigned char b, std::vector<DecodedInput>& out) {
    const bool after_cr = after_cr_;
    after_cr_ = (b == '\r');
    switch (b) {
        case CTRL_C: out.push_back({InputKind::STOP_REQUEST, {}}); return;
        case CTRL_Z: out.push_back({InputKind::SUSPEND, {}}); return;
        case '\r': key(out, KEY_ENTER); return;
        case '\n': if (!after_cr) key(out, KEY_ENTER); return;
        case DEL: case CTRL_H: key(out, KEY_BACKSPACE); return;
        // A lone code 0 would read as the first half of an extended key.
        case 0: return;
        default: key(out, b); return;
    }
}

// An ISO-8859-7 character (0xA0 on); one code page 737 lacks is ignored.
void KeyDecoder::eight_bit_byte(unsigned char b, std::vector<DecodedInput>& out) {
    if (auto code = cp737::from_iso8859_7(b)) key(out, *code);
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
        if (cp >= 0x80 && cp < 0xA0) {
            c1_control(static_cast<unsigned char>(cp));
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

// An 8-bit control: CSI and the string introducers open what their 7-bit
// forms open; the others mean nothing to the keyboard and are dropped.
void KeyDecoder::c1_control(unsigned char c1) {
    if (c1 == C1_CSI) begin_sequence('[');
    else if (is_c1_string_introducer(c1)) begin_sequence('P');
}

void KeyDecoder::esc_byte(unsigned char b, std::vector<DecodedInput>& out) {
    if (b == '[' || is_string_introducer(b)) {
        begin_sequence(b);
        return;
    }
    if (b == 'O') {
        state_ = State::SS3;
        return;
    }
    // Not a sequence: the Esc key, then the byte as typed.
    state_ = State::GROUND;
    key(out, KEY_ESC);
    feed_byte(b, out);
}

void KeyDecoder::linux_f_byte(unsigned char b, std::vector<DecodedInput>& out) {
    state_ = State::GROUND;
    if (b >= 'A' && b <= 'E') {
        key(out, extended_key(static_cast<std::uint8_t>(SCAN_F1 + (b - 'A'))));
    } else if (b < 0x20 || b >= 0x80) {
        feed_byte(b, out);  // a control acts, a non-ASCII byte stands by itself
    }
    // Any other ASCII byte ends an unknown sequence and goes with it.
}

// A byte of a CSI or SS3 sequence.
void KeyDecoder::sequence_byte(unsigned char b, std::vector<DecodedInput>& out) {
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
    if (b == ESC) {  // a new sequence begins; the unfinished one is dropped
        sequence_.clear();
        too_long_ = false;
        state_ = State::ESC;
        return;
    }
    if (b == CAN) {  // cancels the sequence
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

// Any three bytes: button and position, 32 onwards each.
void KeyDecoder::mouse_byte() {
    if (--mouse_bytes_left_ == 0) state_ = State::GROUND;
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
    string_after_esc_ = false;
    string_lead_ = 0;
    string_utf8_missing_ = 0;
}

// A string is dropped whole up to its end, however long: a paste that holds
// one unterminated is never typed in from some length on. Only the Esc wait
// (`expire`) ends one that has no end.
void KeyDecoder::string_byte(unsigned char b, std::vector<DecodedInput>& out) {
    if (string_after_esc_) {
        string_after_esc_ = false;
        if (b == '\\') {
            state_ = State::GROUND;
            return;
        }
        // Any other Esc ends the string and begins what follows it.
        state_ = State::ESC;
        esc_byte(b, out);
        return;
    }
    if (ends_string(b)) {
        state_ = State::GROUND;
    } else if (b == ESC) {
        string_after_esc_ = true;
    } else if (b < 0x20) {
        plain_byte(b, out);  // a control acts, as inside a CSI
    }
}

// BEL, CAN or the 8-bit ST. In UTF-8 the ST is 0x9C alone or as C2 9C, and
// never the last byte of another letter (`Μ` is CE 9C).
bool KeyDecoder::ends_string(unsigned char b) {
    if (b == BEL || b == CAN) return true;
    if (codeset_ == Codeset::ISO_8859_7) return b == C1_ST;
    if (b == C1_ST && (string_utf8_missing_ == 0 || (string_utf8_missing_ == 1 && string_lead_ == 0xC2)))
        return true;
    if (b >= 0xC2 && b <= 0xF4) {
        string_lead_ = b;
        string_utf8_missing_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    } else if ((b & 0xC0) == 0x80 && string_utf8_missing_ > 0) {
        --string_utf8_missing_;
    } else {
        string_utf8_missing_ = 0;
    }
    return false;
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
            key(out, extended_key(scan));
            return;
        }
    }
    const int n = first_parameter(sequence_);
    if (n < 0) return;  // private or intermediate forms: reports, not keys
    if (csi && (final == '~' || final == '^' || final == '$' || final == '@')) {
        if (auto scan = tilde_scan(n)) key(out, extended_key(scan));
        return;
    }
    if (n > 1) return;
    // rxvt's modified arrows (lower case) come without parameters.
    const bool lower = final >= 'a' && final <= 'z';
    if (lower && !sequence_.empty()) return;
    if (csi && final == 'Z') {
        key(out, extended_key(SCAN_SHIFT_TAB));
    } else if (auto scan = letter_scan(final)) {
        key(out, extended_key(scan));
    } else if (!csi) {
        if (const auto k = keypad_key(final)) key(out, *k);
    }
}
