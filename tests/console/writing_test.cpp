// Writing, wrapping, the deferred scroll and the number forms.
#include "console_fixture.h"

using Writing = ConsoleTest;

// A text that does not fit in the columns left on the row moves down whole: ten characters at
// column 75 have six columns (75-80), so they go to row 6 and the gap stays blank. Ninety
// characters fit on no row, so they wrap from where the cursor stands: 6 on row 10, 80 on row 11,
// 4 on row 12.
TEST_F(Writing, FitRuleStartsAShortTextOnTheNextRowAndLetsALongOneWrap) {
    con.move_cursor(5, 75);
    con.print_text("0123456789");
    EXPECT_EQ(row(6, 1, 10), "0123456789");
    EXPECT_EQ(row(5, 75, 80), "      ");
    EXPECT_EQ(cursor(), std::make_pair(6, 11));

    con.move_cursor(10, 75);
    con.print_text(std::string(90, 'x'));
    EXPECT_EQ(row(10, 75, 80), "xxxxxx");
    EXPECT_EQ(row(11), std::string(80, 'x'));
    EXPECT_EQ(row(12, 1, 5), "xxxx ");
    EXPECT_EQ(cursor(), std::make_pair(12, 5));
}

TEST_F(Writing, EightyCharactersFillTheRowAndALineEndSkipsTheNextOne) {
    con.move_cursor(15, 1);
    con.print_text(std::string(80, 'a'));
    EXPECT_EQ(cursor(), std::make_pair(16, 1));
    // The cursor already moved to row 16 when column 80 was filled, so this line end leaves row 16
    // empty.
    con.end_line();
    EXPECT_EQ(cursor(), std::make_pair(17, 1));
    EXPECT_EQ(row(16), std::string(80, ' '));
}

TEST_F(Writing, ScrollAfterColumn80OfRow24WaitsForTheNextCharacter) {
    con.move_cursor(1, 1);
    con.print_text("top");
    con.move_cursor(24, 1);
    con.print_text(std::string(80, 'b'));
    EXPECT_EQ(row(1, 1, 3), "top") << "nothing scrolled yet";
    EXPECT_EQ(row(24), std::string(80, 'b'));
    // The line end uses up the waiting scroll. A second scroll would have carried the b row up to
    // row 22.
    con.end_line();  // scrolls once, not twice
    EXPECT_EQ(row(23), std::string(80, 'b'));
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(cursor(), std::make_pair(24, 1));

    con.move_cursor(24, 80);
    con.print_text("c");
    EXPECT_EQ(row(24, 80, 80), "c");
    con.print_text("d");  // the waiting scroll happens first
    EXPECT_EQ(row(23, 80, 80), "c");
    EXPECT_EQ(row(24, 1, 2), "d ");
}

// The pending scroll is settled before the text is placed, so "next" starts at column 1 of the
// emptied row and the full row survives on row 23.
TEST_F(Writing, TextAfterAWaitingScrollStartsOnAFreshRow24) {
    con.move_cursor(24, 71);
    con.print_text("0123456789");
    con.print_text("next");
    EXPECT_EQ(row(23, 71, 80), "0123456789");
    EXPECT_EQ(row(24, 1, 5), "next ");
}

TEST_F(Writing, LineEndOnRow24ScrollsInTheColoursOfThatMomentAndLeavesRow25) {
    con.move_cursor(2, 1);
    con.print_text("second");
    con.move_cursor(25, 1);
    con.print_text("bottom");
    // Set after the texts are written, so only the row that the scroll brings in can carry this
    // pair.
    con.set_colors(0, 7);
    con.move_cursor(24, 1);
    con.end_line();
    EXPECT_EQ(row(1, 1, 6), "second");
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(cell(24, c), (Cell{' ', 0, false, 7})) << c;
    EXPECT_EQ(row(25, 1, 6), "bottom");
}

TEST_F(Writing, ClearScreenBlanksEveryRowInTheCurrentColours) {
    con.print_text("junk");
    // Colour 16 is stored as foreground 0 with the blink flag set, as the expected cell shows.
    // Checking row 25 proves that clearing reaches the row that scrolling leaves alone.
    con.set_colors(16, 7);
    con.clear_screen();
    EXPECT_EQ(cell(25, 80), (Cell{' ', 0, true, 7}));
    con.set_colors(7, 0);
    con.clear_screen();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(cell(r, c), Cell{}) << r << "," << c;
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(Writing, ColoursAndBlinkGoIntoEveryCellWritten) {
    con.set_colors(16, 7);
    con.print_text("C");
    // Going from 16 to 0 keeps the same foreground and must drop the blink, so the flag cannot
    // linger from the earlier call.
    con.set_colors(0, 7);
    con.print_text("7");
    EXPECT_EQ(cell(1, 1), (Cell{'C', 0, true, 7}));
    EXPECT_EQ(cell(1, 2), (Cell{'7', 0, false, 7}));
}

TEST_F(Writing, StandardNumberForm) {
    const struct {
        // The smallest 16-bit value is included because its magnitude, 32768, does not fit in the
        // type.
        std::int16_t n;
        const char* shown;
    } cases[] = {{0, " 0 "}, {7, " 7 "}, {12, " 12 "}, {-3, "-3 "}, {100, " 100 "}, {-32768, "-32768 "}};
    for (const auto& c : cases) {
        // Clearing also homes the cursor, so the expected column is 1 plus the length shown, and
        // no digits of a longer number remain.
        con.clear_screen();
        con.print_number(c.n);
        EXPECT_EQ(row(1, 1, static_cast<int>(std::string(c.shown).size())), c.shown) << c.n;
        EXPECT_EQ(cursor().second, 1 + static_cast<int>(std::string(c.shown).size())) << c.n;
    }
    con.move_cursor(3, 78);
    con.print_number(12);  // four characters do not fit in three columns
    EXPECT_EQ(row(4, 1, 4), " 12 ");
}

TEST(NumberForms, FixedWidthFieldsAndBlanks) {
    EXPECT_EQ(format_number(2, 7), " 7");
    EXPECT_EQ(format_number(2, 0), " 0");
    EXPECT_EQ(format_number(2, 42), "42");
    EXPECT_EQ(format_number(3, 17), " 17");
    EXPECT_EQ(format_number(3, 127), "127");
    // A number too wide for its field is not cut: it comes out in full after a percent sign, with
    // a space behind it.
    EXPECT_EQ(format_number(2, 100), "%100 ");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(6), "      ");
}

TEST(CodePage737, TableRoundTripsAndProgramTextsConvertAtCompileTime) {
    for (unsigned i = 32; i < 256; ++i) EXPECT_EQ(cp737::from_unicode(cp737::TO_UNICODE[i]), i) << i;
    EXPECT_EQ(cp737::from_unicode(U'é'), std::nullopt);
    // constexpr makes the compiler do the conversion, so a literal that could not be converted
    // there would stop the build.
    constexpr std::string_view greek = "Αα Νν ╔═╗│"_cp;
    EXPECT_EQ(greek, std::string_view("\x80\x98 \x8c\xa4 \xc9\xcd\xbb\xb3"));
    EXPECT_EQ(cp737::to_utf8(greek), "Αα Νν ╔═╗│");
    EXPECT_EQ(cp737::from_utf8("ΖΕΡΒΟΚΑΝΤ"), std::string("ΖΕΡΒΟΚΑΝΤ"_cp));
    EXPECT_EQ(cp737::from_utf8("€"), std::nullopt);
}
