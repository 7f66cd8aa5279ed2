// The computer's turn: choosing its move, showing it (the sliding "C " mark)
// and applying it.
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"
#include "game/moves.h"

// choose_computer_move, show_computer_move, end_check_after_computer_move.
TurnOutcome computer_turn(TextConsole& con, GameState& g);

// Shows the move under way and applies it.
void show_computer_move(TextConsole& con, GameState& g);

// Blanks columns 13-39 and 42-71 of rows 2 to size + 1.
void clear_analysis_area(TextConsole& con, const GameState& g);
