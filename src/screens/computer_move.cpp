// The computer's turn on the board: the old value slides left from the board
// column with a blinking "C " tag, which stays as the computer's move marker.
#include "screens/computer_move.h"

#include "console/cp737.h"
#include "game/computer_choice.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/screen_meaning.h"

namespace {

constexpr double PAUSE_BEFORE_SLIDE_SECONDS = 0.4;
// The mark, as the meaning names it: the letter of the "C " tag, 3 columns
// after the old value's first.
constexpr const char* COMPUTER_MARK = "C";
constexpr int COMPUTER_MARK_OFFSET = 3;

// One frame covers columns c..c+5; its last blank wipes the tail of the frame before.
void draw_slide_frame(TextConsole& con, int row, int column, std::int16_t old_value) {
    con.move_cursor(row, column);
    con.set_cursor_visible(false);
    use_highlight_colours(con);
    con.print_text(format_number(2, old_value));
    con.print_text(" ");
    con.set_colors(BLINKING + HIGHLIGHT_FOREGROUND, HIGHLIGHT_BACKGROUND);
    con.print_text("C ");
    use_normal_colours(con);
    con.print_text(" ");
    con.end_line();
}

}  // namespace

void clear_analysis_area(TextConsole& con, const GameState& g) {
    for (int row = 2; row <= g.size + 1; ++row) {
        con.move_cursor(row, ANALYSIS_LEFT_COLUMN);
        con.print_text(blanks(ANALYSIS_LEFT_WIDTH));
        con.end_line();
        con.move_cursor(row, ANALYSIS_RIGHT_COLUMN);
        con.print_text(blanks(ANALYSIS_RIGHT_WIDTH));
        con.end_line();
    }
}

void show_computer_move(TextConsole& con, GameState& g, BoardMarks& marks, const Replacement& move) {
    const std::int16_t old_value = g.current_numbers[index_of(move.position)];
    if (marks.analysis_shown) clear_analysis_area(con, g);

    con.move_cursor(marks.mark_row, PERSON_MARK_COLUMN);
    con.print_text(blanks(PERSON_MARK_WIDTH));
    con.end_line();
    marks.marked_move.reset();
    marks.mark_row = board_row(move.position);

    // Stated as it begins: the old value still in its place, no mark yet.
    MeaningMove shown{MeaningMover::COMPUTER, move.position, marks.mark_row, old_value, move.new_value,
                      BOARD_COLUMN, COMPUTER_MARK, 0};
    Meaning meaning = board_meaning(MeaningKind::COMPUTER_MOVE, g, marks);
    meaning.move = shown;
    con.describe(meaning);

    con.pause_seconds(PAUSE_BEFORE_SLIDE_SECONDS);
    for (int c = BOARD_COLUMN; c >= SLIDE_END_COLUMN; --c) {
        con.pause_seconds(SLIDE_FRAME_PAUSE);
        draw_slide_frame(con, marks.mark_row, c, old_value);
    }

    apply_move(g, move.position, move.new_value);
    draw_board_number(con, move.position, move.new_value);
    shown.from_column = SLIDE_END_COLUMN;
    shown.mark_column = SLIDE_END_COLUMN + COMPUTER_MARK_OFFSET;
    marks.marked_move = shown;
}

TurnOutcome computer_turn(TextConsole& con, GameState& g, BoardMarks& marks) {
    const Replacement move = choose_computer_move(g, [&] { return con.random_unit(); });
    show_computer_move(con, g, marks, move);
    return end_check_after_computer_move(g);
}
