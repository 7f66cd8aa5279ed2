// The dialog area (rows 21-23) and the idioms of every question asked in it:
// a refused answer beeps and the same question comes back in the same place.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "console/meaning.h"
#include "console/text_console.h"

inline constexpr int DIALOG_FIRST_ROW = 21;

// Rows 21 to 23 blanked: 79 blanks and a line end each; the cursor ends at
// row 24, column 1.
void clear_dialog_area(TextConsole& con);

// The text, then a line end.
void print_line(TextConsole& con, std::string_view text);

// The answer to a question of keys: the offer of key 1, 2 or 3.
enum class Choice { FIRST = 1, SECOND = 2, THIRD = 3 };

// Waits for one of the keys 1, 2, 3, beeping at every other key. The screen
// means `meaning` (a question of one key), stated again after each refusal.
Choice read_choice_key(TextConsole& con, Meaning meaning);

// A key question that offers only 1 and 2: `ask` prints it. Other keys beep
// while it waits; "3" is taken, beeps, and the question is printed again over
// itself. Returns FIRST or SECOND.
Choice ask_one_or_two(TextConsole& con, Meaning meaning, const std::function<void()>& ask);

// A typed number: `ask` prints the question up to where "? " and the answer
// follow. The dialog area is blanked before the answer is judged; a value
// outside min..max, or beyond 16 bits, beeps and asks again. The screen means
// `meaning`, with the range and the place of the answer added.
std::int16_t ask_number_in_range(TextConsole& con, int min, int max, Meaning meaning,
                                 const std::function<void()>& ask);
