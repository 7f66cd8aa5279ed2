// The meaning's JSON form: well formed, every field of the table and no
// other, texts escaped, and each list and text held to its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/meaning.h"
#include "console/meaning_json.h"

namespace {

// A strict reader of the JSON the serialiser writes: it checks the syntax
// and gathers every object key and every string value met.
class JsonReader {
public:
    // Keeps its own copy of the text, so a temporary from meaning_json can be passed straight in.
    explicit JsonReader(std::string text) : s_(std::move(text)) {}

    // Exactly one value must fill the whole text; no white space is accepted anywhere. What the
    // fields below gather is complete only when this returns true, and it is meant to run once per
    // reader.
    bool read_document() { return value() && at_ == s_.size(); }
    // Names from every depth go into one set, so a name repeated across objects counts once.
    std::set<std::string> keys;
    // Values only, not keys, in the order written, so the tests can pick them by position.
    std::vector<std::string> strings;
    std::size_t longest_list = 0;

private:
    // The first character decides the kind of value. On success at_ stands just past the value,
    // which is what object and list rely on to find the comma or bracket.
    bool value() {
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') return object();
        if (c == '[') return list();
        if (c == '"') {
            std::string v;
            if (!string(v)) return false;
            strings.push_back(v);
            return true;
        }
        if (s_.compare(at_, 4, "true") == 0 || s_.compare(at_, 4, "null") == 0) return skip(4);
        if (s_.compare(at_, 5, "false") == 0) return skip(5);
        const std::size_t start = at_;
        if (s_[at_] == '-') ++at_;
        while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
        // At least one digit is required, so a lone "-" fails. Only whole numbers are read: in 1.5
        // the reading stops at the point, and the caller then refuses it.
        return at_ > start && std::isdigit(static_cast<unsigned char>(s_[at_ - 1]));
    }
    // Returns true so that a reader can step over its last characters and succeed in one
    // statement.
    bool skip(std::size_t n) {
        at_ += n;
        return true;
    }
    bool object() {
        ++at_;
        if (at_ < s_.size() && s_[at_] == '}') return skip(1);
        for (;;) {
            std::string k;
            // A key must follow each comma, so a comma before the closing brace is refused.
            if (at_ >= s_.size() || s_[at_] != '"' || !string(k)) return false;
            keys.insert(k);
            if (at_ >= s_.size() || s_[at_++] != ':' || !value()) return false;
            if (at_ >= s_.size()) return false;
            if (s_[at_] == '}') return skip(1);
            if (s_[at_++] != ',') return false;
        }
    }
    bool list() {
        ++at_;
        std::size_t n = 0;
        if (at_ < s_.size() && s_[at_] == ']') return skip(1);
        for (;;) {
            if (!value()) return false;
            // Counted after the element is read. Lists inside it have by then recorded their own
            // lengths, and the maximum covers all depths.
            longest_list = std::max(longest_list, ++n);
            if (at_ >= s_.size()) return false;
            if (s_[at_] == ']') return skip(1);
            if (s_[at_++] != ',') return false;
        }
    }
    // A string, its escapes undone (\uXXXX below 0x80 only: all the serialiser writes).
    bool string(std::string& out) {
        ++at_;
        while (at_ < s_.size() && s_[at_] != '"') {
            const char c = s_[at_++];
            // JSON allows no raw control code in a string. Without the cast, the bytes of Greek
            // letters could be negative as plain char and be refused too.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            if (e == '"' || e == '\\') {
                out += e;
            } else if (e == 'u' && at_ + 4 <= s_.size()) {
                out += static_cast<char>(std::stoi(s_.substr(at_, 4), nullptr, 16));
                at_ += 4;
            } else {
                return false;
            }
        }
        // If the text ended inside the string, at_ is now one past its size, so the callers'
        // bounds checks or the final comparison still refuse the document.
        return skip(1);
    }

    const std::string s_;
    std::size_t at_ = 0;
};

MeaningText text_of(int row, const std::string& text) { return MeaningText{row, 1, text}; }

// Every field set, every list one beyond its bound, every text beyond its
// bound in the widest characters.
Meaning everything(std::size_t list_length, const std::string& text) {
    Meaning m;
    m.kind = MeaningKind::HELP_PAGE;
    m.entry = MeaningEntry::LINE;
    m.page = 2;
    m.page_count = 4;
    m.header = text_of(1, text);
    m.input = MeaningPlace{21, 48};
    m.range = MeaningRange{0, 99};
    m.refusal = MeaningRefusal{text, MeaningRefusalReason::TOO_FEW_NONZERO};
    m.target = MeaningTarget{3, 75, 4};
    m.xor_row = MeaningXor{5, 8, 39, "0000101"};
    m.verdict = MeaningVerdict{true, "exclusive_or", {}};
    m.move = MeaningMove{MeaningMover::COMPUTER, 2, 3, 80, 64, 40, "C", 43};
    m.last_move = m.move;
    m.result = MeaningResult{MeaningOutcome::COMPUTER_WON, {}, true};
    // The verdict and the result must already be set here, since the loop also fills the lists
    // inside them.
    for (std::size_t i = 0; i < list_length; ++i) {
        m.lines.push_back(text_of(2, text));
        m.question.push_back(text_of(21, text));
        m.answers.push_back(MeaningAnswer{text, text, text});
        m.numbers.push_back(
            MeaningNumber{1, 99, 2, 40, MeaningAnalysis{MeaningAnalysisKind::NEEDS, 99, 45}, "1100011"});
        m.bit_weights.push_back(64);
        m.bit_columns.push_back(53);
        m.verdict->lines.push_back(text_of(21, text));
        m.result->figures.push_back(MeaningFigure{text, 7});
    }
    return m;
}

std::string repeated(const std::string& piece, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
}

TEST(MeaningJson, WritesEveryFieldOfTheTableAndNoOther) {
    // One element per list is enough, but also needed: an empty list would hide the field names of
    // its elements.
    JsonReader reader(meaning_json(everything(1, "x")));
    ASSERT_TRUE(reader.read_document());
    std::set<std::string> table;
    for (const MeaningField& f : meaning_fields()) table.insert(std::string(f.name));
    EXPECT_EQ(reader.keys, table);
}

TEST(MeaningJson, AScreenWithoutExtrasWritesOnlyTheFieldsAlwaysThere) {
    Meaning m;
    m.kind = MeaningKind::TITLE;
    // Compared as a whole text, which also fixes the order of the fields: unset parts are left
    // out, not written as null, while empty lists are written.
    EXPECT_EQ(meaning_json(m), R"({"kind":"title","entry":"none","lines":[],"question":[],"answers":[],"numbers":[]})");
}

TEST(MeaningJson, EscapesQuotesBackslashesAndControlCodes) {
    Meaning m;
    m.kind = MeaningKind::REPLAY_QUESTION;
    m.entry = MeaningEntry::KEY;
    m.answers.push_back(MeaningAnswer{"\r", "a \"b\" \\ c", "Νέα αφετηρία"});
    const std::string json = meaning_json(m);
    EXPECT_NE(json.find(R"({"key":"\u000d","means":"a \"b\" \\ c","label":"Νέα αφετηρία"})"), std::string::npos)
        << json;
    JsonReader reader(json);
    ASSERT_TRUE(reader.read_document());
    // The kind and the entry are strings 0 and 1, and there are no lines or question texts, so
    // string 2 is the answer's key with its escape undone.
    EXPECT_EQ(reader.strings.at(2), "\r");
}

TEST(MeaningJson, ListsAndTextsAreCutToTheirBoundsAndTheWholeStaysWithinItsBytes) {
    // A box-drawing character takes 3 bytes, a control code 6 when escaped.
    const std::string widest = repeated("═\x01", MEANING_TEXT_MAX);
    // Two characters repeated MEANING_TEXT_MAX times make each text twice its bound, and the lists
    // are five elements too long.
    const std::string json = meaning_json(everything(MEANING_LIST_MAX + 5, widest));
    EXPECT_LE(json.size(), MEANING_JSON_MAX_BYTES);
    JsonReader reader(json);
    ASSERT_TRUE(reader.read_document());
    EXPECT_EQ(reader.longest_list, MEANING_LIST_MAX);
    // The bound counts characters, not bytes: half as many pairs give exactly MEANING_TEXT_MAX
    // characters, in four bytes a pair once unescaped.
    const std::string cut = repeated("═\x01", MEANING_TEXT_MAX / 2);
    EXPECT_EQ(reader.strings.front(), "help_page");
    bool saw_cut_text = false;
    for (const std::string& s : reader.strings) {
        EXPECT_LE(s.size(), cut.size());
        saw_cut_text = saw_cut_text || s == cut;
    }
    // The size check alone would also pass for texts cut too short; finding the exact cut shows
    // they keep all that the bound allows.
    EXPECT_TRUE(saw_cut_text);
}

}  // namespace
