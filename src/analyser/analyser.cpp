// The analyser's loop: a position, its analysis, and the choice what next.
#include "analyser/analyser.h"

#include "analyser/position_display.h"
#include "analyser/position_entry.h"
#include "game/game_state.h"

void run_analyser(TextConsole& con) {
    con.set_colors(7, 0);
    GameState g;
    do {
        const Variant variant = ask_position_variant(con, g);
        ask_collection(con, g, variant);
        show_position_analysis(con, g);
    } while (ask_another_position(con));
}
