// The game driver: the screens' texts as the player reads them, waits that
// hold out for the last thing each frame draws, and the move mark watch.
#include "game_driver.h"

#include <cstdio>
#include <functional>

namespace game_e2e {

namespace {

constexpr std::string_view HEADER_LEFT = "                   Ο παίκτης που θα παίξει τελευταίος ";
constexpr std::string_view BANNER = "═════════════════════════════════  ΖΕΡΒΟΚΑΝΤ  ══════════════════════════════════";

// Text for failure messages: the cursor's place and state, then rows 1 to 25 with their numbers,
// so that a failed wait shows what was on the screen instead.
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

// The common end of the waiting checks. The screen is described only after the time has run out,
// so the message shows the state at the moment of giving up.
testing::AssertionResult wait(PtyProgram& p, const std::function<bool()>& done, std::string_view what,
                              Timeout timeout) {
    if (p.wait_until(done, timeout)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "did not see " << what << describe(p);
}

// Every listed row must match exactly, leading blanks included. Rows not listed are free, and an
// empty text demands a row that reads as empty.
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

// Pads to the two cells that a number takes on the board: 5 gives " 5" and 12 gives "12".
std::string cell_number(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

const std::string HELP_BACK = "                  Για την προηγούμενη σελίδα         πατήστε -";
const std::string HELP_NEXT = "                  Για την επόμενη σελίδα πατήστε άλλο κουμπί.";

}  // namespace

// Builds the text of a row from pieces placed at 1-based screen columns, given from left to right.
// For {34, " 1 <-"} and {40, " 3"} it writes 33 blanks, then five characters up to column 38, then
// one blank, so that the next piece starts at 40. A piece whose column has already been reached is
// joined on without a gap.
std::string columns(const std::vector<std::pair<int, std::string>>& pieces) {
    std::string row;
    int width = 0;
    for (const auto& [column, text] : pieces) {
        if (column - 1 > width) {
            row.append(static_cast<std::size_t>(column - 1 - width), ' ');
            width = column - 1;
        }
        row += text;
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped, so a two-byte Greek letter adds one column.
        for (char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return row;
}

std::string built(std::string_view name) { return std::string(ZK_BUILD_DIR) + "/" + std::string(name); }

PtyProgram::Options game_options() {
    PtyProgram::Options options;
    options.argv = {built("zervokant")};
    return options;
}

// The rows must all match at the same moment; a row that matched earlier and has since changed
// does not count.
testing::AssertionResult shows(PtyProgram& p, const Rows& rows, Timeout timeout) {
    return wait(p, [&] { return rows_read(p, rows); }, rows_text(rows), timeout);
}

// Also requires a visible cursor at the given place, which makes the wait hold until the prompt
// has been drawn and the cursor put after it, not merely until the text is there.
testing::AssertionResult shows(PtyProgram& p, const Rows& rows, int cursor_row, int cursor_column,
                               Timeout timeout) {
    return wait(
        p,
        [&] {
            return rows_read(p, rows) && p.cursor_visible() && p.cursor_row() == cursor_row &&
                   p.cursor_column() == cursor_column;
        },
        rows_text(rows) + "\n  cursor shown at " + std::to_string(cursor_row) + "," + std::to_string(cursor_column),
        timeout);
}

// Looks at the screen as it is now and does not wait, so call it after a wait has succeeded. Both
// end columns are included, and the first cell that differs is reported.
testing::AssertionResult in_colors(const PtyProgram& p, int row, int first, int last, int fg, int bg, bool blink) {
    for (int c = first; c <= last; ++c) {
        const ShownCell cell = p.cell(row, c);
        if (dos_color(cell.fg) != fg || dos_color(cell.bg) != bg || cell.blink != blink)
            return testing::AssertionFailure()
                   << "row " << row << " column " << c << " \"" << cell.text << "\" is " << dos_color(cell.fg)
                   << " on " << dos_color(cell.bg) << (cell.blink ? " blinking" : "") << ", not " << fg << " on "
                   << bg << (blink ? " blinking" : "");
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult shows_title(PtyProgram& p) {
    return shows(p, {{22, "                Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."}}, 23, 1);
}

// The page number is tested together with the bottom rows and the cursor, since a new number on
// row 1 does not prove that the rest of the page has been drawn. Any page other than 1, 2 or 3 is
// held to the last page's ending.
testing::AssertionResult shows_help_page(PtyProgram& p, int page) {
    // Pages 2 and 3 end alike: their last difference is row 20 (prose or blank).
    const std::string number = "Σελίδα  " + std::to_string(page) + "/4";
    std::function<bool()> done;
    switch (page) {
        case 1:
            done = [&] {
                return p.row_text(23) == "                  Για την επόμενη σελίδα πατήστε ένα κουμπί." &&
                       p.cursor_row() == 24 && p.cursor_column() == 1;
            };
            break;
        case 2:
        case 3:
            // Captures page by value and compares two truths: page 3 needs row 20 empty, page 2
            // needs it filled.
            done = [&p, page] {
                return p.row_text(20).empty() == (page == 3) && p.row_text(22) == HELP_BACK &&
                       p.row_text(23) == HELP_NEXT && p.cursor_row() == 24 && p.cursor_column() == 1;
            };
            break;
        default:
            done = [&] {
                return p.row_text(21) == "                  Για την προηγούμενη σελίδα          πατήστε -" &&
                       p.row_text(22) == "                  Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί." &&
                       p.row_text(23).empty() && p.cursor_row() == 23 && p.cursor_column() == 1;
            };
    }
    return wait(p, [&] { return p.row_text(1).ends_with(number) && done(); }, "help page " + number,
                PtyProgram::DEFAULT_TIMEOUT);
}

testing::AssertionResult shows_menu(PtyProgram& p) {
    return shows(p,
                 {{10, "     Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break"},
                  {11, "     και μετά οποιοδήποτε κουμπί."},
                  {14, "     Πατήστε ΕΝΤΕΡ για το παιχνίδι"},
                  {15, "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ?"}},
                 15, 67);
}

testing::AssertionResult shows_variant_question(PtyProgram& p) {
    return shows(p, {{21, "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"},
                     {22, "ΝΑ ΧΑΝΕΙ,    πατήστε 1"},
                     {23, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"}});
}

// Row 23 has to be empty, which tells this question from those that use all three lines.
testing::AssertionResult shows_who_moves_first(PtyProgram& p) {
    return shows(p, {{21, "Για να παίξει πρώτος ο παίκτης πατήστε 1"},
                     {22, "                        Αλλιώς πατήστε 2"},
                     {23, ""}});
}

// The new game line stands on row 23 when analysis is offered and moves up to row 22 when it is
// not. Row 23 must then be empty, so neither form can pass for the other.
testing::AssertionResult shows_number_question(PtyProgram& p, bool analysis_offered, Timeout timeout) {
    const std::string new_game = "Αν θέλετε νέο παιχνίδι δώστε Ν";
    Rows rows = {{21, "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?"}};
    if (analysis_offered) {
        rows.push_back({22, "Αν θέλετε    ανάλυση   δώστε Α"});
        rows.push_back({23, new_game});
    } else {
        rows.push_back({22, new_game});
        rows.push_back({23, ""});
    }
    return shows(p, rows, 21, 50, timeout);
}

// The upper limit is one less than the number being replaced: for 5 the question must read "από 0
// μέχρι και 4". The value should be at least 1, as 0 would ask for a limit of -1.
testing::AssertionResult shows_replacement_question(PtyProgram& p, int value, Timeout timeout) {
    return shows(p,
                 {{21, "Δώστε τον αριθμό, ο οποίος αντικαθιστά τον " + std::to_string(value) +
                           " και που πρέπει να είναι"},
                  {22, "από 0 μέχρι και " + std::to_string(value - 1) + " ?"}},
                 timeout);
}

testing::AssertionResult shows_replay_question(PtyProgram& p, Timeout timeout) {
    return wait(
        p,
        [&] {
            // Goes over all 25 rows, not just the two with text, so anything left over from the
            // board keeps the wait going.
            for (int r = 1; r <= 25; ++r) {
                const std::string text = p.row_text(r);
                if (r == 21 && text != "Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1") return false;
                if (r == 22 && text != "                          Για νέα αφετηρία πατήστε 2") return false;
                if (r != 21 && r != 22 && !text.empty()) return false;
            }
            return true;
        },
        "the replay question on a cleared screen", timeout);
}

// Checks the board without waiting, so the caller first waits for a question drawn with it. Number
// i, counted from 0, stands on row i + 2 and the banner on the row after the last: three numbers
// take rows 2 to 4 and the banner row 5. Variant 'x' expects the losing header, any other
// character the winning one.
testing::AssertionResult shows_board(const PtyProgram& p, char variant, const std::vector<int>& numbers) {
    const std::string header =
        std::string(HEADER_LEFT) + (variant == 'x' ? "  ΧΑΝΕΙ" : "ΚΕΡΔΙΖΕΙ");
    if (p.row_text(1) != header) return testing::AssertionFailure() << "header: " << p.row_text(1) << describe(p);
    // Tests the colours over the full 80 columns, as the bar goes on past the end of the header's
    // text.
    if (auto r = in_colors(p, 1, 1, 80, 0, 7); !r) return r << " (the header bar)";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int row = static_cast<int>(i) + 2;
        const std::string shown = p.cell(row, 40).text + p.cell(row, 41).text;
        if (shown != cell_number(numbers[i]))
            return testing::AssertionFailure() << "row " << row << " shows \"" << shown << "\", not " << numbers[i]
                                               << describe(p);
        if (auto r = in_colors(p, row, 40, 41, 0, 7); !r) return r;
    }
    const int banner_row = static_cast<int>(numbers.size()) + 2;
    if (p.row_text(banner_row) != BANNER)
        return testing::AssertionFailure() << "no banner on row " << banner_row << describe(p);
    return in_colors(p, banner_row, 1, 80, 0, 7);
}

// Each key is sent only once the screen that asks for it is seen. A failed ASSERT leaves this
// function but not its caller, which carries on unless it checks for a fatal failure.
void go_to_setup(PtyProgram& p) {
    ASSERT_TRUE(shows_title(p));
    p.send(" ");
    ASSERT_TRUE(shows_menu(p));
    p.send("\r");
    ASSERT_TRUE(shows_variant_question(p));
}

// Starts from the variant question, where go_to_setup ends. Choices are answered by a single key,
// numbers by digits and a carriage return. The program asks for 2 to 18 numbers, each from 0 to
// 99, so the setup must keep to these limits.
void answer_setup(PtyProgram& p, const Setup& setup) {
    ASSERT_TRUE(shows_variant_question(p));
    p.send(setup.variant == 'x' ? "1" : "2");
    ASSERT_TRUE(shows(p, {{21, "Για χαμηλή στάθμη, πατήστε 1"},
                          {22, "Για μεσαία,        πατήστε 2"},
                          {23, "Για υψηλή,         πατήστε 3"}}));
    p.send(std::string(1, setup.level));
    ASSERT_TRUE(shows(p, {{21, "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;"}, {22, "Από 2 μέχρι 18?"}},
                      22, 17));
    p.send(std::to_string(setup.numbers.size()) + "\r");
    ASSERT_TRUE(shows(p, {{21, "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1"},
                          {22, std::string(47, ' ') + "Αλλιώς πατήστε 2"}}));
    p.send("2");
    for (std::size_t i = 0; i < setup.numbers.size(); ++i) {
        const std::string position = std::to_string(i + 1);
        // The prompt grows with its position, and the cursor with it: column 32 for number 1,
        // column 33 for number 10. Waiting for the position keeps a number from being sent to the
        // previous prompt.
        ASSERT_TRUE(shows(p, {{21, ""}, {22, "Αριθμός " + position + " ( Από 0 μέχρι 99 ) ?"}}, 22,
                          31 + static_cast<int>(position.size())));
        p.send(std::to_string(setup.numbers[i]) + "\r");
    }
    ASSERT_TRUE(shows_who_moves_first(p));
    ASSERT_TRUE(shows_board(p, setup.variant, setup.numbers));
}

// Sends "2" at once, so the caller must already have seen the variant question. It returns after
// the last number without waiting for the analysis, which the caller then waits for.
void enter_analyser_position(PtyProgram& p, const std::vector<int>& numbers) {
    p.send("2");
    ASSERT_TRUE(shows(p, {{21, "Πόσους αριθμούς έχει η θέση που θέλετε να αναλύσετε;"}, {22, "Από 1 μέχρι 18?"}},
                      22, 17));
    p.send(std::to_string(numbers.size()) + "\r");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string place = std::to_string(i + 1);
        ASSERT_TRUE(shows(p, {{22, "Αριθμός " + place + " ( Από 0 μέχρι 99 ) ?"}}, 22, 31 + static_cast<int>(place.size())));
        p.send(std::to_string(numbers[i]) + "\r");
    }
}

// Byte 3 is Ctrl+C, which asks for the stop; the key after it lets a program waiting for input go
// on and act on the request.
void end_by_stop_request(PtyProgram& p, std::string_view key) {
    p.send("\x03");
    p.send(key);
    EXPECT_TRUE(ends_restored(p)) << "after Ctrl+C and then a key" << describe(p);
}

// Looks once at the start, so a mark already on the screen becomes the first sighting, with 0
// bytes. After that the observer looks after each read and stores the read's size only if a new
// sighting was added. The observer holds this object's address and p is kept as a pointer, so the
// watch must stay in place and p must outlive it.
MarkWatch::MarkWatch(PtyProgram& p, std::string glyph, int first_column, int last_column)
    : p_(&p), glyph_(std::move(glyph)), first_column_(first_column), last_column_(last_column) {
    look();
    p_->set_read_observer([this](std::size_t bytes) {
        const std::size_t before = sightings_.size();
        look();
        if (sightings_.size() > before) sightings_.back().bytes = bytes;
    });
}

// Removes the observer before the object goes, as later reads would otherwise call into a
// destroyed watch.
MarkWatch::~MarkWatch() { p_->set_read_observer(nullptr); }

// Scans rows 2 to 19, the rows that up to 18 numbers can take, and stops at the first blinking
// cell with the glyph. A mark still in its last place adds nothing, so neighbouring sightings
// always differ.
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

// Accepts a slide that stays on one row, starts and ends at the given columns and never stops or
// turns back. Columns may be skipped, since one read can carry several steps. min_steps must be at
// least 1, so that an empty list fails the size test before front() is used.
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
        // Multiplying by the direction makes progress positive both ways: going left from 30 to 28
        // gives -2 * -1 = 2 and passes, while 28 to 29 gives -1 and fails.
        if (i > 0 && (sightings_[i].column - sightings_[i - 1].column) * step <= 0) return failure();
    }
    return testing::AssertionSuccess();
}

}  // namespace game_e2e
