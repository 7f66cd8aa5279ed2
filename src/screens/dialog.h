// The dialog area (rows 21-23) shared by every question and message.
#pragma once

#include "console/text_console.h"

inline constexpr int DIALOG_FIRST_ROW = 21;

// Rows 21 to 23 blanked: 79 blanks and a line end each; the cursor ends at
// row 24, column 1.
void clear_dialog_area(TextConsole& con);
