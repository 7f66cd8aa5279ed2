// The person's turn: question, analysis on request, mark, replacement, move.
#include "screens/person_turn.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/moves.h"
#include "screens/analysis.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/dialog.h"
#include "screens/screen_meaning.h"

namespace {

constexpr std::string_view ASK_NUMBER = "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε"_cp;
// The blanks put the last letter under that of the new-game line.
constexpr std::string_view OFFER_ANALYSIS = "Αν θέλετε    ανάλυση   δώστε Α"_cp;
constexpr std::string_view OFFER_NEW_GAME = "Αν θέλετε νέο παιχνίδι δώστε Ν"_cp;
static_assert(ASK_NUMBER.size() == 46);
static_assert(OFFER_ANALYSIS.size() == 30 && OFFER_NEW_GAME.size() == 30);
// The question fills columns 1-46 and column 47 stays blank; read_line then writes "? " at 48-49,
// and the answer begins at column 50.
constexpr int ANSWER_COLUMN = 48;

constexpr std::string_view ASK_REPLACEMENT = "Δώστε τον αριθμό, ο οποίος αντικαθιστά τον"_cp;
constexpr std::string_view ASK_REPLACEMENT_TAIL = "και που πρέπει να είναι"_cp;
constexpr std::string_view REPLACEMENT_RANGE = "από 0 μέχρι και"_cp;

// Two cells wide: with a blank, the two-digit number and a closing blank it makes the six cells of
// PERSON_MARK_WIDTH.
constexpr std::string_view PERSON_MARK = " Π"_cp;
// Where the mark at rest carries the number's value: after " Π ".
constexpr int PERSON_MARK_VALUE_COLUMN = PERSON_MARK_COLUMN + 3;
// The mark's letter as the meaning names it.
constexpr const char* PERSON_MARK_TEXT = "Π";

template <std::size_t N>
bool is_one_of(const std::string& answer, const std::array<std::string_view, N>& keys) {
    // The whole answer must equal a key: "a" matches, while "ab" or an empty answer does not.
    return std::find(keys.begin(), keys.end(), answer) != keys.end();
}

// Erases the computer's mark at the left end of its row.
void erase_computer_mark(TextConsole& con, int row) {
    con.move_cursor(row, 1);
    // The last frame of the computer's slide covers columns 4-9, so ten blanks from column 1
    // remove all of it.
    con.print_text(blanks(10));
    con.end_line();
}

}  // namespace

NumberAnswer ask_number_to_replace(TextConsole& con, bool offer_analysis, Meaning context) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    con.print_text(ASK_NUMBER);
    con.end_line();
    if (offer_analysis) {
        con.print_text(OFFER_ANALYSIS);
        con.end_line();
    }
    con.print_text(OFFER_NEW_GAME);
    con.end_line();
    // Back up to the question's row, since the answer is typed beside the first line and not below
    // the offers.
    con.move_cursor(DIALOG_FIRST_ROW, ANSWER_COLUMN);

    context.kind = MeaningKind::NUMBER_QUESTION;
    context.entry = MeaningEntry::LINE;
    context.question = {meaning_text(DIALOG_FIRST_ROW, 1, ASK_NUMBER)};
    // Question and answers are built afresh, matching the lines just printed, whatever `context`
    // held in them.
    context.answers.clear();
    if (offer_analysis) {
        context.question.push_back(meaning_text(DIALOG_FIRST_ROW + 1, 1, OFFER_ANALYSIS));
        context.answers.push_back(meaning_answer("Α", "analysis", "ανάλυση"));
    }
    // The new-game line moves up when the analysis is not offered: row 23 with the offer, row 22
    // without it.
    context.question.push_back(meaning_text(DIALOG_FIRST_ROW + (offer_analysis ? 2 : 1), 1, OFFER_NEW_GAME));
    context.answers.push_back(meaning_answer("Ν", "new_game", "νέο παιχνίδι"));
    context.input = MeaningPlace{DIALOG_FIRST_ROW, ANSWER_COLUMN + 2};
    con.describe(context);
    const std::string answer = con.read_line("");
    clear_dialog_area(con);

    // The key texts are tested before the number conversion, which would read letters as a number.
    // The analysis key is recognised even when it was not offered; person_turn decides what to do
    // with it then.
    if (is_one_of(answer, ANALYSIS_KEYS)) return {NumberAnswer::Kind::ANALYSIS_REQUEST, std::nullopt, answer};
    if (is_one_of(answer, NEW_GAME_KEYS)) return {NumberAnswer::Kind::NEW_GAME_REQUEST, std::nullopt, answer};
    return {NumberAnswer::Kind::NUMBER, text_to_number(answer), answer};
}

void slide_person_mark(TextConsole& con, int row, std::int16_t value) {
    // Each frame covers columns c to c + 6. The first, at 37, already overwrites the board's cell
    // at 40-41, and later frames wipe it, so the caller has to draw the number there again. The
    // last, at 71, leaves the mark on 72-77, with its letter at 73 and the value at 75-76.
    for (int c = PERSON_SLIDE_FIRST_COLUMN; c <= PERSON_SLIDE_LAST_COLUMN; ++c) {
        con.pause_seconds(SLIDE_FRAME_PAUSE);
        con.move_cursor(row, c);
        // The normal blank wipes the left end of the frame before.
        use_normal_colours(con);
        con.print_text(" ");
        con.set_colors(BLINKING + HIGHLIGHT_FOREGROUND, HIGHLIGHT_BACKGROUND);
        con.print_text(PERSON_MARK);
        use_highlight_colours(con);
        con.print_text(" ");
        con.print_text(format_number(2, value));
        con.print_text(" ");
        con.end_line();
        use_normal_colours(con);
    }
}

std::int16_t ask_replacement_value(TextConsole& con, std::int16_t value, Meaning context) {
    context.kind = MeaningKind::REPLACEMENT_QUESTION;
    // These texts repeat what the lambda below prints and must change with it. For value 5 the
    // first line carries " 5 " and the second ends in " 4 ", the highest answer allowed.
    context.question = {
        meaning_text(DIALOG_FIRST_ROW, 1,
                     std::string(ASK_REPLACEMENT) + printed_number(value) + std::string(ASK_REPLACEMENT_TAIL)),
        meaning_text(DIALOG_FIRST_ROW + 1, 1, std::string(REPLACEMENT_RANGE) + printed_number(value - 1))};
    // Letters mean nothing here: they read as 0, which is always allowed.
    return ask_number_in_range(con, 0, value - 1, std::move(context), [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        con.print_text(ASK_REPLACEMENT);
        con.print_number(value);
        con.print_text(ASK_REPLACEMENT_TAIL);
        con.end_line();
        con.print_text(REPLACEMENT_RANGE);
        // The subtraction is done in int, so the result is cast back to the 16 bits of the board's
        // numbers.
        con.print_number(static_cast<std::int16_t>(value - 1));
    });
}

PersonTurnResult person_turn(TextConsole& con, GameState& g, BoardMarks& marks) {
    marks.analysis_shown = false;
    std::int16_t value = 0;
    std::int16_t position = 0;
    // Kept outside the loop so that the question asked after a refusal states what was refused and
    // why.
    std::optional<MeaningRefusal> refusal;
    for (;;) {
        Meaning context = board_meaning(MeaningKind::NUMBER_QUESTION, g, marks, marks.analysis_shown);
        context.refusal = refusal;
        const NumberAnswer answer = ask_number_to_replace(con, !marks.analysis_shown, std::move(context));
        // Leaves before a move is counted or applied; from the count below onwards the turn can
        // only end in a move.
        if (answer.kind == NumberAnswer::Kind::NEW_GAME_REQUEST) return PersonTurnResult::PERSON_ABANDONED;
        if (answer.kind == NumberAnswer::Kind::ANALYSIS_REQUEST) {
            if (!marks.analysis_shown) {
                show_analysis(con, g, marks);
                // The request was granted, so a refusal from an earlier answer must not be stated
                // again with the next question.
                refusal.reset();
            } else {
                con.beep();
                refusal = MeaningRefusal{cp737::to_utf8(answer.text), MeaningRefusalReason::ALREADY_SHOWN};
            }
            continue;
        }
        // A number beyond 16 bits is in no collection.
        const std::optional<std::int16_t> p = answer.number ? replaceable_position(g, *answer.number) : std::nullopt;
        if (p) {
            value = *answer.number;
            position = *p;
            break;
        }
        con.beep();
        refusal = MeaningRefusal{cp737::to_utf8(answer.text), MeaningRefusalReason::NOT_ON_BOARD};
    }

    // Has to run before mark_row is set to the new row: it still names the row where the
    // computer's mark stands.
    erase_computer_mark(con, marks.mark_row);
    marks.marked_move.reset();
    ++g.person_moves;
    marks.mark_row = board_row(position);
    slide_person_mark(con, marks.mark_row, value);

    // A value with a single possible replacement is not asked about. ask_replacement_value expects
    // at least 2, where both 0 and 1 are open to choose.
    const std::optional<std::int16_t> forced = only_replacement(value);
    // Built while g still holds the old number, because the move is applied only once the new
    // value is known. The entry of the taken number is then corrected to show it inside the mark,
    // at column 75, instead of on the board.
    Meaning context = board_meaning(MeaningKind::REPLACEMENT_QUESTION, g, marks, marks.analysis_shown);
    context.target = MeaningTarget{position, value, board_row(position)};
    // The mark took the number from the board, and its analysis with it.
    MeaningNumber& taken = context.numbers[index_of(position) - 1];
    taken.column = PERSON_MARK_VALUE_COLUMN;
    taken.analysis.reset();
    const std::int16_t new_value = forced ? *forced : ask_replacement_value(con, value, std::move(context));
    apply_move(g, position, new_value);
    // The slide wiped this cell, so the number must be drawn even though the rest of the board is
    // unchanged.
    draw_board_number(con, position, new_value);
    // The mark keeps the old value until the computer's move wipes it.
    MeaningMove moved;
    moved.by = MeaningMover::PERSON;
    moved.position = position;
    moved.row = marks.mark_row;
    moved.from = value;
    moved.to = new_value;
    moved.from_column = PERSON_MARK_VALUE_COLUMN;
    moved.mark = PERSON_MARK_TEXT;
    moved.mark_column = PERSON_MARK_COLUMN + 1;
    // Kept in `marks` so that later board meanings report this move as the last one;
    // show_computer_move resets it when it blanks the mark.
    marks.marked_move = moved;
    return PersonTurnResult::PERSON_MOVED;
}
