// The analysis listing beside the board: permitted and forbidden replacements,
// or the endgame entries of the variant "x". The entry of one row is shared
// with the analyser, which draws it beside its binary columns.
#pragma once

#include <cstdint>
#include <optional>

#include "console/text_console.h"
#include "game/game_state.h"
#include "screens/board.h"

// What the analysis shows beside the number at one position.
struct AnalysisEntry {
    enum class Kind {
        PERMITTED,  // the value highlighted at 34-35, then " <-"
        FORBIDDEN,  // "->" at 43, the value at 45-47
        ENDGAME,    // the value at 35-36 (or blanks when there is none), then "-"
    };
    Kind kind = Kind::FORBIDDEN;
    // PERMITTED: the winning replacement; FORBIDDEN: the value the number
    // would have to take; ENDGAME: the value shown, if any.
    std::optional<std::int16_t> value;
    // A winning replacement: shown highlighted.
    bool wins = false;
    friend bool operator==(const AnalysisEntry&, const AnalysisEntry&) = default;
};

// The entry of `position` in the current collection of `g`.
AnalysisEntry analysis_entry(const GameState& g, std::int16_t position);

// Draws `entry` on the row of `position`, leaving the cursor after it.
void draw_analysis_entry(TextConsole& con, std::int16_t position, const AnalysisEntry& entry);

// Draws the listing once per turn: marks.analysis_shown becomes true and
// analyses_requested goes up by 1.
void show_analysis(TextConsole& con, GameState& g, BoardMarks& marks);
