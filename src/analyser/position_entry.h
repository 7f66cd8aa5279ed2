// Asking for the position to analyse (the variant and the collection, with
// the same questions and refusals as the game's setup), what next after an
// analysis, and the change of one number.
#pragma once

#include "console/meaning.h"
#include "console/text_console.h"
#include "game/game_state.h"

// The header bar of row 1 (black on light grey), `text` from this column.
inline constexpr int ANALYSER_HEADER_COLUMN = 2;
void draw_analyser_header(TextConsole& con, std::string_view text);

// The game's variant question on a cleared screen with a short introduction.
Variant ask_position_variant(TextConsole& con, GameState& g);

// The size (1..18) and the numbers (0..99, any of them 0); leaves `g` with
// the position as the start of a game, its statistics computed.
void ask_collection(TextConsole& con, GameState& g, Variant variant);

enum class NextStep { ANOTHER_POSITION, END, CHANGE_NUMBER };

// The question after an analysis, on row 23: keys 1, 2 and 3, under the
// analysis `position` (as show_position_analysis returns it).
NextStep ask_next_step(TextConsole& con, Meaning position);

// Asks which number to change (its place, 1 to the size) and its new value
// (0..99), each refused with a beep until it is in range; leaves `g` with the
// changed position, its statistics counted again. The analysis `position`
// stays above the questions, its verdict blanked.
void change_one_number(TextConsole& con, GameState& g, Meaning position);
