// Drawing the analysis listing beside the board.
#include "screens/analysis.h"

#include <string_view>
#include <vector>

#include "console/cp737.h"
#include "game/evaluation.h"
#include "screens/board.h"
#include "screens/colours.h"

namespace {

// Draws beside each number what the analysis says of it. show_analysis prints the headings, then
// for each position has analysis_entry work out a kind and a value from the game state and
// draw_analysis_entry place them on that row. Only show_analysis changes state: the marks' flag
// and the game's counter.
constexpr std::string_view TITLE = "Ανάλυση:"_cp;
constexpr std::string_view PERMITTED_HEADING = "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"_cp;
constexpr std::string_view FORBIDDEN_HEADING = "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"_cp;
static_assert(PERMITTED_HEADING.size() == 19 && FORBIDDEN_HEADING.size() == 22);

// Rows 2 and 3 also hold positions 1 and 2, so the headings end by column 31 or start at 49, clear
// of the entries between them.
void draw_headings(TextConsole& con) {
    con.move_cursor(2, 24);
    print_highlighted(con, TITLE);
    con.end_line();
    con.move_cursor(3, 13);
    con.print_text(PERMITTED_HEADING);
    con.end_line();
    con.move_cursor(3, 49);
    con.print_text(FORBIDDEN_HEADING);
    con.end_line();
}

std::optional<Replacement> winning_at(const std::vector<Replacement>& winning, std::int16_t p) {
    for (const Replacement& r : winning)
        if (r.position == p) return r;
    return std::nullopt;
}

}  // namespace

AnalysisEntry analysis_entry(const GameState& g, std::int16_t p) {
    using enum AnalysisEntry::Kind;
    const std::optional<Replacement> win = winning_at(winning_replacements(g), p);
    if (!in_misere_endgame(g)) {
        // The balancing rule: the value that would leave an exclusive-or of 0.
        if (win) return {PERMITTED, win->new_value, true};
        // With 1, 4 and 6 the exclusive-or is 3: 6 may become 5, but 1 would need 2 and 4 would
        // need 7, which are not smaller, so both are forbidden.
        return {FORBIDDEN, target_value(g, p), false};
    }
    // The endgame of the variant "x": one value, or "-" where there is none, per row.
    if (win) return {ENDGAME, win->new_value, true};
    // With three 1s no row wins, and each shows the value it already has: two other 1s give 1, and
    // at a 0 three others give 0.
    return {ENDGAME, misere_endgame_target(g, p), false};
}

void draw_analysis_entry(TextConsole& con, std::int16_t p, const AnalysisEntry& e) {
    switch (e.kind) {
        case AnalysisEntry::Kind::PERMITTED:
            con.move_cursor(board_row(p), ANALYSIS_PERMITTED_COLUMN);
            print_highlighted(con, format_number(2, *e.value));
            con.print_text(" <-");
            break;
        case AnalysisEntry::Kind::FORBIDDEN:
            con.move_cursor(board_row(p), ANALYSIS_FORBIDDEN_COLUMN);
            con.print_text("->");
            con.print_text(format_number(3, *e.value));
            break;
        case AnalysisEntry::Kind::ENDGAME:
            con.move_cursor(board_row(p), ANALYSIS_ENDGAME_COLUMN);
            if (!e.value) {
                // Two blanks stand in for the number, keeping the dash in column 37 like the other
                // rows.
                con.print_text("  -");
                break;
            }
            if (e.wins) {
                print_highlighted(con, format_number(2, *e.value));
            } else {
                con.print_text(format_number(2, *e.value));
            }
            con.print_text("-");
            break;
    }
}

void show_analysis(TextConsole& con, GameState& g, BoardMarks& marks) {
    draw_headings(con);
    marks.analysis_shown = true;
    ++g.analyses_requested;
    for (std::int16_t p = 1; p <= g.size; ++p) {
        draw_analysis_entry(con, p, analysis_entry(g, p));
        con.end_line();
    }
}
