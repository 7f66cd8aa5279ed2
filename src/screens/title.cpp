// The title screen, the help pages and the menu.
#include "screens/title.h"

#include "console/cp737.h"
#include "console/keys.h"
#include "screens/board.h"
#include "screens/dialog.h"
#include "screens/help_text.h"
#include "screens/screen_meaning.h"

namespace {

constexpr std::string_view BOX_TOP = "                   ╔════════════════════════════════════╗"_cp;
constexpr std::string_view BOX_MIDDLE = "                   ║             ΖΕΡΒΟΚΑΝΤ              ║"_cp;
constexpr std::string_view BOX_BOTTOM = "                   ╚════════════════════════════════════╝"_cp;
static_assert(BOX_TOP.size() == 57 && BOX_MIDDLE.size() == 57 && BOX_BOTTOM.size() == 57);
constexpr std::string_view BOX_NAME = "ΖΕΡΒΟΚΑΝΤ"_cp;
constexpr int BOX_NAME_COLUMN = 34;
static_assert(BOX_MIDDLE.substr(BOX_NAME_COLUMN - 1, BOX_NAME.size()) == BOX_NAME);

constexpr std::string_view TITLE_HELP = "                        Για οδηγίες πατήστε <ENTER>."_cp;
constexpr std::string_view TITLE_GAME = "                Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."_cp;

constexpr std::string_view MENU_STOP = "     Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break"_cp;
constexpr std::string_view MENU_STOP_KEY = "     και μετά οποιοδήποτε κουμπί."_cp;
constexpr std::string_view MENU_GAME = "     Πατήστε ΕΝΤΕΡ για το παιχνίδι"_cp;
constexpr std::string_view MENU_PROMPT = "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης "_cp;
static_assert(MENU_STOP.size() == 76 && MENU_PROMPT.size() == 64);

constexpr int MENU_FIRST_ROW = 10;
constexpr Key KEY_MINUS = character_key('-');

void end_lines(TextConsole& con, int n) {
    for (int i = 0; i < n; ++i) con.end_line();
}

}  // namespace

void show_title_screen(TextConsole& con) {
    con.clear_screen();
    end_lines(con, 6);
    print_line(con, BOX_TOP);
    const int name_row = con.screen().cursor_row;
    print_line(con, BOX_MIDDLE);
    print_line(con, BOX_BOTTOM);
    end_lines(con, 5);
    // 80 characters: the cursor is already on row 16 when the banner ends.
    con.print_text(BANNER_LINE);
    end_lines(con, 4);
    const int help_row = con.screen().cursor_row;
    print_line(con, TITLE_HELP);
    con.end_line();
    const int game_row = con.screen().cursor_row;
    print_line(con, TITLE_GAME);

    Meaning m;
    m.kind = MeaningKind::TITLE;
    m.entry = MeaningEntry::KEY;
    // The name inside its box; the box's lines are drawing, not text.
    m.lines = {meaning_text(name_row, BOX_NAME_COLUMN, BOX_MIDDLE.substr(BOX_NAME_COLUMN - 1, BOX_NAME.size()))};
    m.question = {meaning_text(help_row, 1, TITLE_HELP), meaning_text(game_row, 1, TITLE_GAME)};
    m.answers = {meaning_answer("\r", "help", "οδηγίες"), meaning_answer("", "game", "είσοδος στο παιχνίδι")};
    con.describe(m);
}

void show_help_page(TextConsole& con, int page) {
    con.clear_screen();
    for (int row = 1; row <= help_page_last_row(page); ++row) {
        const std::string line = help_page_line(page, row);
        if (!line.empty()) con.print_text(line);
        con.end_line();
    }

    Meaning m;
    m.kind = MeaningKind::HELP_PAGE;
    m.entry = MeaningEntry::KEY;
    m.page = page;
    m.page_count = HELP_PAGE_COUNT;
    for (const HelpText& t : help_page_texts(page)) {
        const MeaningText text = meaning_text(t.row, t.column, t.text);
        if (!text.text.empty()) m.lines.push_back(text);
    }
    if (page > 1) m.answers.push_back(meaning_answer("-", "previous_page", "προηγούμενη σελίδα"));
    if (page < HELP_PAGE_COUNT) {
        m.answers.push_back(meaning_answer("", "next_page", "επόμενη σελίδα"));
    } else {
        m.answers.push_back(meaning_answer("", "game", "είσοδος στο παιχνίδι"));
    }
    con.describe(m);
}

MenuChoice show_menu(TextConsole& con) {
    con.clear_screen();
    con.move_cursor(MENU_FIRST_ROW, 1);
    print_line(con, MENU_STOP);
    print_line(con, MENU_STOP_KEY);
    end_lines(con, 2);
    const int game_row = con.screen().cursor_row;
    print_line(con, MENU_GAME);

    Meaning m;
    m.kind = MeaningKind::MENU;
    m.entry = MeaningEntry::LINE;
    m.lines = {meaning_text(MENU_FIRST_ROW, 1, MENU_STOP), meaning_text(MENU_FIRST_ROW + 1, 1, MENU_STOP_KEY)};
    m.question = {meaning_text(game_row, 1, MENU_GAME), meaning_text(game_row + 1, 1, MENU_PROMPT)};
    m.input = MeaningPlace{game_row + 1, static_cast<int>(MENU_PROMPT.size()) + 3};
    m.answers = {meaning_answer("", "game", "το παιχνίδι"), meaning_answer("1", "analysis_program", "το πρόγραμμα ανάλυσης")};
    con.describe(m);
    return con.read_line(MENU_PROMPT) == "1" ? MenuChoice::ANALYSIS_PROGRAM : MenuChoice::GAME;
}

bool is_enter(const Key& key) { return key == KEY_ENTER; }

// Minus goes back one page, but on page 1 there is none before it, so it goes forward like any
// other key. From page 4, minus gives 3 and other keys give 0.
int next_help_page(int page, const Key& key) {
    if (page > 1 && key == KEY_MINUS) return page - 1;
    return page < HELP_PAGE_COUNT ? page + 1 : 0;
}
