// The pieces every screen's meaning is made of: its texts as they stand, the
// answers it offers, and the board's numbers, marks and analysis.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/meaning.h"
#include "game/game_state.h"
#include "screens/analysis.h"
#include "screens/board.h"

// `cp737` printed from `column` of `row`, as the meaning states it: in UTF-8,
// its leading blanks moved into the column and its trailing blanks left out.
MeaningText meaning_text(int row, int column, std::string_view cp737);

// The text print_number prints for `n` (its sign or a blank, the digits, a blank).
std::string printed_number(int n);

// An answer: `key` typed (UTF-8), a code name, the words that name it (UTF-8).
MeaningAnswer meaning_answer(std::string key, std::string means, std::string label);

// What the analysis entry of a number shows.
MeaningAnalysis meaning_analysis(const AnalysisEntry& entry);

// Positions 1..last of `numbers` where the board shows them (nothing else).
std::vector<MeaningNumber> meaning_numbers(const Collection& numbers, std::int16_t last);

// A screen of the board: its header, the current numbers (with the analysis
// beside them when `with_analysis`) and the last move while its mark stands.
Meaning board_meaning(MeaningKind kind, const GameState& g, const BoardMarks& marks, bool with_analysis = false);

// The header bar of the board, as board_meaning states it.
MeaningText board_header(const GameState& g);

// Every row of the meaning moved up by `rows`, as a scroll moves them; what
// leaves the screen is left out.
void scroll_meaning(Meaning& m, int rows);
