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

// The endgame of the variant "x": one value and "-" per row, the winning
// replacement where there is one.
AnalysisEntry endgame_entry(const GameState& g, std::int16_t p) {
    using enum AnalysisEntry::Kind;
    const std::int16_t n = g.current_numbers[index_of(p)];
    if (g.current_above_one == 1) {
        const Replacement move = misere_endgame_move(g);
        if (p == move.position) return {ENDGAME, move.new_value, true};
        return {ENDGAME, std::nullopt, false};
    }
    const bool lost = side_to_move_loses(g);  // an odd count of 1s
    if (!lost && n == 1) return {ENDGAME, std::int16_t{0}, true};
    // Lost: each number as it is; won: a 0 would have to be 1.
    return {ENDGAME, lost ? n : std::int16_t{1}, false};
}

}  // namespace

AnalysisEntry analysis_entry(const GameState& g, std::int16_t p) {
    using enum AnalysisEntry::Kind;
    if (in_misere_endgame(g)) return endgame_entry(g, p);
    // The balancing rule: a replacement that leaves an exclusive-or of 0.
    const std::int16_t t = target_value(g, p);
    if (is_permitted_replacement(g, p)) return {PERMITTED, t, true};
    return {FORBIDDEN, t, false};
}

void draw_analysis_entry(TextConsole& con, std::int16_t p, const AnalysisEntry& e) {
    switch (e.kind) {
        case AnalysisEntry::Kind::PERMITTED:
            con.move_cursor(board_row(p), ANALYSIS_PERMITTED_COLUMN);
            print_highlighted(con, *e.value);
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
                con.print_text("  -");
                break;
            }
            if (e.wins) {
                print_highlighted(con, *e.value);
            } else {
                con.print_text(format_number(2, *e.value));
            }
            con.print_text("-");
            break;
    }
}

void show_analysis(TextConsole& con, GameState& g) {
    draw_headings(con);
    g.analysis_allowed = 0;
    ++g.analyses_requested;
    for (std::int16_t p = 1; p <= g.size; ++p) {
        draw_analysis_entry(con, p, analysis_entry(g, p));
        con.end_line();
    }
}
