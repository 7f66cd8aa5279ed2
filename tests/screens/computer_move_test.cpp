// The computer's move on the board: the slide frame by frame, the marker it
// leaves, the blanking before it, its timing, and the whole turn's outcome.
#include <string>
#include <vector>

#include "console/random.h"
#include "game/computer_choice.h"
#include "screen_fixture.h"
#include "screens/board.h"
#include "screens/computer_move.h"

namespace {

// One letter a cell: n normal (7 on 0), g grey (0 on 7), b blinking (16 on 7), ? other.
std::string colour_map(const Screen& s, int r) {
    std::string m;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
        const Cell& x = s.at(r, c);
        if (x.fg == 7 && x.bg == 0 && !x.blink) {
            m += 'n';
        } else if (x.fg == 0 && x.bg == 7) {
            m += x.blink ? 'b' : 'g';
        } else {
            m += '?';
        }
    }
    return m;
}

// A row as text and colour map: blank except for the cells given.
struct RowImage {
    std::string text = std::string(80, ' ');
    std::string colours = std::string(80, 'n');
    RowImage& put(int column, const std::string& chars, char colour) {
        text.replace(static_cast<std::size_t>(column - 1), chars.size(), chars);
        colours.replace(static_cast<std::size_t>(column - 1), chars.size(), chars.size(), colour);
        return *this;
    }
};

// The slide's frame at column c: old value, grey blank, blinking "C ", normal blank.
RowImage slide_frame(int c, const std::string& old_value) {
    return RowImage{}.put(c, old_value, 'g').put(c + 2, " ", 'g').put(c + 3, "C ", 'b');
}

void expect_row(const Screen& s, int r, const RowImage& want, const std::string& what) {
    EXPECT_EQ(s.text(r), want.text) << what;
    EXPECT_EQ(colour_map(s, r), want.colours) << what;
}

}  // namespace

struct ComputerMove : ScreenTest {
    Replacement move;

    // A game on the board, and the move the computer's choice would give.
    void start(Variant variant, std::initializer_list<int> numbers, int position, int new_value) {
        set_start(variant, 3, numbers);
        con.clear_screen();
        draw_board(con, g);
        move = {static_cast<std::int16_t>(position), static_cast<std::int16_t>(new_value)};
    }
};

TEST_F(ComputerMove, SlideFramesAndTheirTiming) {
    start(Variant::LAST_MOVER_WINS, {5, 12, 7}, 2, 3);
    device.record_frames(true);
    const std::int64_t ticks_before = con.ticks();
    show_computer_move(con, g, marks, move);

    // Each pause shows the screen as it was before it: the 0.4 s pause and the
    // first step's pause show the board untouched, every later pause the frame
    // of the column before.
    const std::vector<Screen>& frames = device.frames();
    ASSERT_EQ(frames.size(), 38u);
    const RowImage board_row_before = RowImage{}.put(40, "12", 'g');
    expect_row(frames[0], 3, board_row_before, "before the pause");
    expect_row(frames[1], 3, board_row_before, "after the pause");
    EXPECT_TRUE(frames[1].cursor_visible);
    const struct {
        std::size_t frame;
        int column;
    } steps[] = {{2, 40}, {3, 39}, {20, 22}, {37, 5}};
    for (const auto& step : steps) {
        expect_row(frames[step.frame], 3, slide_frame(step.column, "12"), "column " + std::to_string(step.column));
        EXPECT_FALSE(frames[step.frame].cursor_visible);
    }
    EXPECT_EQ(con.ticks() - ticks_before, 7 + 37);
}

TEST_F(ComputerMove, LeavesItsMarkerAtTheLeftAndTheNewValueOnTheBoard) {
    const struct {
        std::initializer_list<int> numbers;
        std::int16_t position;
        int new_value;
        const char* old_text;
        const char* new_text;
    } cases[] = {
        {{5, 12, 7}, 2, 3, "12", " 3"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 7}, 18, 0, " 7", " 0"},
    };
    for (const auto& c : cases) {
        start(Variant::LAST_MOVER_WINS, c.numbers, c.position, c.new_value);
        show_computer_move(con, g, marks, move);
        const int r = c.position + 1;
        RowImage want = slide_frame(SLIDE_END_COLUMN, c.old_text);
        want.put(BOARD_COLUMN, c.new_text, 'g');
        expect_row(con.screen(), r, want, "row " + std::to_string(r));
        EXPECT_EQ(marks.mark_row, r);
        EXPECT_FALSE(con.screen().cursor_visible);
        EXPECT_EQ(g.current_numbers[index_of(c.position)], c.new_value);
        EXPECT_EQ(g.current_stats, compute_stats(g.current_numbers, g.size));
        // The rows of the other numbers are as the board drew them.
        EXPECT_EQ(row(2, 1, 39), std::string(39, ' '));
        EXPECT_EQ(con.screen().text(static_cast<int>(c.numbers.size()) + 2), std::string(BANNER_LINE));
    }
}

TEST_F(ComputerMove, BlanksTheAnalysisOnlyWhenOneIsShownAndThePersonsMarkAlways) {
    for (const bool analysis_shown : {true, false}) {
        start(Variant::LAST_MOVER_WINS, {9, 4, 6}, 1, 2);
        // Analysis texts on rows 2-4 and the person's mark of the last move on row 4.
        for (int r = 2; r <= 4; ++r) {
            con.move_cursor(r, 12);
            con.print_text(std::string(28, 'A'));  // columns 12-39
            con.move_cursor(r, 42);
            con.print_text(std::string(39, 'A'));  // columns 42-80
        }
        con.move_cursor(4, 72);
        con.print_text("PPPPPP");
        marks.mark_row = 4;
        marks.analysis_shown = analysis_shown;

        show_computer_move(con, g, marks, move);

        const std::string analysis_left = analysis_shown ? std::string(27, ' ') : std::string(27, 'A');
        const std::string analysis_right = analysis_shown ? std::string(30, ' ') : std::string(30, 'A');
        for (int r = 3; r <= 4; ++r) {
            EXPECT_EQ(row(r, 12, 12), "A") << r;
            EXPECT_EQ(row(r, 13, 39), analysis_left) << r;
            EXPECT_EQ(row(r, 42, 71), analysis_right) << r;
            EXPECT_EQ(row(r, 78, 80), "AAA") << r;
        }
        EXPECT_EQ(row(3, 72, 77), "AAAAAA");
        EXPECT_EQ(row(4, 72, 77), std::string(6, ' '));
        EXPECT_EQ(row(2, 72, 77), "AAAAAA");
        EXPECT_EQ(marks.mark_row, 2);
    }
}

TEST_F(ComputerMove, ClearAnalysisAreaKeepsTheBoardColumnAndTheMarks) {
    set_start(Variant::LAST_MOVER_WINS, 1, {3, 4});
    for (int r = 1; r <= 5; ++r) {
        con.move_cursor(r, 1);
        con.print_text(std::string(80, 'A'));
    }
    clear_analysis_area(con, g);
    for (int r = 2; r <= 3; ++r) {
        EXPECT_EQ(row(r), std::string(12, 'A') + std::string(27, ' ') + "AA" + std::string(30, ' ') +
                              std::string(9, 'A'))
            << r;
    }
    EXPECT_EQ(row(1), std::string(80, 'A'));
    EXPECT_EQ(row(4), std::string(80, 'A'));
}

TEST_F(ComputerMove, TurnChoosesWithTheConsolesGeneratorAndReturnsTheEndCheck) {
    const struct {
        Variant variant;
        std::initializer_list<int> numbers;
        Level level;
        TurnOutcome outcome;
    } cases[] = {
        {Variant::LAST_MOVER_LOSES, {1, 1}, 3, TurnOutcome::COMPUTER_WON},
        {Variant::LAST_MOVER_WINS, {0, 3}, 3, TurnOutcome::COMPUTER_WON},
        {Variant::LAST_MOVER_WINS, {1, 1}, 3, TurnOutcome::PERSON_WON},
        {Variant::LAST_MOVER_WINS, {1, 2, 3}, 3, TurnOutcome::PERSON_TO_MOVE},
        {Variant::LAST_MOVER_WINS, {40, 50, 60, 70}, 1, TurnOutcome::PERSON_TO_MOVE},  // a random move
    };
    for (const auto& c : cases) {
        set_start(c.variant, c.level, c.numbers);
        con.clear_screen();
        draw_board(con, g);
        con.seed_random(77);
        Random same;
        same.seed(77);
        const Replacement expected = choose_computer_move(g, [&] { return same.next_unit(); });
        const std::int16_t old_value = g.current_numbers[index_of(expected.position)];

        EXPECT_EQ(computer_turn(con, g, marks), c.outcome);
        EXPECT_EQ(g.current_numbers[index_of(expected.position)], expected.new_value);
        const int r = expected.position + 1;
        EXPECT_EQ(row(r, 4, 9), format_number(2, old_value) + " C  ");
        EXPECT_EQ(row(r, 40, 41), format_number(2, expected.new_value));
    }
}
