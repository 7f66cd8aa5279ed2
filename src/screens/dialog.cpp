// Blanking the dialog area.
#include "screens/dialog.h"

void clear_dialog_area(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    for (int i = 0; i < 3; ++i) {
        con.print_text(blanks(79));
        con.end_line();
    }
}
