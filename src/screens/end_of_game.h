// The end of a game: the result texts, the key wait, and the question whether
// to replay the same start or set up a new one.
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"
#include "screens/board.h"

// The result under the board as `marks` leave it.
void show_person_won(TextConsole& con, const GameState& g, const BoardMarks& marks);
void show_computer_won(TextConsole& con, const GameState& g, const BoardMarks& marks);
void wait_for_key_press(TextConsole& con);
enum class Replay { SAME_START, NEW_START };

// Key 1: the same start again; key 2: a new setup.
Replay ask_same_or_new_start(TextConsole& con);
