// The title screen, the help pages and the menu.
#include "screens/title.h"

#include "console/cp737.h"
#include "console/keys.h"
#include "screens/board.h"
#include "screens/dialog.h"
#include "screens/help_text.h"

namespace {

constexpr std::string_view BOX_TOP = "                   ╔════════════════════════════════════╗"_cp;
constexpr std::string_view BOX_MIDDLE = "                   ║             ΖΕΡΒΟΚΑΝΤ              ║"_cp;
constexpr std::string_view BOX_BOTTOM = "                   ╚════════════════════════════════════╝"_cp;
static_assert(BOX_TOP.size() == 57 && BOX_MIDDLE.size() == 57 && BOX_BOTTOM.size() == 57);
// Offset 33 is 19 blanks, the border and 13 blanks inside the box. The 9 letters and 14 more
// blanks fill the 36 columns between the borders.
static_assert(BOX_MIDDLE.substr(33, 9) == "ΖΕΡΒΟΚΑΝΤ"_cp);

constexpr std::string_view TITLE_HELP = "                        Για οδηγίες πατήστε <ENTER>."_cp;
constexpr std::string_view TITLE_GAME = "                Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."_cp;

constexpr std::string_view MENU_STOP = "     Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break"_cp;
constexpr std::string_view MENU_STOP_KEY = "     και μετά οποιοδήποτε κουμπί."_cp;
constexpr std::string_view MENU_GAME = "     Πατήστε ΕΝΤΕΡ για το παιχνίδι"_cp;
constexpr std::string_view MENU_PROMPT = "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης "_cp;
static_assert(MENU_STOP.size() == 76 && MENU_PROMPT.size() == 64);

constexpr int MENU_FIRST_ROW = 10;
const Key KEY_MINUS = "-";

void end_lines(TextConsole& con, int n) {
    for (int i = 0; i < n; ++i) con.end_line();
}

}  // namespace

void show_title_screen(TextConsole& con) {
    con.clear_screen();
    // Positions here come from counting line ends, not from cursor moves: six from row 1 put the
    // box on rows 7 to 9. Adding or removing one shifts everything below it.
    end_lines(con, 6);
    print_line(con, BOX_TOP);
    print_line(con, BOX_MIDDLE);
    print_line(con, BOX_BOTTOM);
    // From row 10, these lead to row 15 for the banner.
    end_lines(con, 5);
    // 80 characters: the cursor is already on row 16 when the banner ends.
    con.print_text(BANNER_LINE);
    // From row 16 these reach row 20 for the help line; the single line end after it leaves row 21
    // blank and puts the game line on row 22.
    end_lines(con, 4);
    print_line(con, TITLE_HELP);
    con.end_line();
    print_line(con, TITLE_GAME);
}

void show_help_page(TextConsole& con, int page) {
    con.clear_screen();
    for (int row = 1; row <= help_page_last_row(page); ++row) {
        const std::string line = help_page_line(page, row);
        if (!line.empty()) con.print_text(line);
        // Blank rows need their line end too, or the rows after them would move up.
        con.end_line();
    }
}

MenuChoice show_menu(TextConsole& con) {
    con.clear_screen();
    con.move_cursor(MENU_FIRST_ROW, 1);
    print_line(con, MENU_STOP);
    print_line(con, MENU_STOP_KEY);
    // The stop texts took rows 10 and 11; two blank rows put the game line on row 14 and the
    // prompt with its answer on row 15.
    end_lines(con, 2);
    print_line(con, MENU_GAME);
    // Only an exact "1" chooses the analysis program; an empty line, "2" or "10" all start the
    // game.
    return con.read_line(MENU_PROMPT) == "1" ? MenuChoice::ANALYSIS_PROGRAM : MenuChoice::GAME;
}

bool is_enter(const Key& key) { return key == KEY_ENTER; }

// Minus goes back one page, but on page 1 there is none before it, so it goes forward like any
// other key. From page 4, minus gives 3 and other keys give 0.
int next_help_page(int page, const Key& key) {
    if (page > 1 && key == KEY_MINUS) return page - 1;
    return page < HELP_PAGE_COUNT ? page + 1 : 0;
}
