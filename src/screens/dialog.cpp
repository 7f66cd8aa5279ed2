// The dialog area and its question idioms.
#include "screens/dialog.h"

#include <optional>
#include <string>

void clear_dialog_area(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    for (int i = 0; i < 3; ++i) {
        // One column short of the 80 on purpose: a full row would already carry the cursor down,
        // and the line end after it would then skip a row.
        con.print_text(blanks(79));
        con.end_line();
    }
}

void print_line(TextConsole& con, std::string_view text) {
    con.print_text(text);
    con.end_line();
}

Choice read_choice_key(TextConsole& con) {
    for (;;) {
        const Key key = con.wait_key();
        // Compared as texts: an extended key (code 0 first) is below "1".
        if (key < "1" || key > "3") {
            con.beep();
            continue;
        }
        // The enum values equal the digits on the keys, so '2' - '0' gives 2, which is
        // Choice::SECOND.
        return static_cast<Choice>(key[0] - '0');
    }
}

Choice ask_one_or_two(TextConsole& con, const std::function<void()>& ask) {
    for (;;) {
        ask();
        const Choice choice = read_choice_key(con);
        if (choice != Choice::THIRD) return choice;
        con.beep();
    }
}

std::int16_t ask_number_in_range(TextConsole& con, int min, int max, const std::function<void()>& ask) {
    for (;;) {
        ask();
        const std::string answer = con.read_line("");
        // Blanked on both paths: a refused answer is gone before ask() prints again, and an
        // accepted one leaves the area empty for the caller.
        clear_dialog_area(con);
        const std::optional<std::int16_t> value = text_to_number(answer);
        // The optional is tested before it is read. Letters read as 0, so they pass when min is 0
        // and are refused when it is 1 or more.
        if (value && *value >= min && *value <= max) return *value;
        con.beep();
    }
}
