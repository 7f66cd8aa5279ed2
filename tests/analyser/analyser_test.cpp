// The position analyser on the fake device: the binary columns, the exclusive-or,
// the verdict and the winning replacements, the refusals, and another position.
#include <initializer_list>
#include <string>
#include <vector>

#include "analyser/analyser.h"
#include "screens/screen_fixture.h"

namespace {

struct Analyser : ScreenTest {
    void type_position(const char* variant_key, const std::vector<int>& numbers) {
        device.type(variant_key);
        device.type_line(std::to_string(numbers.size()));
        for (int n : numbers) device.type_line(std::to_string(n));
    }
    // Runs until the analyser waits for a key that the script does not hold.
    void run_to_next_wait() { EXPECT_THROW(run_analyser(con), FakeDevice::ScriptExhausted); }

    // Digits in the fields of 3 columns from column 51: the last of each field.
    std::string bits_shown(int r) const {
        std::string bits;
        for (int c = 51; c <= 71; ++c) {
            const char ch = static_cast<char>(cell(r, c).ch);
            if ((c - 51) % 3 == 2) bits += ch;
            else if (ch != ' ') bits += '?';
        }
        return bits;
    }
};

struct Entry {
    int number;
    const char* bits;
    const char* beside;   // columns 34..47, the number's own cells included
    int highlight_first;  // first of the two highlighted columns of the entry; 0: none
};

const struct {
    const char* name;
    const char* variant_key;  // "1": last mover loses ("x"), "2": wins ("k")
    std::vector<Entry> entries;
    const char* xor_shown;  // columns 39..41 of the bar under the numbers
    const char* xor_bits;
    const char* outcome;
} POSITIONS[] = {
    {"k 3 4 5",
     "2",
     {{3, "0000011", " 1 <-  3      ", 34}, {4, "0000100", "       4 ->  6", 0}, {5, "0000101", "       5 ->  7", 0}},
     "  2", "0000010", "ΚΕΡΔΙΖΕΙ"},
    {"k 1 2 3 lost",
     "2",
     {{1, "0000001", "       1 ->  1", 0}, {2, "0000010", "       2 ->  2", 0}, {3, "0000011", "       3 ->  3", 0}},
     "  0", "0000000", "ΧΑΝΕΙ"},
    {"k 99 28 0",
     "2",
     {{99, "1100011", "28 <- 99      ", 34}, {28, "0011100", "      28 -> 99", 0}, {0, "0000000", "       0 ->127", 0}},
     "127", "1111111", "ΚΕΡΔΙΖΕΙ"},
    {"k 7 6 5 3",
     "2",
     {{7, "0000111", " 0 <-  7      ", 34},
      {6, "0000110", " 1 <-  6      ", 34},
      {5, "0000101", " 2 <-  5      ", 34},
      {3, "0000011", "       3 ->  4", 0}},
     "  7", "0000111", "ΚΕΡΔΙΖΕΙ"},
    {"x 1 1 6 endgame",
     "1",
     {{1, "0000001", "   -   1      ", 0}, {1, "0000001", "   -   1      ", 0}, {6, "0000110", "  1-   6      ", 35}},
     "  6", "0000110", "ΚΕΡΔΙΖΕΙ"},
    {"x 1 6 0 endgame",
     "1",
     {{1, "0000001", "   -   1      ", 0}, {6, "0000110", "  0-   6      ", 35}, {0, "0000000", "   -   0      ", 0}},
     "  7", "0000111", "ΚΕΡΔΙΖΕΙ"},
    {"x 1 0 1 1 lost",
     "1",
     {{1, "0000001", "  1-   1      ", 0},
      {0, "0000000", "  0-   0      ", 0},
      {1, "0000001", "  1-   1      ", 0},
      {1, "0000001", "  1-   1      ", 0}},
     "  1", "0000001", "ΧΑΝΕΙ"},
    {"x 1 1 0",
     "1",
     {{1, "0000001", "  0-   1      ", 35}, {1, "0000001", "  0-   1      ", 35}, {0, "0000000", "  1-   0      ", 0}},
     "  0", "0000000", "ΚΕΡΔΙΖΕΙ"},
    {"x 2 2 balancing",
     "1",
     {{2, "0000010", "       2 ->  2", 0}, {2, "0000010", "       2 ->  2", 0}},
     "  0", "0000000", "ΧΑΝΕΙ"},
    // Positions with a single non-zero number, and the end of a game.
    {"k 0 0 5",
     "2",
     {{0, "0000000", "       0 ->  5", 0}, {0, "0000000", "       0 ->  5", 0}, {5, "0000101", " 0 <-  5      ", 34}},
     "  5", "0000101", "ΚΕΡΔΙΖΕΙ"},
    {"x 0 0 5",
     "1",
     {{0, "0000000", "   -   0      ", 0}, {0, "0000000", "   -   0      ", 0}, {5, "0000101", "  1-   5      ", 35}},
     "  5", "0000101", "ΚΕΡΔΙΖΕΙ"},
    {"k 1 0 0",
     "2",
     {{1, "0000001", " 0 <-  1      ", 34}, {0, "0000000", "       0 ->  1", 0}, {0, "0000000", "       0 ->  1", 0}},
     "  1", "0000001", "ΚΕΡΔΙΖΕΙ"},
    {"x 1 0 0",
     "1",
     {{1, "0000001", "  1-   1      ", 0}, {0, "0000000", "  0-   0      ", 0}, {0, "0000000", "  0-   0      ", 0}},
     "  1", "0000001", "ΧΑΝΕΙ"},
    {"k 7", "2", {{7, "0000111", " 0 <-  7      ", 34}}, "  7", "0000111", "ΚΕΡΔΙΖΕΙ"},
    {"x 7", "1", {{7, "0000111", "  1-   7      ", 35}}, "  7", "0000111", "ΚΕΡΔΙΖΕΙ"},
    {"k 0 1", "2", {{0, "0000000", "       0 ->  1", 0}, {1, "0000001", " 0 <-  1      ", 34}}, "  1", "0000001",
     "ΚΕΡΔΙΖΕΙ"},
    {"x 0 1", "1", {{0, "0000000", "  0-   0      ", 0}, {1, "0000001", "  1-   1      ", 0}}, "  1", "0000001",
     "ΧΑΝΕΙ"},
    {"k 0 0 over", "2", {{0, "0000000", "       0      ", 0}, {0, "0000000", "       0      ", 0}}, "  0", "0000000",
     "ΧΑΝΕΙ"},
    {"x 0 over", "1", {{0, "0000000", "       0      ", 0}}, "  0", "0000000", "ΚΕΡΔΙΖΕΙ"},
};

}  // namespace

TEST_F(Analyser, ShowsBinaryColumnsExclusiveOrVerdictAndMarkedMoves) {
    for (const auto& pos : POSITIONS) {
        SCOPED_TRACE(pos.name);
        std::vector<int> numbers;
        for (const Entry& e : pos.entries) numbers.push_back(e.number);
        type_position(pos.variant_key, numbers);
        run_to_next_wait();

        const bool loses = std::string(pos.variant_key) == "1";
        EXPECT_NE(row(1).find(loses ? "τελευταίος ΧΑΝΕΙ" : "τελευταίος ΚΕΡΔΙΖΕΙ"), std::string::npos) << row(1);
        EXPECT_EQ(row(1, 51, 71), " 64 32 16  8  4  2  1");
        EXPECT_TRUE(colours(1, 1, 80, 0, 7));
        int r = 2;
        for (const Entry& e : pos.entries) {
            EXPECT_EQ(row(r, 34, 47), e.beside) << "row " << r;
            EXPECT_EQ(bits_shown(r), e.bits) << "row " << r;
            EXPECT_TRUE(colours(r, 40, 41, 0, 7)) << "row " << r;
            for (int c = 34; c <= 47; ++c) {
                const bool lit = (c >= 40 && c <= 41) || (e.highlight_first && (c == e.highlight_first || c == e.highlight_first + 1));
                EXPECT_TRUE(lit ? colours(r, c, c, 0, 7) : colours(r, c, c, 7, 0)) << "row " << r << " column " << c;
            }
            ++r;
        }
        EXPECT_EQ(row(r, 39, 41), pos.xor_shown);
        EXPECT_EQ(bits_shown(r), pos.xor_bits);
        EXPECT_NE(row(r).find("XOR"), std::string::npos);
        EXPECT_TRUE(colours(r, 1, 80, 0, 7));
        for (int blank = r + 1; blank <= 20; ++blank) EXPECT_EQ(row(blank), std::string(80, ' ')) << "row " << blank;

        EXPECT_NE(row(21).find(pos.outcome), std::string::npos) << row(21);
        EXPECT_NE(row(23).find("πατήστε 1"), std::string::npos) << row(23);
        EXPECT_TRUE(device.beeps().empty());
    }
}

TEST_F(Analyser, EighteenNumbersLeaveTheDialogRowsToTheVerdict) {
    type_position("2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 99});
    run_to_next_wait();
    EXPECT_EQ(row(19, 40, 41), "99");
    EXPECT_EQ(row(20, 39, 41), " 98");
    EXPECT_EQ(bits_shown(20), "1100010");
    EXPECT_NE(row(21).find("ΚΕΡΔΙΖΕΙ"), std::string::npos) << row(21);
    EXPECT_EQ(row(24), std::string(80, ' '));
}

// What the verdict says, word for word, where the position is a special one:
// a single number, or the end of a game with the winner named.
TEST_F(Analyser, TheExplanationFitsTheSinglePositionsAndTheEnd) {
    const struct {
        const char* variant_key;
        std::vector<int> numbers;
        const char* row21;
        const char* row22;
    } cases[] = {
        {"2", {0, 0, 5}, "Ένας μόνο αριθμός δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.",
         "Τον κάνει 0 και αντικαθιστά ο ίδιος τον τελευταίο αριθμό."},
        {"1", {0, 0, 5}, "Ένας μόνο αριθμός δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.",
         "Τον κάνει 1: ο αντίπαλος αναγκάζεται να αντικαταστήσει τον τελευταίο αριθμό."},
        {"1", {0, 1}, "Ένας μόνο αριθμός δεν είναι 0, ένα 1: ο παίκτης που έχει σειρά ΧΑΝΕΙ.",
         "Πρέπει να το κάνει 0, και αντικαθιστά έτσι ο ίδιος τον τελευταίο αριθμό."},
        {"2", {0, 0}, "Όλοι οι αριθμοί είναι 0: ο παίκτης που έχει σειρά ΧΑΝΕΙ.",
         "Το παιχνίδι τελείωσε: κέρδισε ο αντίπαλος, που έπαιξε τελευταίος."},
        {"1", {0}, "Όλοι οι αριθμοί είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.",
         "Το παιχνίδι τελείωσε: έχασε ο αντίπαλος, που έπαιξε τελευταίος."},
        // The endgame of "x" is still counted by its 1s, whatever the zeros.
        {"1", {1, 0, 1, 0}, "Μόνο 0 και 1, ζυγό πλήθος μονάδων: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.",
         "Κερδίζει κάνοντας 0 όποιο 1 θέλει: στον αντίπαλο μένει μονό πλήθος μονάδων."},
        // One number above 1 beside an even count of 1s: that number decides, not the 1s.
        {"1", {5, 1, 1}, "Ένας μόνο αριθμός μεγαλύτερος από 1: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.",
         "Αυτός ο αριθμός γίνεται 0 ή 1: στον αντίπαλο μένει μονό πλήθος μονάδων."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(row(21));
        type_position(c.variant_key, c.numbers);
        run_to_next_wait();
        EXPECT_EQ(row(21), c.row21 + std::string(80 - cp737::from_utf8(c.row21)->size(), ' '));
        EXPECT_EQ(row(22), c.row22 + std::string(80 - cp737::from_utf8(c.row22)->size(), ' '));
    }
}

// The new value of a changed number takes 0 and 99 and refuses what lies
// beyond them, as the question says.
TEST_F(Analyser, AChangedNumberTakesZeroToNinetyNine) {
    const struct {
        const char* value;
        bool taken;
    } cases[] = {{"0", true}, {"99", true}, {"100", false}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::size_t beeps_before = device.beeps().size();
        type_position("2", {3, 4, 5});
        device.type("3");
        device.type_line("2");
        device.type_line(c.value);
        if (!c.taken) device.type_line("7");  // asked again: a value that is taken
        run_to_next_wait();
        EXPECT_EQ(device.beeps().size() - beeps_before, c.taken ? 0u : 1u);
        EXPECT_EQ(row(3, 40, 41), c.taken ? format_number(2, std::stoi(c.value)) : " 7");
        EXPECT_EQ(row(23, 1, 24), "Για άλλη θέση πατήστε 1,");
    }
}

TEST_F(Analyser, RefusedAnswersBeepAndAskAgain) {
    device.set_answer_time(1'000'000);
    device.type("3");  // a two-way question: "3" is refused after the key is taken
    device.type("a");  // refused by the key choice itself
    device.type("2");
    for (const char* size : {"0", "19", "abc", "1e9", "2"}) device.type_line(size);
    for (const char* number : {"100", "-1", "5"}) device.type_line(number);
    for (const char* number : {"1e9", "7"}) device.type_line(number);
    run_to_next_wait();

    EXPECT_EQ(device.beeps().size(), 2u + 4u + 2u + 1u);
    EXPECT_EQ(row(2, 40, 41), " 5");
    EXPECT_EQ(row(3, 40, 41), " 7");
    EXPECT_EQ(row(4, 39, 41), "  2");
}

TEST_F(Analyser, AnotherPositionOrTheEnd) {
    type_position("2", {1, 1});
    device.type("x");
    device.type("1");
    type_position("1", {1, 1});
    device.type("2");
    run_analyser(con);  // returns: the end was chosen

    EXPECT_EQ(device.beeps().size(), 1u);
    EXPECT_TRUE(device.script_done());
    EXPECT_NE(row(1).find("τελευταίος ΧΑΝΕΙ"), std::string::npos) << row(1);
    EXPECT_EQ(row(2, 35, 41), " 0-   1");
    EXPECT_NE(row(21).find("ΚΕΡΔΙΖΕΙ"), std::string::npos) << row(21);
}

// After an analysis, "3" changes one number: its place (1 to the size) and
// its new value (0-99), each refused with a beep; the new analysis follows
// at once, and the question what next comes back.
TEST_F(Analyser, ChangingOneNumberShowsTheNewAnalysisAtOnce) {
    device.record_frames(true);
    type_position("2", {3, 4, 5});
    device.type("3");
    for (const char* place : {"0", "4", "1"}) device.type_line(place);
    for (const char* value : {"100", "-1", "1"}) device.type_line(value);
    run_to_next_wait();

    EXPECT_EQ(device.beeps().size(), 4u);
    EXPECT_EQ(row(2, 34, 47), "       1 ->  1") << "3 became 1: the exclusive-or is 0";
    EXPECT_EQ(row(3, 34, 47), "       4 ->  4");
    EXPECT_EQ(row(5, 39, 41), "  0");
    EXPECT_NE(row(21).find("σειρά ΧΑΝΕΙ"), std::string::npos) << row(21);
    EXPECT_EQ(row(23, 1, 45), "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2,");

    // The two questions as they stood, in the dialog area under the board.
    bool place_asked = false;
    bool value_asked = false;
    for (const Screen& f : device.frames()) {
        const std::string r21 = cp737::to_utf8(f.text(21));
        const std::string r22 = cp737::to_utf8(f.text(22));
        place_asked |= r21.starts_with("Ποιον αριθμό θέλετε να αλλάξετε;") &&
                       r22.starts_with("Σειρά ( Από 1 μέχρι 3 ) ? ") && cp737::to_utf8(f.text(2, 40, 41)) == " 3";
        value_asked |= r21.starts_with("Ο αριθμός της σειράς 1 είναι τώρα 3 ") &&
                       r22.starts_with("Νέα τιμή ( Από 0 μέχρι 99 ) ? ");
    }
    EXPECT_TRUE(place_asked);
    EXPECT_TRUE(value_asked);
}
