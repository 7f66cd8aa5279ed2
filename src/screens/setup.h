// The setup dialogs: variant, level, size, random or typed start, the numbers,
// and the question who moves first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/meaning.h"
#include "console/text_console.h"
#include "game/game_state.h"

// Asks every setup question and leaves the settings, the starting collection
// and its statistics assigned.
void setup_new_game(TextConsole& con, GameState& g);

// The variant question: "1" the last mover loses, "2" wins; the numbers are
// cleared each time it is asked. `context`: what else the screen shows.
Variant ask_variant(TextConsole& con, GameState& g, Meaning context);

// The size question: `question` on row 21, the range on row 22 with the
// answer after it, asked until a size from min_size to 18 is typed.
std::int16_t ask_size(TextConsole& con, std::string_view question, std::int16_t min_size, Meaning context);

// "( Από 0 μέχρι 99 ) ": the range of every number of a collection, as the
// questions state it.
std::string number_range_text();

// The hand-entry question for one position on row 22, asked until a number
// from 0 to 99 is typed; the numbers of g.start_numbers before it stand on
// the board.
std::int16_t ask_start_number(TextConsole& con, const GameState& g, std::int16_t position, Meaning context);

enum class FirstMover { PERSON, COMPUTER };

// Key 1: the person moves first; key 2: the computer does; asked under the new board.
FirstMover ask_who_moves_first(TextConsole& con, const GameState& g);
