// Drawing the board and its numbers.
#include "screens/board.h"

namespace {

constexpr std::string_view HEADER_LEFT = "                   Ο παίκτης που θα παίξει τελευταίος "_cp;
constexpr std::string_view HEADER_WINS = "ΚΕΡΔΙΖΕΙ                  "_cp;
constexpr std::string_view HEADER_LOSES = "  ΧΑΝΕΙ                   "_cp;
static_assert(HEADER_LEFT.size() == 54 && HEADER_WINS.size() == 26 && HEADER_LOSES.size() == 26);

}  // namespace

void draw_board(TextConsole& con, const GameState& g) {
    con.set_colors(0, 7);
    con.move_cursor(1, 1);
    con.print_text(HEADER_LEFT);
    con.print_text(g.variant == Variant::LAST_MOVER_LOSES ? HEADER_LOSES : HEADER_WINS);
    con.end_line();
    con.move_cursor(g.size + 2, 1);
    con.print_text(BANNER_LINE);
    con.end_line();
    con.set_colors(7, 0);
    for (std::int16_t p = 1; p <= g.size; ++p) draw_board_number(con, p, g.current_numbers[index_of(p)]);
}

void draw_board_number(TextConsole& con, int position, std::int16_t value) {
    con.move_cursor(board_row(position), BOARD_COLUMN);
    con.set_colors(0, 7);
    con.print_text(format_number(2, value));
    con.end_line();
    con.set_colors(7, 0);
}
