// The result texts under the board, the key wait and the replay question.
#include "screens/end_of_game.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp737.h"
#include "screens/colours.h"
#include "screens/dialog.h"
#include "screens/screen_meaning.h"

namespace {

constexpr std::string_view PERSON_WON_TEXT = "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε:"_cp;
constexpr std::string_view ANALYSES_TEXT = "Πλήθος αναλύσεων που ζητήσατε:"_cp;
constexpr std::string_view NO_ANALYSIS_TEXT = "Δεν ζητήσατε ούτε μια ανάλυση."_cp;
constexpr std::string_view PRAISE_TEXT = "Παίζετε πολύ δυνατό παιχνίδι."_cp;
constexpr std::string_view COMPUTER_WON_TEXT = "Λυπούμαι. Δεν προσέξατε πολύ."_cp;
constexpr std::string_view KEY_PROMPT = "Πατήστε ένα κουμπί για συνέχιση."_cp;
constexpr std::string_view SAME_START_TEXT = "Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1"_cp;
constexpr std::string_view NEW_START_TEXT = "                          Για νέα αφετηρία πατήστε 2"_cp;
// Equal lengths put the closing 1 and 2 of the two lines in the same column.
static_assert(NEW_START_TEXT.size() == SAME_START_TEXT.size());

// Leaves the highlight colours in force for the result texts that follow; print_closing_texts must
// come after them to restore the normal ones.
void begin_result(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    con.beep();
    use_highlight_colours(con);
}

// On row 24 (after the praise) its line end scrolls the screen, filling
// row 24 with the light grey still in force.
void print_closing_texts(TextConsole& con) {
    con.print_text(KEY_PROMPT);
    con.end_line();
    use_normal_colours(con);
}

// Judged by the start of the game, not by the numbers now on the board. All four conditions must
// hold: level 3 with start_max 7 and start_above_one 3 still earns no praise when start_nonzero is
// 3.
bool played_a_strong_game(const GameState& g) {
    return g.level == 3 && g.start_max >= 7 && g.start_above_one >= 3 && g.start_nonzero >= 4;
}

// The result's meaning: its texts from row 21 on, the key prompt after them,
// and the board above; a prompt on row 24 scrolls the screen up one row.
Meaning result_meaning(const GameState& g, const BoardMarks& marks, MeaningResult result,
                       const std::vector<std::string>& texts) {
    Meaning m = board_meaning(MeaningKind::RESULT, g, marks);
    m.entry = MeaningEntry::KEY;
    int row = DIALOG_FIRST_ROW;
    // After the loop `row` is the row of the key prompt. One text puts it on row 22, two on row
    // 23, and three, as when the praise is printed, on row 24.
    for (const std::string& text : texts) m.lines.push_back(meaning_text(row++, 1, text));
    m.question = {meaning_text(row, 1, KEY_PROMPT)};
    m.answers = {meaning_answer("", "continue", "συνέχιση")};
    m.result = std::move(result);
    // Comes last, when header, numbers, texts and prompt are all in place, so that they move
    // together. With three texts on rows 21-23 and the prompt on row 24, the texts end on rows
    // 20-22 and the prompt on row 23, as the console's own scroll leaves them.
    if (row == SCROLL_LAST_ROW) scroll_meaning(m, 1);
    return m;
}

}  // namespace

// Each text is printed and also collected in `texts`, so a change to the printing must be made to
// both. The meaning is described only after the closing texts, when the screen has reached its
// final state, scrolled or not.
void show_person_won(TextConsole& con, const GameState& g, const BoardMarks& marks) {
    begin_result(con);
    std::vector<std::string> texts;
    MeaningResult result{MeaningOutcome::PERSON_WON, {{"moves", g.person_moves}}, false};
    con.print_text(PERSON_WON_TEXT);
    con.print_number(g.person_moves);
    con.end_line();
    // printed_number has to give the same characters as print_number, or the stated text differs
    // from the one on the screen.
    texts.push_back(std::string(PERSON_WON_TEXT) + printed_number(g.person_moves));
    if (g.analyses_requested != 0) {
        con.print_text(ANALYSES_TEXT);
        con.print_number(g.analyses_requested);
        con.end_line();
        texts.push_back(std::string(ANALYSES_TEXT) + printed_number(g.analyses_requested));
    } else {
        con.print_text(NO_ANALYSIS_TEXT);
        con.end_line();
        texts.emplace_back(NO_ANALYSIS_TEXT);
        // Reached only when no analysis was requested, so a strong game with even one analysis is
        // not praised.
        if (played_a_strong_game(g)) {
            con.print_text(PRAISE_TEXT);
            con.end_line();
            texts.emplace_back(PRAISE_TEXT);
            result.praised = true;
        }
    }
    // Added in both cases, so the meaning carries the figure 0 even where the screen shows a
    // sentence instead.
    result.figures.push_back(MeaningFigure{"analyses", g.analyses_requested});
    print_closing_texts(con);
    con.describe(result_meaning(g, marks, std::move(result), texts));
}

void show_computer_won(TextConsole& con, const GameState& g, const BoardMarks& marks) {
    begin_result(con);
    con.print_text(COMPUTER_WON_TEXT);
    con.end_line();
    print_closing_texts(con);
    // With a single text the prompt stands on row 22, so this result does not scroll the screen.
    con.describe(result_meaning(g, marks, MeaningResult{MeaningOutcome::COMPUTER_WON, {}, false},
                                {std::string(COMPUTER_WON_TEXT)}));
}

void wait_for_key_press(TextConsole& con) {
    // Keys typed during the last move's display must not end the wait.
    con.flush_keys();
    con.wait_key();
    // Drops what was typed along with the key, which would otherwise be taken as the answer to the
    // next question.
    con.flush_keys();
}

Replay ask_same_or_new_start(TextConsole& con) {
    con.clear_screen();
    Meaning meaning;
    meaning.kind = MeaningKind::REPLAY_QUESTION;
    meaning.question = {meaning_text(DIALOG_FIRST_ROW, 1, SAME_START_TEXT),
                        meaning_text(DIALOG_FIRST_ROW + 1, 1, NEW_START_TEXT)};
    meaning.answers = {meaning_answer("1", "same_start", "ίδια αφετηρία"), meaning_answer("2", "new_start", "νέα αφετηρία")};
    // The lambda moves the cursor itself because it runs again after a refused "3" and must print
    // over the same two rows.
    const Choice choice = ask_one_or_two(con, std::move(meaning), [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, SAME_START_TEXT);
        print_line(con, NEW_START_TEXT);
    });
    clear_dialog_area(con);
    // ask_one_or_two returns only FIRST or SECOND, so anything but FIRST means key 2.
    return choice == Choice::FIRST ? Replay::SAME_START : Replay::NEW_START;
}
