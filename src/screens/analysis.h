// The analysis listing beside the board: permitted and forbidden replacements,
// or the endgame entries of the variant "x".
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"

void show_analysis(TextConsole& con, GameState& g);
