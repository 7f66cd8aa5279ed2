// The meaning's pieces from the screens' own texts and the game's state.
#include "screens/screen_meaning.h"

#include <utility>

#include "console/cp737.h"

// Cuts the blanks at both ends and moves the column to the first character left. NEW_START_TEXT,
// printed from column 1 with 26 leading blanks, is stated at column 27. A text of blanks alone
// gives an empty one.
MeaningText meaning_text(int row, int column, std::string_view cp737) {
    std::size_t first = 0;
    while (first < cp737.size() && cp737[first] == ' ') ++first;
    std::size_t end = cp737.size();
    while (end > first && cp737[end - 1] == ' ') --end;
    return MeaningText{row, column + static_cast<int>(first), cp737::to_utf8(cp737.substr(first, end - first))};
}

// The sign takes a place of its own and a blank follows: 5 gives " 5 " and -5 gives "-5 ".
std::string printed_number(int n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " "; }

MeaningAnswer meaning_answer(std::string key, std::string means, std::string label) {
    return MeaningAnswer{std::move(key), std::move(means), std::move(label)};
}

MeaningAnalysis meaning_analysis(const AnalysisEntry& e) {
    using enum AnalysisEntry::Kind;
    switch (e.kind) {
        // PERMITTED and FORBIDDEN entries must carry a value, as it is read here without a test;
        // only an ENDGAME entry may come without one.
        case PERMITTED: return {MeaningAnalysisKind::WINS, *e.value, ANALYSIS_PERMITTED_COLUMN};
        // The arrow "->" takes columns 43-44, so the value is stated from column 45.
        case FORBIDDEN: return {MeaningAnalysisKind::NEEDS, *e.value, ANALYSIS_FORBIDDEN_COLUMN + 2};
        case ENDGAME: break;
    }
    // The endgame's value, winning or not, or its "-" alone.
    if (!e.value) return {MeaningAnalysisKind::FORBIDDEN, std::nullopt, ANALYSIS_ENDGAME_COLUMN};
    return {e.wins ? MeaningAnalysisKind::WINS : MeaningAnalysisKind::NEEDS, *e.value, ANALYSIS_ENDGAME_COLUMN};
}

std::vector<MeaningNumber> meaning_numbers(const Collection& numbers, std::int16_t last) {
    std::vector<MeaningNumber> out;
    // Adds one entry per position without gaps, so position p is element p - 1; person_turn relies
    // on this to find the number it took.
    for (std::int16_t p = 1; p <= last; ++p)
        out.push_back(MeaningNumber{p, numbers[index_of(p)], board_row(p), BOARD_COLUMN, std::nullopt, {}});
    return out;
}

MeaningText board_header(const GameState& g) { return meaning_text(1, 1, board_header_text(g)); }

// Describes g and `marks` as they are at the call, so it must be called before apply_move while
// the screen still shows the old number. Entry, question and answers are left to the caller.
Meaning board_meaning(MeaningKind kind, const GameState& g, const BoardMarks& marks, bool with_analysis) {
    Meaning m;
    m.kind = kind;
    m.header = board_header(g);
    m.numbers = meaning_numbers(g.current_numbers, g.size);
    if (with_analysis) {
        for (MeaningNumber& n : m.numbers)
            n.analysis = meaning_analysis(analysis_entry(g, static_cast<std::int16_t>(n.position)));
    }
    m.last_move = marks.marked_move;
    return m;
}

namespace {

// Whether a row moved up `rows` stays on the screen.
bool move_up(int& row, int rows) {
    // The row is changed even when it leaves the screen, so the caller must drop the item on
    // false.
    row -= rows;
    return row >= 1;
}

template <typename T>
void scroll_rows(std::vector<T>& items, int rows) {
    // All rows are moved first, then those above row 1 are removed: scrolling by 1 drops an item
    // on row 1 and leaves one from row 2 on row 1.
    for (T& item : items) item.row -= rows;
    std::erase_if(items, [](const T& item) { return item.row < 1; });
}

}  // namespace

void scroll_meaning(Meaning& m, int rows) {
    // The header stands on row 1, so a scroll of one row already removes it.
    if (m.header && !move_up(m.header->row, rows)) m.header.reset();
    scroll_rows(m.lines, rows);
    scroll_rows(m.question, rows);
    scroll_rows(m.numbers, rows);
    if (m.last_move && !move_up(m.last_move->row, rows)) m.last_move.reset();
    if (m.input && !move_up(m.input->row, rows)) m.input.reset();
}
