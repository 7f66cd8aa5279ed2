// The title screen, the help pages and their texts, the menu and the paging keys.
#include <set>
#include <vector>

#include "screen_fixture.h"
#include "screens/board.h"
#include "screens/help_text.h"
#include "screens/title.h"

using Title = ScreenTest;

namespace {

// A blank is the same byte in UTF-8 and in code page 737, so this serves both for row() and for
// the raw text of the screen.
const std::string BLANK_ROW(80, ' ');

// Takes a string because the box-drawing characters are several bytes long in UTF-8, which
// std::string(n, c) cannot repeat.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// decode_utf8 moves pos past the character it reads, which is why the loop has no step of its own.
// A malformed sequence ends the loop, and the code points found so far are returned.
std::vector<char32_t> code_points(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto cp = cp737::decode_utf8(utf8, pos);
        if (!cp) break;
        out.push_back(*cp);
    }
    return out;
}

// Rows and columns count from 1. The rest of the row is expected to be blank.
struct Placed {
    int row;
    int column;
    std::string text;  // UTF-8
};

}  // namespace

TEST_F(Title, BoxNameBannerAndLinesStandInTheirCells) {
    // Leaves old text on row 5, one of the rows checked for blanks below, so the test fails unless
    // the title clears the screen first.
    con.move_cursor(5, 5);
    con.print_text("old"_cp);
    show_title_screen(con);

    // The rows left out are those with content: the box on 7 to 9, the banner on 15 and the two
    // key hints on 20 and 22.
    for (int r : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 16, 17, 18, 19, 21, 23, 24, 25})
        EXPECT_EQ(row(r), BLANK_ROW) << "row " << r;
    EXPECT_EQ(row(7, 1, 19), std::string(19, ' '));
    EXPECT_EQ(row(7, 20, 57), "╔" + repeat("═", 36) + "╗");
    EXPECT_EQ(row(9, 20, 57), "╚" + repeat("═", 36) + "╝");
    EXPECT_EQ(row(8, 20, 20), "║");
    EXPECT_EQ(row(8, 57, 57), "║");
    // The inside of the box is 36 columns, 21 to 56: 13 blanks, the 9 letters of the name and 14
    // blanks.
    EXPECT_EQ(row(8, 21, 33), std::string(13, ' '));
    EXPECT_EQ(row(8, 34, 42), "ΖΕΡΒΟΚΑΝΤ");
    EXPECT_EQ(row(8, 43, 56), std::string(14, ' '));
    for (int r : {7, 8, 9}) EXPECT_EQ(row(r, 58), std::string(23, ' '));

    // Compared as raw screen bytes, without the conversion to UTF-8 that row() makes.
    EXPECT_EQ(con.screen().text(15), std::string(BANNER_LINE));
    EXPECT_EQ(row(20), std::string(24, ' ') + "Για οδηγίες πατήστε <ENTER>." + std::string(28, ' '));
    EXPECT_EQ(row(22), std::string(16, ' ') + "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί." + std::string(20, ' '));
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(colours(r, 1, 80, 7, 0)) << "row " << r;
    EXPECT_EQ(con.screen().cursor_row, 23);
    EXPECT_EQ(con.screen().cursor_column, 1);
}

TEST_F(Title, HelpPagesFixedLinesRowsAndCursor) {
    const std::string back2 = "Για την προηγούμενη σελίδα         πατήστε -";
    // One blank more than back2 before "πατήστε". Page 4 really shows this wider text, so the two
    // strings cannot be merged.
    const std::string back4 = "Για την προηγούμενη σελίδα          πατήστε -";
    const std::string next = "Για την επόμενη σελίδα πατήστε άλλο κουμπί.";
    const struct {
        int page;
        std::vector<Placed> fixed;
        // The set is exact: a missing row fails the test just as an extra one does. Rows listed in
        // fixed are not repeated here.
        std::set<int> prose_rows;      // rows holding running text
        std::set<int> paragraph_rows;  // rows beginning with 5 blanks and text
        // The row below the last key hint: the hints end on row 23 on pages 1 to 3 and on row 22
        // on page 4.
        int cursor_row;
    } pages[] = {
        {1,
         {{1, 67, "Σελίδα  1/4"}, {2, 28, "ΠΕΡΙΓΡΑΦΗ ΤΟΥ ΠΑΙΧΝΙΔΙΟΥ"},
          {23, 19, "Για την επόμενη σελίδα πατήστε ένα κουμπί."}},
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
         {3, 6, 9, 13, 17},
         24},
        {2,
         {{1, 67, "Σελίδα  2/4"}, {3, 26, "ΠΕΡΙΓΡΑΦΗ ΤΟΥ ΠΡΟΓΡΑΜΜΑΤΟΣ"}, {22, 19, back2}, {23, 19, next}},
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20},
         {4, 6, 9, 13, 14, 17},
         24},
        {3,
         {{1, 67, "Σελίδα  3/4"}, {3, 17, "ΛΙΓΑ ΛΟΓΙΑ ΓΙΑ ΤΗΝ ΙΣΤΟΡΙΑ ΤΟΥ ΠΑΙΧΝΙΔΙΟΥ"}, {22, 19, back2}, {23, 19, next}},
         {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         {},
         24},
        {4,
         {{1, 67, "Σελίδα  4/4"}, {3, 32, "ΜΕΡΙΚΕΣ ΣΥΜΒΟΥΛΕΣ"}, {13, 53, "ΚΑΛΗ ΔΙΑΣΚΕΔΑΣΗ."},
          {14, 53, "Φεβρουάριος 1989"}, {21, 19, back4},
          {22, 19, "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."}},
         {4, 5, 6, 7, 8, 9, 10, 11, 12},
         {4, 6, 7, 10},
         23},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE("page " + std::to_string(p.page));
        // The pages are drawn one after the other on the same console, so remains of the page
        // before would turn up as unexpected rows.
        show_help_page(con, p.page);
        std::set<int> filled;
        for (const Placed& f : p.fixed) {
            const std::string shown = cp737::to_utf8(con.screen().text(f.row, 1, 80));
            // The whole row is rebuilt to 80 columns. "Σελίδα  1/4" at column 67 has 11
            // characters: 66 blanks before it and 81 - 67 - 11 = 3 after it.
            EXPECT_EQ(shown, std::string(static_cast<std::size_t>(f.column - 1), ' ') + f.text +
                                 std::string(static_cast<std::size_t>(81 - f.column) - cp737::from_utf8(f.text)->size(), ' '))
                << "row " << f.row;
            filled.insert(f.row);
        }
        std::set<int> prose, paragraphs;
        for (int r = 1; r <= 25; ++r) {
            if (filled.count(r)) continue;
            // Kept in code page bytes, one per column, so that text[5] is column 6. Indexing the
            // UTF-8 form would land inside a Greek letter.
            const std::string text = con.screen().text(r);
            if (text == BLANK_ROW) continue;
            prose.insert(r);
            // Exactly five blanks mark a paragraph; a sixth would be a wrong indent and falls
            // through to the check below.
            if (text.starts_with("     ") && text[5] != ' ') {
                paragraphs.insert(r);
            } else if (p.page != 3) {
                EXPECT_NE(text[0], ' ') << "row " << r << " starts neither a paragraph nor at column 1";
            }
        }
        EXPECT_EQ(prose, p.prose_rows);
        EXPECT_EQ(paragraphs, p.paragraph_rows);
        EXPECT_EQ(con.screen().cursor_row, p.cursor_row);
        EXPECT_EQ(con.screen().cursor_column, 1);
        for (int r = 1; r <= 25; ++r) EXPECT_TRUE(colours(r, 1, 80, 7, 0)) << "row " << r;
    }
}

TEST_F(Title, HistoryPageFigureOfMatchesBesideItsProse) {
    show_help_page(con, 3);
    const struct {
        int row;
        std::string figure;  // columns 1..13
        // The first prose row is indented like a paragraph, 8 columns in from the others at 19.
        int prose_column;
    } rows[] = {
        {7, "      │      ", 27},
        {9, "    │ │ │    ", 19},
        {11, "  │ │ │ │ │  ", 19},
        {13, "│ │ │ │ │ │ │", 19},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(row(r.row, 1, 13), r.figure) << "row " << r.row;
        // The gap from the figure to the prose must be empty: columns 14 to 26 on row 7, 14 to 18
        // on the other rows.
        EXPECT_EQ(row(r.row, 14, r.prose_column - 1), std::string(static_cast<std::size_t>(r.prose_column - 14), ' '));
        EXPECT_NE(cell(r.row, r.prose_column).ch, ' ') << "row " << r.row;
    }
    for (int r = 8; r <= 17; ++r) {
        // Rows 9, 11 and 13 hold figure lines and were checked above; the rows between them must
        // be blank up to the prose.
        if (r != 9 && r != 11 && r != 13) {
            EXPECT_EQ(row(r, 1, 18), std::string(18, ' ')) << "row " << r;
        }
        EXPECT_NE(cell(r, 19).ch, ' ') << "prose of row " << r << " begins at column 19";
    }
    EXPECT_NE(row(7, 27).find("1963"), std::string::npos);
    EXPECT_NE(row(8, 19).find("(L' ANNEE DERNIERE A MARIENBAD)"), std::string::npos);
}

TEST_F(Title, EveryHelpLineFitsIn79ColumnsOfCodePage737) {
    for (int page = 1; page <= HELP_PAGE_COUNT; ++page) {
        for (int r = 1; r <= help_page_last_row(page); ++r) {
            const std::string line = help_page_line(page, r);
            // The line is in code page 737, so its size in bytes is its width in columns.
            EXPECT_LE(line.size(), 79u) << "page " << page << " row " << r;
            // Pieces written without _cp would show as box drawing and accents of the wrong code page.
            for (char32_t cp : code_points(cp737::to_utf8(line)))
                EXPECT_TRUE((cp >= 32 && cp < 127) || (cp >= 0x0386 && cp <= 0x03CE) || cp == U'│')
                    << "page " << page << " row " << r << " U+" << std::hex << static_cast<unsigned>(cp);
        }
        // Pieces of a row never overlap, and each fits on its row.
        int last_row = 0, last_end = 0;
        for (const HelpText& t : help_page_texts(page)) {
            // A new row starts again with no column taken. This relies on the pieces of a row
            // standing next to each other in the list, which the check of the row order below
            // ensures.
            if (t.row != last_row) last_end = 0;
            EXPECT_GT(t.column, last_end) << "page " << page << " row " << t.row;
            EXPECT_GE(t.row, last_row);
            last_row = t.row;
            // The last column taken, inclusive. A 13-column piece at column 1 ends at 13, so the
            // next piece on that row may start at 14 at the earliest.
            last_end = t.column + static_cast<int>(t.text.size()) - 1;
        }
    }
}

TEST_F(Title, MenuLinesPromptAndTypingColumns) {
    // The answer is queued before the menu is shown, so the screen read back afterwards includes
    // the typed "1" after the question mark.
    device.type_line("1");
    EXPECT_EQ(show_menu(con), MenuChoice::ANALYSIS_PROGRAM);
    for (int r : {1, 9, 12, 13, 17, 25}) EXPECT_EQ(row(r), BLANK_ROW) << "row " << r;
    EXPECT_EQ(row(10, 1, 76), "     Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break");
    EXPECT_EQ(row(11), "     και μετά οποιοδήποτε κουμπί." + std::string(47, ' '));
    EXPECT_EQ(row(14), "     Πατήστε ΕΝΤΕΡ για το παιχνίδι" + std::string(46, ' '));
    EXPECT_EQ(row(15, 1, 64), "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ");
    EXPECT_EQ(row(15, 65, 68), "? 1 ");
    // Enter has moved the cursor from the prompt on row 15 to the start of the next row.
    EXPECT_EQ(con.screen().cursor_row, 16);
    EXPECT_EQ(con.screen().cursor_column, 1);
}

// Judged by the line's first field: leading blanks and what follows a comma
// go, a trailing blank stays.
TEST_F(Title, MenuAnswerIsTheFirstFieldOfTheLine) {
    // "1,7" is cut at the comma and leaves "1", but "1 " keeps its blank and so is not "1".
    // Whatever is not exactly "1", the empty line included, starts the game.
    const struct {
        const char* typed;
        bool analysis;
    } cases[] = {
        {"1", true}, {" 1", true}, {"1,7", true}, {"11", false}, {"1 ", false}, {"2", false}, {"", false},
    };
    for (const auto& c : cases) {
        device.type_line(c.typed);
        EXPECT_EQ(show_menu(con), c.analysis ? MenuChoice::ANALYSIS_PROGRAM : MenuChoice::GAME) << '"' << c.typed << '"';
    }
}

TEST(HelpPaging, PagesGoBackAndForthAndEndInTheMenu) {
    // 1, 2, 3, 2, 3, 4, 3, 4 and then the menu.
    const struct {
        Key key;
        // The page to show next, or 0 when the help ends and the menu follows.
        int next;
    } steps[] = {
        {character_key('x'), 2}, {character_key(' '), 3}, {character_key('-'), 2}, {KEY_ENTER, 3},
        {extended_key(SCAN_F1), 4}, {character_key('-'), 3}, {KEY_ESC, 4},           {character_key('q'), 0},
    };
    // Each result is fed back as the current page, so the steps form one walk and their order
    // matters.
    int page = 1;
    for (const auto& s : steps) {
        const int next = next_help_page(page, s.key);
        EXPECT_EQ(next, s.next) << "from page " << page;
        page = next;
    }
}

TEST(HelpPaging, MinusOnPageOneAndExtendedKeysGoForward) {
    // Page 1 has no page before it, and 1 - 1 = 0 would mean the menu, so "-" counts as any other
    // key here.
    EXPECT_EQ(next_help_page(1, character_key('-')), 2);
    for (int page : {2, 3, 4}) {
        // An extended key whose scan code is the character "-" is still not "-".
        EXPECT_EQ(next_help_page(page, extended_key('-')), page == 4 ? 0 : page + 1);
        // The plain character goes back one page, even from page 4, where other keys lead to the
        // menu.
        EXPECT_EQ(next_help_page(page, character_key('-')), page - 1);
    }
}

// The extended key with the code of '\r' and the line feed are the near misses: both the kind of
// key and its code have to match. The default Key{} must not count as Enter either.
TEST(HelpPaging, OnlyTheOneCharacterEnterOpensTheHelp) {
    EXPECT_TRUE(is_enter(KEY_ENTER));
    for (const Key k :
         {extended_key('\r'), character_key(' '), KEY_ESC, extended_key(SCAN_F1), character_key('\n'), Key{}})
        EXPECT_FALSE(is_enter(k));
}
