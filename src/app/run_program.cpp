// The start-up and the flow of screens.
#include "app/run_program.h"

#include "app/hand_over.h"
#include "game/moves.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/computer_move.h"
#include "screens/end_of_game.h"
#include "screens/person_turn.h"
#include "screens/setup.h"
#include "screens/title.h"

// Runs the game as a state machine: run_step performs the screen that a FlowPosition names and
// returns the next position, and run_program seeds the random numbers from the clock, then repeats
// run_step without end. `g` and `marks` are held outside the steps and carry the game from one to
// the next. The seed is a product plus 1: 14:20:30 gives 4 * 20 * 30 + 1 = 2401, and a zero factor
// gives 1.
std::int16_t seed_from_clock(const TimeOfDay& time) {
    int hour = time.hour, minute = time.minute, second = time.second;
    if (time.hundredths >= 50 && ++second == 60) {
        second = 0;
        if (++minute == 60) {
            minute = 0;
            hour = (hour + 1) % 24;
        }
    }
    const int h = hour % 10;  // the tens digit of the hour is not used
    // With one digit of the hour the largest value is 9 * 59 * 59 + 1 = 31330, which fits 16 bits;
    // hour 23 in full would reach 80064.
    return static_cast<std::int16_t>(h * minute * second + 1);
}

namespace {

using enum ScreenStep;

FlowPosition step(ScreenStep s) { return FlowPosition{s, 0}; }

// Any outcome but the person's win passes the turn to the computer.
FlowPosition after_person_move(const GameState& g) {
    return step(end_check_after_person_move(g) == TurnOutcome::PERSON_WON ? STEP_PERSON_WON : STEP_COMPUTER_TURN);
}

FlowPosition after_computer_move(TurnOutcome outcome) {
    switch (outcome) {
        case TurnOutcome::COMPUTER_WON: return step(STEP_COMPUTER_WON);
        case TurnOutcome::PERSON_WON: return step(STEP_PERSON_WON);
        default: return step(STEP_PERSON_TURN);
    }
}

}  // namespace

FlowPosition run_step(TextConsole& con, GameState& g, BoardMarks& marks, FlowPosition at) {
    switch (at.step) {
        case STEP_TITLE:
            show_title_screen(con);
            // Enter opens the help at page 1; any other key goes straight to the menu.
            return is_enter(con.wait_key()) ? FlowPosition{STEP_HELP_PAGE, 1} : step(STEP_MENU);
        case STEP_HELP_PAGE: {
            show_help_page(con, at.help_page);
            const int next = next_help_page(at.help_page, con.wait_key());
            // Page 0 means that the help is left.
            return next == 0 ? step(STEP_MENU) : FlowPosition{STEP_HELP_PAGE, next};
        }
        case STEP_MENU:
            return step(show_menu(con) == MenuChoice::ANALYSIS_PROGRAM ? STEP_HAND_OVER : STEP_SETUP);
        case STEP_HAND_OVER:
            // Does not return, so control cannot fall into the setup below.
            hand_over_to_analysis_program(con);
        case STEP_SETUP:
            setup_new_game(con, g);
            return step(STEP_NEW_GAME);
        case STEP_NEW_GAME:
            // A replay of the same start enters here, past the setup, so the game must be reset
            // from its start numbers and the old marks dropped before the board is drawn.
            start_game(g);
            marks = BoardMarks{};
            draw_board(con, g);
            return step(STEP_WHO_MOVES_FIRST);
        case STEP_WHO_MOVES_FIRST:
            // When the computer begins, the start is checked as if the person had just moved.
            return ask_who_moves_first(con, g) == FirstMover::PERSON ? step(STEP_PERSON_TURN) : after_person_move(g);
        case STEP_PERSON_TURN:
            // An abandoned game skips the check for a win.
            if (person_turn(con, g, marks) == PersonTurnResult::PERSON_ABANDONED) return step(STEP_REPLAY_QUESTION);
            return after_person_move(g);
        case STEP_COMPUTER_TURN:
            return after_computer_move(computer_turn(con, g, marks));
        case STEP_PERSON_WON:
            show_person_won(con, g, marks);
            wait_for_key_press(con);
            return step(STEP_REPLAY_QUESTION);
        case STEP_COMPUTER_WON:
            show_computer_won(con, g, marks);
            wait_for_key_press(con);
            return step(STEP_REPLAY_QUESTION);
        case STEP_REPLAY_QUESTION:
            return step(ask_same_or_new_start(con) == Replay::SAME_START ? STEP_NEW_GAME : STEP_SETUP);
    }
    return step(STEP_TITLE);
}

void run_program(TextConsole& con, GameState& g) {
    use_normal_colours(con);
    con.clear_screen();
    con.seed_random(seed_from_clock(con.time_of_day()));
    con.clear_screen();
    BoardMarks marks;
    FlowPosition at = step(STEP_TITLE);
    // Only an exception, or the program being replaced, leaves this loop.
    for (;;) at = run_step(con, g, marks, at);
}
