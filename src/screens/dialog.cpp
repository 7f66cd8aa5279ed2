// The dialog area and its question idioms.
#include "screens/dialog.h"

#include <optional>
#include <string>

#include "console/cp737.h"

void clear_dialog_area(TextConsole& con) {
    con.move_cursor(DIALOG_FIRST_ROW, 1);
    for (int i = 0; i < 3; ++i) {
        con.print_text(blanks(79));
        con.end_line();
    }
}

void print_line(TextConsole& con, std::string_view text) {
    con.print_text(text);
    con.end_line();
}

namespace {

// A refused answer as the meaning states it: its text, when it is one.
MeaningRefusal refusal_of(std::string_view answer, MeaningRefusalReason reason) {
    // An extended key has no printable text: its text starts with a NUL and is stated as empty.
    // The empty test comes first because a line may be answered with nothing.
    const bool extended = !answer.empty() && answer[0] == '\0';
    return MeaningRefusal{extended ? std::string() : cp737::to_utf8(answer), reason};
}

MeaningRefusal refusal_of(Key key, MeaningRefusalReason reason) { return refusal_of(key_text(key), reason); }

// The blanked dialog area takes the texts that stood in it.
void forget_dialog_texts(Meaning& m) {
    // The upper bound is exclusive, so a text on SCROLL_LAST_ROW, which clear_dialog_area does not
    // blank, is kept.
    std::erase_if(m.lines, [](const MeaningText& t) { return t.row >= DIALOG_FIRST_ROW && t.row < SCROLL_LAST_ROW; });
}

}  // namespace

Choice read_choice_key(TextConsole& con, Meaning meaning) {
    meaning.entry = MeaningEntry::KEY;
    con.describe(meaning);
    for (;;) {
        const Key key = con.wait_key();
        // The extended test must come first: it keeps character() from being read for a key that
        // has none.
        if (key.is_extended() || key.character() < '1' || key.character() > '3') {
            con.beep();
            meaning.refusal = refusal_of(key, MeaningRefusalReason::NOT_OFFERED);
            con.describe(meaning);
            continue;
        }
        // The enumerators equal their digits: '2' - '0' is 2, Choice::SECOND. The range test above
        // makes the cast valid.
        return static_cast<Choice>(key.character() - '0');
    }
}

Choice ask_one_or_two(TextConsole& con, Meaning meaning, const std::function<void()>& ask) {
    for (;;) {
        ask();
        const Choice choice = read_choice_key(con, meaning);
        // read_choice_key also accepts 3, so that key has to be refused here. It works on its own
        // copy of `meaning`, so a refusal it recorded ends with the call, and the one set below is
        // what the repeated question states.
        if (choice != Choice::THIRD) return choice;
        con.beep();
        meaning.refusal = refusal_of("3", MeaningRefusalReason::NOT_OFFERED);
    }
}

std::int16_t ask_number_in_range(TextConsole& con, int min, int max, Meaning meaning,
                                 const std::function<void()>& ask) {
    meaning.entry = MeaningEntry::LINE;
    meaning.range = MeaningRange{min, max};
    for (;;) {
        // `ask` has to place the cursor itself, since on a repeat clear_dialog_area has left it
        // below the area. Where `ask` stops decides the place of the answer.
        ask();
        // read_line writes "? " first.
        meaning.input = MeaningPlace{con.screen().cursor_row, con.screen().cursor_column + 2};
        con.describe(meaning);
        const std::string answer = con.read_line("");
        clear_dialog_area(con);
        const std::optional<std::int16_t> value = text_to_number(answer);
        if (value && *value >= min && *value <= max) return *value;
        con.beep();
        meaning.refusal = refusal_of(answer, MeaningRefusalReason::OUT_OF_RANGE);
        // Only `lines` are dropped, because those texts were just blanked; the question stays in
        // the meaning as `ask` prints it again.
        forget_dialog_texts(meaning);
    }
}
