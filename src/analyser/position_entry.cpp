// The analyser's questions, in the dialog area as the game asks them.
#include "analyser/position_entry.h"

#include <algorithm>

#include "console/cp737.h"
#include "screens/board.h"
#include "screens/dialog.h"
#include "screens/setup.h"

namespace {

constexpr std::string_view ENTRY_HEADER = "ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ"_cp;

constexpr std::string_view INTRODUCTION[] = {
    "     Δώστε μια θέση του παιχνιδιού και το πρόγραμμα θα σας δείξει αν ο"_cp,
    "παίκτης που έχει σειρά κερδίζει ή χάνει, και με ποιες αντικαταστάσεις"_cp,
    "κερδίζει, όπως τις δείχνει και η ανάλυση του παιχνιδιού."_cp,
    "     Κάθε αριθμός γράφεται και στο δυαδικό σύστημα, και κάτω από τις στήλες"_cp,
    "φαίνεται η αποκλειστική διάζευξη (XOR): 1 όπου η στήλη έχει μονό πλήθος άσων."_cp,
    "Ο παίκτης που έχει σειρά χάνει όταν το XOR είναι 0, εκτός από το τέλος της"_cp,
    "παραλλαγής όπου χάνει ο τελευταίος: εκεί μετράει μόνο το πλήθος των μονάδων."_cp,
};
static_assert([] {
    for (std::string_view line : INTRODUCTION)
        if (line.size() > 79) return false;
    return true;
}());
constexpr int INTRODUCTION_ROW = 3;

constexpr std::string_view VARIANT_QUESTION = "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"_cp;
constexpr std::string_view VARIANT_LOSES = "ΝΑ ΧΑΝΕΙ,    πατήστε 1"_cp;
constexpr std::string_view VARIANT_WINS = "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"_cp;

constexpr std::string_view SIZE_QUESTION = "Πόσους αριθμούς έχει η θέση που θέλετε να αναλύσετε;"_cp;
constexpr std::string_view SIZE_RANGE = "Από 2 μέχρι 18"_cp;
constexpr std::string_view TOO_FEW_NONZERO = "Πρέπει να υπάρχουν τουλάχιστον 2 αριθμοί μη μηδενικοί."_cp;

constexpr std::string_view NEXT_QUESTION = "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2"_cp;

void print_line(TextConsole& con, std::string_view text) {
    con.print_text(text);
    con.end_line();
}

void new_entry_screen(TextConsole& con) {
    con.clear_screen();
    draw_analyser_header(con, ENTRY_HEADER);
}

// A typed number within min..max, or nothing (the question is then asked again).
std::optional<std::int16_t> number_in_range(const std::string& answer, int min, int max) {
    const auto n = text_to_number(answer);
    if (!n || *n < min || *n > max) return std::nullopt;
    return n;
}

std::int16_t ask_size(TextConsole& con) {
    for (;;) {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, SIZE_QUESTION);
        con.print_text(SIZE_RANGE);
        const std::string answer = con.read_line("");
        clear_dialog_area(con);
        if (const auto n = number_in_range(answer, MIN_SIZE, MAX_SIZE)) return *n;
        con.beep();
    }
}

}  // namespace

void draw_analyser_header(TextConsole& con, std::string_view text) {
    con.move_cursor(1, 1);
    con.set_colors(0, 7);
    con.print_text(blanks(80));
    con.move_cursor(1, 2);
    con.print_text(text);
    con.set_colors(7, 0);
    con.move_cursor(2, 1);
}

Variant ask_variant(TextConsole& con) {
    new_entry_screen(con);
    con.move_cursor(INTRODUCTION_ROW, 1);
    for (std::string_view line : INTRODUCTION) print_line(con, line);
    for (;;) {
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, VARIANT_QUESTION);
        print_line(con, VARIANT_LOSES);
        print_line(con, VARIANT_WINS);
        const std::string key = read_choice_key(con);
        if (key == "1") return Variant::LAST_MOVER_LOSES;
        if (key == "2") return Variant::LAST_MOVER_WINS;
        con.beep();
    }
}

void ask_collection(TextConsole& con, GameState& g, Variant variant) {
    new_entry_screen(con);
    clear_numbers(g);
    g.variant = variant;
    g.size = ask_size(con);
    for (;;) {
        int nonzero = 0;
        for (int p = 1; p <= g.size; ++p) {
            g.start_numbers[p] = ask_start_number(con, static_cast<std::int16_t>(p));
            draw_board_number(con, p, g.start_numbers[p]);
            if (g.start_numbers[p] != 0) ++nonzero;
        }
        if (nonzero >= 2) break;
        // As the game's setup does: the message stays until the next number is typed.
        con.beep();
        new_entry_screen(con);
        con.move_cursor(DIALOG_FIRST_ROW, 1);
        print_line(con, TOO_FEW_NONZERO);
    }
    assign_start_statistics(g);
    start_game(g);
}

bool ask_another_position(TextConsole& con) {
    for (;;) {
        con.move_cursor(DIALOG_FIRST_ROW + 2, 1);
        print_line(con, NEXT_QUESTION);
        const std::string key = read_choice_key(con);
        if (key != "3") return key == "1";
        con.beep();
    }
}
