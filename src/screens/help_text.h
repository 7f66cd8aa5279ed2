// The texts of the four help pages as data: each piece with the row and the
// column where it begins, so that the layout can be checked apart from drawing.
#pragma once

#include <span>
#include <string>
#include <string_view>

inline constexpr int HELP_PAGE_COUNT = 4;

struct HelpText {
    int row;                // 1..23
    int column;             // where the text's first character stands
    std::string_view text;  // code page 737
};

// Every piece of page `page` (1..4), in the order of rows.
std::span<const HelpText> help_page_texts(int page);

// The last row a page prints: the cursor waits on the row after it.
int help_page_last_row(int page);

// Row `row` of a page as printed from column 1, leading blanks included;
// empty when the row stays blank.
std::string help_page_line(int page, int row);
