// The board: the header bar naming the variant, the collection in one column
// (position p on row p + 1, columns 40-41) and the banner line below it.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/cp737.h"
#include "console/text_console.h"
#include "game/game_state.h"

inline constexpr int BOARD_COLUMN = 40;

// Shared with the title screen; exactly 80 characters.
inline constexpr std::string_view BANNER_LINE =
    "═════════════════════════════════  ΖΕΡΒΟΚΑΝΤ  ══════════════════════════════════"_cp;
static_assert(BANNER_LINE.size() == 80);

// The screen row of the number at position p.
constexpr int board_row(int position) { return position + 1; }

// Draws the whole board on a blank screen (or one holding only the numbers
// just typed in, which it draws again in the same cells).
void draw_board(TextConsole& con, const GameState& g);

// Draws `value` in the cell of position p, black on light grey.
void draw_board_number(TextConsole& con, int position, std::int16_t value);
