// The person's turn: the number to replace (named by its value), the analysis
// on request, the sliding mark, the replacement value.
#pragma once

#include "console/text_console.h"
#include "game/game_state.h"

enum class PersonTurnResult { PERSON_MOVED, PERSON_ABANDONED };

PersonTurnResult person_turn(TextConsole& con, GameState& g);
