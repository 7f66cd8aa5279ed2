// The screens' colours by name, and the two ways the highlight is drawn: a
// grey bar across a row, and a highlighted text (a winning value, a heading).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/text_console.h"

// Light grey on black: every text at rest.
inline constexpr int NORMAL_FOREGROUND = 7;
inline constexpr int NORMAL_BACKGROUND = 0;
// Black on light grey: the bars, the board's numbers, the winning values.
inline constexpr int HIGHLIGHT_FOREGROUND = 0;
inline constexpr int HIGHLIGHT_BACKGROUND = 7;
// Added to a foreground, it blinks: the moving marks.
inline constexpr int BLINKING = 16;

inline void use_normal_colours(TextConsole& con) { con.set_colors(NORMAL_FOREGROUND, NORMAL_BACKGROUND); }
inline void use_highlight_colours(TextConsole& con) { con.set_colors(HIGHLIGHT_FOREGROUND, HIGHLIGHT_BACKGROUND); }

// `text` in the highlight colours where the cursor stands; normal colours after.
void print_highlighted(TextConsole& con, std::string_view text);

// One text of a bar, from its column.
struct BarText {
    int column;
    std::string text;  // code page 737
};

// Row `row` across in the highlight colours, each text at its column; normal
// colours after, the cursor after the last text.
void draw_grey_bar(TextConsole& con, int row, std::initializer_list<BarText> texts);
