// What the terminal is, as far as drawing on it and reading from it go: the
// locale's codeset and the capabilities its terminfo entry states.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/cp737.h"

struct TerminalDescription {
    Codeset codeset = Codeset::UTF8;
    // Eight colours or more, and NO_COLOR not set: otherwise monochrome.
    bool colours = true;
    // The terminal's line-drawing set (terminfo's acsc, smacs and rmacs),
    // used where the codeset has no box-drawing characters; empty where the
    // terminal has none. `enable_acs` (enacs) is sent once before it is used.
    std::string acs_chars;
    std::string enter_acs;
    std::string exit_acs;
    std::string enable_acs;
    // The attributes the terminal has, for the monochrome screen.
    bool bold = true;
    bool underline = true;
    bool blink = true;
    // Running inside tmux (TMUX set), whose status line may take a row.
    bool in_tmux = false;
};

// The locale's codeset as the C library names it ("UTF-8", "ISO-8859-7",
// "ANSI_X3.4-1968"), the locale taken from the environment on the first call.
std::string locale_codeset_name();

// How the programs speak the codeset `name`: UTF-8 for UTF-8 and for the
// C/POSIX locale's ASCII (whose terminals are UTF-8 in practice), ISO-8859-7
// as itself; nothing for any other.
std::optional<Codeset> codeset_named(std::string_view name);

// The codeset messages are written in: the locale's, or UTF-8 where the
// programs do not speak it.
Codeset message_codeset();

// What terminfo says of a terminal, the padding ($<5>) taken out of strings.
struct TerminalCapabilities {
    int colours = -1;  // -1: not stated
    bool cursor_addressing = false;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    std::string acs_chars;
    std::string enter_acs;
    std::string exit_acs;
    std::string enable_acs;
};

// The description for a terminal with `capabilities`, in `codeset`, given
// the values of NO_COLOR and TMUX (null when unset).
TerminalDescription describe(const TerminalCapabilities& capabilities, Codeset codeset, const char* no_color,
                             const char* tmux);

// Reads the locale, TERM, the terminal's terminfo entry, NO_COLOR and TMUX:
// the description, or the message (UTF-8, a line in each language unless it
// says both in one) why the programs cannot run there.
std::variant<TerminalDescription, std::string> describe_terminal();
