// The highlighted text and the grey bar.
#include "screens/colours.h"

// Both functions end by restoring the normal colours, so whatever is printed next is not
// highlighted.
void print_highlighted(TextConsole& con, std::string_view text) {
    use_highlight_colours(con);
    con.print_text(text);
    use_normal_colours(con);
}

void draw_grey_bar(TextConsole& con, int row, std::initializer_list<BarText> texts) {
    con.move_cursor(row, 1);
    use_highlight_colours(con);
    // Blanks go first; printed later they would erase the texts.
    con.print_text(blanks(SCREEN_COLUMNS));
    for (const BarText& t : texts) {
        con.move_cursor(row, t.column);
        con.print_text(t.text);
    }
    use_normal_colours(con);
}
