// Reading the terminal's description: the locale's codeset from the C library
// and the capabilities from terminfo (libtinfo), nothing else of curses.
#include "console/device/terminal_description.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "console/device/messages.h"

// Last: the terminfo header defines a macro for every capability's long
// name, and one of them is a name of ours.
#include <term.h>
#undef acs_chars

namespace {

// A terminfo string without its padding ("$<2>", "$<5*/>"), which only slow
// hardware terminals needed and which we do not send.
std::string without_padding(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            const std::size_t end = s.find('>', i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A string capability, empty when the entry lacks it.
std::string string_capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return without_padding(value);
}

// What the terminal's entry says, or nothing when there is no entry.
std::optional<TerminalCapabilities> read_terminfo(const char* term) {
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != 0) return std::nullopt;
    TerminalCapabilities c;
    c.colours = tigetnum("colors");
    c.cursor_addressing = !string_capability("cup").empty();
    c.bold = !string_capability("bold").empty();
    c.underline = !string_capability("smul").empty();
    c.blink = !string_capability("blink").empty();
    c.acs_chars = string_capability("acsc");
    c.enter_acs = string_capability("smacs");
    c.exit_acs = string_capability("rmacs");
    c.enable_acs = string_capability("enacs");
    return c;
}

// The name of the terminal quoted for a message, short enough for its line.
std::string quoted_term(std::string_view term) { return quote_argument(term, 30, message_codeset()); }

// A message's line in each language.
std::string in_both(const std::string& greek, const std::string& english) { return greek + "\n" + english; }

}  // namespace

std::string locale_codeset_name() {
    static const std::string name = [] {
        std::setlocale(LC_CTYPE, "");
        return std::string(nl_langinfo(CODESET));
    }();
    return name;
}

std::optional<Codeset> codeset_named(std::string_view name) {
    if (name == "UTF-8" || name == "utf8") return Codeset::UTF8;
    // The C/POSIX locale, as glibc and others name its codeset.
    if (name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") return Codeset::UTF8;
    if (name == "ISO-8859-7") return Codeset::ISO_8859_7;
    return std::nullopt;
}

Codeset message_codeset() { return codeset_named(locale_codeset_name()).value_or(Codeset::UTF8); }

TerminalDescription describe(const TerminalCapabilities& capabilities, Codeset codeset, const char* no_color,
                             const char* tmux) {
    TerminalDescription d;
    d.codeset = codeset;
    d.colours = capabilities.colours >= 8 && (no_color == nullptr || *no_color == '\0');
    d.bold = capabilities.bold;
    d.underline = capabilities.underline;
    d.blink = capabilities.blink;
    // The line-drawing set is needed only where the codeset has no box drawing.
    if (codeset == Codeset::ISO_8859_7 && !capabilities.enter_acs.empty() && !capabilities.exit_acs.empty()) {
        d.acs_chars = capabilities.acs_chars;
        d.enter_acs = capabilities.enter_acs;
        d.exit_acs = capabilities.exit_acs;
        d.enable_acs = capabilities.enable_acs;
    }
    d.in_tmux = tmux != nullptr && *tmux != '\0';
    return d;
}

std::variant<TerminalDescription, std::string> describe_terminal() {
    const std::string codeset_name = locale_codeset_name();
    const std::optional<Codeset> codeset = codeset_named(codeset_name);
    if (!codeset) {
        // In a codeset the program does not speak, only ASCII is sure to show
        // as written: the Greek letters' bytes could be the terminal's
        // controls there. The Greek is written in Latin letters.
        return "kodikopoiisi/codeset " + quote_argument(codeset_name, 20, Codeset::UTF8) +
               ": LANG=el_GR.UTF-8 i/or C.UTF-8";
    }
    // The screen is drawn with cursor addressing: a terminal that says it has
    // none would show the sequences as text.
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
        const std::string el = term == nullptr ? "TERM χωρίς τιμή" : *term == '\0' ? "TERM κενό" : "TERM=dumb";
        const std::string en = term == nullptr ? "TERM unset" : *term == '\0' ? "TERM empty" : "TERM=dumb";
        return in_both("το τερματικό (" + el + ") δεν έχει θέση δρομέα.",
                       "the terminal (" + en + ") has no cursor addressing.");
    }
    const std::string name = quoted_term(term);
    const std::optional<TerminalCapabilities> capabilities = read_terminfo(term);
    if (!capabilities) {
        return in_both("το τερματικό " + name + " (TERM) δεν έχει περιγραφή στο terminfo.",
                       "the terminal " + name + " (TERM) has no terminfo entry.");
    }
    if (!capabilities->cursor_addressing) {
        return in_both("το τερματικό " + name + " (TERM) δεν έχει θέση δρομέα.",
                       "the terminal " + name + " (TERM) has no cursor addressing.");
    }
    return describe(*capabilities, *codeset, std::getenv("NO_COLOR"), std::getenv("TMUX"));
}
