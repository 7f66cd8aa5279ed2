// The seed from the clock, and the flow of screens on the fake device.
#include <gtest/gtest.h>

#include "app/run_program.h"
#include "screens/board.h"
#include "support/fake_console_test.h"

// The time is rounded to the nearest second before the seed is computed: 50 hundredths or more add
// a second and carry on into minutes and hours, while 49 add nothing. Then only the units digit of
// the hour counts, so 01:05:07 and 11:05:07 both give 1 * 5 * 7 + 1 = 36. A zero factor leaves the
// seed at 1.
TEST(SeedFromClock, UnitsOfTheHourTimesMinutesTimesSecondsPlusOne) {
    const struct {
        TimeOfDay time;
        int seed;
    } cases[] = {
        {{10, 15, 30, 0}, 1},      // units digit of the hour 0
        {{13, 59, 59, 70}, 1},     // reads 14:00:00
        {{9, 59, 59, 0}, 31330},   // the largest seed
        {{21, 30, 15, 0}, 451},
        {{1, 5, 7, 0}, 36},
        {{11, 5, 7, 0}, 36},
        {{23, 59, 59, 50}, 1},     // reads 00:00:00
        {{9, 59, 58, 49}, 9 * 59 * 58 + 1},
        {{9, 58, 59, 50}, 9 * 59 * 0 + 1},  // carries into the minutes: 09:59:00
    };
    for (const auto& c : cases)
        EXPECT_EQ(seed_from_clock(c.time), c.seed)
            << c.time.hour << ":" << c.time.minute << ":" << c.time.second << "." << c.time.hundredths;
}

namespace {

// The clock is fixed at 21:30:15, which makes the seed 1 * 30 * 15 + 1 = 451; the start-up test
// relies on that number.
struct Flow : FakeConsoleTest {
    Flow() : FakeConsoleTest(TimeOfDay{21, 30, 15, 0}) {}
    GameState g;
    BoardMarks marks;

    bool row_blank(int r) const { return row_cp737(r) == std::string(80, ' '); }

    // Runs the program until the script runs out; returns how it stopped.
    enum class End { SCRIPT_EXHAUSTED, STOPPED, HANDED_OVER };
    // The program is stopped by exceptions, and each expected one becomes an End value. Any other,
    // such as ProgramStartFailed, passes through and fails the test.
    End run() {
        try {
            run_program(con, g);
        } catch (const FakeDevice::ScriptExhausted&) {
            return End::SCRIPT_EXHAUSTED;
        } catch (const StopRequested&) {
            return End::STOPPED;
        } catch (const FakeDevice::ProgramStarted& r) {
            handed_over_to = r.file_name;
            return End::HANDED_OVER;
        }
        // An ordinary return of run_program counts as SCRIPT_EXHAUSTED too.
        return End::SCRIPT_EXHAUSTED;
    }
    std::string handed_over_to;
};

}  // namespace

// No keys are typed, so the run ends at the first wait. The next number drawn must equal the first
// one of a fresh generator seeded with 451, which also requires that start-up draws none itself.
TEST_F(Flow, StartUpSeedsFromTheClockOnce) {
    run();
    Random expected;
    expected.seed(451);
    EXPECT_EQ(con.random_unit(), expected.next_unit());
}

// An extended key is not the character with the same code: extended 13 on the title leads to the
// menu and not to the help, and extended '-' on page 3 goes forward to 4, not back to 2.
TEST_F(Flow, StepsFollowTheTable) {
    GameState state;
    const struct {
        FlowPosition at;
        std::vector<Key> keys;
        FlowPosition next;
    } cases[] = {
        {{ScreenStep::STEP_TITLE, 0}, {KEY_ENTER}, {ScreenStep::STEP_HELP_PAGE, 1}},
        {{ScreenStep::STEP_TITLE, 0}, {KEY_ESC}, {ScreenStep::STEP_MENU, 0}},
        {{ScreenStep::STEP_TITLE, 0}, {character_key('a')}, {ScreenStep::STEP_MENU, 0}},
        {{ScreenStep::STEP_TITLE, 0}, {extended_key(SCAN_F1)}, {ScreenStep::STEP_MENU, 0}},
        {{ScreenStep::STEP_TITLE, 0}, {extended_key(13)}, {ScreenStep::STEP_MENU, 0}},
        {{ScreenStep::STEP_HELP_PAGE, 1}, {character_key('-')}, {ScreenStep::STEP_HELP_PAGE, 2}},
        {{ScreenStep::STEP_HELP_PAGE, 2}, {character_key('-')}, {ScreenStep::STEP_HELP_PAGE, 1}},
        {{ScreenStep::STEP_HELP_PAGE, 3}, {KEY_ENTER}, {ScreenStep::STEP_HELP_PAGE, 4}},
        {{ScreenStep::STEP_HELP_PAGE, 4}, {character_key('-')}, {ScreenStep::STEP_HELP_PAGE, 3}},
        {{ScreenStep::STEP_HELP_PAGE, 4}, {character_key('x')}, {ScreenStep::STEP_MENU, 0}},
        {{ScreenStep::STEP_HELP_PAGE, 3}, {extended_key('-')}, {ScreenStep::STEP_HELP_PAGE, 4}},
    };
    // The cases share one device and state, so each step has to use up its key, or the next case
    // would read the leftover.
    for (const auto& c : cases) {
        device.type_keys(c.keys);
        EXPECT_EQ(run_step(con, state, marks, c.at), c.next)
            << static_cast<int>(c.at.step) << " page " << c.at.help_page;
    }
}

// A script one key short would also end as SCRIPT_EXHAUSTED, but on a help page; the text in row
// 15 is what proves the menu was reached.
TEST_F(Flow, HelpPagesPageBackAndForthThenTheMenu) {
    device.type_keys({KEY_ENTER});
    for (const char* k : {"x", "x", "-", "x", "x", "-", "x", "x"}) device.type(k);
    EXPECT_EQ(run(), End::SCRIPT_EXHAUSTED);
    // Pages 1, 2, 3, 2, 3, 4, 3, 4 and then the menu, waiting for its line.
    EXPECT_NE(row(15).find("ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης"), std::string::npos) << row(15);
}

// A leading space and whatever follows a comma do not matter, so " 1" and "1,7" count as 1, but a
// trailing space does: "1 " goes to the setup.
TEST_F(Flow, MenuAnswersHandOverOrGoToTheSetup) {
    const struct {
        const char* typed;
        ScreenStep next;
    } cases[] = {
        {"1", ScreenStep::STEP_HAND_OVER}, {" 1", ScreenStep::STEP_HAND_OVER}, {"1,7", ScreenStep::STEP_HAND_OVER},
        {"11", ScreenStep::STEP_SETUP},    {"1 ", ScreenStep::STEP_SETUP},     {"2", ScreenStep::STEP_SETUP},
        {"", ScreenStep::STEP_SETUP},      {"a", ScreenStep::STEP_SETUP},
    };
    for (const auto& c : cases) {
        device.type_line(c.typed);
        EXPECT_EQ(run_step(con, g, marks, FlowPosition{ScreenStep::STEP_MENU, 0}).step, c.next) << '"' << c.typed << '"';
    }
}

TEST_F(Flow, MenuOneHandsOverToTheAnalysisProgram) {
    device.type("x");  // title -> menu
    device.type_line("1");
    EXPECT_EQ(run(), End::HANDED_OVER);
    EXPECT_EQ(handed_over_to, "kestrima.prg");
}

// Ctrl-Break takes effect only once the key ends the wait. Blank rows show that the old text was
// already cleared and nothing new printed when StopRequested came.
TEST_F(Flow, CtrlBreakOnAHelpPageThenAKeyEndsBeforeTheNextPageIsPrinted) {
    device.type_keys({KEY_ENTER});
    device.press_ctrl_break();
    device.type("x");
    EXPECT_EQ(run(), End::STOPPED);
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(row_blank(r)) << "row " << r << ": " << row(r);
}
