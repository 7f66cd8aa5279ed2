// What kestrima.prg's screens say they mean, held against their cells: the
// entry questions, the analysed position with its binary columns, exclusive
// or, verdict and choices, and the two questions that change one number.
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "analyser/analyser.h"
#include "console/meaning_json.h"
#include "screens/meaning_check.h"
#include "screens/screen_fixture.h"
#include "support/key_list.h"

namespace {

using enum MeaningKind;

struct AnalyserMeaning : ScreenTest {
    AnalyserMeaning() { device.record_meanings(true); }

    void type_position(const char* variant_key, const std::vector<int>& numbers) {
        device.type(variant_key);
        device.type_line(std::to_string(numbers.size()));
        for (int n : numbers) device.type_line(std::to_string(n));
    }
    std::vector<MeaningKind> run_and_check() {
        EXPECT_THROW(run_analyser(con), FakeDevice::ScriptExhausted);
        return meaning_check::expect_all_match(device);
    }
    // The last meaning of `kind` stated.
    const Meaning& last(MeaningKind kind) const {
        for (auto d = device.described_frames().rbegin(); d != device.described_frames().rend(); ++d)
            if (d->meaning.kind == kind) return d->meaning;
        throw std::runtime_error("no meaning of that kind");
    }
};

std::string binary(int n) {
    std::string s;
    for (int bit = 64; bit >= 1; bit /= 2) s += n & bit ? '1' : '0';
    return s;
}

TEST_F(AnalyserMeaning, ThePositionItsColumnsAndItsVerdict) {
    const struct {
        const char* variant_key;
        std::vector<int> numbers;
        bool mover_wins;
        const char* reason;
        // Per number: its analysis' kind and value (-1: none), or no analysis at all.
        std::vector<std::pair<MeaningAnalysisKind, int>> analysis;
    } cases[] = {
        {"2",
         {3, 4, 5},
         true,
         "exclusive_or",
         {{MeaningAnalysisKind::WINS, 1}, {MeaningAnalysisKind::NEEDS, 6}, {MeaningAnalysisKind::NEEDS, 7}}},
        {"2",
         {1, 2, 3},
         false,
         "exclusive_or",
         {{MeaningAnalysisKind::NEEDS, 1}, {MeaningAnalysisKind::NEEDS, 2}, {MeaningAnalysisKind::NEEDS, 3}}},
        {"1",
         {1, 1, 6},
         true,
         "one_above_one",
         {{MeaningAnalysisKind::FORBIDDEN, -1}, {MeaningAnalysisKind::FORBIDDEN, -1}, {MeaningAnalysisKind::WINS, 1}}},
        {"1",
         {1, 0, 1, 1},
         false,
         "ones_only",
         {{MeaningAnalysisKind::NEEDS, 1},
          {MeaningAnalysisKind::NEEDS, 0},
          {MeaningAnalysisKind::NEEDS, 1},
          {MeaningAnalysisKind::NEEDS, 1}}},
        {"2", {0, 0}, false, "all_zero", {}},
    };
    // Each a run of its own, from the first question.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant_key) + " " + std::to_string(c.numbers.size()));
        type_position(c.variant_key, c.numbers);
        const std::vector<MeaningKind> kinds = run_and_check();
        std::vector<MeaningKind> expected = {VARIANT_QUESTION, SIZE_QUESTION};
        expected.insert(expected.end(), c.numbers.size(), START_NUMBER_QUESTION);
        expected.push_back(POSITION);
        ASSERT_GE(kinds.size(), expected.size());
        EXPECT_EQ(std::vector<MeaningKind>(kinds.end() - static_cast<long>(expected.size()), kinds.end()), expected);

        const Meaning& m = last(POSITION);
        EXPECT_EQ(m.entry, MeaningEntry::KEY);
        EXPECT_EQ(m.bit_weights, (std::vector<int>{64, 32, 16, 8, 4, 2, 1}));
        ASSERT_EQ(m.numbers.size(), c.numbers.size());
        int xor_all = 0;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            const MeaningNumber& n = m.numbers[i];
            EXPECT_EQ(n.value, c.numbers[i]);
            EXPECT_EQ(n.bits, binary(c.numbers[i]));
            xor_all ^= c.numbers[i];
            ASSERT_EQ(n.analysis.has_value(), !c.analysis.empty());
            if (!n.analysis) continue;
            EXPECT_EQ(n.analysis->kind, c.analysis[i].first) << i;
            EXPECT_EQ(n.analysis->value.value_or(-1), c.analysis[i].second) << i;
        }
        ASSERT_TRUE(m.xor_row && m.verdict);
        EXPECT_EQ(m.xor_row->value, xor_all);
        EXPECT_EQ(m.xor_row->bits, binary(xor_all));
        EXPECT_EQ(m.verdict->mover_wins, c.mover_wins);
        EXPECT_EQ(m.verdict->reason, c.reason);
        EXPECT_EQ(m.verdict->lines.size(), 2u);
        std::vector<std::string> means;
        for (const MeaningAnswer& a : m.answers) means.push_back(a.means);
        EXPECT_EQ(means, (std::vector<std::string>{"another_position", "end", "change_number"}));
    }
}

TEST_F(AnalyserMeaning, ChangingANumberByItsRowWithTheRefusals) {
    type_position("2", {3, 4, 5});
    device.type("3");
    for (const char* answer : {"9", "2", "150", "7"}) device.type_line(answer);
    const std::vector<MeaningKind> kinds = run_and_check();
    const std::vector<MeaningKind> tail(kinds.end() - 6, kinds.end());
    EXPECT_EQ(tail, (std::vector<MeaningKind>{POSITION, ROW_QUESTION, ROW_QUESTION, ROW_VALUE_QUESTION,
                                              ROW_VALUE_QUESTION, POSITION}));
    const auto& frames = device.described_frames();
    const Meaning& row_refused = frames[frames.size() - 4].meaning;
    EXPECT_EQ(row_refused.refusal, (MeaningRefusal{"9", MeaningRefusalReason::OUT_OF_RANGE}));
    // The position stays above the questions, its rows to be tapped; its verdict's words are gone.
    EXPECT_EQ(row_refused.range, (MeaningRange{1, 3}));
    EXPECT_EQ(row_refused.numbers.size(), 3u);
    EXPECT_FALSE(row_refused.verdict);
    const Meaning& value_refused = frames[frames.size() - 2].meaning;
    EXPECT_EQ(value_refused.target, (MeaningTarget{2, 4, 3}));
    EXPECT_EQ(value_refused.refusal, (MeaningRefusal{"150", MeaningRefusalReason::OUT_OF_RANGE}));
    // The new position: 3 7 5.
    EXPECT_EQ(frames.back().meaning.numbers[1].value, 7);
    EXPECT_EQ(frames.back().meaning.xor_row->value, 3 ^ 7 ^ 5);
}

}  // namespace

namespace {

// Keys at random, one at a time: whatever screen they lead to, what it says it
// means is what its cells show.
TEST(AnalyserRandomKeys, EveryMeaningIsWhatItsFrameShows) {
    const std::vector<Key> keys = key_list({"0123456789123\r\r\r\b\x1bx", extended_key(SCAN_UP)});
    const std::set<MeaningKind> seen = meaning_check::kinds_met_by_random_keys(
        keys, [] { return FakeDevice(); },
        [](FakeDevice&, TextConsole& con) {
            try {
                run_analyser(con);
            } catch (const FakeDevice::ScriptExhausted&) {
            }
        });
    EXPECT_EQ(seen, (std::set<MeaningKind>{VARIANT_QUESTION, SIZE_QUESTION, START_NUMBER_QUESTION, POSITION,
                                           ROW_QUESTION, ROW_VALUE_QUESTION}));
}

}  // namespace
