// Line input with its editing and first field, answers read as numbers, keys.
#include <algorithm>

#include "console_fixture.h"
#include "support/key_list.h"

using LineInput = ConsoleTest;

TEST_F(LineInput, PromptQuestionMarkAndTypingPosition) {
    con.move_cursor(21, 48);
    device.type("12");
    device.type_keys({KEY_ENTER});
    // An empty prompt still puts "? " on the screen: it takes columns 48 and 49, the typed 12
    // takes 50 and 51, and column 52 stays blank. Enter then ends the line, which moves the cursor
    // to column 1 of row 22.
    EXPECT_EQ(con.read_line(""), "12");
    EXPECT_EQ(row(21, 48, 52), "? 12 ");
    EXPECT_EQ(cursor(), std::make_pair(22, 1));
}

TEST_F(LineInput, CursorShownWhileTypingThenHiddenAgain) {
    // Hidden beforehand, so a visible cursor in the last frame can only be read_line's doing, and
    // the hidden one afterwards shows that it put the setting back.
    con.set_cursor_visible(false);
    device.type_line("5");
    con.read_line("");
    EXPECT_TRUE(device.last_frame().cursor_visible) << "the frame shown while waiting for keys";
    EXPECT_FALSE(con.screen().cursor_visible);
}

TEST_F(LineInput, FirstFieldOfTheTypedLine) {
    // Blanks and tabs before the field are dropped, while those after an unquoted one stay. A
    // comma ends the field, except inside quotes, and whatever follows the closing quote is
    // ignored. A quote left open runs to the end of the line.
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {"  12", "12"}, {"12  ", "12  "}, {"3,5", "3"}, {"", ""}, {"   ", ""},
        {"\"a,b\" c", "a,b"}, {"  \"x", "x"}, {"\t7", "7"}, {",5", ""},
    };
    for (const auto& c : cases) {
        device.type_line(c.typed);
        EXPECT_EQ(con.read_line(""), c.result) << '"' << c.typed << '"';
    }
}

TEST_F(LineInput, BackspaceLeftArrowAndEscEdit) {
    device.type_keys(key_list({"123", KEY_BACKSPACE, "4", KEY_ENTER}));
    EXPECT_EQ(con.read_line(""), "124");
    device.type_keys(key_list({"123", KEY_ESC, "7", KEY_ENTER}));
    EXPECT_EQ(con.read_line(""), "7");
    // Four editing keys follow only two characters, and the line must still take the 6 after them.
    device.type_keys(key_list({"98", extended_key(SCAN_LEFT), KEY_BACKSPACE, KEY_BACKSPACE, KEY_ESC, "6", KEY_ENTER}));
    EXPECT_EQ(con.read_line(""), "6");
}

TEST_F(LineInput, EditingBlanksTheCellsOnScreen) {
    con.move_cursor(3, 1);
    device.type_keys(key_list({"abc", KEY_BACKSPACE, KEY_BACKSPACE}));
    device.type_keys({KEY_ENTER});
    con.read_line("");
    // The prompt holds columns 1 and 2 and abc went to 3 to 5. Two Backspaces must clear the cells
    // of c and b as well as shorten the line.
    EXPECT_EQ(row(3, 1, 5), "? a  ");
}

TEST_F(LineInput, BackspaceCrossesBackToColumn80OfTheRowAbove) {
    con.move_cursor(4, 78);
    // After "? " at 78 and 79, x lands on column 80 and y on column 1 of row 5. The first
    // Backspace blanks y, the second has to step up a row to reach x, and z then takes the cell of
    // x.
    device.type_keys(key_list({"xy", KEY_BACKSPACE, KEY_BACKSPACE, "z", KEY_ENTER}));
    EXPECT_EQ(con.read_line(""), "z");
    EXPECT_EQ(row(4, 78, 80), "? z");
    EXPECT_EQ(row(5, 1, 1), " ");
}

TEST_F(LineInput, ExtendedKeyEntersCodeZeroShownAsABlank) {
    device.type_keys(key_list({"1", extended_key(SCAN_F1), "2", KEY_ENTER}));
    const std::string line = con.read_line("");
    // The length is given because a plain C string would end at the zero code. The literal is
    // split because "\02" would be read as one octal escape.
    EXPECT_EQ(line, std::string("1\0" "2", 3));
    EXPECT_EQ(row(1, 1, 5), "? 1 2");
}

TEST_F(LineInput, LineHoldsAtMost255Characters) {
    device.type(std::string(300, '7'));
    // Enter comes in a call of its own: as the 301st key of a single batch it would be dropped, as
    // APastedEnterBeyondTheBufferDoesNotAnswer shows. It must still end a line that is already
    // full.
    device.type_keys({KEY_ENTER});
    EXPECT_EQ(con.read_line(""), std::string(255, '7'));
}

TEST_F(LineInput, PromptIgnoresTheFitRule) {
    // Columns 70 to 80 have room for 11 of the 12 characters. The prompt is split there instead of
    // moving whole to row 2.
    con.move_cursor(1, 70);
    device.type_line("");
    con.read_line("0123456789ab");
    EXPECT_EQ(row(1, 70, 80), "0123456789a");
    EXPECT_EQ(row(2, 1, 3), "b? ");
}

TEST(TextToNumber, ReadsTheNumberAtTheStartRoundedHalfToEven) {
    using R = std::optional<std::int16_t>;
    // Text with no number at its start gives 0, and reading stops at the first character that
    // cannot continue the number, so "1e" is 1. D marks an exponent just as E does. The 16-bit
    // range is checked after rounding: 32767.4 becomes 32767 and fits, while 32768 gives no value.
    // An exponent too large gives no value either, one too small gives 0.
    const struct {
        const char* text;
        R value;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0}, {"-", 0}, {"+", 0}, {"2.5", 2}, {"3.5", 4},
        {"7.4", 7}, {"-0.5", 0}, {"-7", -7}, {"+8", 8}, {"1e1", 10}, {"1D2", 100},
        {"1 2", 1}, {"  12", 12}, {"1e", 1}, {"1.5e0x", 2}, {".5", 0}, {"1.6", 2},
        {"18.4", 18}, {"18.6", 19}, {"32767", 32767}, {"-32768", -32768},
        {"32767.4", 32767}, {"32768", std::nullopt}, {"-32769", std::nullopt},
        {"99999", std::nullopt}, {"1e9", std::nullopt}, {"1e999", std::nullopt},
        {"1e-999", 0}, {"\t\n5", 5}, {"25e-1", 2}, {"0.000025e5", 2}, {"-.5e1", -5},
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

// Beyond a double's precision the decimal first becomes the nearest double,
// which may be the half itself: then the half rounds to even.
TEST(TextToNumber, RoundsTheNearestDoubleNotTheExactDecimal) {
    using R = std::optional<std::int16_t>;
    // Doubles near 1.5 lie about 2.2e-16 apart, so 1.4999999999999999 becomes 1.5 and rounds to 2,
    // while 1.49999999999999 stays below the half and gives 1. At the edges of the range, 32767.5
    // rounds to the even 32768 and is refused, but -32768.5 rounds to -32768 and fits.
    const struct {
        const char* text;
        R value;
    } cases[] = {
        {"1.4999999999999999", 2},    {"1.49999999999999", 1},   {"2.50000000000000001", 2},
        {"2.5000000000001", 3},       {"0.50000000000000001", 0}, {"0.49999999999999997", 0},
        {"32767.49999999999999", std::nullopt}, {"-32768.50000000000001", -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

using Keys = ConsoleTest;

TEST_F(Keys, PollKeyNeverWaitsAndGivesExtendedKeysWithTheirScanCode) {
    EXPECT_FALSE(con.poll_key().has_value());
    EXPECT_FALSE(con.key_waiting());
    device.type_at(0, extended_key(SCAN_F1));
    EXPECT_TRUE(con.key_waiting());
    // key_waiting only looked: the key is still there to be taken.
    const std::optional<Key> k = con.poll_key();
    ASSERT_TRUE(k.has_value());
    EXPECT_TRUE(k->is_extended());
    EXPECT_EQ(k->scan_code(), 59);
    EXPECT_EQ(k->character(), 0) << "an extended key reads as code 0 first, as on the PC";
}

TEST_F(Keys, BeepsBeyondASecondOfTonesAreDropped) {
    // Refused keys typed all at once: the tones of about a second are queued,
    // the rest dropped.
    device.type_keys(std::vector<Key>(20, character_key('a')));
    device.type("1");
    EXPECT_EQ(take_until(character_key('1')), 20);
    ASSERT_EQ(device.beeps().size(), 5u);
    // Five tones start one tone length apart, the last of them about 0.99 s after the first. A
    // sixth would have started beyond the second.
    EXPECT_EQ(device.beeps().back() - device.beeps().front(), 4 * BEEP_US);
    // Once the queue has drained, a beep sounds at once again.
    con.pause_seconds(2);
    // Five tones of about a quarter second end well within the two seconds paused, so nothing is
    // left to queue behind.
    const std::int64_t now = device.now_us();
    con.beep();
    ASSERT_EQ(device.beeps().size(), 6u);
    EXPECT_EQ(device.beeps().back(), now);
}

TEST_F(Keys, BeepsQueueBehindABeepStillSounding) {
    con.beep();
    con.beep();
    con.pause_seconds(1);
    con.beep();
    ASSERT_EQ(device.beeps().size(), 3u);
    EXPECT_EQ(device.beeps()[1] - device.beeps()[0], 247164) << "144 cycles of 1193182/2048 Hz";
    EXPECT_EQ(device.beeps()[2], device.now_us()) << "a beep after silence starts at once";
}

// The fake device bounds nothing itself, as the page allows thousands: the
// console's bound is all that keeps a paste from answering. An Enter that is
// the 256th key waiting answers; one beyond it is dropped with the rest. A
// batch arrives while the console waits for a key; keys typed ahead are
// already there when it first looks, so the look itself must bound them.
TEST_F(Keys, APastedEnterBeyondTheBufferDoesNotAnswer) {
    for (const bool typed_ahead : {false, true}) {
        // Enter is thus the 256th, the 257th or the 301st key.
        for (const std::size_t before_enter : {KEY_BUFFER_SIZE - 1, KEY_BUFFER_SIZE, KEY_BUFFER_SIZE + 44}) {
            SCOPED_TRACE(testing::Message() << (typed_ahead ? "typed ahead, " : "one batch, ") << before_enter);
            // Each case gets its own device and console, so no key left from one paste can answer
            // the next.
            FakeDevice unbounded;
            TextConsole console(unbounded);
            std::vector<Key> paste(before_enter, character_key('7'));
            paste.push_back(KEY_ENTER);
            if (typed_ahead) {
                // The keys are moved out, so paste is not read again; the checks below go by
                // before_enter alone.
                for (Key& k : paste) unbounded.type_at(0, std::move(k));
            } else {
                unbounded.type_keys(paste);
            }
            if (before_enter < KEY_BUFFER_SIZE) {
                EXPECT_EQ(console.read_line(""), std::string(before_enter, '7'));
            } else {
                // With Enter dropped, read_line uses up the sevens and asks for more. The script
                // has none, so the fake device throws where a real one would wait.
                EXPECT_THROW(console.read_line(""), FakeDevice::ScriptExhausted);
            }
        }
    }
}

// Keys that arrive during a pause are bounded as they come, not only once the
// pause is over: the device is never handed more than the buffer holds.
TEST_F(Keys, KeysArrivingDuringAPauseAreBoundedAsTheyCome) {
    struct WatchingDevice : FakeDevice {
        std::size_t most_held = 0;
        void sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) override {
            // Measured on entry, before the base class can add the keys due during this sleep, so
            // it shows what the console kept after the previous one.
            most_held = std::max(most_held, keys.size());
            FakeDevice::sleep_until(deadline_us, keys);
        }
    };
    WatchingDevice watching;
    TextConsole console(watching);
    // Three bursts of 200 keys, all within the one-second pause. A console that cut only at the
    // end would enter a sleep with 400 keys held.
    for (const std::int64_t at_us : {100'000, 300'000, 500'000}) {
        for (int i = 0; i < 200; ++i) watching.type_at(at_us, character_key(static_cast<char>('a' + i % 26)));
    }
    console.pause_seconds(1);
    EXPECT_EQ(watching.most_held, KEY_BUFFER_SIZE);
    std::string kept;
    while (console.key_waiting()) kept += key_text(console.poll_key().value());
    EXPECT_EQ(kept.size(), KEY_BUFFER_SIZE);
    // The first burst fills places 0 to 199 and 56 keys of the second fit behind it. Each burst
    // restarts at a, so "abc" at 200 marks the join.
    EXPECT_EQ(kept.substr(200, 3), "abc") << "the second burst's first keys follow the first's";
}

TEST_F(Keys, KeysBeyondTheBufferAreDropped) {
    std::vector<Key> paste;
    for (int i = 0; i < 1000; ++i) paste.push_back(character_key(static_cast<char>('a' + i % 26)));
    device.type_keys(paste);
    // Due half a second later, so it is not part of the paste and does not show up in the loop
    // that empties the buffer.
    device.type_at(500'000, character_key('z'));
    EXPECT_EQ(con.wait_key(), character_key('a'));
    std::string rest;
    while (con.key_waiting()) rest += key_text(con.poll_key().value());
    // One less than the buffer holds, since wait_key already took the first a.
    EXPECT_EQ(rest.size(), KEY_BUFFER_SIZE - 1);
    EXPECT_EQ(rest.substr(0, 3), "bcd") << "the first keys kept, in order";
    // Moves the clock past the half second at which z arrives, now that the buffer has room again.
    con.pause_seconds(1);
    EXPECT_EQ(con.poll_key(), character_key('z')) << "a key after the paste is read";
}
