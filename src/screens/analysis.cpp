// Drawing the analysis listing beside the board.
#include "screens/analysis.h"

#include <string_view>

#include "console/cp737.h"
#include "game/evaluation.h"
#include "screens/board.h"

namespace {

constexpr std::string_view TITLE = "Ανάλυση:"_cp;
constexpr std::string_view PERMITTED_HEADING = "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"_cp;
constexpr std::string_view FORBIDDEN_HEADING = "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"_cp;
static_assert(PERMITTED_HEADING.size() == 19 && FORBIDDEN_HEADING.size() == 22);

void print_highlighted(TextConsole& con, std::int16_t value) {
    con.set_colors(0, 7);
    con.print_text(format_number(2, value));
    con.set_colors(7, 0);
}

void draw_headings(TextConsole& con) {
    con.move_cursor(2, 24);
    con.set_colors(0, 7);
    con.print_text(TITLE);
    con.end_line();
    con.set_colors(7, 0);
    con.move_cursor(3, 13);
    con.print_text(PERMITTED_HEADING);
    con.end_line();
    con.move_cursor(3, 49);
    con.print_text(FORBIDDEN_HEADING);
    con.end_line();
}

// The balancing rule: a highlighted replacement left of the number, or the
// value it would have to take right of it.
void draw_ordinary_listing(TextConsole& con, const GameState& g) {
    for (std::int16_t p = 1; p <= g.size; ++p) {
        const std::int16_t t = target_value(g, p);
        if (is_permitted_replacement(g, p)) {
            con.move_cursor(board_row(p), ANALYSIS_PERMITTED_COLUMN);
            print_highlighted(con, t);
            con.print_text(" <-");
        } else {
            con.move_cursor(board_row(p), ANALYSIS_FORBIDDEN_COLUMN);
            con.print_text("->");
            con.print_text(format_number(3, t));
        }
        con.end_line();
    }
}

// The endgame of the variant "x": one value and "-" per row, highlighted
// where it is a winning replacement.
void draw_endgame_listing(TextConsole& con, const GameState& g) {
    const bool one_above_one = g.current_above_one == 1;
    const bool nonzero_even = g.current_nonzero / 2 * 2 == g.current_nonzero;
    const Replacement move = one_above_one ? misere_endgame_move(g) : Replacement{};
    for (std::int16_t p = 1; p <= g.size; ++p) {
        const std::int16_t n = g.current_numbers[p];
        con.move_cursor(board_row(p), ANALYSIS_ENDGAME_COLUMN);
        if (one_above_one) {
            if (p == move.position) {
                print_highlighted(con, move.new_value);
                con.print_text("-");
            } else {
                con.print_text("  -");
            }
        } else if (nonzero_even && n == 1) {
            print_highlighted(con, 0);
            con.print_text("-");
        } else {
            // Lost (odd count of 1s): each number as it is; won: a 0 would have to be 1.
            con.print_text(format_number(2, nonzero_even ? 1 : n));
            con.print_text("-");
        }
        con.end_line();
    }
}

}  // namespace

void show_analysis(TextConsole& con, GameState& g) {
    draw_headings(con);
    g.analysis_allowed = 0;
    ++g.analyses_requested;
    if (in_misere_endgame(g)) {
        draw_endgame_listing(con, g);
    } else {
        draw_ordinary_listing(con, g);
    }
}
