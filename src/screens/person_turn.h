// The person's turn: the number to replace (named by its value), the analysis
// on request, the sliding mark, the replacement value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp737.h"
#include "console/meaning.h"
#include "console/text_console.h"
#include "game/game_state.h"
#include "screens/board.h"

enum class PersonTurnResult { PERSON_MOVED, PERSON_ABANDONED };

// Answers compared as whole texts: Latin and Greek, small and capital.
inline constexpr std::array<std::string_view, 4> ANALYSIS_KEYS = {"a", "A", "α"_cp, "Α"_cp};
inline constexpr std::array<std::string_view, 4> NEW_GAME_KEYS = {"n", "N", "ν"_cp, "Ν"_cp};

// What the first question of the turn was answered with.
struct NumberAnswer {
    enum class Kind { ANALYSIS_REQUEST, NEW_GAME_REQUEST, NUMBER };
    Kind kind = Kind::NUMBER;
    // For NUMBER: the value typed, nothing when it lies beyond 16 bits.
    std::optional<std::int16_t> number;
    std::string text;  // the answer as typed (its first field)
};

// The turn begins with no analysis shown; the mark's row becomes that of the
// number replaced.
PersonTurnResult person_turn(TextConsole& con, GameState& g, BoardMarks& marks);

// Asks which number to replace (offering the analysis when `offer_analysis`)
// and leaves the dialog area blank. `context`: the board as it stands.
NumberAnswer ask_number_to_replace(TextConsole& con, bool offer_analysis, Meaning context);

// Slides the person's mark with `value` along `row` to column 72.
void slide_person_mark(TextConsole& con, int row, std::int16_t value);

// Asks for the new value of `value` (at least 2) until one from 0 to value - 1
// is given. `context`: the board as it stands.
std::int16_t ask_replacement_value(TextConsole& con, std::int16_t value, Meaning context);
