// The game in awkward terminal situations: signals it does not expect,
// replies a terminal sends unasked, a terminal without an alternate screen,
// st's keys, and Ctrl+C pressed twice.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game_driver.h"

namespace {

using namespace game_e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string MENU_LINE = "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ?";

void to_menu(PtyProgram& p) {
    ASSERT_TRUE(shows_title(p));
    p.send(" ");
    ASSERT_TRUE(shows_menu(p));
}

TEST(GameTerminalE2E, FatalSignalsRestoreTheTerminalAndEndByTheSignal) {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                    SIGXFSZ, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        PtyProgram p(game_options());
        to_menu(p);
        p.signal(sig);
        const auto end = p.wait_exit();
        ASSERT_TRUE(end);
        EXPECT_TRUE(end->signaled);
        EXPECT_EQ(end->signal, sig);
        EXPECT_TRUE(restored(p));
    }
}

TEST(GameTerminalE2E, TerminalRepliesAtTheMenuTypeNothing) {
    PtyProgram p(game_options());
    to_menu(p);
    p.send("\x1b]11;rgb:0000/0000/0000\x07");     // OSC, ended by BEL
    p.send("\x1b]10;rgb:aaaa/aaaa/aaaa\x1b\\");   // OSC, ended by ST
    p.send("\x1bP1$r0;1m\x1b\\");                 // DCS
    p.send("\x1b_Gi=31;OK\x1b\\");                // APC
    p.send("\x1b^private\x1b\\");                 // PM
    p.send("\x1bXstring\x1b\\");                  // SOS
    p.send("\x1b[M #4");                          // X10 mouse
    p.send("\xc2\x9b?62;22c");                    // 8-bit CSI: a DA reply
    p.send("\x1b[200~\x1b[201~\x1b[I\x1b[O\x1b[<0;5;5M\x1b[?1;2c\x1b[3;7R");  // kept as before
    p.send("1");
    // The 1 stands right after "? ": nothing came before it.
    ASSERT_TRUE(shows(p, {{15, MENU_LINE + " 1"}}, 15, 68));
    EXPECT_EQ(p.bells(), 0);
    p.send("\r");
    ASSERT_TRUE(shows(p, {{21, "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"}}));
    EXPECT_EQ(p.row_text(1), " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ") << "handed over as usual";
    end_by_stop_request(p, "1");
}

// GNU screen ignores the alternate screen unless told otherwise: the game's
// last screen would stay under the shell's prompt.
TEST(GameTerminalE2E, WithoutAnAlternateScreenTheEndLeavesItBlank) {
    PtyProgram::Options options = game_options();
    options.alternate_screen = false;
    PtyProgram p(options);
    to_menu(p);
    p.send("\x03\r");
    EXPECT_TRUE(ends_restored(p));
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.row_text(r), "") << "row " << r;
    EXPECT_EQ(p.cursor_row(), 1);
    EXPECT_EQ(p.cursor_column(), 1);
}

TEST(GameTerminalE2E, StsInsertAndDeletePageForwardOnTheHelpPages) {
    PtyProgram p(game_options());
    ASSERT_TRUE(shows_title(p));
    p.send("\r");
    ASSERT_TRUE(shows_help_page(p, 1));
    p.send("\x1b[4h");  // Insert
    ASSERT_TRUE(shows_help_page(p, 2));
    p.send("\x1b[P");  // Delete
    ASSERT_TRUE(shows_help_page(p, 3));
    end_by_stop_request(p, "x");
}

// The first Ctrl+C waits for the next output; at a typed answer that is
// after Enter. The second one does not wait.
TEST(GameTerminalE2E, ASecondCtrlCEndsAtOnce) {
    PtyProgram p(game_options());
    to_menu(p);
    p.send("\x03");
    EXPECT_TRUE(p.wait_until([&] { return p.waits_for_key(); })) << "one Ctrl+C at a typed answer waits";
    p.send("\x03");
    EXPECT_TRUE(ends_restored(p, 0)) << "no key needed after the second Ctrl+C";
}

}  // namespace
