// What the game's screens say they mean, held against their cells: a table of
// screens with the answers they are given, the refusals among them, and the
// board, the analysis and the computer's move as the meanings state them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/meaning_json.h"
#include "game/moves.h"
#include "meaning_check.h"
#include "screen_fixture.h"
#include "screens/computer_move.h"
#include "screens/end_of_game.h"
#include "screens/person_turn.h"
#include "screens/setup.h"
#include "screens/title.h"

namespace {

struct Stated {
    MeaningKind kind;
    std::optional<MeaningRefusalReason> refusal;  // none: not a refusal
    std::string refused;                          // the answer refused, UTF-8
};

struct MeaningTest : ScreenTest {
    MeaningTest() { device.record_meanings(true); }

    // Each line of `keys` as typed; a text beginning with "!" is one key.
    void type(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            const std::string cp = cp737::from_utf8(k.substr(k.starts_with("!") ? 1 : 0)).value();
            if (k.starts_with("!")) {
                device.type(cp);
            } else {
                device.type_line(cp);
            }
        }
    }
    void run(const std::function<void()>& screens) { EXPECT_THROW(screens(), FakeDevice::ScriptExhausted); }

    const std::vector<FakeDevice::DescribedFrame>& stated() const { return device.described_frames(); }
    // The meanings stated, each held against its frame.
    std::vector<Stated> check_all() const {
        meaning_check::expect_all_match(device);
        std::vector<Stated> out;
        for (const auto& d : stated()) {
            const auto& r = d.meaning.refusal;
            out.push_back({d.meaning.kind, r ? std::optional(r->reason) : std::nullopt, r ? r->answer : ""});
        }
        return out;
    }
    void expect_stated(const std::vector<Stated>& expected) const {
        const std::vector<Stated> got = check_all();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("meaning " + std::to_string(i) + ": " + meaning_json(stated()[i].meaning).substr(0, 200));
            EXPECT_EQ(got[i].kind, expected[i].kind);
            EXPECT_EQ(got[i].refusal, expected[i].refusal);
            EXPECT_EQ(got[i].refused, expected[i].refused);
        }
    }
};

using enum MeaningKind;
using enum MeaningRefusalReason;
const std::nullopt_t NONE = std::nullopt;

TEST_F(MeaningTest, SetupQuestionsAndTheirRefusals) {
    // A key not offered, a "3" where only 1 and 2 are, an extended key, a size
    // out of range, a start of too few numbers that are not 0.
    type({"!7", "!3", "!1", "!4"});
    device.type_keys({extended_key(SCAN_UP)});
    type({"!2", "40", "3", "!2", "0", "0", "5", "1", "2", "3"});
    setup_new_game(con, g);
    expect_stated({
        {VARIANT_QUESTION, NONE, ""},
        {VARIANT_QUESTION, NOT_OFFERED, "7"},
        {VARIANT_QUESTION, NOT_OFFERED, "3"},
        {LEVEL_QUESTION, NONE, ""},
        {LEVEL_QUESTION, NOT_OFFERED, "4"},
        {LEVEL_QUESTION, NOT_OFFERED, ""},
        {SIZE_QUESTION, NONE, ""},
        {SIZE_QUESTION, OUT_OF_RANGE, "40"},
        {START_QUESTION, NONE, ""},
        {START_NUMBER_QUESTION, NONE, ""},
        {START_NUMBER_QUESTION, NONE, ""},
        {START_NUMBER_QUESTION, NONE, ""},
        {START_NUMBER_QUESTION, TOO_FEW_NONZERO, ""},
        {START_NUMBER_QUESTION, NONE, ""},
        {START_NUMBER_QUESTION, NONE, ""},
    });
    // The numbers typed so far stand on the board beside the question.
    const Meaning& third = stated()[14].meaning;
    ASSERT_EQ(third.numbers.size(), 2u);
    EXPECT_EQ(third.numbers[0].value, 1);
    EXPECT_EQ(third.numbers[1].value, 2);
    EXPECT_EQ(third.target->position, 3);
    EXPECT_EQ(third.range, (MeaningRange{0, MAX_NUMBER}));
    const Meaning& refused = stated()[12].meaning;
    ASSERT_EQ(refused.lines.size(), 1u);
    EXPECT_EQ(refused.lines[0].text, "Πρέπει να υπάρχουν τουλάχιστον 2 αριθμοί μη μηδενικοί.");
    EXPECT_EQ(stated()[7].meaning.range, (MeaningRange{MIN_SIZE, MAX_SIZE}));
}

TEST_F(MeaningTest, AnswersOfTheKeyQuestionsNameWhatTheyDo) {
    const struct {
        std::function<void()> ask;
        MeaningKind kind;
        std::vector<std::string> keys_and_means;  // key, means, key, means...
    } cases[] = {
        {[&] { show_title_screen(con), con.wait_key(); }, TITLE, {"\r", "help", "", "game"}},
        {[&] { show_help_page(con, 1), con.wait_key(); }, HELP_PAGE, {"", "next_page"}},
        {[&] { show_help_page(con, 4), con.wait_key(); }, HELP_PAGE, {"-", "previous_page", "", "game"}},
        {[&] { show_menu(con); }, MENU, {"", "game", "1", "analysis_program"}},
        {[&] { draw_board(con, g), ask_who_moves_first(con, g); },
         FIRST_MOVER_QUESTION,
         {"1", "person_first", "2", "computer_first"}},
        {[&] { ask_variant(con, g, Meaning{}); }, VARIANT_QUESTION, {"1", "last_mover_loses", "2", "last_mover_wins"}},
        {[&] { ask_same_or_new_start(con); }, REPLAY_QUESTION, {"1", "same_start", "2", "new_start"}},
    };
    set_start(Variant::LAST_MOVER_WINS, 3, {5, 6});
    for (const auto& c : cases) {
        const std::size_t before = stated().size();
        run(c.ask);
        ASSERT_EQ(stated().size(), before + 1);
        const Meaning& m = stated().back().meaning;
        SCOPED_TRACE(meaning_json(m).substr(0, 200));
        EXPECT_EQ(m.kind, c.kind);
        std::vector<std::string> got;
        for (const MeaningAnswer& a : m.answers) got.insert(got.end(), {a.key, a.means});
        EXPECT_EQ(got, c.keys_and_means);
        meaning_check::expect_matches(m, stated().back().frame);
    }
    // Each help page states its number and all its texts.
    EXPECT_EQ(stated()[2].meaning.page, 4);
    EXPECT_EQ(stated()[2].meaning.page_count, 4);
    EXPECT_GT(stated()[2].meaning.lines.size(), 10u);
}

TEST_F(MeaningTest, ThePlayersQuestionWithTheAnalysisRefusalsAndTheReplacement) {
    set_start(Variant::LAST_MOVER_WINS, 3, {12, 7, 9});
    con.clear_screen();
    draw_board(con, g);
    // A value not on the board, the analysis, the analysis again, a number,
    // a replacement out of range, then one in range.
    type({"77", "Α", "α", "12", "12", "3"});
    EXPECT_EQ(person_turn(con, g, marks), PersonTurnResult::PERSON_MOVED);
    expect_stated({
        {NUMBER_QUESTION, NONE, ""},
        {NUMBER_QUESTION, NOT_ON_BOARD, "77"},
        {NUMBER_QUESTION, NONE, ""},
        {NUMBER_QUESTION, ALREADY_SHOWN, "α"},
        {REPLACEMENT_QUESTION, NONE, ""},
        {REPLACEMENT_QUESTION, OUT_OF_RANGE, "12"},
    });
    const Meaning& asked = stated()[0].meaning;
    std::vector<std::string> means;
    for (const MeaningAnswer& a : asked.answers) means.push_back(a.means);
    EXPECT_EQ(means, (std::vector<std::string>{"analysis", "new_game"}));
    EXPECT_FALSE(asked.numbers[0].analysis);

    // 12 ^ 7 ^ 9 = 2: each number would need its value ^ 2, which wins where it is lower.
    const Meaning& analysed = stated()[2].meaning;
    ASSERT_EQ(analysed.numbers.size(), 3u);
    ASSERT_EQ(analysed.answers.size(), 1u);
    for (const MeaningNumber& n : analysed.numbers) {
        ASSERT_TRUE(n.analysis);
        const std::int16_t target = static_cast<std::int16_t>(n.value ^ 2);
        EXPECT_EQ(*n.analysis->value, target);
        EXPECT_EQ(n.analysis->kind, target < n.value ? MeaningAnalysisKind::WINS : MeaningAnalysisKind::NEEDS);
    }
    const Meaning& replacement = stated()[4].meaning;
    EXPECT_EQ(replacement.target, (MeaningTarget{1, 12, 2}));
    EXPECT_EQ(replacement.range, (MeaningRange{0, 11}));

    // The player's mark stays beside its row, with the old value, until the computer moves.
    run([&] {
        show_person_won(con, g, marks);
        wait_for_key_press(con);
    });
    const Meaning& result = stated().back().meaning;
    EXPECT_EQ(result.last_move, (MeaningMove{MeaningMover::PERSON, 1, 2, 12, 3, 75, "Π", 73}));
    meaning_check::expect_matches(result, stated().back().frame);
    show_computer_move(con, g, marks, Replacement{2, 0});
    EXPECT_FALSE(device.last_meaning()->last_move);
}

TEST_F(MeaningTest, TheComputersMoveAndItsMarkAtTheNextQuestion) {
    set_start(Variant::LAST_MOVER_WINS, 3, {12, 7, 9});
    con.clear_screen();
    draw_board(con, g);
    show_computer_move(con, g, marks, Replacement{1, 5});
    type({"7"});
    run([&] { person_turn(con, g, marks); });
    expect_stated({{COMPUTER_MOVE, NONE, ""}, {NUMBER_QUESTION, NONE, ""}, {REPLACEMENT_QUESTION, NONE, ""}});

    // As it begins: the old value on the board, the move it makes.
    const Meaning& moving = stated()[0].meaning;
    EXPECT_EQ(moving.move, (MeaningMove{MeaningMover::COMPUTER, 1, 2, 12, 5, BOARD_COLUMN, "C", 0}));
    EXPECT_EQ(moving.numbers[0].value, 12);
    // At the next question: the new value on the board, the old one and the
    // mark at the left of the row.
    const Meaning& after = stated()[1].meaning;
    EXPECT_EQ(after.numbers[0].value, 5);
    EXPECT_EQ(after.last_move, (MeaningMove{MeaningMover::COMPUTER, 1, 2, 12, 5, SLIDE_END_COLUMN, "C", 7}));
    // The player's choice wipes the mark.
    EXPECT_FALSE(stated()[2].meaning.last_move);
}

TEST_F(MeaningTest, TheResultWithItsFiguresAboveTheBoardAsItStands) {
    const struct {
        const char* name;
        bool person_won;
        int analyses;
        bool praised;  // the praise's line scrolls the screen up one row
    } cases[] = {
        {"praised", true, 0, true},
        {"two analyses", true, 2, false},
        {"computer won", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_start(Variant::LAST_MOVER_WINS, 3, {7, 5, 3, 1});
        g.person_moves = 4;
        g.analyses_requested = static_cast<std::int16_t>(c.analyses);
        con.clear_screen();
        draw_board(con, g);
        run([&] {
            if (c.person_won) {
                show_person_won(con, g, marks);
            } else {
                show_computer_won(con, g, marks);
            }
            wait_for_key_press(con);
        });
        const Meaning& m = stated().back().meaning;
        meaning_check::expect_matches(m, stated().back().frame);
        EXPECT_EQ(m.kind, RESULT);
        ASSERT_TRUE(m.result);
        EXPECT_EQ(m.result->outcome, c.person_won ? MeaningOutcome::PERSON_WON : MeaningOutcome::COMPUTER_WON);
        EXPECT_EQ(m.result->praised, c.praised);
        if (c.person_won) {
            EXPECT_EQ(m.result->figures, (std::vector<MeaningFigure>{{"moves", 4}, {"analyses", c.analyses}}));
        }
        // The whole board is stated, a row higher after the scroll, the header gone with it.
        ASSERT_EQ(m.numbers.size(), 4u);
        EXPECT_EQ(m.numbers[0].row, c.praised ? 1 : 2);
        EXPECT_EQ(m.header.has_value(), !c.praised);
    }
}

}  // namespace
