// The person's turn: choosing a number by its value, the requests, refusals,
// the sliding mark and the replacement question.
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/board.h"
#include "screens/person_turn.h"

namespace {

// The UTF-8 text padded with blanks to `width` characters.
std::string padded(const std::string& utf8, int width = SCREEN_COLUMNS) {
    int chars = 0;
    for (char c : utf8) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return utf8 + std::string(static_cast<std::size_t>(width - chars), ' ');
}

// Takes the screen as a parameter, so that it can read recorded frames as well as the live screen.
std::string text_of(const Screen& s, int r, int first = 1, int last = SCREEN_COLUMNS) {
    return cp737::to_utf8(s.text(r, first, last));
}

const std::string QUESTION = padded("Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ? ");
const std::string ANALYSIS_OFFER = padded("Αν θέλετε    ανάλυση   δώστε Α");
const std::string NEW_GAME_OFFER = padded("Αν θέλετε νέο παιχνίδι δώστε Ν");
const std::string BLANK_ROW(SCREEN_COLUMNS, ' ');

struct PersonTurn : ScreenTest {
    // The number at position p is drawn on row p + 1, in columns 40 and 41; the tests below rely
    // on this.
    void begin(std::initializer_list<int> numbers, Variant variant = Variant::LAST_MOVER_WINS) {
        set_start(variant, 3, numbers);
        con.clear_screen();
        draw_board(con, g);
    }
    // Counts from the start of the test, so a loop has to compare with the count taken before its
    // own step.
    std::size_t beeps() const { return device.beeps().size(); }
    // Without the analysis offer the new-game offer moves up to row 22 and row 23 is blank.
    void expect_number_question(const Screen& s, bool with_analysis_offer) {
        EXPECT_EQ(text_of(s, 21), QUESTION);
        EXPECT_EQ(text_of(s, 22), with_analysis_offer ? ANALYSIS_OFFER : NEW_GAME_OFFER);
        EXPECT_EQ(text_of(s, 23), with_analysis_offer ? NEW_GAME_OFFER : BLANK_ROW);
    }
};

TEST_F(PersonTurn, QuestionLayoutWithTheAnalysisOffer) {
    begin({12, 7, 12});
    // With nothing typed, the turn throws as soon as it waits for an answer, which leaves the
    // question on the screen to be examined.
    EXPECT_THROW(person_turn(con, g, marks), FakeDevice::ScriptExhausted);
    expect_number_question(con.screen(), true);
    EXPECT_TRUE(colours(21, 1, 80, 7, 0) && colours(22, 1, 80, 7, 0) && colours(23, 1, 80, 7, 0));
    EXPECT_EQ(con.screen().cursor_row, 21);
    // The question has 49 characters with its final blank, so the answer begins in column 50.
    EXPECT_EQ(con.screen().cursor_column, 50);
    EXPECT_FALSE(marks.analysis_shown);
}

// The number is named by its value; among equal numbers the lowest position.
TEST_F(PersonTurn, AnswerSelectsTheLowestPositionHoldingItsRoundedValue) {
    // A comma serves as the decimal mark too, and halves go to the even neighbour: 6.5 chooses the
    // 6 at position 4, while 7.5 chooses the 8 at position 5.
    const struct {
        const char* answer;
        std::int16_t position;
        int value;
    } cases[] = {
        {"12", 1, 12}, {"7,3", 2, 7}, {"7.4", 2, 7}, {"6.5", 4, 6}, {"7.5", 5, 8}, {"  8", 5, 8},
    };
    for (const auto& c : cases) {
        begin({12, 7, 12, 6, 8});
        device.type_line(c.answer);
        // Answers the replacement question that follows the choice.
        device.type_line("0");
        EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_MOVED) << c.answer;
        EXPECT_EQ(g.current_numbers[index_of(c.position)], 0) << c.answer;
        // The start adds up to 45, so replacing a 12 by 0 leaves 33.
        EXPECT_EQ(g.current_sum, 45 - c.value) << c.answer;
        EXPECT_EQ(row(c.position + 1, 40, 41), " 0") << c.answer;
        EXPECT_TRUE(colours(c.position + 1, 40, 41, 0, 7)) << c.answer;
        EXPECT_EQ(marks.mark_row, c.position + 1) << c.answer;
        EXPECT_EQ(g.person_moves, 1) << c.answer;
    }
    EXPECT_TRUE(device.beeps().empty());
    EXPECT_EQ(g.current_numbers[3], 12);  // the second 12 was never chosen
}

// Each refusal: one beep, nothing changed, the question printed afresh.
TEST_F(PersonTurn, RefusedAnswersBeepOnceAndAskAgain) {
    device.set_answer_time(1'000'000);
    // Among these are a value that is not on the board (5), the negative of one that is (-12), and
    // values just outside 16 bits. "A " and "N " fail because of the blank after the letter;
    // blanks before it are dropped, as the next test shows.
    for (const char* answer : {"0", "", "x", "5", "100", "-1", "-12", "32768", "-32769", "1e9", "A ", "N ", "AN"}) {
        begin({12, 7, 12});
        const std::size_t before = beeps();
        device.type_line(answer);
        // The exception comes from the second asking: the refused answer was the only line typed.
        EXPECT_THROW(person_turn(con, g, marks), FakeDevice::ScriptExhausted) << answer;
        EXPECT_EQ(beeps(), before + 1) << answer;
        expect_number_question(con.screen(), true);
        EXPECT_EQ(g.person_moves, 0) << answer;
        EXPECT_EQ(g.analyses_requested, 0) << answer;
        // 12 + 7 + 12 = 31, the sum of the untouched start.
        EXPECT_EQ(g.current_sum, 31) << answer;
        EXPECT_EQ(row(2, 1, 80), padded(std::string(39, ' ') + "12")) << answer;
    }
}

TEST_F(PersonTurn, EveryRequestLetterInBothAlphabetsAndCases) {
    for (std::string_view key : ANALYSIS_KEYS) {
        begin({12, 7, 12});
        device.type_line(std::string("  ") + std::string(key));  // leading blanks are dropped
        // Ends the turn, which would otherwise go on waiting for a number after the analysis.
        device.type_line("N");
        EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_ABANDONED);
        // The analysis stays counted although the game is then abandoned.
        EXPECT_EQ(g.analyses_requested, 1) << cp737::to_utf8(key);
    }
    for (std::string_view key : NEW_GAME_KEYS) {
        begin({12, 7, 12});
        device.type_line(key);
        EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_ABANDONED) << cp737::to_utf8(key);
        EXPECT_EQ(g.analyses_requested, 0);
        EXPECT_EQ(g.person_moves, 0);
    }
    EXPECT_TRUE(device.beeps().empty());
}

// After the analysis the offer is gone; a second request beeps; a new-game
// request still abandons.
TEST_F(PersonTurn, SecondAnalysisRequestBeepsAndNewGameStillAbandons) {
    begin({3, 4, 5});
    // The Greek capital makes the first request, the Latin small letter the second, and the Greek
    // small ν asks for a new game.
    device.type_line("Α"_cp);
    device.type_line("a");
    device.type_line("ν"_cp);
    EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_ABANDONED);
    EXPECT_EQ(device.beeps().size(), 1u);
    EXPECT_EQ(g.analyses_requested, 1);
    EXPECT_TRUE(marks.analysis_shown);
    EXPECT_EQ(g.person_moves, 0);
    // The frame shown while the new-game letter was awaited.
    expect_number_question(device.last_frame(), false);
    EXPECT_EQ(text_of(device.last_frame(), 2, 24, 31), "Ανάλυση:");
    // 3 ^ 4 ^ 5 = 2, and 3 ^ 2 = 1 is lower than 3, so the row of the 3 shows 1 as a winning
    // replacement.
    EXPECT_EQ(text_of(device.last_frame(), 2, 34, 38), " 1 <-");
}

TEST_F(PersonTurn, AnalysisThenAMoveInTheSameTurn) {
    begin({3, 4, 5});
    marks.analysis_shown = true;  // left over from the turn before: the turn offers it again
    device.type_line("A");
    device.type_line("3");
    device.type_line("1");
    EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_MOVED);
    EXPECT_EQ(g.analyses_requested, 1);
    EXPECT_EQ(g.current_numbers[1], 1);
    // The analysis advised this move: 1 ^ 4 ^ 5 = 0.
    EXPECT_EQ(g.current_xor, 0);
    EXPECT_TRUE(device.beeps().empty());
}

TEST_F(PersonTurn, ChoosingA1ReplacesItBy0WithoutAQuestion) {
    begin({5, 1});
    // Only 0 lies below 1, so there is nothing to ask. This is the only line typed; a replacement
    // question would run out of input and throw.
    device.type_line("1");
    EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_MOVED);
    EXPECT_EQ(g.current_numbers[2], 0);
    EXPECT_EQ(g.current_nonzero, 1);
    EXPECT_EQ(row(3, 40, 41), " 0");
    for (int r = 21; r <= 23; ++r) EXPECT_EQ(row(r), BLANK_ROW);
}

TEST_F(PersonTurn, ReplacementQuestionLayoutAndTheMarkAfterTheSlide) {
    begin({37, 5});
    device.type_line("37");
    EXPECT_THROW(person_turn(con, g, marks), FakeDevice::ScriptExhausted);
    EXPECT_EQ(row(21), padded("Δώστε τον αριθμό, ο οποίος αντικαθιστά τον 37 και που πρέπει να είναι"));
    EXPECT_EQ(row(22), padded("από 0 μέχρι και 36 ? "));
    EXPECT_EQ(row(23), BLANK_ROW);
    EXPECT_EQ(con.screen().cursor_row, 22);
    // The text on row 22 has 21 characters with its final blank, so the answer begins in column
    // 22.
    EXPECT_EQ(con.screen().cursor_column, 22);
    // The mark: blinking " Π" at 72-73, then blank, number, blank on grey.
    EXPECT_EQ(row(2, 37, 80), padded(std::string(35, ' ') + " Π 37 ", 44));
    // This range includes columns 40 and 41: the number has left its place on the board, and the
    // field stays blank and without highlight until the replacement is known.
    EXPECT_TRUE(colours(2, 37, 71, 7, 0));
    EXPECT_TRUE(colours(2, 72, 73, 0, 7, true));
    EXPECT_TRUE(colours(2, 74, 77, 0, 7));
    EXPECT_TRUE(colours(2, 78, 80, 7, 0));
    EXPECT_EQ(con.ticks(), 35);  // one tick before each of the 35 frames
    // The move is already counted here, before the replacement has been given.
    EXPECT_EQ(g.person_moves, 1);
    EXPECT_EQ(marks.mark_row, 2);
}

// Each frame: a normal blank at c, then the mark in c+1..c+6; nothing left behind.
TEST_F(PersonTurn, SlideMovesOneColumnPerTick) {
    begin({7, 37});
    device.record_frames(true);
    device.type_line("37");
    EXPECT_THROW(person_turn(con, g, marks), FakeDevice::ScriptExhausted);
    std::vector<const Screen*> slide;
    // The mark's Π tells the slide's frames from those shown before it, where row 3 holds only the
    // number.
    for (const Screen& f : device.frames())
        if (text_of(f, 3).find("Π") != std::string::npos) slide.push_back(&f);
    ASSERT_EQ(slide.size(), 35u);  // the last one is the frame of the replacement question
    for (int i = 0; i < 35; ++i) {
        const Screen& f = *slide[static_cast<std::size_t>(i)];
        // Runs from 37 to 71, so the mark ends in columns 72 to 77, where the layout test above
        // finds it.
        const int c = PERSON_SLIDE_FIRST_COLUMN + i;
        // The blanks fill columns 37 to c: one in the first frame, 35 in the last.
        EXPECT_EQ(text_of(f, 3, 37, c + 6), std::string(static_cast<std::size_t>(c - 36), ' ') + " Π 37 ") << c;
        for (int col = 37; col <= c + 6; ++col) {
            const Cell& x = f.at(3, col);
            // Only the mark's first two cells, the blank and the Π, blink; the number beside them
            // is steady.
            const bool mark = col == c + 1 || col == c + 2;
            const bool grey = col > c;
            EXPECT_TRUE(x.fg == (grey ? 0 : 7) && x.bg == (grey ? 7 : 0) && x.blink == mark) << c << " " << col;
        }
    }
}

TEST_F(PersonTurn, ReplacementRefusalsRepeatOnlyTheQuestion) {
    begin({37, 5});
    // The first line chooses 37; the next four are refused; the empty line gives 0.
    for (const char* answer : {"37", "37", "38", "-1", "32768", ""}) device.type_line(answer);
    // One line more than the turn needs: were the empty line refused, this one would be read and
    // the script would be used up.
    device.type_line("37");
    EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_MOVED);
    // Refused are 37, 38, -1 and 32768: the replacement must be lower than the 37 it replaces and
    // not negative.
    EXPECT_EQ(device.beeps().size(), 4u);
    EXPECT_EQ(con.ticks(), 35);  // a single slide
    EXPECT_EQ(g.person_moves, 1);
    EXPECT_EQ(g.current_numbers[1], 0);
    EXPECT_EQ(row(2, 40, 41), " 0");
    EXPECT_EQ(text_of(device.last_frame(), 22), padded("από 0 μέχρι και 36 ? "));
    EXPECT_FALSE(device.script_done());  // the spare line stays unread
}

TEST_F(PersonTurn, ReplacementValuesAcceptedFrom0ToOneBelow) {
    const struct {
        const char* answer;
        int result;
    } cases[] = {{"36", 36}, {"0", 0}, {"", 0}, {"Ν", 0}, {"Α", 0}, {"12.5", 12}, {"35.6", 36}};
    for (const auto& c : cases) {
        device.type_line(cp737::from_utf8(c.answer).value());
        EXPECT_EQ(ask_replacement_value(con, 37, Meaning{}), c.result) << c.answer;
        // The question clears its own rows once it has been answered.
        for (int r = 21; r <= 23; ++r) EXPECT_EQ(row(r), BLANK_ROW) << c.answer;
    }
    EXPECT_TRUE(device.beeps().empty());
}

// The computer's last mark (columns 4-9 of the mark's row) goes before the slide.
TEST_F(PersonTurn, ErasesTheComputersMarkFirst) {
    begin({7, 5, 3});
    // Sets up by hand what a computer's move at position 3 would leave: the row noted in `marks`
    // and the text at the left of it.
    marks.mark_row = 4;
    con.move_cursor(4, 4);
    con.print_text(" 9 C ");
    device.type_line("7");
    device.type_line("2");
    EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_MOVED);
    EXPECT_EQ(row(4, 1, 39), std::string(39, ' '));
    // The erasing stops short of the board: the 3 on the same row is still there.
    EXPECT_EQ(row(4, 40, 41), " 3");
    EXPECT_EQ(marks.mark_row, 2);
    // The old value is right-aligned in two columns, so a single digit has an extra blank before
    // it.
    EXPECT_EQ(row(2, 72, 77), " Π  7 ");
    EXPECT_EQ(row(2, 40, 41), " 2");
}

}  // namespace
