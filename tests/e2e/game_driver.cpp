// The game driver: the screens' texts as the player reads them, waits that
// hold out for the last thing each frame draws, and the move mark watch.
#include "game_driver.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace game_e2e {

namespace {

// Starts with a newline so that it can be appended to a failure message. The rows are numbered as
// in the tests, so a wrong row can be read straight off the dump.
std::string describe(const PtyProgram& p) {
    std::string s = "\n--- the screen (cursor " + std::to_string(p.cursor_row()) + "," +
                    std::to_string(p.cursor_column()) + (p.cursor_visible() ? ", shown" : ", hidden") + ") ---\n";
    for (int r = 1; r <= 25; ++r) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", r);
        s += number + p.row_text(r) + "\n";
    }
    return s;
}

// The condition is tested again as output arrives or until the timeout. The screen is described
// after the wait has given up, so the message shows what was there at the end and not what was
// there when the wait began.
testing::AssertionResult wait(PtyProgram& p, const std::function<bool()>& done, std::string_view what,
                              Timeout timeout) {
    if (p.wait_until(done, timeout)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "did not see " << what << describe(p);
}

// A row must match whole, not in part. Rows that are not listed are ignored, so an empty list
// matches whatever is on the screen.
bool rows_read(const PtyProgram& p, const Rows& rows) {
    for (const auto& [row, text] : rows)
        if (p.row_text(row) != text) return false;
    return true;
}

std::string rows_text(const Rows& rows) {
    std::string s;
    for (const auto& [row, text] : rows) s += "\n  row " + std::to_string(row) + ": \"" + text + "\"";
    return s;
}

// Right-aligned in two columns, as the board shows a number: 7 gives " 7" and 12 gives "12".
std::string cell_number(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

}  // namespace

// Pieces must come in ascending column order, columns counting from 1. For {34, " 1 <-"} and {40,
// " 3"}, 33 blanks come first, the first text brings the width to 38, one more blank brings it to
// 39, and " 3" then fills columns 40 and 41.
std::string columns(const std::vector<std::pair<int, std::string>>& pieces) {
    std::string row;
    int width = 0;
    for (const auto& [column, text] : pieces) {
        // A piece that begins at or before the width already reached gets no padding and is joined
        // straight on; nothing is overwritten.
        if (column - 1 > width) {
            row.append(static_cast<std::size_t>(column - 1 - width), ' ');
            width = column - 1;
        }
        row += text;
        // Counted in characters, not bytes: a Greek letter takes two bytes in UTF-8 but one
        // column, and row.size() would put later pieces too far left.
        width += utf8_width(text);
    }
    return row;
}

std::string built(std::string_view name) { return std::string(ZK_BUILD_DIR) + "/" + std::string(name); }

PtyProgram::Options game_options() {
    PtyProgram::Options options;
    options.argv = {built("zervokant")};
    return options;
}

// The rows must all match at the same moment, so a half-drawn frame does not pass and the wait
// goes on.
testing::AssertionResult shows(PtyProgram& p, const Rows& rows, Timeout timeout) {
    return wait(
        p, [&] { return rows_read(p, rows); }, rows_text(rows), timeout);
}

// A hidden cursor at the right place does not count. Waiting for the cursor as well as the text
// keeps a test from typing before the question is ready for its answer.
testing::AssertionResult shows(PtyProgram& p, const Rows& rows, int cursor_row, int cursor_column, Timeout timeout) {
    return wait(
        p,
        [&] {
            return rows_read(p, rows) && p.cursor_visible() && p.cursor_row() == cursor_row &&
                   p.cursor_column() == cursor_column;
        },
        rows_text(rows) + "\n  cursor shown at " + std::to_string(cursor_row) + "," + std::to_string(cursor_column),
        timeout);
}

testing::AssertionResult shows(PtyProgram& p, const ExpectedScreen& screen, Timeout timeout) {
    std::string what = rows_text(screen.rows);
    if (screen.cursor_row != 0)
        what += "\n  cursor shown at " + std::to_string(screen.cursor_row) + "," + std::to_string(screen.cursor_column);
    if (screen.others_blank) what += "\n  every other row blank";
    return wait(
        p,
        [&] {
            if (!rows_read(p, screen.rows)) return false;
            // Row 0 means the screen names no cursor, and then neither its place nor its
            // visibility is checked.
            if (screen.cursor_row != 0 && !(p.cursor_visible() && p.cursor_row() == screen.cursor_row &&
                                            p.cursor_column() == screen.cursor_column))
                return false;
            if (!screen.others_blank) return true;
            // Text left over from an earlier screen fails here, although the named rows already
            // match.
            for (int r = 1; r <= 25; ++r) {
                const bool named = std::any_of(screen.rows.begin(), screen.rows.end(),
                                               [r](const auto& row) { return row.first == r; });
                if (!named && !p.row_text(r).empty()) return false;
            }
            return true;
        },
        what, timeout);
}

// Looks at the cells as they are now and does not wait, so the caller first waits for the text
// with shows(). Both end columns are included, and the first cell that differs is the one
// reported.
testing::AssertionResult in_colors(const PtyProgram& p, int row, int first, int last, int fg, int bg, bool blink) {
    for (int c = first; c <= last; ++c) {
        const ShownCell cell = p.cell(row, c);
        if (dos_color(cell.fg) != fg || dos_color(cell.bg) != bg || cell.blink != blink)
            return testing::AssertionFailure()
                   << "row " << row << " column " << c << " \"" << cell.text << "\" is " << dos_color(cell.fg) << " on "
                   << dos_color(cell.bg) << (cell.blink ? " blinking" : "") << ", not " << fg << " on " << bg
                   << (blink ? " blinking" : "");
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult shows_title(PtyProgram& p) { return shows(p, expected_screen("title")); }

// The page number both picks the screen and fills its blank: page 2 reads "help_2" with "2" as the
// value of page.
testing::AssertionResult shows_help_page(PtyProgram& p, int page) {
    const std::string number = std::to_string(page);
    return shows(p, expected_screen("help_" + number, {{"page", number}}));
}

testing::AssertionResult shows_menu(PtyProgram& p) { return shows(p, expected_screen("menu")); }

testing::AssertionResult shows_variant_question(PtyProgram& p) { return shows(p, expected_screen("variant_question")); }

testing::AssertionResult shows_who_moves_first(PtyProgram& p) { return shows(p, expected_screen("who_moves_first")); }

testing::AssertionResult shows_number_question(PtyProgram& p, bool analysis_offered, Timeout timeout) {
    return shows(p, expected_screen(analysis_offered ? "number_question" : "number_question_without_analysis"),
                 timeout);
}

// The second blank is the largest number that is still a smaller one: for 7 the screen reads 6.
testing::AssertionResult shows_replacement_question(PtyProgram& p, int value, Timeout timeout) {
    return shows(p,
                 expected_screen("replacement_question",
                                 {{"value", std::to_string(value)}, {"below", std::to_string(value - 1)}}),
                 timeout);
}

testing::AssertionResult shows_replay_question(PtyProgram& p, Timeout timeout) {
    return shows(p, expected_screen("replay_question"), timeout);
}

// Checks at once, without waiting, so call it after a wait on something drawn later, as
// answer_setup does with the question of who moves first.
testing::AssertionResult shows_board(const PtyProgram& p, char variant, const std::vector<int>& numbers) {
    // Row 1 is the header and the numbers start at row 2, so three numbers fill rows 2 to 4 and
    // the banner is on row 5.
    const int banner_row = static_cast<int>(numbers.size()) + 2;
    const ExpectedScreen board =
        expected_screen(variant == 'x' ? "board_x" : "board_k", {{"banner_row", std::to_string(banner_row)}});
    if (!rows_read(p, board.rows))
        return testing::AssertionFailure()
               << "not the board of " << variant << ":" << rows_text(board.rows) << describe(p);
    if (auto r = in_colors(p, 1, 1, 80, 0, 7); !r) return r << " (the header bar)";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int row = static_cast<int>(i) + 2;
        const std::string shown = p.cell(row, 40).text + p.cell(row, 41).text;
        if (shown != cell_number(numbers[i]))
            return testing::AssertionFailure()
                   << "row " << row << " shows \"" << shown << "\", not " << numbers[i] << describe(p);
        if (auto r = in_colors(p, row, 40, 41, 0, 7); !r) return r;
    }
    return in_colors(p, banner_row, 1, 80, 0, 7);
}

// Leaves the program at the variant question, where answer_setup begins. A failed ASSERT returns
// from this function alone; the calling test goes on unless it checks for the failure.
void go_to_setup(PtyProgram& p) {
    ASSERT_TRUE(shows_title(p));
    p.send(" ");
    ASSERT_TRUE(shows_menu(p));
    p.send("\r");
    ASSERT_TRUE(shows_variant_question(p));
}

// Each question is seen before its answer is sent. Variant and level are single keys, while the
// size and the numbers end with Enter.
void answer_setup(PtyProgram& p, const Setup& setup) {
    ASSERT_TRUE(shows_variant_question(p));
    p.send(setup.variant == 'x' ? "1" : "2");
    ASSERT_TRUE(shows(p, expected_screen("level_question")));
    p.send(std::string(1, setup.level));
    ASSERT_TRUE(shows(p, expected_screen("size_question")));
    p.send(std::to_string(setup.numbers.size()) + "\r");
    ASSERT_TRUE(shows(p, expected_screen("random_start_question")));
    // Turns down the random start, so that the numbers are asked for one by one.
    p.send("2");
    for (std::size_t i = 0; i < setup.numbers.size(); ++i) {
        ASSERT_TRUE(shows(p, expected_screen("number_entry", {{"position", std::to_string(i + 1)}})));
        p.send(std::to_string(setup.numbers[i]) + "\r");
    }
    ASSERT_TRUE(shows_who_moves_first(p));
    ASSERT_TRUE(shows_board(p, setup.variant, setup.numbers));
}

// Sends its first key without waiting, so the opening screen must already have been seen. Returns
// once the last number is sent; the caller waits for the result.
void enter_analyser_position(PtyProgram& p, const std::vector<int>& numbers) {
    p.send("2");
    ASSERT_TRUE(shows(p, expected_screen("analyser_size_question")));
    p.send(std::to_string(numbers.size()) + "\r");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_TRUE(shows(p, expected_screen("analyser_number_entry", {{"position", std::to_string(i + 1)}})));
        p.send(std::to_string(numbers[i]) + "\r");
    }
}

// Ctrl+C is sent as its byte, 3, and the key after it lets a program waiting for input notice the
// request.
void end_by_stop_request(PtyProgram& p, std::string_view key) {
    p.send("\x03");
    p.send(key);
    EXPECT_TRUE(ends_restored(p)) << "after Ctrl+C and then a key" << describe(p);
}

MarkWatch::MarkWatch(PtyProgram& p, std::string glyph, int first_column, int last_column)
    : p_(&p), glyph_(std::move(glyph)), first_column_(first_column), last_column_(last_column) {
    // A mark already on the screen becomes the first sighting, with 0 bytes, since no observed
    // read brought it.
    look();
    // The observer holds this object's address, so the watch must stay in place until its
    // destructor removes the observer, and the program must outlive it.
    p_->set_read_observer([this](std::size_t bytes) {
        const std::size_t before = sightings_.size();
        look();
        // The byte count belongs to the read that moved the mark; reads that leave it in place
        // change nothing.
        if (sightings_.size() > before) sightings_.back().bytes = bytes;
    });
}

MarkWatch::~MarkWatch() { p_->set_read_observer(nullptr); }

// Takes the first blinking match, row by row from the left, and stops there. A mark that stays put
// is recorded once, so the sightings are a list of moves.
void MarkWatch::look() {
    for (int row = 2; row <= 19; ++row) {
        for (int column = first_column_; column <= last_column_; ++column) {
            const ShownCell cell = p_->cell(row, column);
            if (cell.text != glyph_ || !cell.blink) continue;
            if (sightings_.empty() || sightings_.back().row != row || sightings_.back().column != column)
                sightings_.push_back({std::chrono::steady_clock::now(), row, column, 0});
            return;
        }
    }
}

// Reads may skip columns but not go back. From 39 to 34 the step is -1: 39 then 37 gives -2 * -1 =
// 2 and passes, 37 then 38 gives -1 and fails.
testing::AssertionResult MarkWatch::slid(int row, int from, int to, std::size_t min_steps) const {
    auto failure = [this] {
        auto f = testing::AssertionFailure() << "the mark was seen at";
        for (const Sighting& s : sightings_) f << " " << s.row << ":" << s.column;
        return f;
    };
    if (sightings_.size() < min_steps || sightings_.front().column != from || sightings_.back().column != to)
        return failure() << " (wanted row " << row << " from column " << from << " to " << to << " in at least "
                         << min_steps << " reads)";
    const int step = from < to ? 1 : -1;
    for (std::size_t i = 0; i < sightings_.size(); ++i) {
        if (sightings_[i].row != row) return failure();
        if (i > 0 && (sightings_[i].column - sightings_[i - 1].column) * step <= 0) return failure();
    }
    return testing::AssertionSuccess();
}

}  // namespace game_e2e
