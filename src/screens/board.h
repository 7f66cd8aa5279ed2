// The board: the header bar naming the variant, the collection in one column
// (position p on row p + 1, columns 40-41) and the banner line below it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp737.h"
#include "console/meaning.h"
#include "console/text_console.h"
#include "game/game_state.h"

// The column map of the board's rows: everything beside the numbers stands
// in fixed columns, shared by the marks, the analysis and the analyser.
inline constexpr int BOARD_COLUMN = 40;  // the number itself, columns 40-41

// The analysis listing: a permitted value at 34-35 and " <-"; "->" at 43 and
// the value at 45-47; the endgame's value at 35-36 and "-".
inline constexpr int ANALYSIS_PERMITTED_COLUMN = 34;
inline constexpr int ANALYSIS_FORBIDDEN_COLUMN = 43;
inline constexpr int ANALYSIS_ENDGAME_COLUMN = 35;
// The area the listing may cover, blanked before the computer's move.
inline constexpr int ANALYSIS_LEFT_COLUMN = 13;
inline constexpr int ANALYSIS_LEFT_WIDTH = 27;   // columns 13-39
inline constexpr int ANALYSIS_RIGHT_COLUMN = 42;
inline constexpr int ANALYSIS_RIGHT_WIDTH = 30;  // columns 42-71

// The computer's mark slides from the board column to column 4.
inline constexpr int SLIDE_END_COLUMN = 4;
// The person's mark slides over columns 37-71 and rests at 72-77.
inline constexpr int PERSON_SLIDE_FIRST_COLUMN = 37;
inline constexpr int PERSON_SLIDE_LAST_COLUMN = 71;
inline constexpr int PERSON_MARK_COLUMN = 72;
inline constexpr int PERSON_MARK_WIDTH = 6;
// Both marks move one column per pause.
inline constexpr double SLIDE_FRAME_PAUSE = 0.06;

// Shared with the title screen; exactly 80 characters.
inline constexpr std::string_view BANNER_LINE =
    "═════════════════════════════════  ΖΕΡΒΟΚΑΝΤ  ══════════════════════════════════"_cp;
static_assert(BANNER_LINE.size() == 80);

// The screen row of the number at position p.
constexpr int board_row(int position) { return position + 1; }

// What the board's screens keep from one turn to the next in a game: the row
// of the last mark (the computer's or the person's), whether the analysis
// listing stands beside the board since the person's turn began, and the
// last move while its mark stands beside its row.
struct BoardMarks {
    int mark_row = board_row(1);
    bool analysis_shown = false;
    std::optional<MeaningMove> marked_move;
};

// The header bar's text (row 1 from column 1): who the variant makes win.
std::string board_header_text(const GameState& g);

// Draws the whole board on a blank screen (or one holding only the numbers
// just typed in, which it draws again in the same cells).
void draw_board(TextConsole& con, const GameState& g);

// Draws `value` in the cell of position p, black on light grey.
void draw_board_number(TextConsole& con, int position, std::int16_t value);
