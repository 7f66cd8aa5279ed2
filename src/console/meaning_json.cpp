// The serialiser of a Meaning: a JSON object written by hand, each list and
// text cut to its bound, and the table of the fields it writes.
#include "console/meaning_json.h"

#include "console/cp737.h"

namespace {

constexpr MeaningField FIELDS[] = {
    {"meaning", "kind", "MEANING_KINDS"},
    {"meaning", "entry", "MEANING_ENTRIES"},
    {"meaning", "page", "int?"},
    {"meaning", "page_count", "int?"},
    {"meaning", "header", "text?"},
    {"meaning", "lines", "[text]"},
    {"meaning", "question", "[text]"},
    {"meaning", "input", "place?"},
    {"meaning", "range", "range?"},
    {"meaning", "answers", "[answer]"},
    {"meaning", "refusal", "refusal?"},
    {"meaning", "target", "target?"},
    {"meaning", "numbers", "[number]"},
    {"meaning", "bit_weights", "[int]?"},
    {"meaning", "bit_columns", "[int]?"},
    {"meaning", "xor", "xor?"},
    {"meaning", "verdict", "verdict?"},
    {"meaning", "move", "move?"},
    {"meaning", "last_move", "move?"},
    {"meaning", "result", "result?"},
    {"text", "row", "int"},
    {"text", "column", "int"},
    {"text", "text", "string"},
    {"place", "row", "int"},
    {"place", "column", "int"},
    {"range", "min", "int"},
    {"range", "max", "int"},
    {"answer", "key", "string"},
    {"answer", "means", "string"},
    {"answer", "label", "string"},
    {"refusal", "answer", "string"},
    {"refusal", "reason", "MEANING_REFUSAL_REASONS"},
    {"target", "position", "int"},
    {"target", "value", "int"},
    {"target", "row", "int"},
    {"number", "position", "int"},
    {"number", "value", "int"},
    {"number", "row", "int"},
    {"number", "column", "int"},
    {"number", "analysis", "analysis?"},
    {"number", "bits", "string?"},
    {"analysis", "kind", "MEANING_ANALYSIS_KINDS"},
    {"analysis", "value", "int?"},
    {"analysis", "column", "int"},
    {"xor", "value", "int"},
    {"xor", "row", "int"},
    {"xor", "column", "int"},
    {"xor", "bits", "string"},
    {"verdict", "mover_wins", "bool"},
    {"verdict", "reason", "string"},
    {"verdict", "lines", "[text]"},
    {"move", "by", "MEANING_MOVERS"},
    {"move", "position", "int"},
    {"move", "row", "int"},
    {"move", "from", "int"},
    {"move", "to", "int"},
    {"move", "from_column", "int"},
    {"move", "mark", "string"},
    {"move", "mark_column", "int"},
    {"result", "outcome", "MEANING_OUTCOMES"},
    {"result", "figures", "[figure]"},
    {"result", "praised", "bool"},
    {"figure", "name", "string"},
    {"figure", "value", "int"},
};

// Writes one object at a time: a comma before every field but the first.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void begin_object() {
        out_ += '{';
        first_ = true;
    }
    void end_object() {
        out_ += '}';
        first_ = false;
    }
    void begin_list(std::string_view name) {
        key(name);
        out_ += '[';
        first_ = true;
    }
    void end_list() {
        out_ += ']';
        first_ = false;
    }
    // Before each element of a list.
    void element() {
        if (!first_) out_ += ',';
        first_ = true;
    }
    void key(std::string_view name) {
        if (!first_) out_ += ',';
        out_ += '"';
        out_ += name;
        out_ += "\":";
        first_ = true;
    }
    void field(std::string_view name, int value) {
        key(name);
        number(value);
    }
    void field(std::string_view name, bool value) {
        key(name);
        out_ += value ? "true" : "false";
        first_ = false;
    }
    void field(std::string_view name, std::string_view utf8) {
        key(name);
        string(utf8);
    }
    void number(int value) {
        out_ += std::to_string(value);
        first_ = false;
    }
    // A JSON string of at most MEANING_TEXT_MAX characters of `utf8`.
    void string(std::string_view utf8) {
        out_ += '"';
        std::size_t characters = 0;
        std::size_t pos = 0;
        while (pos < utf8.size() && characters < MEANING_TEXT_MAX) {
            const std::size_t start = pos;
            const std::optional<char32_t> cp = cp737::decode_utf8(utf8, pos);
            if (!cp) break;  // the texts come from code page 737: never malformed
            ++characters;
            if (*cp == '"' || *cp == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(*cp);
            } else if (*cp < 0x20) {
                // By hand: snprintf would bring the whole printf family into the web module.
                out_ += "\\u00";
                out_ += "0123456789abcdef"[*cp >> 4];
                out_ += "0123456789abcdef"[*cp & 15];
            } else {
                out_.append(utf8.substr(start, pos - start));
            }
        }
        out_ += '"';
        first_ = false;
    }

private:
    std::string& out_;
    bool first_ = true;
};

template <typename E, std::size_t N>
std::string_view name_of(E e, const std::string_view (&names)[N]) {
    const auto i = static_cast<std::size_t>(e);
    return i < N ? names[i] : names[0];
}

void write_text(JsonWriter& w, const MeaningText& t) {
    w.begin_object();
    w.field("row", t.row);
    w.field("column", t.column);
    w.field("text", std::string_view(t.text));
    w.end_object();
}

// Each list is cut at MEANING_LIST_MAX entries.
template <typename T, typename Write>
void write_list(JsonWriter& w, std::string_view name, const std::vector<T>& items, Write write) {
    w.begin_list(name);
    for (std::size_t i = 0; i < items.size() && i < MEANING_LIST_MAX; ++i) {
        w.element();
        write(items[i]);
    }
    w.end_list();
}

void write_texts(JsonWriter& w, std::string_view name, const std::vector<MeaningText>& texts) {
    write_list(w, name, texts, [&](const MeaningText& t) { write_text(w, t); });
}

void write_ints(JsonWriter& w, std::string_view name, const std::vector<int>& values) {
    write_list(w, name, values, [&](int v) { w.number(v); });
}

void write_number(JsonWriter& w, const MeaningNumber& n) {
    w.begin_object();
    w.field("position", n.position);
    w.field("value", n.value);
    w.field("row", n.row);
    w.field("column", n.column);
    if (n.analysis) {
        w.key("analysis");
        w.begin_object();
        w.field("kind", name_of(n.analysis->kind, MEANING_ANALYSIS_KIND_NAMES));
        if (n.analysis->value) w.field("value", *n.analysis->value);
        w.field("column", n.analysis->column);
        w.end_object();
    }
    if (!n.bits.empty()) w.field("bits", std::string_view(n.bits));
    w.end_object();
}

void write_move(JsonWriter& w, std::string_view name, const MeaningMove& m) {
    w.key(name);
    w.begin_object();
    w.field("by", name_of(m.by, MEANING_MOVER_NAMES));
    w.field("position", m.position);
    w.field("row", m.row);
    w.field("from", m.from);
    w.field("to", m.to);
    w.field("from_column", m.from_column);
    w.field("mark", std::string_view(m.mark));
    w.field("mark_column", m.mark_column);
    w.end_object();
}

void write_result(JsonWriter& w, const MeaningResult& r) {
    w.key("result");
    w.begin_object();
    w.field("outcome", name_of(r.outcome, MEANING_OUTCOME_NAMES));
    write_list(w, "figures", r.figures, [&](const MeaningFigure& f) {
        w.begin_object();
        w.field("name", std::string_view(f.name));
        w.field("value", f.value);
        w.end_object();
    });
    w.field("praised", r.praised);
    w.end_object();
}

void write_verdict(JsonWriter& w, const MeaningVerdict& v) {
    w.key("verdict");
    w.begin_object();
    w.field("mover_wins", v.mover_wins);
    w.field("reason", std::string_view(v.reason));
    write_texts(w, "lines", v.lines);
    w.end_object();
}

// The fields that only some screens have.
void write_questions_parts(JsonWriter& w, const Meaning& m) {
    if (m.input) {
        w.key("input");
        w.begin_object();
        w.field("row", m.input->row);
        w.field("column", m.input->column);
        w.end_object();
    }
    if (m.range) {
        w.key("range");
        w.begin_object();
        w.field("min", m.range->min);
        w.field("max", m.range->max);
        w.end_object();
    }
    write_list(w, "answers", m.answers, [&](const MeaningAnswer& a) {
        w.begin_object();
        w.field("key", std::string_view(a.key));
        w.field("means", std::string_view(a.means));
        w.field("label", std::string_view(a.label));
        w.end_object();
    });
    if (m.refusal) {
        w.key("refusal");
        w.begin_object();
        w.field("answer", std::string_view(m.refusal->answer));
        w.field("reason", name_of(m.refusal->reason, MEANING_REFUSAL_REASON_NAMES));
        w.end_object();
    }
    if (m.target) {
        w.key("target");
        w.begin_object();
        w.field("position", m.target->position);
        w.field("value", m.target->value);
        w.field("row", m.target->row);
        w.end_object();
    }
}

void write_position_parts(JsonWriter& w, const Meaning& m) {
    write_list(w, "numbers", m.numbers, [&](const MeaningNumber& n) { write_number(w, n); });
    if (!m.bit_weights.empty()) write_ints(w, "bit_weights", m.bit_weights);
    if (!m.bit_columns.empty()) write_ints(w, "bit_columns", m.bit_columns);
    if (m.xor_row) {
        w.key("xor");
        w.begin_object();
        w.field("value", m.xor_row->value);
        w.field("row", m.xor_row->row);
        w.field("column", m.xor_row->column);
        w.field("bits", std::string_view(m.xor_row->bits));
        w.end_object();
    }
    if (m.verdict) write_verdict(w, *m.verdict);
    if (m.move) write_move(w, "move", *m.move);
    if (m.last_move) write_move(w, "last_move", *m.last_move);
    if (m.result) write_result(w, *m.result);
}

}  // namespace

std::span<const MeaningField> meaning_fields() { return FIELDS; }

std::string meaning_json(const Meaning& m) {
    std::string out;
    out.reserve(1024);
    JsonWriter w(out);
    w.begin_object();
    w.field("kind", name_of(m.kind, MEANING_KIND_NAMES));
    w.field("entry", name_of(m.entry, MEANING_ENTRY_NAMES));
    if (m.kind == MeaningKind::HELP_PAGE) {
        w.field("page", m.page);
        w.field("page_count", m.page_count);
    }
    if (m.header) {
        w.key("header");
        write_text(w, *m.header);
    }
    write_texts(w, "lines", m.lines);
    write_texts(w, "question", m.question);
    write_questions_parts(w, m);
    write_position_parts(w, m);
    w.end_object();
    return out;
}
