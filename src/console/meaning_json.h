// The JSON form of a Meaning, as the web device hands it to the page, and the
// names of its kinds and fields, from which the page's constants are generated.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/meaning.h"
#include "console/screen.h"

// The enums' names in the JSON form, in the enums' order.
inline constexpr std::string_view MEANING_KIND_NAMES[] = {
    "title",
    "help_page",
    "menu",
    "variant_question",
    "level_question",
    "size_question",
    "start_question",
    "start_number_question",
    "first_mover_question",
    "number_question",
    "replacement_question",
    "computer_move",
    "result",
    "replay_question",
    "position",
    "row_question",
    "row_value_question",
};
static_assert(std::size(MEANING_KIND_NAMES) == static_cast<std::size_t>(MeaningKind::ROW_VALUE_QUESTION) + 1);
inline constexpr std::string_view MEANING_ENTRY_NAMES[] = {"none", "key", "line"};
inline constexpr std::string_view MEANING_ANALYSIS_KIND_NAMES[] = {"wins", "needs", "forbidden"};
inline constexpr std::string_view MEANING_REFUSAL_REASON_NAMES[] = {
    "unknown", "not_offered", "out_of_range", "not_on_board", "already_shown", "too_few_nonzero",
};
static_assert(std::size(MEANING_REFUSAL_REASON_NAMES) ==
              static_cast<std::size_t>(MeaningRefusalReason::TOO_FEW_NONZERO) + 1);
inline constexpr std::string_view MEANING_MOVER_NAMES[] = {"computer", "person"};
inline constexpr std::string_view MEANING_OUTCOME_NAMES[] = {"person_won", "computer_won"};

// One field of an object of the form: its object, its name, and its kind
// ("int", "bool", "string", an enum's list, another object, "[…]" a list,
// "?" only where it applies).
struct MeaningField {
    std::string_view object;
    std::string_view name;
    std::string_view kind;
};

// Every field the serialiser writes, and no other.
std::span<const MeaningField> meaning_fields();

// A list holds at most this many entries and a text this many characters:
// the serialiser cuts what lies beyond.
inline constexpr std::size_t MEANING_LIST_MAX = SCREEN_ROWS;
inline constexpr std::size_t MEANING_TEXT_MAX = SCREEN_COLUMNS;
// Never reached by a form within those limits (the tests fill every field to them).
inline constexpr std::size_t MEANING_JSON_MAX_BYTES = 96 * 1024;

// The JSON form of `m` (one object, no blanks between tokens, UTF-8).
std::string meaning_json(const Meaning& m);
