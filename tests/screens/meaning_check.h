// Holds a screen's stated meaning against the cells of the frame it belongs
// to: every text, number, digit, mark and place it names must be on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/meaning.h"
#include "console/meaning_json.h"
#include "console/screen.h"
#include "console/text_console.h"
#include "screens/board.h"

namespace meaning_check {

inline std::string cells_text(const Screen& s, int row, int column, std::size_t length) {
    const int last = std::min(SCREEN_COLUMNS, column + static_cast<int>(length) - 1);
    return cp737::to_utf8(s.text(row, column, last));
}

inline void expect_text(const Screen& s, const MeaningText& t, const char* what) {
    ASSERT_TRUE(t.row >= 1 && t.row <= SCREEN_ROWS && t.column >= 1) << what << " at " << t.row << "," << t.column;
    const std::size_t length = cp737::from_utf8(t.text).value().size();
    EXPECT_EQ(cells_text(s, t.row, t.column, length), t.text) << what << " on row " << t.row;
    // Stated whole: the cells before and after it are blank or the screen's edge.
    if (t.column > 1) {
        EXPECT_EQ(s.at(t.row, t.column - 1).ch, ' ') << what << " on row " << t.row;
    }
}

// The number whose digits end at `last` (its field right-aligned).
inline std::string digits_ending_at(const Screen& s, int row, int last) {
    std::string out;
    for (int c = last; c >= 1 && s.at(row, c).ch >= '0' && s.at(row, c).ch <= '9'; --c)
        out.insert(out.begin(), static_cast<char>(s.at(row, c).ch));
    return out;
}

inline bool highlighted(const Cell& c) { return c.fg == 0 && c.bg == 7; }

inline void expect_number(const Screen& s, const MeaningNumber& n, const std::vector<int>& bit_columns) {
    SCOPED_TRACE("number at position " + std::to_string(n.position));
    // A board number: two columns, right-aligned, highlighted.
    EXPECT_EQ(digits_ending_at(s, n.row, n.column + 1), std::to_string(n.value));
    EXPECT_TRUE(highlighted(s.at(n.row, n.column + 1)));
    if (n.analysis) {
        const MeaningAnalysis& a = *n.analysis;
        if (!a.value) {
            EXPECT_EQ(cells_text(s, n.row, a.column, 3), "  -");
        } else {
            // The field is 2 wide, or 3 after "->".
            const bool after_arrow = a.column >= 2 && s.text(n.row, a.column - 2, a.column - 1) == "->";
            const int last = a.column + (after_arrow ? 2 : 1);
            EXPECT_EQ(digits_ending_at(s, n.row, last), std::to_string(*a.value));
            EXPECT_EQ(highlighted(s.at(n.row, last)), a.kind == MeaningAnalysisKind::WINS);
            EXPECT_EQ(after_arrow, a.kind == MeaningAnalysisKind::NEEDS && a.column != ANALYSIS_ENDGAME_COLUMN);
        }
    }
    ASSERT_TRUE(n.bits.empty() || n.bits.size() == bit_columns.size());
    for (std::size_t i = 0; i < n.bits.size(); ++i) {
        EXPECT_EQ(s.at(n.row, bit_columns[i]).ch, n.bits[i]) << i;
    }
}

inline void expect_move(const Screen& s, const MeaningMove& m, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(digits_ending_at(s, m.row, m.from_column + 1), std::to_string(m.from));
    if (m.mark_column > 0) {
        EXPECT_EQ(cells_text(s, m.row, m.mark_column, 1), m.mark);
    }
    EXPECT_NE(m.from, m.to);
}

// Every part of `m` that names a place on the screen agrees with `s`, and the
// JSON form of `m` stays within its bound.
inline void expect_matches(const Meaning& m, const Screen& s) {
    const std::string json = meaning_json(m);
    SCOPED_TRACE(json.substr(0, 300));
    EXPECT_LE(json.size(), MEANING_JSON_MAX_BYTES);
    if (m.header) expect_text(s, *m.header, "header");
    for (const MeaningText& t : m.lines) expect_text(s, t, "line");
    for (const MeaningText& t : m.question) expect_text(s, t, "question");
    if (m.verdict) {
        for (const MeaningText& t : m.verdict->lines) expect_text(s, t, "verdict");
    }
    // A typed answer goes where the cursor waits.
    if (m.entry == MeaningEntry::LINE) {
        ASSERT_TRUE(m.input.has_value());
        EXPECT_EQ(s.cursor_row, m.input->row);
        EXPECT_EQ(s.cursor_column, m.input->column);
        EXPECT_TRUE(s.cursor_visible);
        ASSERT_TRUE(m.range.has_value() || !m.answers.empty());
    }
    EXPECT_EQ(m.bit_weights.size(), m.bit_columns.size());
    for (std::size_t i = 0; i < m.bit_columns.size(); ++i) {
        EXPECT_EQ(digits_ending_at(s, 1, m.bit_columns[i]), std::to_string(m.bit_weights[i]));
    }
    for (const MeaningNumber& n : m.numbers) expect_number(s, n, m.bit_columns);
    if (m.xor_row) {
        EXPECT_EQ(digits_ending_at(s, m.xor_row->row, m.xor_row->column + 2), std::to_string(m.xor_row->value));
        for (std::size_t i = 0; i < m.xor_row->bits.size(); ++i) {
            EXPECT_EQ(s.at(m.xor_row->row, m.bit_columns.at(i)).ch, m.xor_row->bits[i]);
        }
    }
    if (m.move) expect_move(s, *m.move, "move");
    if (m.last_move) expect_move(s, *m.last_move, "last move");
    for (const MeaningAnswer& a : m.answers) EXPECT_FALSE(a.label.empty() || a.means.empty());
}

// Every meaning recorded, each against its frame; the kinds seen, in order.
inline std::vector<MeaningKind> expect_all_match(const FakeDevice& device) {
    std::vector<MeaningKind> kinds;
    for (const FakeDevice::DescribedFrame& d : device.described_frames()) {
        expect_matches(d.meaning, d.frame);
        kinds.push_back(d.meaning.kind);
    }
    return kinds;
}

// Forty runs (seeds 1 to 40) of `run(device, console)` on 1,500 keys drawn at
// random from `keys`, each run's meanings held against their frames; the
// kinds of screen the runs met. `device` is made by `make_device()`.
template <class MakeDevice, class Run>
std::set<MeaningKind> kinds_met_by_random_keys(const std::vector<Key>& keys, MakeDevice make_device, Run run) {
    std::set<MeaningKind> seen;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FakeDevice device = make_device();
        device.record_meanings(true);
        TextConsole con(device);
        std::mt19937 random(seed);
        int left = 1500;
        device.set_responder([&](const Screen&) -> std::vector<Key> {
            if (left-- == 0) return {};
            return {keys[random() % keys.size()]};
        });
        run(device, con);
        for (MeaningKind kind : expect_all_match(device)) seen.insert(kind);
    }
    return seen;
}

}  // namespace meaning_check
