// An argument or a file name made safe to show in a message: quoted as GNU
// programs quote one for the shell, and cut to a width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/cp737.h"

// Columns a UTF-8 text takes: one a character.
std::size_t text_columns(std::string_view utf8);

// An argument quoted as GNU programs quote one for the shell, so that it can
// be pasted back and shows no control code: 'a'$'\033''[2Jb'. Read in
// `codeset` (bytes that are no character of it escaped), given back in
// UTF-8; past `max_columns` it is cut and an ellipsis follows the quote.
std::string quote_argument(std::string_view arg, std::size_t max_columns, Codeset codeset);
