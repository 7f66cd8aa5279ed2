// Drawing a position with its binary columns and the game's evaluation of it.
#include "analyser/position_display.h"

#include <iterator>
#include <string>

#include "analyser/position_entry.h"
#include "console/cp737.h"
#include "game/evaluation.h"
#include "screens/analysis.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/dialog.h"
#include "screens/screen_meaning.h"

namespace {

constexpr std::string_view HEADER_WINS = "Ο παίκτης που θα παίξει τελευταίος ΚΕΡΔΙΖΕΙ"_cp;
constexpr std::string_view HEADER_LOSES = "Ο παίκτης που θα παίξει τελευταίος ΧΑΝΕΙ"_cp;
constexpr std::string_view BIT_WEIGHTS = " 64 32 16  8  4  2  1"_cp;
constexpr std::string_view XOR_LABEL = "Αποκλειστική διάζευξη (XOR)"_cp;
// Seven weights of three columns each, matching the two blanks and a digit that binary_fields
// writes per bit, so each weight ends above its digit.
static_assert(BIT_WEIGHTS.size() == 3 * BIT_COUNT);

// The verdict in words: who wins, and why.
struct VerdictText {
    std::string_view outcome;
    std::string_view reason;
};

constexpr VerdictText BALANCED_LOSES = {
    "Το XOR είναι 0: ο παίκτης που έχει σειρά ΧΑΝΕΙ, αν ο αντίπαλος παίζει σωστά."_cp,
    "Καμία αντικατάσταση δεν αφήνει XOR 0. Το -> δείχνει την τιμή που θα χρειαζόταν."_cp};
// For 5 and 3 the XOR is 6: 5 XOR 6 is 3, a smaller number, so replacing 5 by 3 wins; 3 XOR 6 is
// 5, which is larger and so only the value that would be needed.
constexpr VerdictText BALANCED_WINS = {
    "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."_cp,
    "Κερδίζουν τα <- (αφήνουν XOR 0). Το -> δείχνει την τιμή που θα χρειαζόταν."_cp};
// A 1 can only become 0, so the ones are cleared in turn: with three of them the player to move
// clears the first and the third, and so the last.
constexpr VerdictText ODD_ONES_LOSE = {
    "Μόνο 0 και 1, μονό πλήθος μονάδων: ο παίκτης που έχει σειρά ΧΑΝΕΙ."_cp,
    "Στο τέλος αυτής της παραλλαγής δεν μετράει το XOR αλλά το πλήθος των μονάδων."_cp};
constexpr VerdictText EVEN_ONES_WIN = {
    "Μόνο 0 και 1, ζυγό πλήθος μονάδων: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."_cp,
    "Κερδίζει κάνοντας 0 όποιο 1 θέλει: στον αντίπαλο μένει μονό πλήθος μονάδων."_cp};
// The choice between 0 and 1 sets the parity: 5 1 1 becomes 1 1 1, while 5 1 becomes 0 1, and the
// opponent faces an odd count either way.
constexpr VerdictText ONE_ABOVE_ONE_WINS = {
    "Ένας μόνο αριθμός μεγαλύτερος από 1: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."_cp,
    "Αυτός ο αριθμός γίνεται 0 ή 1: στον αντίπαλο μένει μονό πλήθος μονάδων."_cp};

constexpr VerdictText LONE_NUMBER_WHEN_LAST_WINS = {
    "Ένας μόνο αριθμός δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."_cp,
    "Τον κάνει 0 και αντικαθιστά ο ίδιος τον τελευταίο αριθμό."_cp};
constexpr VerdictText LONE_NUMBER_WHEN_LAST_LOSES = {
    "Ένας μόνο αριθμός δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."_cp,
    "Τον κάνει 1: ο αντίπαλος αναγκάζεται να αντικαταστήσει τον τελευταίο αριθμό."_cp};
constexpr VerdictText LONE_ONE_WHEN_LAST_LOSES = {
    "Ένας μόνο αριθμός δεν είναι 0, ένα 1: ο παίκτης που έχει σειρά ΧΑΝΕΙ."_cp,
    "Πρέπει να το κάνει 0, και αντικαθιστά έτσι ο ίδιος τον τελευταίο αριθμό."_cp};
// All 0: the game is over, and the player who moved last decided it.
constexpr VerdictText GAME_OVER_WHEN_LAST_WINS = {
    "Όλοι οι αριθμοί είναι 0: ο παίκτης που έχει σειρά ΧΑΝΕΙ."_cp,
    "Το παιχνίδι τελείωσε: κέρδισε ο αντίπαλος, που έπαιξε τελευταίος."_cp};
constexpr VerdictText GAME_OVER_WHEN_LAST_LOSES = {
    "Όλοι οι αριθμοί είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."_cp,
    "Το παιχνίδι τελείωσε: έχασε ο αντίπαλος, που έπαιξε τελευταίος."_cp};

// The _cp texts hold one byte per character, so size() counts columns, and a limit of 79 leaves
// column 80 free before end_line moves on.
constexpr bool fits(const VerdictText& v) { return v.outcome.size() <= 79 && v.reason.size() <= 79; }
static_assert(fits(BALANCED_LOSES) && fits(BALANCED_WINS) && fits(ODD_ONES_LOSE) && fits(EVEN_ONES_WIN) &&
              fits(ONE_ABOVE_ONE_WINS) && fits(LONE_NUMBER_WHEN_LAST_WINS) && fits(LONE_NUMBER_WHEN_LAST_LOSES) &&
              fits(LONE_ONE_WHEN_LAST_LOSES) && fits(GAME_OVER_WHEN_LAST_WINS) && fits(GAME_OVER_WHEN_LAST_LOSES));

// Depends on verdict_of giving ONES_ONLY and ONE_ABOVE_ONE only when the last mover loses, since
// their texts hold for that variant alone and are chosen without looking at it. The returned
// reference stays valid because the texts are constants of this namespace.
const VerdictText& words_of(const Verdict& v, Variant variant) {
    using enum Verdict::Reason;
    const bool loses_last = variant == Variant::LAST_MOVER_LOSES;
    switch (v.reason) {
        case ALL_ZERO: return loses_last ? GAME_OVER_WHEN_LAST_LOSES : GAME_OVER_WHEN_LAST_WINS;
        case LONE_NUMBER:
            if (!loses_last) return LONE_NUMBER_WHEN_LAST_WINS;
            return v.mover_wins ? LONE_NUMBER_WHEN_LAST_LOSES : LONE_ONE_WHEN_LAST_LOSES;
        case ONE_ABOVE_ONE: return ONE_ABOVE_ONE_WINS;
        case ONES_ONLY: return v.mover_wins ? EVEN_ONES_WIN : ODD_ONES_LOSE;
        case EXCLUSIVE_OR: break;
    }
    return v.mover_wins ? BALANCED_WINS : BALANCED_LOSES;
}

// The verdict's reasons as the meaning names them, in the order of Verdict::Reason.
constexpr std::string_view REASON_NAMES[] = {"all_zero", "lone_number", "ones_only", "one_above_one", "exclusive_or"};
// Checks the count but not the order: position_meaning indexes the names by the enumerator's
// value, so a reordered enum needs the names reordered too.
static_assert(std::size(REASON_NAMES) == static_cast<std::size_t>(Verdict::Reason::EXCLUSIVE_OR) + 1);

// Under the numbers: the exclusive-or of every column, in decimal under the
// board column and in binary under the digits.
void draw_xor_bar(TextConsole& con, const GameState& g) {
    // The row and the number's column are repeated in the xor_row of position_meaning, so a move
    // of the bar has to be made in both.
    draw_grey_bar(con, g.size + 2,
                  {{2, std::string(XOR_LABEL)},
                   {BOARD_COLUMN - 1, format_number(3, g.current_xor)},
                   {BITS_FIRST_COLUMN, binary_fields(g.current_xor)}});
}

// The meaning of the analysis as show_position_analysis draws it.
Meaning position_meaning(const GameState& g, std::string_view header, const Verdict& verdict, const VerdictText& v) {
    Meaning m;
    m.kind = MeaningKind::POSITION;
    m.header = meaning_text(1, ANALYSER_HEADER_COLUMN, header);
    m.numbers = meaning_numbers(g.current_numbers, g.size);
    for (MeaningNumber& n : m.numbers) {
        n.bits = binary_digits(n.value);
        // The same test as in the drawing loop, so with all numbers 0 neither the screen nor the
        // meaning holds an analysis.
        if (g.current_nonzero > 0)
            n.analysis = meaning_analysis(analysis_entry(g, static_cast<std::int16_t>(n.position)));
    }
    for (int i = 0; i < BIT_COUNT; ++i) {
        // The first pass gives weight 64 at BITS_FIRST_COLUMN + 2, the last weight 1 at
        // BITS_FIRST_COLUMN + 20; the + 2 skips the blanks before each digit.
        m.bit_weights.push_back(1 << (BIT_COUNT - 1 - i));
        m.bit_columns.push_back(BITS_FIRST_COLUMN + 3 * i + 2);
    }
    m.xor_row = MeaningXor{g.current_xor, g.size + 2, BOARD_COLUMN - 1, binary_digits(g.current_xor)};
    m.verdict = MeaningVerdict{verdict.mover_wins, std::string(REASON_NAMES[static_cast<int>(verdict.reason)]),
                               {meaning_text(DIALOG_FIRST_ROW, 1, v.outcome), meaning_text(DIALOG_FIRST_ROW + 1, 1, v.reason)}};
    return m;
}

}  // namespace

// Highest bit first: 5 gives four zeros, then 1 0 1, each after two blanks. Bits above the seventh
// would be dropped, but numbers up to 99 and their XOR stay below 128.
std::string binary_fields(int n) {
    std::string s;
    for (int i = 0; i < BIT_COUNT; ++i) {
        s += "  ";
        s += (n >> (BIT_COUNT - 1 - i)) & 1 ? '1' : '0';
    }
    return s;
}

std::string binary_digits(int n) {
    std::string s;
    for (int i = 0; i < BIT_COUNT; ++i) s += (n >> (BIT_COUNT - 1 - i)) & 1 ? '1' : '0';
    return s;
}

// Reads current_nonzero and current_xor as they stand in g, so they have to match current_numbers
// before the call. The returned meaning is built from the same header, verdict and words that were
// drawn.
Meaning show_position_analysis(TextConsole& con, const GameState& g) {
    con.clear_screen();
    const std::string_view header = g.variant == Variant::LAST_MOVER_LOSES ? HEADER_LOSES : HEADER_WINS;
    draw_analyser_header(con, header);
    con.move_cursor(1, BITS_FIRST_COLUMN);
    print_highlighted(con, BIT_WEIGHTS);
    for (std::int16_t p = 1; p <= g.size; ++p) {
        draw_board_number(con, p, g.current_numbers[index_of(p)]);
        con.move_cursor(board_row(p), BITS_FIRST_COLUMN);
        con.print_text(binary_fields(g.current_numbers[index_of(p)]));
        // At the end of a game there is no move to show.
        if (g.current_nonzero > 0) draw_analysis_entry(con, p, analysis_entry(g, p));
    }
    draw_xor_bar(con, g);
    const Verdict verdict = verdict_of(g);
    const VerdictText& v = words_of(verdict, g.variant);
    // Placed only once: end_line takes the cursor to the next row, where position_meaning records
    // the reason.
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    con.print_text(v.outcome);
    con.end_line();
    con.print_text(v.reason);
    con.end_line();
    return position_meaning(g, header, verdict, v);
}
