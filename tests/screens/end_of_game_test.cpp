// The end of a game: result texts (with the scroll the praise line causes),
// the key wait and the replay question.
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/board.h"
#include "screens/end_of_game.h"
#include "support/key_list.h"

namespace {

// Characters are counted by skipping UTF-8 continuation bytes, whose top two bits are 10: Π is CE
// A0, and only the CE counts. The text must not be longer than `width`, because a negative
// difference would become a huge size in the cast.
std::string padded(const std::string& utf8, int width = SCREEN_COLUMNS) {
    int chars = 0;
    for (char c : utf8) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return utf8 + std::string(static_cast<std::size_t>(width - chars), ' ');
}

// Counts characters, not bytes, so that the result can serve as a screen column in
// expect_result_lines.
int length_of(const std::string& utf8) {
    int chars = 0;
    for (char c : utf8) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars;
}

// The parentheses matter: braces would make a string of two characters.
const std::string BLANK_ROW(SCREEN_COLUMNS, ' ');
// The blank at the end is part of the printed text: length_of counts it, so its cell must have the
// result colours too.
const std::string WON_4 = "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 4 ";
const std::string NO_ANALYSIS = "Δεν ζητήσατε ούτε μια ανάλυση.";
const std::string PRAISE = "Παίζετε πολύ δυνατό παιχνίδι.";
const std::string PROMPT = "Πατήστε ένα κουμπί για συνέχιση.";

struct EndOfGame : ScreenTest {
    // No moves are played. The board shows the starting numbers, and a test that needs move or
    // analysis counts sets them in `g` afterwards.
    void finished_game(Variant variant, Level level, const std::vector<int>& numbers) {
        set_start(variant, level, numbers);
        con.clear_screen();
        draw_board(con, g);
    }
    // The lines from `first_row` on in black on light grey, the rest of each row normal.
    void expect_result_lines(int first_row, const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int r = first_row + static_cast<int>(i);
            const int n = length_of(lines[i]);
            EXPECT_EQ(row(r), padded(lines[i])) << r;
            // PROMPT, for example, has 32 characters: columns 1 to 32 must be black on light grey,
            // 33 to 80 normal.
            EXPECT_TRUE(colours(r, 1, n, 0, 7)) << r;
            EXPECT_TRUE(colours(r, n + 1, 80, 7, 0)) << r;
        }
    }
    // Prints a letter to learn which colours the console was left with. This overwrites a cell of
    // row 25, so it has to come after any check of that row.
    void expect_resting_colours() {
        con.move_cursor(25, 1);
        con.print_text("z");
        EXPECT_TRUE(colours(25, 1, 1, 7, 0));
    }
};

TEST_F(EndOfGame, PraiseLineScrollsTheScreenUpOneRow) {
    finished_game(Variant::LAST_MOVER_WINS, 3, {7, 5, 3, 1});
    g.person_moves = 4;
    show_person_won(con, g, marks);
    EXPECT_EQ(device.beeps().size(), 1u);
    // The first line stands on row 20, one above the 21 of the results without praise, because the
    // scroll carried it up.
    expect_result_lines(20, {WON_4, NO_ANALYSIS, PRAISE, PROMPT});
    EXPECT_EQ(row(24), BLANK_ROW);
    EXPECT_TRUE(colours(24, 1, 80, 0, 7));  // the light grey bar
    EXPECT_EQ(row(25), BLANK_ROW);
    EXPECT_TRUE(colours(25, 1, 80, 7, 0));
    // The header bar has left; the numbers and the banner moved up a row.
    EXPECT_EQ(row(1), padded(std::string(39, ' ') + " 7"));
    EXPECT_TRUE(colours(1, 1, 39, 7, 0));
    EXPECT_EQ(con.screen().text(5), std::string(BANNER_LINE));
    expect_resting_colours();
}

TEST_F(EndOfGame, ResultsWithoutPraise) {
    // The praised game above starts from 7, 5, 3, 1 at level 3 with no analyses; the names tell
    // what is different here.
    const struct {
        const char* name;
        Level level;
        std::vector<int> numbers;
        int analyses;
        int moves;
        std::vector<std::string> lines;
    } cases[] = {
        {"three non-zero", 3, {7, 5, 3, 0}, 0, 4, {WON_4, NO_ANALYSIS, PROMPT}},
        {"one above one", 3, {1, 1, 1, 99}, 0, 4, {WON_4, NO_ANALYSIS, PROMPT}},
        {"largest 6", 3, {6, 5, 3, 2}, 0, 4, {WON_4, NO_ANALYSIS, PROMPT}},
        {"level 2", 2, {7, 5, 3, 1}, 0, 4, {WON_4, NO_ANALYSIS, PROMPT}},
        {"two analyses", 3, {7, 5, 3, 1}, 2, 4, {WON_4, "Πλήθος αναλύσεων που ζητήσατε: 2 ", PROMPT}},
        {"no moves", 3, {1, 1, 1}, 0, 0,
         {"ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 0 ", NO_ANALYSIS, PROMPT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.pass_time(1'000'000);  // one game after another, each beep heard
        finished_game(Variant::LAST_MOVER_LOSES, c.level, c.numbers);
        g.person_moves = static_cast<std::int16_t>(c.moves);
        g.analyses_requested = static_cast<std::int16_t>(c.analyses);
        show_person_won(con, g, marks);
        expect_result_lines(21, c.lines);
        EXPECT_EQ(row(24), BLANK_ROW);
        // Without the scroll no grey bar appears on row 24.
        EXPECT_TRUE(colours(24, 1, 80, 7, 0));
        EXPECT_EQ(row(1, 20, 28), "Ο παίκτης");  // no scroll
    }
    // The device is shared by the whole loop, so this is the total: one beep for each of the six
    // cases.
    EXPECT_EQ(device.beeps().size(), 6u);
    expect_resting_colours();
}

TEST_F(EndOfGame, ComputerWon) {
    finished_game(Variant::LAST_MOVER_WINS, 3, {7, 5, 3, 1});
    show_computer_won(con, g, marks);
    EXPECT_EQ(device.beeps().size(), 1u);
    expect_result_lines(21, {"Λυπούμαι. Δεν προσέξατε πολύ.", PROMPT});
    // The computer's result has two lines, on rows 21 and 22, so row 23 stays empty.
    EXPECT_EQ(row(23), BLANK_ROW);
    EXPECT_EQ(row(1, 20, 28), "Ο παίκτης");
    expect_resting_colours();
}

// Keys typed during the last move's display are dropped; the key pressed
// afterwards, and any typed with it, end the wait.
TEST_F(EndOfGame, KeyWaitIgnoresKeysTypedAheadAndConsumesTheKeyPressed) {
    // Both keys arrive within the pause of 1.5 seconds below, at 0.5 and 0.9 seconds, and so are
    // already waiting when the key wait starts.
    device.type_at(500000, character_key('x'));
    device.type_at(900000, extended_key(SCAN_F1));
    con.pause_seconds(1.5);
    // These two keys arrive together and form one answer; the "c" is a separate, later one.
    device.type_keys(key_list({"b", extended_key(SCAN_F1)}));
    device.type("c");
    const int frames = device.frames_presented();
    wait_for_key_press(con);
    EXPECT_GT(device.frames_presented(), frames);  // the screen was shown for the wait
    // The F1 typed along with the "b" must be gone as well, or it would answer the next question.
    EXPECT_FALSE(con.key_waiting());
    EXPECT_EQ(con.wait_key(), character_key('c'));
}

TEST_F(EndOfGame, ReplayQuestionOnACleanScreen) {
    for (const auto& [key, replay] : {std::pair{"1", Replay::SAME_START}, std::pair{"2", Replay::NEW_START}}) {
        finished_game(Variant::LAST_MOVER_WINS, 3, {7, 5, 3, 1});
        device.type(key);
        EXPECT_EQ(ask_same_or_new_start(con), replay);
        // The frame shown while the key was awaited. The live screen no longer has the question,
        // as the check of rows 21 to 23 below shows.
        const Screen& asked = device.last_frame();
        for (int r = 1; r <= 25; ++r) {
            const std::string text = cp737::to_utf8(asked.text(r));
            if (r == 21) {
                EXPECT_EQ(text, padded("Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1"));
            } else if (r == 22) {
                // The 26 blanks align the two offers: the 1 and the 2 both stand in column 52.
                EXPECT_EQ(text, padded(std::string(26, ' ') + "Για νέα αφετηρία πατήστε 2"));
            } else {
                EXPECT_EQ(text, BLANK_ROW) << r;
            }
        }
        for (int r = 21; r <= 23; ++r) EXPECT_EQ(row(r), BLANK_ROW) << key;
        EXPECT_TRUE(colours(21, 1, 80, 7, 0) && colours(22, 1, 80, 7, 0));
    }
    // Covers both rounds: an accepted key makes no sound.
    EXPECT_TRUE(device.beeps().empty());
}

TEST_F(EndOfGame, ReplayQuestionRefuses3AndLettersWithABeep) {
    device.type("3");
    device.type("x");
    device.type("ν"_cp);
    device.type("2");
    // The 3, the x and the ν are refused in turn, and the 2 ends the question.
    EXPECT_EQ(ask_same_or_new_start(con), Replay::NEW_START);
    EXPECT_EQ(device.beeps().size(), 3u);
    EXPECT_EQ(cp737::to_utf8(device.last_frame().text(22)), padded(std::string(26, ' ') + "Για νέα αφετηρία πατήστε 2"));
    EXPECT_TRUE(device.script_done());
}

}  // namespace
