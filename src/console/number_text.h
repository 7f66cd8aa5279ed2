// Number text: the fixed-width field, blanks, and the number a typed answer
// stands for. Pure text functions, no console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number right-aligned in a field of `width` (2 or 3) columns; a number too
// wide comes out as "%" and its standard form without the sign position.
std::string format_number(int width, int n);

std::string blanks(int n);

// The number a typed answer stands for, rounded half to even; nothing when the
// rounded value lies outside -32768..32767.
std::optional<std::int16_t> text_to_number(std::string_view text);
