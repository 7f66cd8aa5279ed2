// The terminal device over a pseudo-terminal: what the screen shows, keys from
// the terminal, and the terminal given back on every way of ending.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "probe_driver.h"
#include "pty_harness.h"
#include "terminal_checks.h"

namespace {

using namespace probe_e2e;
using namespace std::chrono_literals;

// Started without arguments, the probe draws one sample screen and ends at the first key. Rows and
// columns count from 1, and the sample is 25 rows by 80 columns.
TEST(TerminalDeviceE2E, DrawsOnTheAlternateScreenAndRestoresAfterANormalEnd) {
    PtyProgram p(probe());
    ASSERT_TRUE(shows_sample(p));
    EXPECT_TRUE(p.alternate_screen());
    EXPECT_TRUE(raw(p));
    EXPECT_EQ(p.row_text(1), "Γειά σου, κόσμε: probe ready");
    EXPECT_EQ(p.row_text(4), "╔══╗     yellow on blue");
    EXPECT_EQ(p.row_text(24), "row 24");
    // Writing the bottom right cell can make a terminal scroll. A scroll would have moved every
    // row up by one, so "row 24" still on row 24 and "Z" here rule it out together.
    EXPECT_EQ(p.cell(25, 80).text, "Z") << "the last cell written without a scroll";

    // dos_color gives the colour as a DOS attribute number: 0 is black, 1 blue, 7 light grey and
    // 14 yellow. This cell is therefore black on light grey.
    const ShownCell grey = p.cell(2, 2);
    EXPECT_EQ(grey.text, "0");
    EXPECT_EQ(dos_color(grey.fg), 0);
    EXPECT_EQ(dos_color(grey.bg), 7);
    EXPECT_FALSE(grey.blink);
    const ShownCell mark = p.cell(3, 1);
    EXPECT_EQ(mark.text, "<");
    EXPECT_TRUE(mark.blink);
    EXPECT_EQ(dos_color(mark.bg), 7);
    // Column 10 is the "y" of "yellow": four box characters and five spaces come before it. Each
    // box character fills one column although it is three bytes in UTF-8.
    const ShownCell yellow = p.cell(4, 10);
    EXPECT_EQ(dos_color(yellow.fg), 14);
    EXPECT_EQ(dos_color(yellow.bg), 1);
    const ShownCell plain = p.cell(1, 1);
    EXPECT_EQ(dos_color(plain.fg), 7);
    EXPECT_EQ(dos_color(plain.bg), 0);
    EXPECT_TRUE(p.cursor_visible());
    EXPECT_EQ(p.cursor_row(), 10);
    EXPECT_EQ(p.cursor_column(), 20);

    p.send("a");
    EXPECT_TRUE(ends_restored(p));
    // Looked for only after the end, when the alternate screen has been left; 97 is the code of
    // "a".
    EXPECT_NE(p.screen_text().find("probe ended, key 97"), std::string::npos) << p.screen_text();
}

TEST(TerminalDeviceE2E, TypeaheadFromBeforeTheStartIsFlushed) {
    PtyProgram::Options options;
    // The shell sleeps first, so "z" is already in the terminal's input queue when the probe
    // starts. With exec the probe takes over the shell's process, so wait_exit sees the probe's
    // own end.
    options.argv = {"/bin/sh", "-c", std::string("sleep 0.2; exec ") + ZK_CONSOLE_PROBE};
    PtyProgram p(options);
    p.send("z");
    // "a" must not be sent before this text shows, or it could be flushed along with "z". Had "z"
    // survived, the last line would say key 122.
    ASSERT_TRUE(p.wait_for_text("probe ready"));
    p.send("a");
    ASSERT_TRUE(p.wait_exit());
    EXPECT_NE(p.screen_text().find("probe ended, key 97"), std::string::npos) << p.screen_text();
}

// The number given to shows_last_key is the running count of keys, so a key too many or too few
// fails here even when the last code is right. Extended keys show as 0 and a scan code, such as "0
// 72" for Up.
TEST(TerminalDeviceE2E, KeysFromTheTerminal) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("\x1b[A");
    EXPECT_TRUE(shows_last_key(p, 1, "0 72"));
    // The two bytes are one UTF-8 character, the Greek small alpha, and must count as one key:
    // 152, its code in code page 737.
    p.send("\xce\xb1");
    EXPECT_TRUE(shows_last_key(p, 2, "152"));
    p.send("\x1b");  // a lone Esc: the key once nothing follows it
    EXPECT_TRUE(shows_last_key(p, 3, "27"));
    // Three keys in one write: Ctrl+Down, F12 and F1. The count goes from 3 to 6, and only the
    // last, F1, is still shown.
    p.send("\x1b[1;5B\x1b[24~\x1bOP");
    EXPECT_TRUE(shows_last_key(p, 6, "0 59"));
    p.send("\x1b[99~\x1b[?1;2ck");  // unknown sequences vanish whole
    EXPECT_TRUE(shows_last_key(p, 7, "107"));
    // Carriage return and line feed together make one Enter. A line feed counted late would turn
    // the next check's 9 into 10.
    p.send("\r\n");
    EXPECT_TRUE(shows_last_key(p, 8, "13"));
    p.send("\x7f");
    EXPECT_TRUE(shows_last_key(p, 9, "8"));
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

TEST(TerminalDeviceE2E, CtrlCThenAKeyEndsThroughTheStopRequest) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    // In raw mode Ctrl+C reaches the program as the byte 3, not as a signal from the terminal.
    p.send("\x03");
    EXPECT_TRUE(p.wait_until([&] { return p.waits_for_key(); })) << "Ctrl+C alone ends nothing";
    p.send("k");
    EXPECT_TRUE(ends_restored(p));
    EXPECT_EQ(p.row_text(5), "") << "the key after Ctrl+C is not shown";
}

TEST(TerminalDeviceE2E, SigintFromOutsideIsAStopRequest) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.signal(SIGINT);
    p.send("k");
    EXPECT_TRUE(ends_restored(p));
}

TEST(TerminalDeviceE2E, TerminatingSignalsRestoreAndExitWith128PlusTheSignal) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(sig);
        PtyProgram p(probe({"keys"}));
        start_keys(p);
        p.signal(sig);
        // The program exits by itself with a code instead of dying by the signal: SIGTERM is 15,
        // so the code is 143.
        EXPECT_TRUE(ends_restored(p, 128 + sig));
    }
}

TEST(TerminalDeviceE2E, ACrashRestoresAndEndsByItsSignal) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("c");
    const auto end = p.wait_exit();
    ASSERT_TRUE(end);
    // Unlike the terminating signals, a crash must still be seen by the parent as death by
    // SIGABRT, so the terminal is restored first and the signal then takes its default action.
    EXPECT_TRUE(end->signaled);
    EXPECT_EQ(end->signal, SIGABRT);
    EXPECT_TRUE(restored(p));
}

TEST(TerminalDeviceE2E, AnErrorRestoresAndIsReported) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("e");
    EXPECT_TRUE(ends_restored(p, 1));
    EXPECT_NE(p.screen_text().find("probe error"), std::string::npos) << p.screen_text();
}

TEST(TerminalDeviceE2E, HangUpEndsTheProgram) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.hang_up();
    const auto end = p.wait_exit(2000ms);
    ASSERT_TRUE(end) << "the program must not outlive its terminal";
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 128 + SIGHUP);
    // User and system time are added because a loop of reads that fail at once spends its time in
    // both. Such a loop could use far more than half a second before the wait above runs out.
    const double cpu = static_cast<double>(end->usage.ru_utime.tv_sec + end->usage.ru_stime.tv_sec) +
                       static_cast<double>(end->usage.ru_utime.tv_usec + end->usage.ru_stime.tv_usec) / 1e6;
    EXPECT_LT(cpu, 0.5) << "no spinning on a dead terminal";
}

TEST(TerminalDeviceE2E, NotATerminal) {
    PtyProgram::Options options = probe();
    options.stdin_not_a_terminal = true;
    PtyProgram p(options);
    const auto end = p.wait_exit();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 2);
    EXPECT_NE(p.screen_text().find("needs a terminal"), std::string::npos) << p.screen_text();
    EXPECT_NE(p.screen_text().find("χρειάζεται τερματικό"), std::string::npos);
    // No escape sequence at all may be sent, since the check for a terminal has to come before any
    // setup of the screen.
    EXPECT_EQ(p.output().find("\x1b["), std::string::npos) << "the terminal was not touched";
    EXPECT_EQ(std::count(p.output().begin(), p.output().end(), '\n'), 1) << "one line";
}

TEST(TerminalDeviceE2E, SmallWindowShowsTheNoticeAndTheScreenComesBackWhole) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("a");
    ASSERT_TRUE(shows_last_key(p, 1, "97"));

    // resize takes rows first, while the notice names columns first: 23 rows by 80 columns reads
    // "80x23".
    p.resize(23, 80);
    ASSERT_TRUE(p.wait_for_text("now 80x23."));
    EXPECT_NE(p.screen_text().find("Χρειάζεται 80x24, τώρα 80x23."), std::string::npos) << p.screen_text();
    EXPECT_EQ(p.screen_text().find("probe ready"), std::string::npos);
    p.resize(20, 70);
    ASSERT_TRUE(p.wait_for_text("now 70x20."));
    p.send("b");  // typed blind while the notice is up: dropped
    // Gives the program time to read and drop "b" while the window is still too small. Read after
    // the window has grown, it would count as key 2.
    p.settle();

    // The output is kept from the start of the program, so the search for the clear sequence must
    // begin here to find a new repaint and not an earlier one.
    const std::size_t before = p.output().size();
    p.resize(25, 80);
    ASSERT_TRUE(shows_sample(p));
    EXPECT_EQ(p.row_text(5), "keys: 1 last: 97");
    EXPECT_EQ(p.screen_text().find("80x24"), std::string::npos);
    EXPECT_EQ(p.row_text(24), "row 24");
    EXPECT_EQ(p.cell(25, 80).text, "Z");
    EXPECT_NE(p.output().find("\x1b[2J", before), std::string::npos) << "a full repaint";
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

TEST(TerminalDeviceE2E, DroppingKeysAlsoDropsALoneEscStillBeingDecoded) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("f\x1b");  // the Esc is still waiting for its timeout when "f" drops the keys
    ASSERT_TRUE(shows_last_key(p, 1, "102"));
    p.settle(PtyProgram::Timeout(300));  // well past the Esc timeout
    p.send("a");
    // An Esc that survived would have been key 2 with code 27, and "a" would then be key 3.
    ASSERT_TRUE(shows_last_key(p, 2, "97")) << "the Esc never arrived as a key";
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

TEST(TerminalDeviceE2E, TooSmallFromTheStart) {
    PtyProgram::Options options = probe({"keys"});
    options.rows = 23;
    PtyProgram p(options);
    ASSERT_TRUE(p.wait_for_text("now 80x23."));
    p.resize(25, 80);
    ASSERT_TRUE(shows_sample(p));
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

TEST(TerminalDeviceE2E, StoppedAndContinuedFromOutsideRepaints) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    // SIGSTOP cannot be caught, so the program can do nothing before it stops; all the repair has
    // to happen after SIGCONT.
    p.signal(SIGSTOP);
    ASSERT_TRUE(p.wait_stopped());
    const std::size_t before = p.output().size();
    p.signal(SIGCONT);
    ASSERT_TRUE(p.wait_until([&] { return p.output().find("\x1b[2J", before) != std::string::npos; }));
    ASSERT_TRUE(shows_sample(p));
    EXPECT_TRUE(raw(p));
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

// The probe leads its own session, so its process group is orphaned: the
// kernel would drop the stop, so the terminal is not given back at all.
TEST(TerminalDeviceE2E, SuspendWithoutJobControlLeavesTheTerminalAlone) {
    for (const bool by_key : {true, false}) {
        SCOPED_TRACE(by_key ? "Ctrl+Z" : "SIGTSTP");
        PtyProgram p(probe({"keys"}));
        start_keys(p);
        p.send("a");
        ASSERT_TRUE(shows_last_key(p, 1, "97"));
        const std::size_t before = p.output().size();
        if (by_key) p.send("\x1a");
        else ASSERT_TRUE(p.signal_taken(SIGTSTP));
        // Acted on, it leaves the program waiting for keys, not stopped.
        EXPECT_TRUE(p.wait_until([&] { return p.waits_for_key(); }));
        // This sequence leaves the alternate screen. Searching from the saved offset limits the
        // check to what followed the suspend request.
        EXPECT_EQ(p.output().find("\x1b[?1049l", before), std::string::npos) << "the screen was left";
        EXPECT_TRUE(raw(p));
        p.send("b");
        // "a" was key 1 and "b" is key 2, so Ctrl+Z was not counted as a key.
        EXPECT_TRUE(shows_last_key(p, 2, "98"));
        p.send("q");
        EXPECT_TRUE(ends_restored(p));
    }
}

TEST(TerminalDeviceE2E, BeepComesWhenDueNotBefore) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    // Taken before the key is sent, so the measured time cannot come out shorter than the
    // program's own delay. The 280 ms bound leaves 20 ms of slack below the 300 ms.
    const auto sent = std::chrono::steady_clock::now();
    p.send("b");
    ASSERT_TRUE(p.wait_until([&] { return p.bells() > 0; }));
    const auto waited = std::chrono::steady_clock::now() - sent;
    EXPECT_GE(waited, 280ms);
    std::printf("the beep due 300 ms after the key came after %.0f ms\n",
                std::chrono::duration<double, std::milli>(waited).count());
    p.send("q");
    ASSERT_TRUE(p.wait_exit());
}

TEST(TerminalDeviceE2E, TimeOfDayIsLocalTime) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("t");
    ASSERT_TRUE(p.wait_until([&] { return p.row_text(7).starts_with("time: "); }));
    int hour = -1, minute = -1, second = -1, hundredths = -1;
    ASSERT_EQ(std::sscanf(p.row_text(7).c_str(), "time: %d:%d:%d.%d", &hour, &minute, &second, &hundredths), 4);
    EXPECT_TRUE(hundredths >= 0 && hundredths <= 99);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int shown = hour * 3600 + minute * 60 + second;
    const int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const int apart = std::abs(shown - expected);
    // The difference is taken around midnight: 23:59:59 shown against 00:00:01 expected is 86398
    // seconds apart, which becomes 86400 - 86398 = 2 and still passes.
    EXPECT_LE(std::min(apart, 86400 - apart), 2) << p.row_text(7);
    p.send("q");
    ASSERT_TRUE(p.wait_exit());
}

TEST(TerminalDeviceE2E, FailedHandOverKeepsRunningInRawMode) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    // "m" tries to start a program that does not exist. The failed start must leave this one
    // reading single keys, which the "q" below relies on.
    p.send("m");
    ASSERT_TRUE(p.wait_until([&] { return p.row_text(6) == "start failed: 2"; }));  // ENOENT
    EXPECT_TRUE(raw(p));
    p.send("q");
    EXPECT_TRUE(ends_restored(p));
}

TEST(TerminalDeviceE2E, HandOverReplacesTheProgramOnTheSameScreen) {
    PtyProgram p(probe({"keys"}));
    start_keys(p);
    p.send("a");
    ASSERT_TRUE(shows_last_key(p, 1, "97"));
    const std::size_t before = p.output().size();
    p.send("x");
    // The new program repaints from scratch: row 5 is empty again.
    ASSERT_TRUE(p.wait_until([&] { return p.output().find("\x1b[2J", before) != std::string::npos && p.row_text(5).empty(); }));
    EXPECT_EQ(p.output().find("\x1b[?1049l", before), std::string::npos) << "the screen stayed";
    EXPECT_TRUE(p.alternate_screen());
    EXPECT_TRUE(raw(p));
    // The new program runs without "keys", so its first key ends it and is reported: 122 is "z".
    p.send("z");
    EXPECT_TRUE(ends_restored(p));
    EXPECT_NE(p.screen_text().find("probe ended, key 122"), std::string::npos) << p.screen_text();
}

}  // namespace
