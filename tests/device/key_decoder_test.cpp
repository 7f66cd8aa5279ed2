// Key decoder: byte sequences of each terminal family -> keys and events,
// whole and split at every byte, and the lone Esc timing.
#include "console/device/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Out = std::vector<DecodedInput>;

// Expected key for one character byte. The value is the byte the decoder should deliver, in code
// page 737 for Greek, so small alpha is k(0x98) whichever codeset the terminal sends.
DecodedInput k(unsigned char ch) { return {InputKind::KEY, character_key(ch)}; }
// Expected key for one that has no character, given by its scan code: ext(72) is Up, ext(59) is
// F1.
DecodedInput ext(unsigned char scan) { return {InputKind::KEY, extended_key(scan)}; }
// The two events carry an empty key; show() looks only at their kind.
const DecodedInput STOP{InputKind::STOP_REQUEST, {}};
const DecodedInput SUSPEND{InputKind::SUSPEND, {}};

// Turns a result into text so that EXPECT_EQ can compare two lists and print both readably on
// failure. Order and count matter: a key delivered twice gives two bracketed groups.
std::string show(const Out& out) {
    std::string s;
    for (const auto& d : out) {
        if (d.kind == InputKind::STOP_REQUEST) s += "[stop]";
        else if (d.kind == InputKind::SUSPEND) s += "[suspend]";
        else {
            s += "[";
            // Through unsigned char, because where char is signed a byte such as 0x98 would print
            // as -104 and not 152.
            for (char c : key_text(d.key)) s += std::to_string(static_cast<unsigned char>(c)) + " ";
            // Overwrites the space left after the last number. This relies on key_text giving at
            // least one byte; with none it would replace the opening bracket.
            s.back() = ']';
        }
    }
    return s;
}

// One table row. The bytes are a std::string, not a C string, so that a row can hold a NUL, as
// "NUL dropped" does by passing its length of 2.
struct Case {
    const char* name;
    std::string bytes;
    Out want;
};

// Uses a fresh decoder and never calls expire, so input still waiting for more bytes adds nothing
// to the result.
Out decode_whole(const std::string& bytes, Codeset codeset) {
    KeyDecoder d(codeset);
    Out out;
    d.feed(bytes, 0, out);
    return out;
}

// Each row must leave nothing pending, since expect_decodes checks for that after feeding it
// whole. Literals are broken in two where a hex digit follows an escape: "\x03b" would be the
// single byte 0x3B, while "\x03" "b" is Ctrl+C and then b. A control in mid-sequence shows both
// effects: in ESC [ 1 CR 5 ~ the CR gives k(13) at once, and the digits 1 and 5 still join into
// 15~, which is F5, ext(63).
const Case CASES[] = {
    // Plain bytes
    {"letter", "a", {k('a')}},
    {"enter CR", "\r", {k(13)}},
    {"enter LF", "\n", {k(13)}},
    {"CR LF counts once", "\r\n", {k(13)}},
    {"two CR LF", "\r\n\r\n", {k(13), k(13)}},
    {"LF CR is two", "\n\r", {k(13), k(13)}},
    {"two LF", "\n\n", {k(13), k(13)}},
    {"CR x LF", "\rx\n", {k(13), k('x'), k(13)}},
    {"DEL is backspace", "\x7f", {k(8)}},
    {"ctrl H is backspace", "\x08", {k(8)}},
    {"tab passes", "\t", {k(9)}},
    {"other control passes", "\x01\x1c", {k(1), k(28)}},
    {"NUL dropped", std::string("\0a", 2), {k('a')}},
    {"ctrl C is the stop request", "a\x03" "b", {k('a'), STOP, k('b')}},
    {"ctrl Z is suspend", "\x1a", {SUSPEND}},
    // xterm / VT100, CSI and SS3
    {"up", "\x1b[A", {ext(72)}},
    {"down", "\x1b[B", {ext(80)}},
    {"right", "\x1b[C", {ext(77)}},
    {"left", "\x1b[D", {ext(75)}},
    {"home", "\x1b[H", {ext(71)}},
    {"end", "\x1b[F", {ext(79)}},
    {"ss3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
    {"ss3 home end", "\x1bOH\x1bOF", {ext(71), ext(79)}},
    {"F1-F4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
    {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"F11 F12", "\x1b[23~\x1b[24~", {ext(133), ext(134)}},
    {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
    // VT220 and rxvt
    {"vt220 home end", "\x1b[1~\x1b[4~", {ext(71), ext(79)}},
    {"vt220 F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
    {"rxvt home end", "\x1b[7~\x1b[8~", {ext(71), ext(79)}},
    {"rxvt shift insert", "\x1b[2$", {ext(82)}},
    {"rxvt ctrl delete, ctrl F1", "\x1b[3^\x1b[11^", {ext(83), ext(59)}},
    {"rxvt shift up, ctrl left", "\x1b[a\x1bOd", {ext(72), ext(75)}},
    // Linux console
    {"linux F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"linux unknown dropped", "\x1b[[Zq", {k('q')}},
    // Modifier forms give the plain key
    {"ctrl up", "\x1b[1;5A", {ext(72)}},
    {"shift F1", "\x1b[1;2P", {ext(59)}},
    {"alt home", "\x1b[1;3H", {ext(71)}},
    {"ctrl pgup", "\x1b[5;5~", {ext(73)}},
    {"shift F5", "\x1b[15;2~", {ext(63)}},
    {"shift tab", "\x1b[Z", {ext(15)}},
    // Keypad in application mode, should a terminal use it: its keys stay characters
    {"keypad minus", "\x1bOm", {k('-')}},
    {"keypad digits and enter", "\x1bOp\x1bOy\x1bOM", {k('0'), k('9'), k(13)}},
    // UTF-8 -> code page 737
    {"greek small alpha", "\xce\xb1", {k(0x98)}},
    {"greek capital omega", "\xce\xa9", {k(0x97)}},
    {"accented alpha", "\xce\xac", {k(0xE1)}},
    {"final sigma", "\xcf\x82", {k(0xAA)}},
    {"word", "\xce\xbd\xce\xb1\xce\xb9", {k(0xA4), k(0x98), k(0xA0)}},
    {"box drawing", "\xe2\x95\x90", {k(0xCD)}},
    {"outside cp737 ignored", "\xc3\xa9" "a\xe2\x82\xac\xf0\x9f\x98\x80" "b", {k('a'), k('b')}},
    {"invalid bytes dropped", "\xff\x80" "a\xc0\x80" "b", {k('a'), k('b')}},
    {"cut short utf8 drops, next byte counts", "\xce" "a", {k('a')}},
    {"overlong dropped", "\xe0\x80\xa1z", {k('z')}},
    {"overlong alpha in three bytes dropped", "\xe0\x8e\xb1z", {k('z')}},
    // Unknown sequences are dropped whole, never leaked as letters
    {"device attributes", "\x1b[?1;2cx", {k('x')}},
    {"bracketed paste marker", "\x1b[200~y", {k('y')}},
    {"unknown tilde", "\x1b[99~a", {k('a')}},
    {"focus in", "\x1b[Ia", {k('a')}},
    {"mouse report", "\x1b[<0;10;5Mz", {k('z')}},
    {"cursor report", "\x1b[12;40Rw", {k('w')}},
    {"unknown letter", "\x1b[1;5Xq", {k('q')}},
    {"unknown ss3", "\x1bOZq", {k('q')}},
    {"overlong sequence", "\x1b[" + std::string(40, '1') + "~a", {k('a')}},
    // Strings and reports that are not CSI: swallowed whole up to their end
    {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07x", {k('x')}},
    {"OSC ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {k('x')}},
    {"DCS reply", "\x1bP1$r0m\x1b\\x", {k('x')}},
    {"APC PM SOS", "\x1b_Gi=1;OK\x1b\\\x1b^note\x1b\\\x1bXsos\x1b\\x", {k('x')}},
    {"string with UTF-8 and an 8-bit ST", "\x1b]2;\xce\xb1\xc2\x9cx", {k('x')}},
    {"8-bit OSC", "\xc2\x9d" "0;t\x07x", {k('x')}},
    {"Esc inside a string begins a sequence", "\x1b]0;t\x1b[A", {ext(72)}},
    {"ctrl C inside a string", "\x1b]0;\x03t\x07x", {STOP, k('x')}},
    {"cancelled string", "\x1bPq\x18x", {k('x')}},
    {"8-bit ST inside a letter does not end a string", "\x1b]2;\xce\x9c" "t\x07x", {k('x')}},
    {"raw 8-bit OSC reply", "\x9d" "11;rgb:0/0/0\x9c" "x", {k('x')}},
    {"raw 8-bit DCS reply", "\x90" "1$r0m\x9c" "x", {k('x')}},
    {"raw 8-bit CSI", "\x9b" "B\x9b" "2;5~", {ext(80), ext(82)}},
    {"other raw 8-bit controls dropped", "\x85\x8e" "a", {k('a')}},
    {"X10 mouse report", "\x1b[M !!x", {k('x')}},
    {"X10 mouse report with high bytes", "\x1b[M\xff\xa0\x81x", {k('x')}},
    {"8-bit CSI is ESC [", "\xc2\x9b" "A\xc2\x9b" "3~", {ext(72), ext(83)}},
    {"8-bit CSI report dropped", "\xc2\x9b?1;2cx", {k('x')}},
    // st, keypad not in application mode: Insert, Delete and their modified forms
    {"st insert delete", "\x1b[4h\x1b[P", {ext(82), ext(83)}},
    {"st shift insert, ctrl insert", "\x1b[4l\x1b[L", {ext(82), ext(82)}},
    {"st shift delete, shift home", "\x1b[2K\x1b[2J", {ext(83), ext(71)}},
    // A control inside a sequence acts, and the sequence goes on, as in a terminal.
    {"control byte inside a sequence", "\x1b[1\r5~", {k(13), ext(63)}},
    {"ctrl C inside a sequence", "\x1b[1;\x03" "5A", {STOP, ext(72)}},
    {"cancelled sequence", "\x1b[12\x18" "a", {k('a')}},
    {"new sequence inside a sequence", "\x1b[12\x1b[B", {ext(80)}},
    {"unknown linux console sequence", "\x1b[[1a", {k('a')}},
    // Esc followed by something that is not a sequence
    {"esc then letter", "\x1bx", {k(27), k('x')}},
    {"esc then sequence", "\x1b\x1b[A", {k(27), ext(72)}},
    {"esc then greek", "\x1b\xce\xb1", {k(27), k(0x98)}},
    {"esc then enter", "\x1b\r", {k(27), k(13)}},
};

// The terminal set to ISO-8859-7: bytes 0xA0-0xFF are its characters, read
// as code page 737; 0x80-0x9F keep their 8-bit control meaning.
const Case ISO_8859_7_CASES[] = {
    {"capital alpha and nu", "\xc1\xcd", {k(0x80), k(0x8C)}},
    {"small letters, final sigma, omega", "\xe1\xe2\xf2\xf3\xf9", {k(0x98), k(0x99), k(0xAA), k(0xA9), k(0xE0)}},
    {"accented letters", "\xdc\xfe\xb6\xbf\xfa", {k(0xE1), k(0xE9), k(0xEA), k(0xF0), k(0xE4)}},
    {"signs", "\xa0\xb0\xb1\xb7", {k(0xFF), k(0xF8), k(0xF1), k(0xFA)}},
    {"not read as UTF-8", "\xce\xb1", {k(0x8D), k(0xF1)}},
    {"outside cp737 or unassigned ignored", "\xa3\xa4\xae\xd2\xff" "a", {k('a')}},
    {"ASCII and controls as ever", "a\r\x7f\x03\x1b[A", {k('a'), k(13), k(8), STOP, ext(72)}},
    {"8-bit CSI", "\x9b" "A\x9b" "3~", {ext(72), ext(83)}},
    {"8-bit OSC reply", "\x9d" "11;rgb:0000/0000/0000\x9c" "x", {k('x')}},
    {"Greek inside an 8-bit string", "\x9d" "2;\xcc\xc1\x9c" "x", {k('x')}},
    {"8-bit APC to 7-bit ST", "\x9f" "Gi=1\x1b\\x", {k('x')}},
    {"a letter breaks a sequence off", "\x1b[1\xc1", {k(0x80)}},
    {"other 8-bit controls dropped", "\x85\x8e" "a", {k('a')}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Whole, and one byte per read with late ones included: a sequence waits
// for its bytes.
void expect_decodes(const Case& c, Codeset codeset) {
    KeyDecoder whole(codeset);
    Out out;
    whole.feed(c.bytes, 0, out);
    EXPECT_EQ(show(out), show(c.want)) << "fed whole";
    // A deadline still set would mean that the decoder is waiting, either for the rest of a
    // sequence or to settle an Esc.
    EXPECT_FALSE(whole.deadline_us()) << "nothing left pending";

    // A second decoder, so that no state from the whole feed can help or hinder the split one.
    KeyDecoder split(codeset);
    Out split_out;
    std::int64_t t = 0;
    // The clock moves 70 ms before each byte, so the bytes of ESC [ A arrive at 70, 140 and 210
    // ms. As expire is never called, this also requires that feed does not end a sequence because
    // of the gap alone. The view points at the loop variable and is good only during the call.
    for (char ch : c.bytes) split.feed(std::string_view(&ch, 1), t += 70'000, split_out);
    EXPECT_EQ(show(split_out), show(c.want)) << "fed byte by byte";
}

// Two fixture types because a Case does not name its codeset: the table a row stands in decides
// it, and each table is bound to its own fixture.
class DecoderTable : public ::testing::TestWithParam<Case> {};
class Iso8859_7Table : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderTable, WholeAndSplitAtEveryByte) { expect_decodes(GetParam(), Codeset::UTF8); }
TEST_P(Iso8859_7Table, WholeAndSplitAtEveryByte) { expect_decodes(GetParam(), Codeset::ISO_8859_7); }

// GoogleTest accepts only letters, digits and underscores here, so "F1-F4 ss3" becomes F1_F4_ss3.
// Names must still differ within a table after the replacement, or registration fails.
std::string case_name(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    // The cast is needed because isalnum is undefined for a negative char other than EOF.
    for (const char* p = param.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Families, DecoderTable, ::testing::ValuesIn(CASES), case_name);
INSTANTIATE_TEST_SUITE_P(Codeset, Iso8859_7Table, ::testing::ValuesIn(ISO_8859_7_CASES), case_name);

// A reply of tens of KB left unterminated inside a paste, then its end: all
// of it goes, in every form, and the keys around it stay keys.
TEST(KeyDecoderStrings, AStringInAPasteIsDroppedUpToItsEndHoweverLong) {
    struct Form {
        const char* name;
        Codeset codeset;
        std::string introducer, terminator;
    };
    const Form forms[] = {
        {"OSC to BEL", Codeset::UTF8, "\x1b]", "\x07"},
        {"DCS to ST", Codeset::UTF8, "\x1bP", "\x1b\\"},
        {"APC to 8-bit ST in UTF-8", Codeset::UTF8, "\x1b_", "\xc2\x9c"},
        {"raw 8-bit OSC", Codeset::UTF8, "\x9d", "\x9c"},
        {"8-bit OSC in ISO-8859-7", Codeset::ISO_8859_7, "\x9d", "\x9c"},
    };
    // Each piece is 16 bytes, so 2,500 of them make exactly 40,000. None holds a terminator, and
    // the alpha puts high bytes inside the string.
    std::string body;
    while (body.size() < 40'000) body += "11;rgb:0/0/0 \xce\xb1 ";
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        // The letters touch the string on both sides, so one byte dropped too many or too few
        // shows in the result.
        const std::string paste = "a" + f.introducer + body + f.terminator + "b";
        KeyDecoder d(f.codeset);
        Out out;
        // Read as the device reads a paste: 256 bytes at a time, moments apart.
        std::int64_t t = 0;
        // Since 256 is a multiple of 16, reads inside the body cut each piece at the same place.
        // After a one-byte introducer the second read starts at body offset 254, which is 14
        // within a piece: between CE and B1 of the alpha.
        for (std::size_t at = 0; at < paste.size(); at += 256) {
            d.feed(std::string_view(paste).substr(at, 256), t += 1'000, out);
            // Expiring at the time of the last read must not end the string. The first form takes
            // 157 reads, so 157 ms pass between its introducer and its end, though only 1 ms
            // between reads.
            d.expire(t, out);
        }
        EXPECT_EQ(show(out), show({k('a'), k('b')}));
        EXPECT_FALSE(d.deadline_us());
    }
}

// The same bytes mean different characters in the two codesets.
TEST(KeyDecoderStrings, TheCodesetDecidesWhatAHighByteIs) {
    // As UTF-8 the pair is one letter, capital nu.
    EXPECT_EQ(show(decode_whole("\xce\x9d", Codeset::UTF8)), show({k(0x8C)}));
    // Here CE is capital xi by itself, and 9D is the 8-bit OSC, which opens a string that is still
    // unfinished when the result is taken.
    EXPECT_EQ(show(decode_whole("\xce\x9d", Codeset::ISO_8859_7)), show({k(0x8D)}));
}

TEST(KeyDecoderTiming, LoneEscAfterTimeout) {
    KeyDecoder d;
    Out out;
    d.feed("\x1b", 1'000, out);
    // An assertion that stops the test, as the steps below depend on this exact deadline.
    ASSERT_EQ(d.deadline_us(), 1'000 + KeyDecoder::ESC_TIMEOUT_US);
    // One microsecond early gives nothing; at the deadline itself the key comes, so the limit is
    // inclusive.
    d.expire(1'000 + KeyDecoder::ESC_TIMEOUT_US - 1, out);
    EXPECT_TRUE(out.empty());
    d.expire(1'000 + KeyDecoder::ESC_TIMEOUT_US, out);
    EXPECT_EQ(show(out), show({k(27)}));
    EXPECT_FALSE(d.deadline_us());
}

TEST(KeyDecoderTiming, DeadlineCountsFromTheLastByte) {
    KeyDecoder d;
    Out out;
    d.feed("\x1b", 0, out);
    d.feed("[", 60'000, out);
    EXPECT_EQ(d.deadline_us(), 60'000 + KeyDecoder::ESC_TIMEOUT_US);
    // Falls 60 ms after the "[", so the test needs ESC_TIMEOUT_US to be above 60,000. The sequence
    // has to survive this call for the B to complete it as Down.
    d.expire(120'000, out);
    d.feed("B", 130'000, out);
    EXPECT_EQ(show(out), show({ext(80)}));
}

TEST(KeyDecoderTiming, AfterTheTimeoutTheRestIsTyped) {
    KeyDecoder d;
    Out out;
    d.feed("\x1b", 0, out);
    // Delivers the Esc and forgets it, so the late "[A" cannot be joined to it and become Up.
    d.expire(200'000, out);
    d.feed("[A", 210'000, out);
    EXPECT_EQ(show(out), show({k(27), k('['), k('A')}));
}

// With only the introducer received, the timeout gives back both characters. One byte more and the
// input counts as a sequence, which the next test expects to vanish.
TEST(KeyDecoderTiming, EscAndIntroducerTypedQuicklyAreKeys) {
    for (const char* intro : {"\x1b[", "\x1bO"}) {
        KeyDecoder d;
        Out out;
        d.feed(intro, 0, out);
        d.expire(KeyDecoder::ESC_TIMEOUT_US, out);
        EXPECT_EQ(show(out), show({k(27), k(static_cast<unsigned char>(intro[1]))}));
    }
}

TEST(KeyDecoderTiming, UnfinishedSequenceIsDroppedNotTyped) {
    // These stop in three different states: in CSI parameters, in the text of an OSC string, and
    // in an X10 mouse report that has one of its three data bytes.
    for (const char* unfinished : {"\x1b[1;5", "\x1b]0;a title", "\x1b[M!"}) {
        SCOPED_TRACE(unfinished);
        KeyDecoder d;
        Out out;
        d.feed(unfinished, 0, out);
        d.expire(KeyDecoder::ESC_TIMEOUT_US, out);
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(d.deadline_us());
        // Shows that the state was cleared as well: a string still open would swallow this letter.
        d.feed("a", KeyDecoder::ESC_TIMEOUT_US + 1, out);
        EXPECT_EQ(show(out), show({k('a')}));
    }
}

TEST(KeyDecoderTiming, UnfinishedUtf8IsDroppedAtTheTimeout) {
    KeyDecoder d;
    Out out;
    d.feed("\xce", 0, out);
    // A lone lead byte needs a deadline too, so that the caller knows when to call expire.
    ASSERT_TRUE(d.deadline_us());
    d.expire(KeyDecoder::ESC_TIMEOUT_US, out);
    // Had CE been kept, B1 would complete an alpha and 0x98 would come before the a. On its own B1
    // is a stray continuation byte and is dropped.
    d.feed("\xb1" "a", KeyDecoder::ESC_TIMEOUT_US + 1, out);
    EXPECT_EQ(show(out), show({k('a')}));
}

TEST(KeyDecoderTiming, ExpireWithNothingPendingDoesNothing) {
    KeyDecoder d;
    Out out;
    d.feed("ab", 0, out);
    // Ten seconds later there is still no deadline to pass, so no key is added or repeated.
    d.expire(10'000'000, out);
    EXPECT_EQ(show(out), show({k('a'), k('b')}));
}

}  // namespace
