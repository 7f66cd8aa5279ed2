// The game's first screens on a real terminal: the title, the help pages paged
// back and forth, the menu and the way into the setup, rows and colours as shown.
#include <gtest/gtest.h>

#include "game_driver.h"

namespace {

using namespace game_e2e;

const std::string BANNER = "═════════════════════════════════  ΖΕΡΒΟΚΑΝΤ  ══════════════════════════════════";

TEST(GameTitleE2E, TitleHelpPagesAndMenuLeadToTheSetup) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    EXPECT_TRUE(p.alternate_screen());
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(p.row_text(r), "") << r;
    EXPECT_EQ(p.row_text(7), "                   ╔════════════════════════════════════╗");
    EXPECT_EQ(p.row_text(8), "                   ║             ΖΕΡΒΟΚΑΝΤ              ║");
    EXPECT_EQ(p.row_text(9), "                   ╚════════════════════════════════════╝");
    EXPECT_EQ(p.cell(7, 20).text, "╔");
    EXPECT_EQ(p.cell(9, 57).text, "╝");
    EXPECT_EQ(p.cell(8, 34).text, "Ζ");
    EXPECT_EQ(p.cell(8, 42).text, "Τ");
    for (int r = 10; r <= 14; ++r) EXPECT_EQ(p.row_text(r), "") << r;
    EXPECT_EQ(p.row_text(15), BANNER);
    EXPECT_EQ(p.cell(15, 80).text, "═") << "the banner fills its row";
    EXPECT_EQ(p.row_text(16), "");
    EXPECT_EQ(p.row_text(20), "                        Για οδηγίες πατήστε <ENTER>.");
    EXPECT_EQ(p.row_text(21), "");
    for (int r = 23; r <= 25; ++r) EXPECT_EQ(p.row_text(r), "") << r;
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(in_colors(p, r, 1, 80, 7, 0)) << "the whole title is 7 on 0";

    // Enter opens the help; "-" goes back except on page 1; any other key,
    // an arrow included, goes on; page 4 leads to the menu.
    p.send("\r");
    ASSERT_TRUE(shows_help_page(p, 1));
    EXPECT_EQ(p.row_text(2), "                           ΠΕΡΙΓΡΑΦΗ ΤΟΥ ΠΑΙΧΝΙΔΙΟΥ");
    const struct {
        const char* key;
        int page;
    } paging[] = {{"-", 2}, {"-", 1}, {"x", 2}, {"y", 3}, {"-", 2}, {"\x1b[B", 3},
                  {" ", 4}, {"-", 3}, {"k", 4}};
    for (const auto& step : paging) {
        SCOPED_TRACE(step.key);
        p.send(step.key);
        ASSERT_TRUE(shows_help_page(p, step.page));
    }
    EXPECT_EQ(p.row_text(3), "                               ΜΕΡΙΚΕΣ ΣΥΜΒΟΥΛΕΣ");
    EXPECT_EQ(p.row_text(13), std::string(52, ' ') + "ΚΑΛΗ ΔΙΑΣΚΕΔΑΣΗ.");
    EXPECT_EQ(p.row_text(14), std::string(52, ' ') + "Φεβρουάριος 1989");
    p.send("q");
    ASSERT_TRUE(shows_menu(p));
    for (int r : {1, 9, 12, 13, 16}) EXPECT_EQ(p.row_text(r), "") << r;
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(in_colors(p, r, 1, 80, 7, 0)) << "the whole menu is 7 on 0";

    // Enter (an empty answer) goes to the setup; its board has the header
    // bar and the banner in black on light grey.
    p.send("\r");
    ASSERT_TRUE(shows_variant_question(p));
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(p.row_text(r), "") << r;
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {7, 42}});
    EXPECT_EQ(p.row_text(1), "                   Ο παίκτης που θα παίξει τελευταίος ΚΕΡΔΙΖΕΙ");
    EXPECT_EQ(p.cell(1, 20).text, "Ο");
    EXPECT_EQ(p.cell(1, 55).text, "Κ");
    EXPECT_EQ(p.row_text(4), BANNER) << "the title's banner, under the numbers";
    EXPECT_TRUE(in_colors(p, 2, 1, 39, 7, 0));
    EXPECT_TRUE(in_colors(p, 2, 42, 80, 7, 0));
    EXPECT_EQ(p.cell(2, 40).text, " ") << "7 right-aligned in its cell";
    EXPECT_TRUE(in_colors(p, 21, 1, 80, 7, 0));
    end_by_stop_request(p, "1");
}

// On every help page the page number stands on row 1 from column 67.
TEST(GameTitleE2E, HelpPageNumberStandsAtColumn67) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    p.send("\r");
    for (int page = 1; page <= 4; ++page) {
        ASSERT_TRUE(shows_help_page(p, page));
        EXPECT_EQ(p.row_text(1), std::string(66, ' ') + "Σελίδα  " + std::to_string(page) + "/4");
        p.send("n");
    }
}

}  // namespace

namespace {

// Ctrl+C while a help page waits, then a key: the program ends before the
// next page shows anything, and the terminal is as it was.
TEST(GameTitleE2E, CtrlCOnAHelpPageThenAKeyEnds) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    p.send("\r");
    ASSERT_TRUE(shows_help_page(p, 1));
    const std::size_t before = p.output().size();
    end_by_stop_request(p, "x");
    EXPECT_EQ(p.output().find("Σελίδα  2/4", before), std::string::npos) << "page 2 was never printed";
}

}  // namespace
