// The analysis listing beside the board: permitted and forbidden replacements,
// or the endgame entries of the variant "x".
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"

inline constexpr int ANALYSIS_PERMITTED_COLUMN = 34;
inline constexpr int ANALYSIS_FORBIDDEN_COLUMN = 43;
inline constexpr int ANALYSIS_ENDGAME_COLUMN = 35;

// Draws the listing once per turn: analysis_allowed becomes 0 and
// analyses_requested goes up by 1.
void show_analysis(TextConsole& con, GameState& g);
