// The setup dialogs: variant, level, size, random or typed start, the numbers,
// and the question who moves first.
#pragma once

#include <string>

#include "console/text_console.h"
#include "game/game_state.h"

// Asks every setup question and leaves the settings, the starting collection
// and its statistics assigned.
void setup_new_game(TextConsole& con, GameState& g);

// "1": the person moves first; "2": the computer does.
std::string ask_who_moves_first(TextConsole& con);
