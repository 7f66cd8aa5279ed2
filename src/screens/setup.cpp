// The setup dialogs in the dialog area (rows 21-23): each refused answer beeps
// and the same question comes back in the same place.
#include "screens/setup.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/cp737.h"
#include "screens/board.h"
#include "screens/dialog.h"

namespace {

// "Από 2 μέχρι 18": the lowest size is the caller's.
constexpr std::string_view SIZE_RANGE_FROM = "Από "_cp;
constexpr std::string_view SIZE_RANGE_TO = " μέχρι "_cp;

Level ask_level(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    print_line(con, "Για χαμηλή στάθμη, πατήστε 1"_cp);
    print_line(con, "Για μεσαία,        πατήστε 2"_cp);
    print_line(con, "Για υψηλή,         πατήστε 3"_cp);
    // All three keys are valid here, so the key is read directly; ask_one_or_two would refuse "3".
    const Choice choice = read_choice_key(con);
    clear_dialog_area(con);
    // The key's digit becomes the level: key 3 gives level 3, the value the praise at the end of a
    // game tests for.
    return static_cast<Level>(choice);
}

// true: a random start; false: the numbers typed by hand.
bool ask_random_start(TextConsole& con) {
    const Choice choice = ask_one_or_two(con, [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1"_cp);
        con.print_text(blanks(47));  // lines up the two "πατήστε"
        print_line(con, "Αλλιώς πατήστε 2"_cp);
    });
    clear_dialog_area(con);
    return choice == Choice::FIRST;
}

// Passes over all positions until the start is one a game can be played from.
void enter_numbers_by_hand(TextConsole& con, GameState& g) {
    // A refused pass starts over from position 1 and overwrites every number up to g.size, so
    // nothing of the refused start survives. With size 3, the entries 0, 5, 0 hold one non-zero
    // number, below the bound of 2, and all three are asked again.
    for (;;) {
        for (std::int16_t p = 1; p <= g.size; ++p) {
            const std::int16_t n = ask_start_number(con, p);
            // Positions count from 1; index_of turns them into array indexes. The number is drawn
            // at once, so the board grows as the person types.
            g.start_numbers[index_of(p)] = n;
            draw_board_number(con, p, n);
        }
        if (is_playable_start(g)) return;
        con.beep();
        // Takes the refused numbers off the board. It must precede the refusal text, which it
        // would otherwise erase.
        con.clear_screen();
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        static_assert(MIN_NONZERO_AT_START == 2, "the refusal states the bound");
        print_line(con, "Πρέπει να υπάρχουν τουλάχιστον 2 αριθμοί μη μηδενικοί."_cp);
    }
}

}  // namespace

// Built from the same MAX_NUMBER that ask_start_number checks against, so the range shown and the
// range accepted cannot drift apart.
std::string number_range_text() { return std::string("( Από 0 μέχρι "_cp) + std::to_string(MAX_NUMBER) + " ) "; }

Variant ask_variant(TextConsole& con, GameState& g) {
    const Choice choice = ask_one_or_two(con, [&] {
        clear_numbers(g);
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"_cp);
        print_line(con, "ΝΑ ΧΑΝΕΙ,    πατήστε 1"_cp);
        print_line(con, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"_cp);
    });
    return choice == Choice::FIRST ? Variant::LAST_MOVER_LOSES : Variant::LAST_MOVER_WINS;
}

std::int16_t ask_size(TextConsole& con, std::string_view question, std::int16_t min_size) {
    return ask_number_in_range(con, min_size, MAX_SIZE, [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, question);
        // The two range texts carry their own blanks, so the sizes are added as bare digits: with
        // a min_size of 2 the row reads "Από 2 μέχρι 18".
        con.print_text(SIZE_RANGE_FROM);
        con.print_text(std::to_string(min_size));
        con.print_text(std::string(SIZE_RANGE_TO) + std::to_string(MAX_SIZE));
    });
}

std::int16_t ask_start_number(TextConsole& con, std::int16_t position) {
    return ask_number_in_range(con, 0, MAX_NUMBER, [&] {
        // Row 22 and not 21, so that the refusal enter_numbers_by_hand prints on row 21 stays
        // readable beside the first question. The answer to that question then blanks both.
        con.move_cursor(DIALOG_FIRST_ROW + 1, 1);
        con.print_text("Αριθμός"_cp);
        con.print_number(position);
        con.print_text(number_range_text());
    });
}

// The order of the steps matters: the limit is derived from the level, and the size must be set
// before the numbers, since hand entry runs up to g.size. Each question leaves the dialog area
// blank for the next.
void setup_new_game(TextConsole& con, GameState& g) {
    con.clear_screen();
    const Variant variant = ask_variant(con, g);
    clear_dialog_area(con);
    g.variant = variant;

    g.level = ask_level(con);
    g.perfect_play_limit = perfect_play_limit_for(g.level);
    g.size = ask_size(con, "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;"_cp);

    if (ask_random_start(con)) {
        // Nothing is shown of the numbers drawn.
        draw_random_start(g, [&] { return con.random_unit(); });
    } else {
        enter_numbers_by_hand(con, g);
    }
    // Runs after either way of filling the collection, once all its numbers are final. The praise
    // at the end of a game reads these statistics, so a start changed later without this call
    // would be judged by the old ones.
    assign_start_statistics(g);
}

FirstMover ask_who_moves_first(TextConsole& con) {
    const Choice choice = ask_one_or_two(con, [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, "Για να παίξει πρώτος ο παίκτης πατήστε 1"_cp);
        // These 24 blanks and "Αλλιώς " make 31 characters, as many as stand before "πατήστε" in
        // the line above, so the two words line up.
        con.print_text(blanks(24));
        print_line(con, "Αλλιώς πατήστε 2"_cp);
    });
    clear_dialog_area(con);
    return choice == Choice::FIRST ? FirstMover::PERSON : FirstMover::COMPUTER;
}
