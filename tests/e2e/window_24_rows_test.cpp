// The programs in a window of 80x24, where many terminals and tmux start: rows
// 1-24 as at 80x25, the whole screen once it grows, the notice only below it.
#include <gtest/gtest.h>

#include <functional>

#include "game_driver.h"

namespace {

using namespace game_e2e;

// Every cell of rows 1..`rows` with its colours, and the cursor (where it is
// only when shown: a hidden one stays wherever the drawing ended).
std::string picture(const PtyProgram& p, int rows) {
    std::string s;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const ShownCell cell = p.cell(r, c);
            s += cell.text + static_cast<char>('a' + dos_color(cell.fg)) + static_cast<char>('a' + dos_color(cell.bg)) +
                 (cell.blink ? "*" : "");
        }
        s += '\n';
    }
    if (!p.cursor_visible()) return s + "cursor hidden";
    return s + "cursor " + std::to_string(p.cursor_row()) + "," + std::to_string(p.cursor_column());
}

PtyProgram::Options in_window(PtyProgram::Options options, int rows) {
    options.rows = rows;
    return options;
}

// The same program at 80x25 and at 80x24, given the same keys.
struct Twins {
    PtyProgram full;
    PtyProgram short_window;

    explicit Twins(const PtyProgram::Options& options)
        : full(in_window(options, 25)), short_window(in_window(options, 24)) {}

    // Types `keys` into both, waits until both show what `ready` looks for
    // and have gone quiet, and compares rows 1-24 cell by cell.
    testing::AssertionResult step(std::string_view keys,
                                  const std::function<testing::AssertionResult(PtyProgram&)>& ready) {
        full.send(keys);
        short_window.send(keys);
        if (auto r = ready(full); !r) return r << " (at 80x25)";
        if (auto r = ready(short_window); !r) return r << " (at 80x24)";
        full.settle();
        short_window.settle();
        const std::string want = picture(full, 24);
        const std::string got = picture(short_window, 24);
        if (got != want)
            return testing::AssertionFailure() << "rows 1-24 differ; at 80x24:\n" << got << "\nat 80x25:\n" << want;
        return testing::AssertionSuccess();
    }
};

testing::AssertionResult shows_notice(PtyProgram& p, int rows, int columns) {
    const std::string now = std::to_string(columns) + "x" + std::to_string(rows) + ".";
    if (!p.wait_for_text("It needs 80x24, now " + now))
        return testing::AssertionFailure() << "no notice for " << now << "\n" << p.screen_text();
    const std::string text = p.screen_text();
    if (text.find("Χρειάζεται 80x24, τώρα " + now) == std::string::npos || text.find("Ctrl+C δύο φορές") == std::string::npos ||
        text.find("To quit: Ctrl+C twice.") == std::string::npos)
        return testing::AssertionFailure() << "the notice is not whole\n" << text;
    return testing::AssertionSuccess();
}

TEST(Window24RowsE2E, AWholeGameAt80x24ShowsRows1To24AsAt80x25) {
    Twins t(game_options());
    ASSERT_TRUE(t.step("", shows_title));
    EXPECT_EQ(t.short_window.output().find("It needs"), std::string::npos) << "no notice at 80x24";
    ASSERT_TRUE(t.step(" ", shows_menu));
    ASSERT_TRUE(t.step("\r", shows_variant_question));
    ASSERT_TRUE(t.step("2", [](PtyProgram& p) { return shows(p, {{21, "Για χαμηλή στάθμη, πατήστε 1"}}); }));
    ASSERT_TRUE(t.step("3", [](PtyProgram& p) { return shows(p, {{22, "Από 2 μέχρι 18?"}}, 22, 17); }));
    ASSERT_TRUE(t.step("2\r", [](PtyProgram& p) { return shows(p, {{22, std::string(47, ' ') + "Αλλιώς πατήστε 2"}}); }));
    ASSERT_TRUE(t.step("2", [](PtyProgram& p) { return shows(p, {{22, "Αριθμός 1 ( Από 0 μέχρι 99 ) ?"}}, 22, 32); }));
    ASSERT_TRUE(t.step("1\r", [](PtyProgram& p) { return shows(p, {{22, "Αριθμός 2 ( Από 0 μέχρι 99 ) ?"}}, 22, 32); }));
    ASSERT_TRUE(t.step("2\r", shows_who_moves_first));
    ASSERT_TRUE(t.step("1", [](PtyProgram& p) { return shows_number_question(p); }));
    ASSERT_TRUE(t.step("A\r", [](PtyProgram& p) { return shows_number_question(p, false); }));
    EXPECT_EQ(t.short_window.row_text(2), columns({{24, "Ανάλυση:"}, {40, " 1"}, {43, "->  2"}}));
    ASSERT_TRUE(t.step("2\r", [](PtyProgram& p) { return shows_replacement_question(p, 2); }));
    // The person's 2 -> 1 leaves 1, 1: the computer takes one, the person the last.
    ASSERT_TRUE(t.step("1\r", [](PtyProgram& p) {
        return shows(p, {{23, "Πατήστε ένα κουμπί για συνέχιση."}}, SLIDE_TIMEOUT);
    }));
    ASSERT_TRUE(t.step(" ", [](PtyProgram& p) { return shows_replay_question(p); }));
    ASSERT_TRUE(t.step("2", shows_variant_question)) << "a new setup";

    // Grown to 80x25: the whole screen at once, as the other window has it.
    const std::size_t sent = t.short_window.output().size();
    t.short_window.resize(25, 80);
    const std::string want = picture(t.full, 25);
    const auto repainted = [&] {
        return t.short_window.output().find("\x1b[2J", sent) != std::string::npos &&
               picture(t.short_window, 25) == want;
    };
    EXPECT_TRUE(t.short_window.wait_until(repainted)) << "no full repaint, or not as at 80x25:\n"
                                                      << picture(t.short_window, 25) << "\nwanted\n" << want;

    end_by_stop_request(t.full, "1");
    end_by_stop_request(t.short_window, "1");
}

TEST(Window24RowsE2E, TheAnalyserAt80x24ShowsRows1To24AsAt80x25) {
    PtyProgram::Options options;
    options.argv = {built("kestrima.prg")};
    Twins t(options);
    ASSERT_TRUE(t.step("", [](PtyProgram& p) {
        return shows(p, {{1, " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ"}, {23, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"}});
    }));
    enter_analyser_position(t.full, {3, 4, 5});
    enter_analyser_position(t.short_window, {3, 4, 5});
    ASSERT_TRUE(t.step("", [](PtyProgram& p) {
        return shows(p, {{21, "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."}});
    }));
    end_by_stop_request(t.full, "1");
    end_by_stop_request(t.short_window, "1");
}

// The hand-over keeps the window: the analyser plays in 80x24 too.
TEST(Window24RowsE2E, MenuOneHandsOverToTheAnalyserAt80x24) {
    Twins t(game_options());
    ASSERT_TRUE(t.step("", shows_title));
    ASSERT_TRUE(t.step(" ", shows_menu));
    ASSERT_TRUE(t.step("1\r", [](PtyProgram& p) {
        return shows(p, {{1, " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ"}, {23, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"}});
    }));
    EXPECT_EQ(t.short_window.output().find("It needs"), std::string::npos);
    end_by_stop_request(t.full, "2");
    end_by_stop_request(t.short_window, "2");
}

// 79x24 and 80x23 are too small: the notice, and Ctrl+C twice quits there.
TEST(Window24RowsE2E, BelowEightyBy24TheNoticeSaysHowToQuit) {
    PtyProgram p(in_window(game_options(), 24));
    go_to_setup(p);
    const std::string before = picture(p, 24);
    p.resize(24, 79);
    ASSERT_TRUE(shows_notice(p, 24, 79));
    p.resize(23, 80);
    ASSERT_TRUE(shows_notice(p, 23, 80));
    p.resize(24, 80);
    EXPECT_TRUE(p.wait_until([&] { return picture(p, 24) == before; })) << picture(p, 24) << "\nwanted\n" << before;
    p.resize(23, 80);
    ASSERT_TRUE(shows_notice(p, 23, 80));
    p.send("\x03\x03");
    const auto end = p.wait_exit();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 0);
    EXPECT_TRUE(restored(p));
}

}  // namespace
