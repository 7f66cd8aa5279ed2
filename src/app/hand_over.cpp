// The hand-over to kestrima.prg and its report, in Greek and English, when it
// fails.
#include "app/hand_over.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/shell_quote.h"
#include "console/start_failure.h"

namespace {

// Why the analysis program did not start, in Greek for the common causes.
std::string start_failure_reason(const StartFailure& failure) {
    using enum StartFailure::Step;
    if (failure.step == OWN_DIRECTORY)
        return "δεν βρέθηκε ο κατάλογος του παιχνιδιού, όπου πρέπει να βρίσκεται (το σύστημα δεν έχει /proc)";
    switch (failure.error) {
        case ENOENT:
            if (failure.step == START)
                return "το αρχείο υπάρχει στον κατάλογο του παιχνιδιού, αλλά λείπει ο διερμηνέας ή ο φορτωτής "
                       "που χρειάζεται για να εκτελεστεί";
            return "δεν υπάρχει στον κατάλογο του παιχνιδιού";
        case EACCES:
        case EPERM: return "δεν επιτρέπεται να εκτελεστεί";
        case ENOEXEC: return "δεν είναι εκτελέσιμο πρόγραμμα";
        default: return std::strerror(failure.error);
    }
}

// The same in English.
std::string start_failure_reason_in_english(const StartFailure& failure) {
    using enum StartFailure::Step;
    if (failure.step == OWN_DIRECTORY) return "the game's directory, where it must be, is unknown (no /proc)";
    switch (failure.error) {
        case ENOENT:
            if (failure.step == START) return "it is there, but the interpreter or loader it needs is missing";
            return "it is not in the game's directory";
        case EACCES:
        case EPERM: return "it may not be run";
        case ENOEXEC: return "it is no program that can be run";
        default: return std::strerror(failure.error);
    }
}

constexpr std::size_t MAX_PATH_COLUMNS = 60;

// Lines of at most `width` characters (UTF-8), broken only between words.
std::string wrap_words(const std::string& text, std::size_t width) {
    auto length = [](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    std::string out;
    std::size_t line = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word(text.data() + i, end - i);
        if (line > 0 && line + 1 + length(word) > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += length(word);
        i = end + 1;
    }
    return out;
}

constexpr std::size_t REPORT_WIDTH = 80;

}  // namespace

void hand_over_to_analysis_program(TextConsole& con) {
    // The other program inherits the screen as the menu left it.
    const StartFailure failure = con.replace_program(std::string(ANALYSIS_PROGRAM_FILE));
    // The path tried where the device knows it, quoted, as a file name may
    // hold anything.
    const std::string file = failure.path.empty() ? std::string(ANALYSIS_PROGRAM_FILE)
                                                  : quote_argument(failure.path, MAX_PATH_COLUMNS, Codeset::UTF8);
    const std::string report =
        "Δεν ήταν δυνατό να ξεκινήσει το πρόγραμμα ανάλυσης " + file + ": " + start_failure_reason(failure) + ".";
    const std::string english =
        "The analysis program " + file + " could not start: " + start_failure_reason_in_english(failure) + ".";
    throw ProgramStartFailed{wrap_words(report, REPORT_WIDTH), english};
}
