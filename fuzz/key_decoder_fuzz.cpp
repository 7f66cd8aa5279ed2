// Fuzz target for the key decoder: arbitrary bytes at arbitrary times, and
// streams of well-formed keys and escape sequences with the bytes they must give.
//
// Every input is read twice:
//  1. as raw bytes in chunks with time steps: every key has the program's
//     shape, and a split into chunks that come quickly changes nothing;
//  2. as a program of tokens (printable characters, Greek letters in UTF-8
//     or ISO-8859-7, CSI, SS3 and Linux-console sequences of any parameters,
//     8-bit CSI, X10 mouse reports, OSC/DCS/APC/PM/SOS strings of any length
//     in 7- and 8-bit forms, lone Esc), each split at
//     random: a sequence never gives a printable character, a printable
//     character always gives itself, whatever came before.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp737.h"
#include "console/device/key_decoder.h"

namespace {

using Out = std::vector<DecodedInput>;
constexpr std::int64_t TIMEOUT = KeyDecoder::ESC_TIMEOUT_US;

[[noreturn]] void fail(const char* what, const Out& out) {
    std::fprintf(stderr, "key decoder: %s; output:", what);
    for (const auto& d : out) {
        std::fprintf(stderr, " [%d", static_cast<int>(d.kind));
        for (char c : key_text(d.key)) std::fprintf(stderr, " %d", static_cast<unsigned char>(c));
        std::fprintf(stderr, "]");
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

// A key is a character other than code 0 (which would read as the start of
// an extended key, and stands for none), or an extended key; events carry no key.
void check_shapes(const Out& out) {
    for (const auto& d : out) {
        if (d.kind != InputKind::KEY) {
            if (d.key != Key{}) fail("an event with a key", out);
            continue;
        }
        if (d.key == Key{}) fail("a key of code 0", out);
    }
}

// Raw bytes. `timed` gets them in chunks at increasing times with
// arbitrary gaps, the way the terminal device reads and expires; `quick`
// gets the same chunks with gaps under the Esc wait; `whole` gets all bytes
// at once. quick and whole must agree; every output has the program's shape.
void raw_bytes(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Codeset codeset = in.ConsumeBool() ? Codeset::ISO_8859_7 : Codeset::UTF8;
    KeyDecoder timed(codeset), quick(codeset), whole(codeset);
    Out timed_out, quick_out, whole_out;
    std::string all;
    std::int64_t t_timed = 0, t_quick = 0;
    while (in.remaining_bytes() > 0) {
        const std::string chunk = in.ConsumeRandomLengthString(24);
        const auto step = in.ConsumeIntegralInRange<std::int64_t>(0, 3 * TIMEOUT);
        t_timed += step;
        // An empty read is no byte: the Esc wait counts from the last byte.
        if (!chunk.empty()) t_quick += step % TIMEOUT;
        // The device expires whenever it finds the input empty: before the
        // chunk (the wait for it ended) and once it has read it.
        timed.expire(t_timed, timed_out);
        timed.feed(chunk, t_timed, timed_out);
        timed.expire(t_timed, timed_out);
        if (const auto d = timed.deadline_us(); d && *d <= t_timed) fail("a deadline already past", timed_out);
        quick.expire(t_quick, quick_out);
        quick.feed(chunk, t_quick, quick_out);
        all += chunk;
    }
    whole.feed(all, 0, whole_out);
    if (quick_out != whole_out) fail("a split into quick chunks changed the keys", quick_out);
    // After a long silence nothing is left pending, and both agree still.
    timed.expire(t_timed + TIMEOUT, timed_out);
    quick.expire(t_quick + TIMEOUT, quick_out);
    whole.expire(TIMEOUT, whole_out);
    if (quick_out != whole_out) fail("the expiry after a split differs", quick_out);
    if (timed.deadline_us() || quick.deadline_us() || whole.deadline_us()) fail("a sequence pending after the wait", whole_out);
    check_shapes(timed_out);
    check_shapes(whole_out);
}

// What a token must give: exactly this key, any extended key or nothing, or
// one key from a set (the keypad's application forms).
struct Expect {
    enum Kind { EXACT, EXTENDED_OR_NOTHING, KEYPAD_OR_EXTENDED_OR_NOTHING } kind = EXACT;
    Key key;
};

// The characters the keypad sends in application mode stand for.
bool is_keypad_char(Key k) {
    return !k.is_extended() && std::string_view("0123456789*+,-./=\r").find(static_cast<char>(k.character())) !=
                                   std::string_view::npos;
}

struct Token {
    std::string bytes;
    Expect expect;
    bool needs_expiry = false;  // a lone Esc: only the wait ends it
};

char pick(FuzzedDataProvider& in, std::uint8_t lo, std::uint8_t hi) {
    return static_cast<char>(in.ConsumeIntegralInRange<std::uint8_t>(lo, hi));
}

// Parameter bytes 0x30..0x3F, intermediates 0x20..0x2F except "$", which
// rxvt uses as a final after digits.
std::string sequence_body(FuzzedDataProvider& in) {
    std::string body;
    const auto n = in.ConsumeIntegralInRange<int>(0, 24);
    for (int i = 0; i < n; ++i) {
        char c = in.ConsumeBool() ? pick(in, 0x30, 0x3F) : pick(in, 0x20, 0x2F);
        if (c == '$') c = ';';
        body.push_back(c);
    }
    return body;
}

// A Greek letter in ISO-8859-7 (capitals 0xC1-0xD9 but 0xD2, small letters
// 0xE1-0xF9), which lie in Unicode's order from U+0391.
std::uint8_t iso_greek_letter(FuzzedDataProvider& in) {
    for (;;) {
        const auto b = static_cast<std::uint8_t>(pick(in, 0xC1, 0xF9));
        if (b != 0xD2 && !(b > 0xD9 && b < 0xE1)) return b;
    }
}

// A string's body: printable bytes, a few or thousands (a paste may hold a
// reply that long, which must still go whole).
std::string string_body(FuzzedDataProvider& in) {
    const auto n = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 40) : in.ConsumeIntegralInRange<int>(0, 3000);
    std::string body;
    for (int i = 0; i < n; ++i) body += pick(in, 0x20, 0x7E);
    return body;
}

Token next_token(FuzzedDataProvider& in, Codeset codeset) {
    const bool iso = codeset == Codeset::ISO_8859_7;
    Token t;
    switch (in.ConsumeIntegralInRange<int>(0, 8)) {
        case 0:
        case 1: {  // a printable ASCII character
            const char c = pick(in, 0x20, 0x7E);
            t.bytes = std::string(1, c);
            t.expect = {Expect::EXACT, character_key(c)};
            break;
        }
        case 2: {  // a code page 737 letter or sign above 127, typed in UTF-8; a Greek letter in ISO-8859-7
            if (iso) {
                const std::uint8_t b = iso_greek_letter(in);
                t.bytes = std::string(1, static_cast<char>(b));
                const auto code = cp737::from_unicode(0x0391 + (b - 0xC1));
                t.expect = {Expect::EXACT, character_key(static_cast<char>(*code))};
                break;
            }
            const auto code = static_cast<std::uint8_t>(pick(in, 0x80, 0xFF));
            t.bytes = cp737::to_utf8(code);
            t.expect = {Expect::EXACT, character_key(static_cast<char>(code))};
            break;
        }
        case 3:
        case 4: {  // CSI with any parameters and final byte
            const std::string body = sequence_body(in);
            char final = pick(in, 0x40, 0x7E);
            if (body.empty() && final == '[') final = '~';  // that is the Linux console's form
            const char* const csi[] = {"\x1b[", "\x9b", "\xc2\x9b"};
            t.bytes = csi[in.ConsumeIntegralInRange<int>(0, iso ? 1 : 2)] + body + final;
            // An X10 mouse report: three bytes of any value follow.
            if (body.empty() && final == 'M')
                for (int i = 0; i < 3; ++i) t.bytes += pick(in, 0x00, 0xFF);
            t.expect = {Expect::EXTENDED_OR_NOTHING, {}};
            break;
        }
        case 5:  // SS3
            t.bytes = "\x1bO" + sequence_body(in) + pick(in, 0x40, 0x7E);
            t.expect = {Expect::KEYPAD_OR_EXTENDED_OR_NOTHING, {}};
            break;
        case 6: {  // the Linux console's F1-F5, or another final, and rxvt's "$" forms
            if (in.ConsumeBool()) {
                t.bytes = std::string("\x1b[[") + pick(in, 0x40, 0x7E);
            } else {
                t.bytes = "\x1b[" + std::to_string(in.ConsumeIntegralInRange<int>(0, 40)) + "$";
            }
            t.expect = {Expect::EXTENDED_OR_NOTHING, {}};
            break;
        }
        case 7: {  // a string (OSC, DCS, APC, PM, SOS) of printable bytes, to BEL or ST, 7- or 8-bit
            const int which = in.ConsumeIntegralInRange<int>(0, 4);
            const char c1_introducers[] = "\x9d\x90\x9f\x9e\x98";
            if (in.ConsumeBool()) t.bytes = std::string("\x1b") + "]P_^X"[which];
            else t.bytes = (iso || in.ConsumeBool() ? "" : "\xc2") + std::string(1, c1_introducers[which]);
            t.bytes += string_body(in);
            const char* const ends[] = {"\x07", "\x1b\\", "\x9c", "\xc2\x9c"};
            t.bytes += ends[in.ConsumeIntegralInRange<int>(0, iso ? 2 : 3)];
            t.expect = {Expect::EXTENDED_OR_NOTHING, {}};
            break;
        }
        default:  // Esc typed alone
            t.bytes = "\x1b";
            t.expect = {Expect::EXACT, character_key('\x1b')};
            t.needs_expiry = true;
            break;
    }
    return t;
}

bool matches(const Expect& e, const Out& out) {
    for (const auto& d : out)
        if (d.kind != InputKind::KEY) return false;
    switch (e.kind) {
        case Expect::EXACT: return out.size() == 1 && out[0].key == e.key;
        case Expect::EXTENDED_OR_NOTHING: return out.empty() || (out.size() == 1 && out[0].key.is_extended());
        case Expect::KEYPAD_OR_EXTENDED_OR_NOTHING:
            return out.empty() || (out.size() == 1 && (out[0].key.is_extended() || is_keypad_char(out[0].key)));
    }
    return false;
}

// A stream of tokens, each fed in pieces with gaps under the Esc wait (a slow
// link), and what each gives checked on its own.
void token_stream(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Codeset codeset = in.ConsumeBool() ? Codeset::ISO_8859_7 : Codeset::UTF8;
    KeyDecoder decoder(codeset);
    std::int64_t now = 0;
    while (in.remaining_bytes() > 0) {
        const Token t = next_token(in, codeset);
        Out out;
        std::size_t at = 0;
        while (at < t.bytes.size()) {
            const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1, t.bytes.size() - at);
            now += in.ConsumeIntegralInRange<std::int64_t>(0, TIMEOUT - 1);
            decoder.expire(now, out);  // too early to act on anything
            decoder.feed(std::string_view(t.bytes).substr(at, n), now, out);
            at += n;
        }
        if (t.needs_expiry) {
            now += TIMEOUT + in.ConsumeIntegralInRange<std::int64_t>(0, TIMEOUT);
            decoder.expire(now, out);
        }
        if (!matches(t.expect, out)) {
            std::fprintf(stderr, "token:");
            for (char c : t.bytes) std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
            std::fprintf(stderr, "\n");
            fail("a token gave the wrong keys", out);
        }
        if (decoder.deadline_us()) fail("a finished token left a sequence pending", out);
        // Sometimes a long pause between tokens; it must not matter.
        if (in.ConsumeBool()) {
            now += 10 * TIMEOUT;
            decoder.expire(now, out);
            if (!matches(t.expect, out)) fail("a pause after a token gave keys", out);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    raw_bytes(data, size);
    token_stream(data, size);
    return 0;
}
