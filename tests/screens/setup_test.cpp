// The setup questions: their texts and places, refused answers with their
// beeps, hand entry with its checks, random starts, and who moves first.
#include <algorithm>
#include <string>
#include <vector>

#include "console/random.h"
#include "game/rounding.h"
#include "screen_fixture.h"
#include "screens/setup.h"

namespace {

// One answer: a single key batch, or a typed line ended by Enter.
struct Answer {
    // Picks the queue call in Setup::answer: type_line when true, type when false.
    bool line;
    std::string text;
};
// K is for questions answered by one key, L for those that read a whole line. The text is UTF-8 in
// both and is converted when it is queued.
Answer K(std::string k) { return {false, std::move(k)}; }
Answer L(std::string l) { return {true, std::move(l)}; }

const std::string BLANK_ROW(80, ' ');

// A UTF-8 text padded with blanks to the 80 columns of a row.
std::string full_row(const std::string& utf8) {
    // The padding is counted in code page 737 characters, one per column, because a Greek letter
    // takes two bytes in UTF-8. "πατήστε" is 14 bytes but 7 columns, so it gets 73 blanks. The
    // text must not exceed 80 columns: the unsigned subtraction would wrap.
    const std::size_t length = cp737::from_utf8(utf8).value().size();
    return utf8 + std::string(80 - length, ' ');
}

}  // namespace

// Each test queues its answers first and then runs the setup, which reads them from the fake
// device. Device, console and g live for the whole test, so a loop over cases starts each run with
// what the previous one left.
struct Setup : ScreenTest {
    void answer(const std::vector<Answer>& answers) {
        for (const Answer& a : answers) {
            const std::string cp = cp737::from_utf8(a.text).value();
            if (a.line) {
                device.type_line(cp);
            } else {
                device.type(cp);
            }
        }
    }
    // false when the setup was still waiting for an answer as the script ran out.
    bool run() {
        // Running out of answers is the normal way to stop at a question: the exception leaves the
        // screen as it was while the setup waited, ready to be read back. Other exceptions pass
        // through and fail the test.
        try {
            setup_new_game(con, g);
            return true;
        } catch (const FakeDevice::ScriptExhausted&) {
            return false;
        }
    }
    // Counts since the start of the test, so loops over several cases compare differences from a
    // count taken before each case.
    int beeps() const { return static_cast<int>(device.beeps().size()); }
    // Position 1 sits in element 1, so element 0 is skipped and g.size elements are taken from
    // there.
    std::vector<int> start_numbers() const {
        return {g.start_numbers.begin() + 1, g.start_numbers.begin() + 1 + g.size};
    }
    // Both end rows are included.
    void expect_rows_blank(int first, int last) const {
        for (int r = first; r <= last; ++r) EXPECT_EQ(row(r), BLANK_ROW) << "row " << r;
    }
};

// ---- The screen while each question waits ----------------------------------

struct QuestionCase {
    const char* name;
    // These must fall one answer short of the waiting question; a further answer would move the
    // setup on to the next one.
    std::vector<Answer> before;  // answers given before the question shows
    const char* row21;
    const char* row22;
    const char* row23;
    // Total over all the answers in before, not just those to the last question.
    int beeps;
};

// ctest's lines name the case, not the bytes of the object.
void PrintTo(const QuestionCase& q, std::ostream* os) { *os << q.name; }

struct SetupQuestion : Setup, ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SetupQuestion, StandsInTheDialogAreaOnAnOtherwiseBlankScreen) {
    const QuestionCase& q = GetParam();
    answer(q.before);
    // The script is meant to run out here. Were the setup to finish, the question would be gone
    // and the row checks pointless, hence ASSERT.
    ASSERT_FALSE(run());
    expect_rows_blank(1, 20);
    EXPECT_EQ(row(21), full_row(q.row21));
    EXPECT_EQ(row(22), full_row(q.row22));
    EXPECT_EQ(row(23), full_row(q.row23));
    expect_rows_blank(24, 25);
    EXPECT_TRUE(colours(21, 1, 80, 7, 0) && colours(22, 1, 80, 7, 0) && colours(23, 1, 80, 7, 0));
    EXPECT_EQ(beeps(), q.beeps);
}

const char* const VARIANT_1 = "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:";
// The four blanks make up for the shorter word: "ΝΑ ΧΑΝΕΙ," is 9 columns and "ΝΑ ΚΕΡΔΙΖΕΙ," is 12,
// so "πατήστε" begins at column 14 in both rows.
const char* const VARIANT_2 = "ΝΑ ΧΑΝΕΙ,    πατήστε 1";
const char* const VARIANT_3 = "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2";
const char* const SIZE_1 = "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;";
const char* const SIZE_2 = "Από 2 μέχρι 18? ";
const char* const START_1 = "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1";
const char* const START_2 =
    "                                               Αλλιώς πατήστε 2";
// Stands on row 22, not 21: row 21 is kept for the message after a pass with too few non-zero
// numbers.
const char* const NUMBER_1 = "Αριθμός 1 ( Από 0 μέχρι 99 ) ? ";

// The scripts follow the order of the questions: variant key, level key, size line, start key,
// then the numbers. {2, 1, 5, 2} thus stops at the first number of five. The names become part of
// the test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Questions, SetupQuestion,
    ::testing::Values(
        QuestionCase{"Variant", {}, VARIANT_1, VARIANT_2, VARIANT_3, 0},
        // A key outside 1-3 beeps with nothing changed; "3" beeps and reprints.
        QuestionCase{"VariantAfterRefusedKeys", {K("a"), K("3"), K("0")}, VARIANT_1, VARIANT_2, VARIANT_3, 3},
        QuestionCase{"Level",
                     {K("1")},
                     "Για χαμηλή στάθμη, πατήστε 1",
                     "Για μεσαία,        πατήστε 2",
                     "Για υψηλή,         πατήστε 3",
                     0},
        QuestionCase{"Size", {K("2"), K("1")}, SIZE_1, SIZE_2, "", 0},
        // The refused answer vanished with the blanked dialog area.
        QuestionCase{"SizeAfterRefusal", {K("2"), K("1"), L("abc")}, SIZE_1, SIZE_2, "", 1},
        QuestionCase{"Start", {K("2"), K("1"), L("5")}, START_1, START_2, "", 0},
        QuestionCase{"StartAfterThree", {K("2"), K("1"), L("5"), K("3")}, START_1, START_2, "", 1},
        QuestionCase{"FirstNumber", {K("2"), K("1"), L("5"), K("2")}, "", NUMBER_1, "", 0},
        QuestionCase{"FirstNumberAfterRefusals",
                     {K("2"), K("1"), L("5"), K("2"), L("100"), L("-1")},
                     "",
                     NUMBER_1,
                     "",
                     2}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Setup, StartQuestionLinesUpItsTwoKeys) {
    answer({K("2"), K("1"), L("5")});
    ASSERT_FALSE(run());
    // Columns 55 to 61 are the seven letters of "πατήστε"; full-row comparisons alone would not
    // show that the two texts agree with each other.
    EXPECT_EQ(row(21, 55, 61), "πατήστε");
    EXPECT_EQ(row(22, 55, 61), "πατήστε");
}

// ---- Variant and level keys -------------------------------------------------

struct KeyCase {
    // Refused keys come first and the accepted key last, here and in level_keys.
    std::vector<Answer> variant_keys;
    std::vector<Answer> level_keys;
    Variant variant;
    Level level;
    int limit;
    // Sum over both questions: in the last case "x" and "3" are refused for the variant, "0" and
    // "4" for the level, which makes 4.
    int beeps;
};

TEST_F(Setup, VariantAndLevelKeysSetTheSettings) {
    const KeyCase cases[] = {
        {{K("1")}, {K("1")}, Variant::LAST_MOVER_LOSES, 1, 3, 0},
        {{K("2")}, {K("2")}, Variant::LAST_MOVER_WINS, 2, 7, 0},
        {{K("3"), K("2")}, {K("3")}, Variant::LAST_MOVER_WINS, 3, 99, 1},
        {{K("x"), K("3"), K("1")}, {K("0"), K("4"), K("3")}, Variant::LAST_MOVER_LOSES, 3, 99, 4},
    };
    for (const KeyCase& c : cases) {
        const int beeps_before = beeps();
        answer(c.variant_keys);
        answer(c.level_keys);
        // A size of 4 and a random start finish the setup without any typed numbers.
        answer({L("4"), K("1")});
        ASSERT_TRUE(run());
        EXPECT_EQ(g.variant, c.variant);
        EXPECT_EQ(g.level, c.level);
        EXPECT_EQ(g.perfect_play_limit, c.limit);
        EXPECT_EQ(g.size, 4);
        EXPECT_EQ(beeps() - beeps_before, c.beeps);
    }
}

// ---- Size answers -----------------------------------------------------------

struct SizeCase {
    std::vector<Answer> answers;
    int size;
    int beeps;
};

// The range is checked after rounding: "18.6" becomes 19 and is refused, "1.6" becomes 2 and is
// accepted. In the first case the seven answers before "1.6" each beep, the empty line and the
// letter among them.
TEST_F(Setup, SizeAnswersOutsideTwoToEighteenAreRefused) {
    device.set_answer_time(1'000'000);
    const SizeCase cases[] = {
        {{L("1"), L("19"), L("18.6"), L("a"), L("100000"), L(""), L("-3"), L("1.6")}, 2, 7},
        {{L("18.4")}, 18, 0},
        {{L("2")}, 2, 0},
        {{L("18")}, 18, 0},
        {{L("18.5")}, 18, 0},  // halves go to the even neighbour
    };
    for (const SizeCase& c : cases) {
        const int beeps_before = beeps();
        answer({K("2"), K("3")});
        answer(c.answers);
        // The random start ends the run; the size must have been accepted by then, or this "1"
        // would be taken as part of a size answer.
        answer({K("1")});
        ASSERT_TRUE(run());
        EXPECT_EQ(g.size, c.size);
        EXPECT_EQ(beeps() - beeps_before, c.beeps) << "size " << c.size;
    }
}

// ---- Numbers typed by hand --------------------------------------------------

struct HandCase {
    // Refused lines are mixed in, so there can be more answers than numbers. In the second case
    // "100", "-1" and "99999" beep, while "a" counts as 0 and fills position 2 without a beep.
    std::vector<Answer> answers;
    std::vector<int> numbers;
    int beeps;
    CollectionStats stats;  // sum, nonzero, above_one, max, xor
};

TEST_F(Setup, HandEntryRefusesNumbersOutsideZeroTo99AndCountsTheStart) {
    const HandCase cases[] = {
        {{L("4"), L("1"), L("1")}, {4, 1, 1}, 0, {6, 3, 1, 4, 4}},
        {{L("100"), L("-1"), L("99"), L("a"), L("99999"), L("7")}, {99, 0, 7}, 3, {106, 2, 2, 99, 99 ^ 7}},
        {{L("0"), L("1"), L("1")}, {0, 1, 1}, 0, {2, 2, 0, 1, 0}},
    };
    for (const HandCase& c : cases) {
        // Left over from a game with 18 numbers.
        g.start_numbers.fill(50);
        // Both arrays are filled, since the setup has to clear the unused positions in each of
        // them.
        g.current_numbers.fill(50);
        const int beeps_before = beeps();
        answer({K("1"), K("2"), L("3"), K("2")});
        answer(c.answers);
        ASSERT_TRUE(run());
        EXPECT_EQ(start_numbers(), c.numbers);
        EXPECT_EQ(beeps() - beeps_before, c.beeps);
        // The five fields are gathered in the order of CollectionStats so that one comparison
        // covers them. For 4, 1, 1 that is sum 6, three non-zero, one above one, maximum 4 and xor
        // 4 ^ 1 ^ 1 = 4.
        EXPECT_EQ(CollectionStats({g.start_sum, g.start_nonzero, g.start_above_one, g.start_max, g.start_xor}),
                  c.stats);
        // The collection has 3 numbers, so position 4 is the first that must have lost its 50.
        for (std::int16_t p = 4; p <= MAX_SIZE; ++p) {
            EXPECT_EQ(g.start_numbers[index_of(p)], 0);
            EXPECT_EQ(g.current_numbers[index_of(p)], 0);
        }
    }
}

// Four numbers are wanted and two are typed, so the setup stops at the third question with the
// board half filled.
TEST_F(Setup, EachTypedNumberAppearsInItsBoardCellAtOnce) {
    answer({K("2"), K("1"), L("4"), K("2"), L("42"), L("7")});
    ASSERT_FALSE(run());
    // Position p stands on row p + 1, right-aligned in columns 40 and 41. The neighbouring columns
    // are read too, to show that the swapped colours cover just those two cells.
    EXPECT_EQ(row(2, 39, 42), " 42 ");
    EXPECT_EQ(row(3, 39, 42), "  7 ");
    EXPECT_TRUE(colours(2, 40, 41, 0, 7) && colours(3, 40, 41, 0, 7));
    EXPECT_TRUE(colours(2, 39, 39, 7, 0) && colours(2, 42, 42, 7, 0));
    EXPECT_EQ(row(4), BLANK_ROW);
    EXPECT_EQ(row(22), full_row("Αριθμός 3 ( Από 0 μέχρι 99 ) ? "));
}

// 0, 5, 0 has a single non-zero number, so the pass is refused as a whole after its last number,
// with one beep.
TEST_F(Setup, FewerThanTwoNonZeroNumbersClearTheScreenAndStartAgain) {
    answer({K("1"), K("1"), L("3"), K("2"), L("0"), L("5"), L("0")});
    ASSERT_FALSE(run());
    EXPECT_EQ(beeps(), 1);
    expect_rows_blank(1, 20);  // the numbers of the failed pass are gone
    EXPECT_EQ(row(21), full_row("Πρέπει να υπάρχουν τουλάχιστον 2 αριθμοί μη μηδενικοί."));
    EXPECT_EQ(row(22), full_row(NUMBER_1));
    expect_rows_blank(23, 25);
}

// Three passes of three numbers: 0 5 0 and 0 3 0 are refused, 2 3 0 is accepted. The statistics
// must come from the last pass alone: 2 + 3 = 5, where a sum carried through all passes would be
// 13.
TEST_F(Setup, AFailedPassIsTakenAgainFromPositionOneUntilTwoAreNonZero) {
    answer({K("1"), K("1"), L("3"), K("2"), L("0"), L("5"), L("0")});
    answer({L("0"), L("3"), L("0")});
    answer({L("2"), L("3"), L("0")});
    ASSERT_TRUE(run());
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(start_numbers(), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(g.start_nonzero, 2);
    EXPECT_EQ(g.start_above_one, 2);
    EXPECT_EQ(g.start_max, 3);
    EXPECT_EQ(g.start_sum, 5);
    EXPECT_EQ(g.start_xor, 1);
    // The message went with the first number of the new pass; the last pass is on the board.
    expect_rows_blank(21, 23);
    EXPECT_EQ(row(2, 40, 41), " 2");
    EXPECT_EQ(row(3, 40, 41), " 3");
    EXPECT_EQ(row(4, 40, 41), " 0");
}

// ---- Random starts ----------------------------------------------------------

TEST_F(Setup, RandomStartDrawsEveryNumberInTheLevelsRangeAndShowsNothing) {
    // A level draws from 1 to span + 1, so the spans give 1 to 7, 1 to 15 and 1 to 99.
    const struct {
        const char* level_key;
        int span;
    } levels[] = {{"1", 6}, {"2", 14}, {"3", 98}};
    for (const auto& level : levels) {
        int lowest = 99;
        int highest = 0;
        // The console and a second generator get the same seed once per level, not per game. The
        // 20 games then use one long sequence, and a single extra or missing draw in the setup
        // would shift the comparisons after it.
        con.seed_random(1234);
        Random same;
        same.seed(1234);
        for (int game = 0; game < 20; ++game) {
            device.record_frames(true);
            // Marks where this game's frames begin, so that earlier frames are not checked again.
            const std::size_t first_frame = device.frames().size();
            answer({K("2"), K(level.level_key), L("18"), K("1")});
            ASSERT_TRUE(run());
            for (std::int16_t p = 1; p <= 18; ++p) {
                const int n = g.start_numbers[index_of(p)];
                // With span 6, a unit of 0.5 gives 4 and 0.95 gives 6.7, rounded to 7. The
                // expected numbers are drawn in position order, so the setup has to draw in that
                // order too.
                EXPECT_EQ(n, static_cast<int>(round_half_even(level.span * same.next_unit() + 1)));
                EXPECT_TRUE(n >= 1 && n <= level.span + 1) << n;
                lowest = std::min(lowest, n);
                highest = std::max(highest, n);
            }
            // The smallest draw is 1, so a random start has no zeros and needs no second pass.
            EXPECT_EQ(g.start_nonzero, 18);
            EXPECT_EQ(CollectionStats({g.start_sum, g.start_nonzero, g.start_above_one, g.start_max, g.start_xor}),
                      compute_stats(g.start_numbers, g.size));
            // Only the questions were ever shown; the board comes later.
            for (std::size_t f = first_frame; f < device.frames().size(); ++f) {
                for (int r = 1; r <= 20; ++r) ASSERT_EQ(device.frames()[f].text(r), BLANK_ROW);
            }
            expect_rows_blank(1, 25);
        }
        // Both ends come up (half as often as the values between) in 360 draws of 7 or 15 values.
        if (level.span < 98) {
            EXPECT_EQ(lowest, 1);
            EXPECT_EQ(highest, level.span + 1);
        }
    }
}

// ---- Who moves first --------------------------------------------------------

TEST_F(Setup, WhoMovesFirstQuestion) {
    // Called directly with nothing queued, so the exception itself shows that the question was
    // waiting; the text stays on the screen for the checks below.
    EXPECT_THROW(ask_who_moves_first(con, g), FakeDevice::ScriptExhausted);
    EXPECT_EQ(row(21), full_row("Για να παίξει πρώτος ο παίκτης πατήστε 1"));
    EXPECT_EQ(row(22), full_row("                        Αλλιώς πατήστε 2"));
    EXPECT_EQ(row(21, 32, 38), "πατήστε");
    EXPECT_EQ(row(22, 32, 38), "πατήστε");
    EXPECT_EQ(row(23), BLANK_ROW);
}

TEST_F(Setup, WhoMovesFirstAnswers) {
    const struct {
        std::vector<Answer> keys;
        FirstMover result;
        // Keys other than "1" and "2" beep and the question waits on: "3", "a", "3" give 3 beeps
        // before "2" is taken.
        int beeps;
    } cases[] = {
        {{K("1")}, FirstMover::PERSON, 0},
        {{K("2")}, FirstMover::COMPUTER, 0},
        {{K("3"), K("a"), K("3"), K("2")}, FirstMover::COMPUTER, 3},
    };
    for (const auto& c : cases) {
        const int beeps_before = beeps();
        answer(c.keys);
        EXPECT_EQ(ask_who_moves_first(con, g), c.result);
        EXPECT_EQ(beeps() - beeps_before, c.beeps);
        // The accepted answer also blanks the dialog area.
        expect_rows_blank(21, 23);
    }
}
