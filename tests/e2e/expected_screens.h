// The screens the end-to-end tests expect, read from tests/data/screens.txt
// (the page's driver reads the same file): rows, cursor, and blank rows.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game_e2e {

// Rows of the screen as the player reads them (trailing blanks dropped).
using Rows = std::vector<std::pair<int, std::string>>;

// A screen of the expected screens' file (tests/data/screens.txt, which the
// page's driver reads too): the rows it names, where the cursor is shown (row
// 0: anywhere), and whether every other row is blank.
struct ExpectedScreen {
    Rows rows;
    int cursor_row = 0;
    int cursor_column = 0;
    bool others_blank = false;
};

// The screen `name` with the test's values in its blanks, e.g.
// expected_screen("replacement_question", {{"value", "7"}, {"below", "6"}});
// a screen not in the file or a blank left unfilled throws.
ExpectedScreen expected_screen(const std::string& name, const std::map<std::string, std::string>& values = {});

// Characters of UTF-8 text: one column each on the game's screens.
int utf8_width(std::string_view text);

}  // namespace game_e2e
