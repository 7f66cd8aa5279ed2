// The computer's turn: choosing its move, showing it (the sliding "C " mark)
// and applying it.
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "screens/board.h"

// choose_computer_move, show_computer_move, end_check_after_computer_move.
TurnOutcome computer_turn(TextConsole& con, GameState& g, BoardMarks& marks);

// Shows `move` (the old value sliding away from the board) and applies it;
// its row becomes the mark's row.
void show_computer_move(TextConsole& con, GameState& g, BoardMarks& marks, const Replacement& move);

// Blanks columns 13-39 and 42-71 of rows 2 to size + 1.
void clear_analysis_area(TextConsole& con, const GameState& g);
