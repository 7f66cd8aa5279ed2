// The analyser's questions, in the dialog area as the game asks them.
#include "analyser/position_entry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/cp737.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/dialog.h"
#include "screens/screen_meaning.h"
#include "screens/setup.h"

namespace {

// Asks for a position and puts the answers into `g`. Beside everything drawn, a Meaning is built
// from the same texts, recording header, lines, question and answers, and is handed to the
// functions that ask. ask_position_variant returns a variant, which ask_collection takes and
// stores in `g` with the numbers; ask_next_step and change_one_number work under an analysis
// already on the screen. Both functions that set numbers write to start_numbers, then call
// assign_start_statistics and start_game, in that order.
constexpr std::string_view ENTRY_HEADER = "ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ"_cp;

constexpr std::string_view INTRODUCTION[] = {
    "     Δώστε μια θέση του παιχνιδιού και το πρόγραμμα θα σας δείξει αν ο"_cp,
    "παίκτης που έχει σειρά κερδίζει ή χάνει, και με ποιες αντικαταστάσεις"_cp,
    "κερδίζει, όπως τις δείχνει και η ανάλυση του παιχνιδιού."_cp,
    "     Κάθε αριθμός γράφεται και στο δυαδικό σύστημα, και κάτω από τις στήλες"_cp,
    "φαίνεται το XOR τους: 1 όπου η στήλη έχει μονό πλήθος μονάδων, αλλιώς 0."_cp,
    "Ο παίκτης που έχει σειρά χάνει όταν το XOR είναι 0, εκτός από το τέλος της"_cp,
    "παραλλαγής όπου χάνει ο τελευταίος: εκεί μετράει μόνο το πλήθος των μονάδων."_cp,
    "     Μετά την ανάλυση μπορείτε να αλλάξετε έναν αριθμό και να δείτε αμέσως τη"_cp,
    "νέα ανάλυση: παίξτε π.χ. μια κίνηση που κερδίζει και δείτε το XOR να γίνεται 0."_cp,
};
// The literals are already code page 737, one byte to a character, so size() is the width in
// columns; a line over 79 stops the build.
static_assert([] {
    for (std::string_view line : INTRODUCTION)
        if (line.size() > 79) return false;
    return true;
}());
constexpr int INTRODUCTION_ROW = 3;

constexpr std::string_view SIZE_QUESTION = "Πόσους αριθμούς έχει η θέση που θέλετε να αναλύσετε;"_cp;

constexpr std::string_view NEXT_QUESTION = "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3"_cp;
static_assert(NEXT_QUESTION.size() <= 79);

// The numbers are put between these pieces, once for the screen and once for the Meaning, so a
// change of wording here reaches both.
constexpr std::string_view PLACE_QUESTION = "Ποιον αριθμό θέλετε να αλλάξετε; Δώστε τη σειρά του, από πάνω προς τα κάτω."_cp;
constexpr std::string_view PLACE_RANGE = "Σειρά ( Από 1 μέχρι"_cp;
constexpr std::string_view VALUE_IS = "Ο αριθμός της σειράς"_cp;
constexpr std::string_view VALUE_NOW = "είναι τώρα"_cp;
constexpr std::string_view VALUE_QUESTION = "Νέα τιμή "_cp;  // and the range

void new_entry_screen(TextConsole& con) {
    con.clear_screen();
    draw_analyser_header(con, ENTRY_HEADER);
}

// What an entry screen shows before its question: the header.
Meaning entry_screen_meaning() {
    Meaning m;
    // Row and column must stay those that draw_analyser_header uses, or the Meaning would place
    // the header where it is not drawn.
    m.header = meaning_text(1, ANALYSER_HEADER_COLUMN, ENTRY_HEADER);
    return m;
}

}  // namespace

void draw_analyser_header(TextConsole& con, std::string_view text) {
    draw_grey_bar(con, 1, {{ANALYSER_HEADER_COLUMN, std::string(text)}});
    // Leaves the cursor below the bar, at the start of row 2, so that later text does not run on
    // in row 1.
    con.move_cursor(2, 1);
}

Variant ask_position_variant(TextConsole& con, GameState& g) {
    new_entry_screen(con);
    con.move_cursor(INTRODUCTION_ROW, 1);
    for (std::string_view line : INTRODUCTION) print_line(con, line);
    Meaning context = entry_screen_meaning();
    int row = INTRODUCTION_ROW;
    // Rows are counted here as the printing above went: the nine lines stand on rows 3 to 11.
    for (std::string_view line : INTRODUCTION) context.lines.push_back(meaning_text(row++, 1, line));
    return ask_variant(con, g, std::move(context));
}

// Builds the position from nothing on a fresh screen: old numbers cleared, then the size, then one
// question per number. The variant comes from the caller, as it was asked on the screen before.
void ask_collection(TextConsole& con, GameState& g, Variant variant) {
    new_entry_screen(con);
    clear_numbers(g);
    g.variant = variant;
    // Every position of a game: a single number, or numbers that are all 0.
    g.size = ask_size(con, SIZE_QUESTION, 1, entry_screen_meaning());
    // Places count from 1, and index_of turns a place into an array index. Each number is drawn as
    // soon as it is given, so the collection grows on the board between the questions.
    for (std::int16_t p = 1; p <= g.size; ++p) {
        g.start_numbers[index_of(p)] = ask_start_number(con, g, p, entry_screen_meaning());
        draw_board_number(con, p, g.start_numbers[index_of(p)]);
    }
    assign_start_statistics(g);
    start_game(g);
}

// `position` is a copy of its own, so adding this question and its answers leaves the caller's
// analysis as it was.
NextStep ask_next_step(TextConsole& con, Meaning position) {
    con.move_cursor(DIALOG_FIRST_ROW + 2, 1);
    print_line(con, NEXT_QUESTION);
    position.question = {meaning_text(DIALOG_FIRST_ROW + 2, 1, NEXT_QUESTION)};
    position.answers = {meaning_answer("1", "another_position", "άλλη θέση"), meaning_answer("2", "end", "τέλος"),
                        meaning_answer("3", "change_number", "αλλαγή ενός αριθμού")};
    switch (read_choice_key(con, std::move(position))) {
        case Choice::FIRST: return NextStep::ANOTHER_POSITION;
        case Choice::SECOND: return NextStep::END;
        // The third key leaves the switch for the return below it, which gives the function a
        // result on every path.
        case Choice::THIRD: break;
    }
    return NextStep::CHANGE_NUMBER;
}

// Puts two questions in turn, place and then new value, reusing one Meaning whose kind and
// question are replaced between them. `g` is not written until both answers are in.
void change_one_number(TextConsole& con, GameState& g, Meaning position) {
    clear_dialog_area(con);
    // The verdict's words stood in the dialog area.
    position.verdict.reset();
    position.kind = MeaningKind::ROW_QUESTION;
    position.question = {meaning_text(DIALOG_FIRST_ROW, 1, PLACE_QUESTION),
                         meaning_text(DIALOG_FIRST_ROW + 1, 1,
                                      std::string(PLACE_RANGE) + printed_number(g.size) + ")")};
    // The place is bounded by the current size, so `p` is a valid place below. `position` is not
    // moved from here, since the second question still needs it.
    const std::int16_t p = ask_number_in_range(con, 1, g.size, position, [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, PLACE_QUESTION);
        con.print_text(PLACE_RANGE);
        con.print_number(g.size);
        con.print_text(") ");
    });
    position.kind = MeaningKind::ROW_VALUE_QUESTION;
    position.question = {
        meaning_text(DIALOG_FIRST_ROW, 1,
                     std::string(VALUE_IS) + printed_number(p) + std::string(VALUE_NOW) +
                         printed_number(g.current_numbers[index_of(p)])),
        meaning_text(DIALOG_FIRST_ROW + 1, 1, std::string(VALUE_QUESTION) + number_range_text())};
    // Names the number being asked about: its place, its value before the change and its row on
    // the board.
    position.target = MeaningTarget{p, g.current_numbers[index_of(p)], board_row(p)};
    // The lower bound is 0, as a number in a position may already be used up. This is the last use
    // of `position`, so it can be moved.
    const std::int16_t value = ask_number_in_range(con, 0, MAX_NUMBER, std::move(position), [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        con.print_text(VALUE_IS);
        con.print_number(p);
        con.print_text(VALUE_NOW);
        con.print_number(g.current_numbers[index_of(p)]);
        con.end_line();
        con.print_text(std::string(VALUE_QUESTION) + number_range_text());
    });
    // Not a move of the game: any number may take any value, so the position
    // is started afresh, its statistics counted again.
    g.start_numbers = g.current_numbers;
    // Written after the copy above, which would otherwise overwrite it. With 5, 3, 6 on the board,
    // place 2 and value 0, the new start is 5, 0, 6; the size does not change.
    g.start_numbers[index_of(p)] = value;
    assign_start_statistics(g);
    start_game(g);
}
