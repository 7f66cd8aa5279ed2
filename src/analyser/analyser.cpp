// The analyser's loop: a position, its analysis, and the choice what next.
#include "analyser/analyser.h"

#include "analyser/position_display.h"
#include "analyser/position_entry.h"
#include "game/game_state.h"
#include "screens/colours.h"

void run_analyser(TextConsole& con) {
    use_normal_colours(con);
    GameState g;
    // Starting with ANOTHER_POSITION makes the first pass ask for a variant and numbers before
    // anything is analysed.
    NextStep next = NextStep::ANOTHER_POSITION;
    for (;;) {
        if (next == NextStep::ANOTHER_POSITION) {
            const Variant variant = ask_position_variant(con, g);
            ask_collection(con, g, variant);
        }
        const Meaning position = show_position_analysis(con, g);
        next = ask_next_step(con, position);
        if (next == NextStep::END) return;
        // g keeps its variant and its other numbers, so the next pass skips the questions and
        // analyses the changed position.
        if (next == NextStep::CHANGE_NUMBER) change_one_number(con, g, position);
    }
}
