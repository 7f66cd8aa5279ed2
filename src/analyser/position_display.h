// The analysis of one position on one screen: every number in decimal and in
// binary, the exclusive-or of every column, the verdict and the winning moves.
#pragma once

#include <string>

#include "console/meaning.h"
#include "console/text_console.h"
#include "game/game_state.h"

inline constexpr int BIT_COUNT = 7;  // numbers up to 99, exclusive-or up to 127
static_assert(MAX_NUMBER < (1 << BIT_COUNT));
// The binary digits stand in fields of 3 columns, the first (64) from here.
inline constexpr int BITS_FIRST_COLUMN = 51;

// The 7 binary digits of `n` in their fields, 21 characters.
std::string binary_fields(int n);
// The same digits alone, highest first.
std::string binary_digits(int n);

// Draws the whole analysis of the current collection of `g` on a cleared
// screen, and returns what it shows (kind POSITION, no question yet).
Meaning show_position_analysis(TextConsole& con, const GameState& g);
