// What a screen means, stated by the screen that drew it when it waits for a
// key and when the computer moves: plain numbers, enums and UTF-8 texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The JSON form (meaning_json), as the page reads it. Always present: kind,
// entry, lines, question, answers, numbers; the rest only where it applies.
//
// {"kind":"number_question",          one of MEANING_KINDS' names
//  "entry":"line",                    "none" | "key" (one key) | "line" (typed, then Enter)
//  "page":2,"page_count":4,           help_page only
//  "header":{"row":1,"column":2,"text":"…"},            the bar of row 1
//  "lines":[{"row":3,"column":17,"text":"…"}],         other texts, as on the screen
//  "question":[{"row":21,"column":1,"text":"…"}],      the question's texts
//  "input":{"row":21,"column":50},                      where a typed answer goes
//  "range":{"min":0,"max":74},                           the numbers a line answer may be
//  "answers":[{"key":"Α","means":"analysis","label":"…"}],
//      key: what is typed (then Enter when entry is "line"); "\r" is Enter;
//      "" with entry "key": any other key; "" with entry "line": Enter alone
//  "refusal":{"answer":"99","reason":"not_on_board"},  the answer just refused
//  "target":{"position":3,"value":75,"row":4},          the number a question is about
//  "numbers":[{"position":1,"value":75,"row":2,"column":40,
//              "analysis":{"kind":"wins","value":37,"column":34},
//              "bits":"1001011"}],
//      in board order; column: the first of its 2 columns (where the player's
//      mark carries it once chosen); analysis: "wins" (the winning
//      replacement), "needs" (the value it would need, not a move), or
//      "forbidden" (no value), its column the first of its value's field;
//      bits (kestrima.prg): its binary digits at bit_columns
//  "bit_weights":[64,32,16,8,4,2,1],"bit_columns":[53,56,59,62,65,68,71],
//  "xor":{"value":5,"row":8,"column":39,"bits":"0000101"},   column: the first of 3
//  "verdict":{"mover_wins":true,"reason":"exclusive_or","lines":[{"row":21,…}]},
//  "move":{"by":"computer","position":2,"row":3,"from":80,"to":64,
//          "from_column":40,"mark":"C","mark_column":0},   computer_move: as it begins
//  "last_move":{…the same…},          the last move while its mark stands beside its row:
//                                     the computer's ("C", the old value at 4) or the
//                                     player's ("Π", the old value at 75)
//  "result":{"outcome":"person_won","figures":[{"name":"moves","value":7}],"praised":false}}
//
// A text holds at most SCREEN_COLUMNS characters and a list at most
// SCREEN_ROWS entries, so that the form stays within MEANING_JSON_MAX_BYTES.
// A screen states its meaning before the wait it describes; it belongs to the
// frame presented next, and holds until another is stated.

enum class MeaningKind {
    TITLE,
    HELP_PAGE,
    MENU,
    VARIANT_QUESTION,
    LEVEL_QUESTION,
    SIZE_QUESTION,
    START_QUESTION,         // a random start or numbers typed by hand
    START_NUMBER_QUESTION,  // one number of a start typed by hand
    FIRST_MOVER_QUESTION,
    NUMBER_QUESTION,       // the player's question: which number to replace
    REPLACEMENT_QUESTION,  // the new value of the number chosen
    COMPUTER_MOVE,
    RESULT,
    REPLAY_QUESTION,
    POSITION,            // kestrima.prg: the analysed position and what next
    ROW_QUESTION,        // kestrima.prg: which row's number to change
    ROW_VALUE_QUESTION,  // kestrima.prg: that number's new value
};

enum class MeaningEntry { NONE, KEY, LINE };

// What the analysis shows beside a number.
enum class MeaningAnalysisKind {
    WINS,       // the winning replacement
    NEEDS,      // the value it would need, which may not be played
    FORBIDDEN,  // no value helps
};

enum class MeaningRefusalReason {
    UNKNOWN,
    NOT_OFFERED,      // a key the question does not offer
    OUT_OF_RANGE,     // a number outside the range asked for
    NOT_ON_BOARD,     // no number of the board has that value
    ALREADY_SHOWN,    // the analysis stands beside the board already
    TOO_FEW_NONZERO,  // the start has too few numbers that are not 0
};

enum class MeaningMover { COMPUTER, PERSON };
enum class MeaningOutcome { PERSON_WON, COMPUTER_WON };

struct MeaningText {
    int row = 0;
    int column = 0;
    std::string text;  // UTF-8, trailing blanks left out
    friend bool operator==(const MeaningText&, const MeaningText&) = default;
};

struct MeaningPlace {
    int row = 0;
    int column = 0;
    friend bool operator==(const MeaningPlace&, const MeaningPlace&) = default;
};

struct MeaningRange {
    int min = 0;
    int max = 0;
    friend bool operator==(const MeaningRange&, const MeaningRange&) = default;
};

struct MeaningAnswer {
    std::string key;    // UTF-8
    std::string means;  // a code name: "analysis", "last_mover_loses", …
    std::string label;  // the screen's words for it, UTF-8
    friend bool operator==(const MeaningAnswer&, const MeaningAnswer&) = default;
};

struct MeaningRefusal {
    std::string answer;  // UTF-8; empty when it was no character
    MeaningRefusalReason reason = MeaningRefusalReason::UNKNOWN;
    friend bool operator==(const MeaningRefusal&, const MeaningRefusal&) = default;
};

struct MeaningTarget {
    int position = 0;
    int value = 0;
    int row = 0;
    friend bool operator==(const MeaningTarget&, const MeaningTarget&) = default;
};

struct MeaningAnalysis {
    MeaningAnalysisKind kind = MeaningAnalysisKind::FORBIDDEN;
    std::optional<int> value;
    int column = 0;  // where its value (or its sign when none) stands
    friend bool operator==(const MeaningAnalysis&, const MeaningAnalysis&) = default;
};

struct MeaningNumber {
    int position = 0;
    int value = 0;
    int row = 0;
    int column = 0;
    std::optional<MeaningAnalysis> analysis;
    std::string bits;  // kestrima.prg: the binary digits, highest first
    friend bool operator==(const MeaningNumber&, const MeaningNumber&) = default;
};

struct MeaningXor {
    int value = 0;
    int row = 0;
    int column = 0;
    std::string bits;
    friend bool operator==(const MeaningXor&, const MeaningXor&) = default;
};

struct MeaningVerdict {
    bool mover_wins = false;
    std::string reason;  // a code name: "exclusive_or", "ones_only", …
    std::vector<MeaningText> lines;
    friend bool operator==(const MeaningVerdict&, const MeaningVerdict&) = default;
};

struct MeaningMove {
    MeaningMover by = MeaningMover::COMPUTER;
    int position = 0;
    int row = 0;
    int from = 0;
    int to = 0;
    int from_column = 0;  // where the old value stands
    std::string mark;     // UTF-8: "C" or "Π"
    int mark_column = 0;  // 0: the mark is not on the screen yet
    friend bool operator==(const MeaningMove&, const MeaningMove&) = default;
};

struct MeaningFigure {
    std::string name;  // "moves", "analyses"
    int value = 0;
    friend bool operator==(const MeaningFigure&, const MeaningFigure&) = default;
};

struct MeaningResult {
    MeaningOutcome outcome = MeaningOutcome::PERSON_WON;
    std::vector<MeaningFigure> figures;
    bool praised = false;
    friend bool operator==(const MeaningResult&, const MeaningResult&) = default;
};

struct Meaning {
    MeaningKind kind = MeaningKind::TITLE;
    MeaningEntry entry = MeaningEntry::NONE;
    int page = 0;
    int page_count = 0;
    std::optional<MeaningText> header;
    std::vector<MeaningText> lines;
    std::vector<MeaningText> question;
    std::optional<MeaningPlace> input;
    std::optional<MeaningRange> range;
    std::vector<MeaningAnswer> answers;
    std::optional<MeaningRefusal> refusal;
    std::optional<MeaningTarget> target;
    std::vector<MeaningNumber> numbers;
    std::vector<int> bit_weights;
    std::vector<int> bit_columns;
    std::optional<MeaningXor> xor_row;  // "xor"
    std::optional<MeaningVerdict> verdict;
    std::optional<MeaningMove> move;
    std::optional<MeaningMove> last_move;
    std::optional<MeaningResult> result;
    friend bool operator==(const Meaning&, const Meaning&) = default;
};
