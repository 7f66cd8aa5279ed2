// The computer's turn on the board: the old value slides left from the board
// column with a blinking "C " tag, which stays as the computer's move marker.
#include "screens/computer_move.h"

#include "console/cp737.h"
#include "game/computer_choice.h"
#include "screens/board.h"

namespace {

constexpr double PAUSE_BEFORE_SLIDE_SECONDS = 0.4;

// One frame covers columns c..c+5; its last blank wipes the tail of the frame before.
void draw_slide_frame(TextConsole& con, int row, int column, std::int16_t old_value) {
    con.move_cursor(row, column);
    con.set_cursor_visible(false);
    con.set_colors(0, 7);
    con.print_text(format_number(2, old_value));
    con.print_text(" ");
    con.set_colors(16, 7);
    con.print_text("C ");
    con.set_colors(7, 0);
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

void show_computer_move(TextConsole& con, GameState& g) {
    const std::int16_t p = g.move_position;
    const std::int16_t old_value = g.move_old_value;
    const std::int16_t new_value = g.move_new_value;
    if (g.analysis_allowed == 0) clear_analysis_area(con, g);

    con.move_cursor(g.marker_row, PERSON_MARK_COLUMN);
    con.print_text(blanks(PERSON_MARK_WIDTH));
    con.end_line();
    g.marker_row = static_cast<std::int16_t>(board_row(p));

    con.pause_seconds(PAUSE_BEFORE_SLIDE_SECONDS);
    for (int c = BOARD_COLUMN; c >= SLIDE_END_COLUMN; --c) {
        con.pause_seconds(SLIDE_FRAME_PAUSE);
        draw_slide_frame(con, g.marker_row, c, old_value);
    }

    apply_move(g, p, new_value);
    draw_board_number(con, p, new_value);
}

TurnOutcome computer_turn(TextConsole& con, GameState& g) {
    choose_computer_move(g, [&] { return con.random_unit(); });
    show_computer_move(con, g);
    return end_check_after_computer_move(g);
}
