// The setup dialogs in the dialog area (rows 21-23): each refused answer beeps
// and the same question comes back in the same place.
#include "screens/setup.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp737.h"
#include "screens/board.h"
#include "screens/dialog.h"
#include "screens/screen_meaning.h"

namespace {

// "Από 2 μέχρι 18": the lowest size is the caller's.
constexpr std::string_view SIZE_RANGE_FROM = "Από "_cp;
constexpr std::string_view SIZE_RANGE_TO = " μέχρι "_cp;

constexpr std::string_view LEVEL_LINES[] = {
    "Για χαμηλή στάθμη, πατήστε 1"_cp,
    "Για μεσαία,        πατήστε 2"_cp,
    "Για υψηλή,         πατήστε 3"_cp,
};

constexpr std::string_view VARIANT_LINES[] = {
    "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"_cp,
    "ΝΑ ΧΑΝΕΙ,    πατήστε 1"_cp,
    "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"_cp,
};

constexpr std::string_view RANDOM_START_QUESTION = "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1"_cp;
constexpr int OTHERWISE_BLANKS = 47;  // lines up the two "πατήστε"
constexpr std::string_view OTHERWISE = "Αλλιώς πατήστε 2"_cp;

constexpr std::string_view PERSON_FIRST_QUESTION = "Για να παίξει πρώτος ο παίκτης πατήστε 1"_cp;
constexpr int PERSON_FIRST_BLANKS = 24;

static_assert(MIN_NONZERO_AT_START == 2, "the refusal states the bound");
constexpr std::string_view TOO_FEW_NONZERO = "Πρέπει να υπάρχουν τουλάχιστον 2 αριθμοί μη μηδενικοί."_cp;

// A question of the dialog area: its texts on the rows from DIALOG_FIRST_ROW.
Meaning dialog_question(MeaningKind kind, std::initializer_list<MeaningText> texts,
                        std::vector<MeaningAnswer> answers) {
    Meaning m;
    m.kind = kind;
    m.question = texts;
    m.answers = std::move(answers);
    return m;
}

Level ask_level(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    for (std::string_view line : LEVEL_LINES) print_line(con, line);
    const Meaning meaning = dialog_question(
        MeaningKind::LEVEL_QUESTION,
        {meaning_text(21, 1, LEVEL_LINES[0]), meaning_text(22, 1, LEVEL_LINES[1]), meaning_text(23, 1, LEVEL_LINES[2])},
        {meaning_answer("1", "low", "χαμηλή"), meaning_answer("2", "medium", "μεσαία"),
         meaning_answer("3", "high", "υψηλή")});
    const Choice choice = read_choice_key(con, meaning);
    clear_dialog_area(con);
    return static_cast<Level>(choice);
}

// true: a random start; false: the numbers typed by hand.
bool ask_random_start(TextConsole& con) {
    const Meaning meaning = dialog_question(
        MeaningKind::START_QUESTION,
        {meaning_text(21, 1, RANDOM_START_QUESTION), meaning_text(22, OTHERWISE_BLANKS + 1, OTHERWISE)},
        {meaning_answer("1", "random_start", "τυχαία αφετηρία"),
         meaning_answer("2", "typed_start", "αφετηρία που θα δώσετε")});
    const Choice choice = ask_one_or_two(con, meaning, [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, RANDOM_START_QUESTION);
        con.print_text(blanks(OTHERWISE_BLANKS));
        print_line(con, OTHERWISE);
    });
    clear_dialog_area(con);
    return choice == Choice::FIRST;
}

// Passes over all positions until the start is one a game can be played from.
void enter_numbers_by_hand(TextConsole& con, GameState& g) {
    bool refused = false;
    for (;;) {
        for (std::int16_t p = 1; p <= g.size; ++p) {
            Meaning context;
            if (refused && p == 1) {
                context.lines.push_back(meaning_text(DIALOG_FIRST_ROW, 1, TOO_FEW_NONZERO));
                context.refusal = MeaningRefusal{"", MeaningRefusalReason::TOO_FEW_NONZERO};
            }
            const std::int16_t n = ask_start_number(con, g, p, std::move(context));
            g.start_numbers[index_of(p)] = n;
            draw_board_number(con, p, n);
        }
        if (is_playable_start(g)) return;
        con.beep();
        con.clear_screen();
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, TOO_FEW_NONZERO);
        refused = true;
    }
}

}  // namespace

// Built from the same MAX_NUMBER that ask_start_number checks against, so the range shown and the
// range accepted cannot drift apart.
std::string number_range_text() { return std::string("( Από 0 μέχρι "_cp) + std::to_string(MAX_NUMBER) + " ) "; }

Variant ask_variant(TextConsole& con, GameState& g, Meaning context) {
    context.kind = MeaningKind::VARIANT_QUESTION;
    context.question = {meaning_text(21, 1, VARIANT_LINES[0]), meaning_text(22, 1, VARIANT_LINES[1]),
                        meaning_text(23, 1, VARIANT_LINES[2])};
    context.answers = {meaning_answer("1", "last_mover_loses", "ΝΑ ΧΑΝΕΙ"),
                       meaning_answer("2", "last_mover_wins", "ΝΑ ΚΕΡΔΙΖΕΙ")};
    const Choice choice = ask_one_or_two(con, std::move(context), [&] {
        clear_numbers(g);
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        for (std::string_view line : VARIANT_LINES) print_line(con, line);
    });
    return choice == Choice::FIRST ? Variant::LAST_MOVER_LOSES : Variant::LAST_MOVER_WINS;
}

std::int16_t ask_size(TextConsole& con, std::string_view question, std::int16_t min_size, Meaning context) {
    context.kind = MeaningKind::SIZE_QUESTION;
    context.question = {meaning_text(21, 1, question),
                        meaning_text(22, 1,
                                     std::string(SIZE_RANGE_FROM) + std::to_string(min_size) +
                                         std::string(SIZE_RANGE_TO) + std::to_string(MAX_SIZE))};
    return ask_number_in_range(con, min_size, MAX_SIZE, std::move(context), [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, question);
        con.print_text(SIZE_RANGE_FROM);
        con.print_text(std::to_string(min_size));
        con.print_text(std::string(SIZE_RANGE_TO) + std::to_string(MAX_SIZE));
    });
}

std::int16_t ask_start_number(TextConsole& con, const GameState& g, std::int16_t position, Meaning context) {
    context.kind = MeaningKind::START_NUMBER_QUESTION;
    context.question = {meaning_text(DIALOG_FIRST_ROW + 1, 1,
                                     std::string("Αριθμός"_cp) + printed_number(position) + number_range_text())};
    context.target = MeaningTarget{position, 0, board_row(position)};
    // The numbers typed before it stand on the board.
    context.numbers = meaning_numbers(g.start_numbers, static_cast<std::int16_t>(position - 1));
    return ask_number_in_range(con, 0, MAX_NUMBER, std::move(context), [&] {
        con.move_cursor(DIALOG_FIRST_ROW + 1, 1);
        con.print_text("Αριθμός"_cp);
        con.print_number(position);
        con.print_text(number_range_text());
    });
}

void setup_new_game(TextConsole& con, GameState& g) {
    con.clear_screen();
    const Variant variant = ask_variant(con, g, Meaning{});
    clear_dialog_area(con);
    g.variant = variant;

    g.level = ask_level(con);
    g.perfect_play_limit = perfect_play_limit_for(g.level);
    g.size = ask_size(con, "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;"_cp, MIN_SIZE, Meaning{});

    if (ask_random_start(con)) {
        // Nothing is shown of the numbers drawn.
        draw_random_start(g, [&] { return con.random_unit(); });
    } else {
        enter_numbers_by_hand(con, g);
    }
    assign_start_statistics(g);
}

FirstMover ask_who_moves_first(TextConsole& con, const GameState& g) {
    Meaning meaning = board_meaning(MeaningKind::FIRST_MOVER_QUESTION, g, BoardMarks{});
    meaning.question = {meaning_text(21, 1, PERSON_FIRST_QUESTION), meaning_text(22, PERSON_FIRST_BLANKS + 1, OTHERWISE)};
    meaning.answers = {meaning_answer("1", "person_first", "ο παίκτης πρώτος"),
                       meaning_answer("2", "computer_first", "ο υπολογιστής πρώτος")};
    const Choice choice = ask_one_or_two(con, std::move(meaning), [&] {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, PERSON_FIRST_QUESTION);
        con.print_text(blanks(PERSON_FIRST_BLANKS));
        print_line(con, OTHERWISE);
    });
    clear_dialog_area(con);
    return choice == Choice::FIRST ? FirstMover::PERSON : FirstMover::COMPUTER;
}
