// The scroll that waits after column 80 of row 24, as scripted cases: what is
// done, then where the cursor stands and what rows 23 and 24 read.
#include <functional>
#include <vector>

#include "console_fixture.h"
#include "support/key_list.h"

namespace {

struct ScrollCase {
    const char* name;  // the test's name
    std::function<void(TextConsole&, FakeDevice&)> script;
    std::pair<int, int> cursor;
    const char* row_23;  // columns 71-80
    const char* row_24;  // columns 71-80
};

// Each script starts on a screen whose row 23 reads "above" at 71 and whose
// row 24 holds "0123456789" at 71-80, with the scroll waiting.
const ScrollCase CASES[] = {
    {"NextCharacterScrollsFirst",
     [](TextConsole& con, FakeDevice&) { con.print_text("x"); },
     {24, 2}, "0123456789", "          "},
    {"CursorMoveCancelsIt",
     [](TextConsole& con, FakeDevice&) {
         con.move_cursor(24, 75);
         con.print_text("x");
     },
     {24, 76}, "above     ", "0123x56789"},
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

struct WaitingScroll : ConsoleTest, ::testing::WithParamInterface<ScrollCase> {};
using WaitingScrollInput = ConsoleTest;

}  // namespace

TEST_P(WaitingScroll, Rule) {
    const ScrollCase& c = GetParam();
    con.move_cursor(23, 71);
    con.print_text("above");
    con.move_cursor(24, 71);
    con.print_text("0123456789");
    c.script(con, device);
    EXPECT_EQ(cursor(), c.cursor);
    EXPECT_EQ(row(23, 71, 70 + static_cast<int>(std::string(c.row_23).size())), c.row_23);
    EXPECT_EQ(row(24, 71, 80), c.row_24);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitingScroll, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ScrollCase>& p) { return std::string(p.param.name); });

// Typing into column 80 of row 24 leaves the scroll waiting; Backspace then
// takes that character back in its own cell, and the next one goes there.
TEST_F(WaitingScrollInput, BackspaceWorksWhileTheScrollWaits) {
    con.move_cursor(1, 1);
    con.print_text("top");
    con.move_cursor(24, 71);
    device.type_keys(key_list({"abcdefgh", KEY_BACKSPACE, "z"}));
    device.type_keys({KEY_ENTER});
    EXPECT_EQ(con.read_line(""), "abcdefgz");
    // One scroll only, made by the line end after Enter.
    EXPECT_EQ(row(23, 71, 80), "? abcdefgz");
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(row(1, 1, 3), "   ") << "row 1 went up and out";
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}
