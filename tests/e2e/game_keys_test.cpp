// Keys in the forms that different terminals send them, as the game takes
// them: extended keys, Enter, Backspace, Left, Esc and Greek letters.
#include <gtest/gtest.h>

#include "game_driver.h"

namespace {

using namespace game_e2e;

const std::string MENU_PROMPT = "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ?";

// An extended key at the title is "any other key": the menu, never the help.
// The "7" typed after it must be the only thing in the menu's line, so that
// no byte of the sequence is taken for a typed letter.
TEST(GameKeysE2E, AtTheTitleExtendedKeysInEveryFormOpenTheMenu) {
    const struct {
        const char* terminal;
        const char* bytes;
    } forms[] = {
        {"F1, xterm", "\x1bOP"},          {"F1, VT220 and rxvt", "\x1b[11~"}, {"F1, Linux console", "\x1b[[A"},
        {"Up, xterm", "\x1b[A"},          {"Up, application mode", "\x1bOA"}, {"Ctrl+Up, xterm", "\x1b[1;5A"},
        {"Home, xterm", "\x1b[H"},        {"Home, VT220 and rxvt", "\x1b[1~"}, {"Del, VT220", "\x1b[3~"},
        {"F5, xterm", "\x1b[15~"},        {"Esc", "\x1b"},                     {"a Greek letter", "λ"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.terminal);
        PtyProgram p(game_options());
        ASSERT_TRUE(shows_title(p));
        p.send(form.bytes);
        ASSERT_TRUE(shows_menu(p));
        p.send("7");
        EXPECT_TRUE(shows(p, {{15, MENU_PROMPT + " 7"}}, 15, 68));
    }
}

// Enter as CR, as LF, and as CR LF (one Enter, not two): from the title to
// page 1, then "-" (forward on page 1) and another key must reach page 3.
TEST(GameKeysE2E, EnterAsCarriageReturnLineFeedOrBoth) {
    for (const char* enter : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(enter)));
        PtyProgram p(game_options());
        ASSERT_TRUE(shows_title(p));
        p.send(enter);
        ASSERT_TRUE(shows_help_page(p, 1));
        p.send("-");
        ASSERT_TRUE(shows_help_page(p, 2));
        p.send("x");
        EXPECT_TRUE(shows_help_page(p, 3));
    }
}

// Line editing at the size question: Backspace as DEL and as ^H, Left in
// its normal and application forms, and a lone Esc rub out what was typed;
// Greek letters arrive as one character each.
TEST(GameKeysE2E, EditingAnAnswerRubsOut) {
    PtyProgram p(game_options());
    go_to_setup(p);
    p.send("2");
    ASSERT_TRUE(shows(p, {{23, "Για υψηλή,         πατήστε 3"}}));
    p.send("3");
    const std::string question = "Από 2 μέχρι 18?";
    ASSERT_TRUE(shows(p, {{22, question}}, 22, 17));

    const struct {
        const char* what;
        const char* keys;
        const char* answer;  // as shown after the question mark and its blank
        int length;          // characters of the answer
    } steps[] = {
        {"typed", "19", "19", 2},
        {"Backspace as DEL", "\x7f", "1", 1},
        {"Backspace as ^H", "\b", "", 0},
        {"Greek, typed as UTF-8", "αβ", "αβ", 2},
        {"Backspace after Greek", "\x7f", "α", 1},
        {"Left, normal form", "\x1b[D", "", 0},
        {"typed", "456", "456", 3},
        {"Left, application form", "\x1bOD", "45", 2},
        {"Esc", "\x1b", "", 0},
        {"Backspace with nothing typed", "\x7f", "", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        p.send(step.keys);
        const std::string row = step.length == 0 ? question : question + " " + step.answer;
        ASSERT_TRUE(shows(p, {{22, row}}, 22, 17 + step.length));
    }
    // Whatever was rubbed out is gone from the answer: 3 alone is the size.
    p.send("3\r");
    EXPECT_TRUE(shows(p, {{21, "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1"}}));
    EXPECT_EQ(p.bells(), 0) << "no answer was refused";
}

}  // namespace
