// The whole program: the start-up (colours, clear, the seed from the clock)
// and the flow of screens from the title to the games, as a loop over ScreenStep.
#pragma once

#include <cstdint>

#include "console/text_console.h"
#include "console/time_of_day.h"
#include "game/game_state.h"
#include "screens/board.h"

enum class ScreenStep {
    STEP_TITLE,
    STEP_HELP_PAGE,
    STEP_MENU,
    STEP_HAND_OVER,
    STEP_SETUP,
    STEP_NEW_GAME,
    STEP_WHO_MOVES_FIRST,
    STEP_PERSON_TURN,
    STEP_COMPUTER_TURN,
    STEP_PERSON_WON,
    STEP_COMPUTER_WON,
    STEP_REPLAY_QUESTION,
};

// Where the flow is: the step, and the page for STEP_HELP_PAGE.
struct FlowPosition {
    ScreenStep step = ScreenStep::STEP_TITLE;
    int help_page = 0;
    friend bool operator==(const FlowPosition&, const FlowPosition&) = default;
};

// The seed 1..31330 from the time of day: h x m x s + 1, with h the units
// digit of the hour, after rounding the hundredths into the seconds.
std::int16_t seed_from_clock(const TimeOfDay& time);

// Performs one step of the flow and names the next; `marks` is the board's
// bookkeeping of the game under way.
FlowPosition run_step(TextConsole& con, GameState& g, BoardMarks& marks, FlowPosition at);

// Start-up, then the flow until the program ends: by the hand-over (which
// does not return) or by the stop request (StopRequested propagates).
[[noreturn]] void run_program(TextConsole& con, GameState& g);
