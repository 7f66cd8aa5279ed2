// Drawing the board and its numbers.
#include "screens/board.h"

#include <string>

#include "screens/colours.h"

namespace {

// HEADER_LEFT fills columns 1-54 and either verdict the remaining 26, so the bar's text covers all
// 80 columns. The sizes count columns because code page 737 takes one byte per character.
constexpr std::string_view HEADER_LEFT = "                   Ο παίκτης που θα παίξει τελευταίος "_cp;
constexpr std::string_view HEADER_WINS = "ΚΕΡΔΙΖΕΙ                  "_cp;
constexpr std::string_view HEADER_LOSES = "  ΧΑΝΕΙ                   "_cp;
static_assert(HEADER_LEFT.size() == 54 && HEADER_WINS.size() == 26 && HEADER_LOSES.size() == 26);

}  // namespace

std::string board_header_text(const GameState& g) {
    const std::string_view verdict = g.variant == Variant::LAST_MOVER_LOSES ? HEADER_LOSES : HEADER_WINS;
    return std::string(HEADER_LEFT) + std::string(verdict);
}

void draw_board(TextConsole& con, const GameState& g) {
    draw_grey_bar(con, 1, {{1, board_header_text(g)}});
    // The numbers stand on rows 2 to size + 1, so the banner comes directly under the last one:
    // with size 5 they end on row 6 and the banner is on row 7.
    draw_grey_bar(con, g.size + 2, {{1, std::string(BANNER_LINE)}});
    for (std::int16_t p = 1; p <= g.size; ++p) draw_board_number(con, p, g.current_numbers[index_of(p)]);
}

void draw_board_number(TextConsole& con, int position, std::int16_t value) {
    con.move_cursor(board_row(position), BOARD_COLUMN);
    print_highlighted(con, format_number(2, value));
    con.end_line();
}
