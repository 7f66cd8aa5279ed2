// Asking for the position to analyse: the variant and the collection, with
// the same questions and refusals as the game's setup.
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"

// The header bar of row 1 (black on light grey), `text` from column 2.
void draw_analyser_header(TextConsole& con, std::string_view text);

// The game's variant question on a cleared screen with a short introduction.
Variant ask_position_variant(TextConsole& con, GameState& g);

// The size (2..18) and the numbers (0..99, at least two not 0); leaves `g`
// with the position as the start of a game, its statistics computed.
void ask_collection(TextConsole& con, GameState& g, Variant variant);

// The question after an analysis: true for another position, false for the end.
bool ask_another_position(TextConsole& con);
