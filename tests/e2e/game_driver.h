// Playing the built game over the pseudo-terminal as a person does: its screens
// recognised whole, answers typed, and the move marks followed read by read.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_screens.h"
#include "pty_harness.h"
#include "terminal_checks.h"

namespace game_e2e {

using Timeout = PtyProgram::Timeout;
// Long enough for a whole slide of either mark (about 2.5 s) on a loaded machine.
inline constexpr Timeout SLIDE_TIMEOUT{9000};

// A file of the build directory, e.g. "zervokant".
std::string built(std::string_view name);

// The game on an 80x25 terminal.
PtyProgram::Options game_options();

// A row as the player reads it, built from texts at their columns (UTF-8,
// one character a column), e.g. columns({{40, " 7"}, {43, "->  4"}}).
std::string columns(const std::vector<std::pair<int, std::string>>& pieces);

// Waits until the screen shows all that `screen` says; on failure says what it shows.
testing::AssertionResult shows(PtyProgram& p, const ExpectedScreen& screen,
                               Timeout timeout = PtyProgram::DEFAULT_TIMEOUT);

// Waits until every row reads as given; on failure says what the screen shows.
testing::AssertionResult shows(PtyProgram& p, const Rows& rows, Timeout timeout = PtyProgram::DEFAULT_TIMEOUT);
// The same, and a visible cursor at (row, column): a frame whose cursor has
// been placed has arrived whole.
testing::AssertionResult shows(PtyProgram& p, const Rows& rows, int cursor_row, int cursor_column,
                               Timeout timeout = PtyProgram::DEFAULT_TIMEOUT);

// Every cell of row `row` from `first` to `last` in DOS colours fg on bg.
testing::AssertionResult in_colors(const PtyProgram& p, int row, int first, int last, int fg, int bg,
                                   bool blink = false);

// The game's screens, each waited for whole.
testing::AssertionResult shows_title(PtyProgram& p);
testing::AssertionResult shows_help_page(PtyProgram& p, int page);
testing::AssertionResult shows_menu(PtyProgram& p);
testing::AssertionResult shows_variant_question(PtyProgram& p);
testing::AssertionResult shows_who_moves_first(PtyProgram& p);
// The person's first question, with or without the offer of the analysis.
testing::AssertionResult shows_number_question(PtyProgram& p, bool analysis_offered = true,
                                               Timeout timeout = SLIDE_TIMEOUT);
testing::AssertionResult shows_replacement_question(PtyProgram& p, int value, Timeout timeout = SLIDE_TIMEOUT);
testing::AssertionResult shows_replay_question(PtyProgram& p, Timeout timeout = SLIDE_TIMEOUT);

// Variant 'k' (the last mover wins) or 'x' (loses): the header bar, the
// numbers in their cells and the banner line under them, in their colours.
testing::AssertionResult shows_board(const PtyProgram& p, char variant, const std::vector<int>& numbers);

// A game set up with its numbers typed in by hand.
struct Setup {
    char variant = 'k';
    char level = '3';
    std::vector<int> numbers;
};

// From the title through the menu to the setup's first question.
void go_to_setup(PtyProgram& p);
// Answers the setup from the variant question on, up to the question who
// moves first (the board drawn above it).
void answer_setup(PtyProgram& p, const Setup& setup);

// At kestrima.prg's variant question: the variant where the last mover wins,
// then `numbers`, each at its question, up to the analysis.
void enter_analyser_position(PtyProgram& p, const std::vector<int>& numbers);

// Ctrl+C, then `key`, which must lead the program to print: it ends there
// with status 0 and the terminal as it was.
void end_by_stop_request(PtyProgram& p, std::string_view key);

// Follows a blinking move mark (the computer's "C", the person's "Π") read by
// read: where it stood after each read that moved it, when, and how many
// bytes that read brought.
class MarkWatch {
public:
    struct Sighting {
        std::chrono::steady_clock::time_point time;
        int row;
        int column;
        std::size_t bytes;
    };

    static MarkWatch computer(PtyProgram& p) { return MarkWatch(p, "C", 7, 43); }
    static MarkWatch person(PtyProgram& p) { return MarkWatch(p, "Π", 39, 73); }
    ~MarkWatch();
    // It is the harness's observer by address: never copied or moved.
    MarkWatch(const MarkWatch&) = delete;
    MarkWatch& operator=(const MarkWatch&) = delete;

    const std::vector<Sighting>& sightings() const { return sightings_; }
    // Whether the mark has come to `column` (its resting place after a slide).
    bool reached(int column) const { return !sightings_.empty() && sightings_.back().column == column; }
    // A slide along one row from `from` to `to`, one column per step, seen in
    // at least `min_steps` reads.
    testing::AssertionResult slid(int row, int from, int to, std::size_t min_steps) const;

private:
    MarkWatch(PtyProgram& p, std::string glyph, int first_column, int last_column);
    void look();

    PtyProgram* p_;
    std::string glyph_;
    int first_column_;
    int last_column_;
    std::vector<Sighting> sightings_;
};

// The computer's mark at rest after its slide: the old value in columns 4-5
// on light grey, the blinking "C" in column 7.
inline constexpr int COMPUTER_MARK_COLUMN = 7;
// The person's mark at rest: the blinking "Π" in column 73, the value in 75-76.
inline constexpr int PERSON_MARK_COLUMN = 73;

}  // namespace game_e2e
