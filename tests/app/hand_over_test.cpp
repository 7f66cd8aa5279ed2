// The hand-over from the menu to the analysis program, and the report in Greek
// when it cannot start.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "app/hand_over.h"
#include "screens/screen_fixture.h"
#include "screens/title.h"

using HandOver = ScreenTest;

// The menu is shown first so that there is a screen to present; it waits for an answer, hence the
// line typed beforehand.
TEST_F(HandOver, PresentsTheScreenAndReplacesTheProgram) {
    device.type_line("1");
    show_menu(con);
    // Counted after the menu's own frames, so the one extra frame below belongs to the hand-over.
    const int frames = device.frames_presented();
    // The return in the handler is the only way to pass: if the call comes back normally, control
    // falls through to the failure at the end.
    try {
        hand_over_to_analysis_program(con);
    } catch (const FakeDevice::ProgramStarted& replaced) {
        EXPECT_EQ(replaced.file_name, "kestrima.prg");
        EXPECT_EQ(device.frames_presented(), frames + 1);
        EXPECT_EQ(device.last_frame(), con.screen());
        return;
    }
    ADD_FAILURE() << "the program was not replaced";
}

// The step matters as well as the error number: ENOENT means a missing file at CHECK_FILE, a
// missing interpreter or loader at START, and an unknown game directory at OWN_DIRECTORY. EACCES
// reads the same at both steps where it is tried.
TEST_F(HandOver, FailureEndsWithAGreekReportThatSaysWhatIsTrue) {
    using enum StartFailure::Step;
    const std::string missing_loader =
        "το αρχείο υπάρχει στον κατάλογο του παιχνιδιού, αλλά λείπει ο διερμηνέας ή ο φορτωτής που χρειάζεται για "
        "να εκτελεστεί";
    const struct {
        StartFailure failure;
        std::string reason;
    } cases[] = {
        {{CHECK_FILE, ENOENT}, "δεν υπάρχει στον κατάλογο του παιχνιδιού"},
        {{CHECK_FILE, EACCES}, "δεν επιτρέπεται να εκτελεστεί"},
        {{START, ENOENT}, missing_loader},
        {{START, ENOEXEC}, "δεν είναι εκτελέσιμο πρόγραμμα"},
        {{START, EACCES}, "δεν επιτρέπεται να εκτελεστεί"},
        {{OWN_DIRECTORY, ENOENT},
         "δεν βρέθηκε ο κατάλογος του παιχνιδιού, όπου πρέπει να βρίσκεται (το σύστημα δεν έχει /proc)"},
        {{START, E2BIG}, std::strerror(E2BIG)},  // a rare cause keeps the system's words
    };
    // The failure is set anew before each call, and the whole message is compared, including the
    // closing full stop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        device.set_replace_failure(c.failure);
        try {
            hand_over_to_analysis_program(con);
            ADD_FAILURE() << "no ProgramStartFailed";
        } catch (const ProgramStartFailed& failed) {
            EXPECT_EQ(failed.message, "Δεν ήταν δυνατό να ξεκινήσει το πρόγραμμα ανάλυσης kestrima.prg: " + c.reason + ".");
        }
    }
}

