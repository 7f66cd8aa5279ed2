// The title screen, the help pages, the menu and the hand-over.
#include "screens/title.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    end_lines(con, 6);
    print_line(con, BOX_TOP);
    print_line(con, BOX_MIDDLE);
    print_line(con, BOX_BOTTOM);
    end_lines(con, 5);
    // 80 characters: the cursor is already on row 16 when the banner ends.
    con.print_text(BANNER_LINE);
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
        con.end_line();
    }
}

std::string show_menu(TextConsole& con) {
    con.clear_screen();
    con.move_cursor(MENU_FIRST_ROW, 1);
    print_line(con, MENU_STOP);
    print_line(con, MENU_STOP_KEY);
    end_lines(con, 2);
    print_line(con, MENU_GAME);
    return con.read_line(MENU_PROMPT);
}

namespace {

// Why the analysis program did not start, in Greek for the common causes.
std::string start_failure_reason(const StartFailure& failure) {
    using enum StartFailure::Step;
    if (failure.step == OWN_DIRECTORY)
        return "δεν βρέθηκε ο κατάλογος του παιχνιδιού, όπου πρέπει να βρίσκεται (το σύστημα δεν έχει /proc)";
    switch (failure.error) {
        case ENOENT:
            if (failure.step == START)
                return "το αρχείο υπάρχει στον κατάλογο του παιχνιδιού, αλλά λείπει ο διερμηνέας ή ο φορτωτής "
                       "που χρειάζεται για να εκτελεστεί";
            return "δεν υπάρχει στον κατάλογο του παιχνιδιού";
        case EACCES:
        case EPERM: return "δεν επιτρέπεται να εκτελεστεί";
        case ENOEXEC: return "δεν είναι εκτελέσιμο πρόγραμμα";
        default: return std::strerror(failure.error);
    }
}

// Lines of at most `width` characters (UTF-8), broken only between words.
std::string wrap_words(const std::string& text, std::size_t width) {
    auto length = [](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    std::string out;
    std::size_t line = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word(text.data() + i, end - i);
        if (line > 0 && line + 1 + length(word) > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += length(word);
        i = end + 1;
    }
    return out;
}

constexpr std::size_t REPORT_WIDTH = 80;

}  // namespace

void hand_over_to_analysis_program(TextConsole& con) {
    // The other program inherits the screen as the menu left it.
    const StartFailure failure = con.replace_program(std::string(ANALYSIS_PROGRAM_FILE));
    const std::string report = "Δεν ήταν δυνατό να ξεκινήσει το πρόγραμμα ανάλυσης " +
                               std::string(ANALYSIS_PROGRAM_FILE) + ": " + start_failure_reason(failure) + ".";
    throw ProgramStartFailed{wrap_words(report, REPORT_WIDTH)};
}

bool is_enter(const Key& key) { return key == KEY_ENTER; }

int next_help_page(int page, const Key& key) {
    if (page > 1 && key == KEY_MINUS) return page - 1;
    return page < HELP_PAGE_COUNT ? page + 1 : 0;
}
