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
    // One sentence in each language: each device lays it out in its lines.
    throw ProgramStartFailed{report, english};
}
