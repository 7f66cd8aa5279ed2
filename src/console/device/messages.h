// The one way the programs write to standard error: each line begins with the
// program's name, fits 80 columns and is written in the locale's codeset.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/device/terminal_description.h"
#include "console/shell_quote.h"

// The width every line of a message fits, the program's name included.
inline constexpr std::size_t MESSAGE_COLUMNS = 80;

// UTF-8 text in `codeset`; a character the codeset lacks becomes '?'.
std::string encode_text(std::string_view utf8, Codeset codeset);

// The lines of `text` (UTF-8, '\n' between them) each after "program: ",
// broken between words where a line would pass MESSAGE_COLUMNS.
std::string message_lines(std::string_view program, std::string_view text);

// Writes message_lines in the locale's codeset to `err`; whether all of it
// got out.
bool write_message(std::FILE* err, std::string_view program, std::string_view text);
