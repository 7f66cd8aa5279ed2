// The dialog area and its question idioms.
#include "screens/dialog.h"

#include <optional>

#include "console/read_choice_key.h"

void clear_dialog_area(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    for (int i = 0; i < 3; ++i) {
        con.print_text(blanks(79));
        con.end_line();
    }
}

void print_line(TextConsole& con, std::string_view text) {
    con.print_text(text);
    con.end_line();
}

std::string ask_one_or_two(TextConsole& con, const std::function<void()>& ask) {
    for (;;) {
        ask();
        std::string key = read_choice_key(con);
        if (key != "3") return key;
        con.beep();
    }
}

std::int16_t ask_number_in_range(TextConsole& con, int min, int max, const std::function<void()>& ask) {
    for (;;) {
        ask();
        const std::string answer = con.read_line("");
        clear_dialog_area(con);
        const std::optional<std::int16_t> value = text_to_number(answer);
        if (value && *value >= min && *value <= max) return *value;
        con.beep();
    }
}
