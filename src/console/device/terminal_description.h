// What the terminal is, as far as drawing on it and reading from it go: the
// locale's codeset and the capabilities its terminfo entry states.
#pragma once

#include <string>

// The codesets the programs speak with the terminal.
enum class Codeset : unsigned char { UTF8, ISO_8859_7 };

struct TerminalDescription {
    Codeset codeset = Codeset::UTF8;
    // Eight colours or more, and NO_COLOR not set: otherwise monochrome.
    bool colours = true;
    // The terminal's line-drawing set (terminfo's acsc, smacs and rmacs),
    // used where the codeset has no box-drawing characters; empty where the
    // terminal has none.
    std::string acs_chars;
    std::string enter_acs;
    std::string exit_acs;
    // Running inside tmux (TMUX set), whose status line may take a row.
    bool in_tmux = false;
};
