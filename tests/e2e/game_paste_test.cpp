// Long pastes: memory stays flat, the game stays at its question and answers
// the next move; a flood of refused keys beeps only for a moment.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "console/device.h"
#include "game_driver.h"

namespace {

using namespace game_e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string PASTE(2 * 1024 * 1024, 'x');
constexpr Timeout PASTE_TIMEOUT{60'000};

// The resident peak of a running process, in kB (VmHWM), or -1.
long resident_peak_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

// Under the address sanitizer the program's own memory is several times
// larger; what a paste must not do there is make it grow.
void expect_flat_memory(long before_kb, long after_kb) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(after_kb - before_kb, 4 * 1024) << "grew from " << before_kb << " kB";
#else
    (void)before_kb;
    EXPECT_LT(after_kb, 8 * 1024) << "resident peak in kB";
#endif
}

// 3, 4, 5 in the variant where the last mover wins; who moves first is asked.
void start_game(PtyProgram& p) {
    go_to_setup(p);
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {3, 4, 5}});
}

// At the person's first question with the pasted line on it: Esc takes it
// back, and the move 5 -> 1 is made.
void clear_the_line_and_move(PtyProgram& p) {
    p.send("\x1b");
    ASSERT_TRUE(shows(p, {{21, "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?"}}, 21, 50, SLIDE_TIMEOUT))
        << "the same question, ready for an answer";
    p.send("5\r");
    ASSERT_TRUE(shows_replacement_question(p, 5));
    p.send("1\r");
    ASSERT_TRUE(p.wait_until([&] { return p.cell(4, 40).text == " " && p.cell(4, 41).text == "1"; }, SLIDE_TIMEOUT))
        << p.screen_text();
}

TEST(GamePasteE2E, TwoMegabytesAtAQuestion) {
    PtyProgram p(game_options());
    start_game(p);
    p.send("1");
    ASSERT_TRUE(shows_number_question(p));
    const long before = resident_peak_kb(p.pid());
    ASSERT_TRUE(p.paste(PASTE, PASTE_TIMEOUT)) << "the game stopped reading";
    // The line holds its 255 characters; the rest was read and dropped.
    ASSERT_TRUE(p.wait_until([&] { return p.row_text(24).ends_with("xxxx") && p.cursor_row() == 24; }));
    expect_flat_memory(before, resident_peak_kb(p.pid()));
    EXPECT_EQ(p.bells(), 0);
    clear_the_line_and_move(p);
    end_by_stop_request(p, "\r");
}

TEST(GamePasteE2E, TwoMegabytesDuringTheComputersSlide) {
    PtyProgram p(game_options());
    start_game(p);
    const long before = resident_peak_kb(p.pid());
    {
        const auto mark = MarkWatch::computer(p);
        p.send("2");
        ASSERT_TRUE(p.wait_until([&] { return !mark.sightings().empty(); }, SLIDE_TIMEOUT));
        ASSERT_TRUE(p.paste(PASTE, PASTE_TIMEOUT)) << "the game stopped reading";
        ASSERT_TRUE(p.wait_until([&] { return mark.reached(COMPUTER_MARK_COLUMN); }, SLIDE_TIMEOUT));
    }
    expect_flat_memory(before, resident_peak_kb(p.pid()));
    // The keys kept from the paste are typed at the next question.
    ASSERT_TRUE(p.wait_until([&] { return p.row_text(24).ends_with("xxxx"); }, SLIDE_TIMEOUT)) << p.screen_text();
    EXPECT_EQ(p.cell(2, 41).text, "1") << "the computer made its move: 3 -> 1";
    clear_the_line_and_move(p);
    end_by_stop_request(p, "\r");
}

// Each key refused beeps, but the queue holds about a second of tones: once
// every key has been read, no more beeps come than a second's worth and
// those due meanwhile, however slowly the machine read them.
TEST(GamePasteE2E, BeepingStopsSoonAfterAFloodOfRefusedKeys) {
    PtyProgram p(game_options());
    start_game(p);
    ASSERT_TRUE(p.paste(std::string(5000, 'x'), PASTE_TIMEOUT));  // each refused at "1 or 2"
    const auto pasted = Clock::now();
    const int bells_at_paste = p.bells();
    // Every key read and acted on, and no beep left to sound.
    ASSERT_TRUE(p.wait_until([&] { return p.waits_for_key(); }, Timeout(30'000)));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - pasted).count();
    const int after = p.bells() - bells_at_paste;
    const auto beep_us = BEEP_US;
    const auto queued = BEEP_QUEUE_US / beep_us + 1;
    EXPECT_GT(p.bells(), 0);
    EXPECT_LE(after, queued + took / beep_us + 1) << after << " beeps in " << took / 1000 << " ms after the paste";
    p.send("1");
    ASSERT_TRUE(shows_number_question(p)) << "the question still answers";
    end_by_stop_request(p, "\r");
}

}  // namespace
