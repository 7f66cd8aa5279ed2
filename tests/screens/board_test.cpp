// The board's header bar, numbers and banner, and the dialog area.
#include "screen_fixture.h"
#include "screens/board.h"
#include "screens/dialog.h"

using Board = ScreenTest;

TEST_F(Board, HeaderBarForEachVariantFillsRow1OnLightGrey) {
    // Both endings fill the 26 columns left after 19 blanks and the 35 characters of the common
    // text, so row 1 comes to exactly 80.
    const struct {
        Variant variant;
        const char* right;
    } cases[] = {
        {Variant::LAST_MOVER_WINS, "ΚΕΡΔΙΖΕΙ                  "},
        {Variant::LAST_MOVER_LOSES, "  ΧΑΝΕΙ                   "},
    };
    for (const auto& c : cases) {
        set_start(c.variant, 3, {3, 4, 5});
        con.clear_screen();
        draw_board(con, g);
        EXPECT_EQ(row(1), std::string(19, ' ') + "Ο παίκτης που θα παίξει τελευταίος " + c.right);
        EXPECT_TRUE(colours(1, 1, 80, 0, 7));
    }
    // The losing variant was drawn last and is still on the screen; its two leading blanks put the
    // word at column 57 instead of 55.
    EXPECT_EQ(row(1, 57, 61), "ΧΑΝΕΙ");
}

TEST_F(Board, NumbersInTheirRowsAndTheBannerBelow) {
    for (int size : {2, 18}) {
        // A braced list can't be an operand of ?:, so both lists are named first. The number at
        // position p stands on row p + 1: 2 numbers put the banner on row 4, 18 put it on row 20.
        std::initializer_list<int> two = {7, 99};
        std::initializer_list<int> many = {7, 0, 99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        set_start(Variant::LAST_MOVER_WINS, 1, size == 2 ? two : many);
        con.clear_screen();
        draw_board(con, g);
        EXPECT_EQ(row(2, 39, 42), "  7 ") << size;
        EXPECT_TRUE(colours(2, 40, 41, 0, 7));
        EXPECT_TRUE(colours(2, 39, 39, 7, 0) && colours(2, 42, 42, 7, 0));
        EXPECT_EQ(row(size + 1, 40, 41), size == 2 ? "99" : "15");
        EXPECT_EQ(con.screen().text(size + 2), std::string(BANNER_LINE));
        EXPECT_TRUE(colours(size + 2, 1, 80, 0, 7));
        EXPECT_EQ(row(size + 3), std::string(80, ' '));
        if (size == 18) {
            EXPECT_EQ(row(3, 40, 41), " 0");
        }
    }
}

TEST_F(Board, DialogAreaIsBlankedAndTheCursorEndsOnRow24) {
    // Text goes in first, so the blanks found afterwards can only come from the call.
    for (int r = 21; r <= 23; ++r) {
        con.move_cursor(r, 1);
        con.print_text("question");
    }
    clear_dialog_area(con);
    for (int r = 21; r <= 23; ++r) EXPECT_EQ(row(r), std::string(80, ' '));
    EXPECT_EQ(con.screen().cursor_row, 24);
    EXPECT_EQ(con.screen().cursor_column, 1);
}
