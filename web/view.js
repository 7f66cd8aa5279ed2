// The rules of the board view and of what the live region says: pure
// functions of a screen's meaning, as the program states it, and nothing else.
import { KEY_ENTER } from "./contract.js";

// The keys a keyboard sends to answer with `value`: its digits, then Enter.
export function keysOfValue(value) {
  return [...String(value)].map((ch) => ch.codePointAt(0)).concat(KEY_ENTER);
}

// The keys that answer with the single key `key` (a choice): that key alone.
const keysOfChoice = (key) => [key.codePointAt(0)];

// The analysis of one number, in words and in arrows, as the screen has it:
// a winning replacement points at the number (37 ← 75), the value a number
// would need follows it (12 → 5).
export function entryOf(number, entry) {
  if (!entry || entry.kind === "none") return { arrow: `${number}`, words: `το ${number}: καμία κίνηση` };
  if (entry.kind === "permitted") {
    return { arrow: `${entry.value} ← ${number}`, words: `το ${number} κερδίζει αν γίνει ${entry.value}` };
  }
  return { arrow: `${number} → ${entry.value}`, words: `το ${number} θα έπρεπε να γίνει ${entry.value}` };
}

const moveText = (move) => `${move.from} → ${move.to}`;

// What the board view shows for `meaning`:
// { heading, lines, numbers, entries, move, table, answers, question }, each
// part empty when the screen has none. Numbers, entries, rows and answers
// carry the keys a tap types.
export function viewOf(meaning) {
  const view = { heading: "", lines: [], numbers: [], entries: [], move: "", table: null, answers: [], question: "" };
  if (!meaning) return view;
  view.question = meaning.question || "";
  view.lines = meaning.text ? [...meaning.text] : [];
  view.answers = (meaning.answers || []).map((a) => ({ label: `${a.key} ${a.means}`, keys: keysOfChoice(a.key) }));
  const board = meaning.board || [];
  const tapNumbers = meaning.screen === "player_question";
  if (meaning.analysis && meaning.analysis.length) {
    view.entries = board.map((n, i) => ({ value: n.value, ...entryOf(n.value, meaning.analysis[i]),
                                          keys: tapNumbers ? keysOfValue(n.value) : [] }));
  } else {
    view.numbers = board.map((n) => ({ label: String(n.value), keys: tapNumbers ? keysOfValue(n.value) : [] }));
  }
  if (meaning.screen === "computer_move") view.move = `Ο υπολογιστής: ${moveText(meaning.move)}`;
  else if (meaning.last_move) view.move = `Ο υπολογιστής έπαιξε ${moveText(meaning.last_move)}`;
  if (meaning.screen === "help") view.heading = `Σελίδα ${meaning.page}/${meaning.pages}`;
  if (meaning.screen === "result") view.lines = [meaning.outcome, ...meaning.figures.map((f) => `${f.label} ${f.value}`)];
  if (meaning.position) view.table = tableOf(meaning.position, meaning.screen === "row_question");
  return view;
}

// kestrima.prg's position as a table: a row per number (its row position,
// value, binary digits, analysis), and the exclusive or under them.
function tableOf(position, tapRows) {
  return {
    weights: position.weights,
    rows: position.rows.map((r) => ({ row: r.row, value: r.value, bits: r.bits, keys: tapRows ? keysOfValue(r.row) : [],
                                      arrow: r.entry ? entryOf(r.value, r.entry).arrow : "" })),
    xor: { value: position.xor, bits: position.xor_bits },
    verdict: position.verdict || [],
  };
}

// The marks beside the board, explained once each time they are on it.
const MARKS = {
  computer: "Το C σημειώνει τον αριθμό που άλλαξε ο υπολογιστής.",
  person: "Το Π σημειώνει τον αριθμό που αλλάξατε εσείς.",
};

// Said with a stop after it, unless it ends in a sign of its own.
const ENDS = new Set([".", "!", "?", ";", ":", "…"]);
const sentence = (text) => (text === "" || ENDS.has(text.at(-1)) ? text : `${text}.`);
const list = (values) => values.join(", ");

// What the live region says for `meaning`, given the meaning said before it
// (or null): the new screen's facts in words, then its question.
export function spokenOf(meaning, before) {
  if (!meaning) return "";
  const parts = [];
  const board = meaning.board || [];
  if (meaning.screen === "computer_move") {
    parts.push(`Ο υπολογιστής αντικατέστησε το ${meaning.move.from} με το ${meaning.move.to}`);
  } else if (meaning.screen === "help") {
    parts.push(`Σελίδα ${meaning.page} από ${meaning.pages}`, ...(meaning.text || []));
  } else if (meaning.screen === "result") {
    if (meaning.last_move && !(before && before.screen === "computer_move")) {
      parts.push(`Ο υπολογιστής αντικατέστησε το ${meaning.last_move.from} με το ${meaning.last_move.to}`);
    }
    parts.push(meaning.outcome, ...meaning.figures.map((f) => `${f.label} ${f.value}`));
  } else if (meaning.screen === "refusal") {
    parts.push("Δεν έγινε δεκτό");
  } else {
    parts.push(...(meaning.text || []));
  }
  if (board.length && meaning.screen !== "computer_move" && meaning.screen !== "result") {
    if (meaning.last_move && !(before && before.screen === "computer_move")) {
      parts.push(`Ο υπολογιστής αντικατέστησε το ${meaning.last_move.from} με το ${meaning.last_move.to}`);
    }
    parts.push(`Οι αριθμοί: ${list(board.map((n) => n.value))}`);
    if (meaning.analysis && meaning.analysis.length) {
      parts.push(`Ανάλυση: ${board.map((n, i) => entryOf(n.value, meaning.analysis[i]).words).join("· ")}`);
    }
    for (const mark of meaning.marks || []) if (MARKS[mark]) parts.push(MARKS[mark]);
  }
  if (meaning.position) {
    const p = meaning.position;
    parts.push(`Οι αριθμοί κατά σειρά: ${list(p.rows.map((r) => `σειρά ${r.row}: ${r.value}, δυαδικά ${r.bits}`))}`,
               `XOR ${p.xor}, δυαδικά ${p.xor_bits}`, ...(p.verdict || []));
  }
  if (meaning.question) parts.push(meaning.question);
  if (meaning.answers) parts.push(...meaning.answers.map((a) => `${a.key}: ${a.means}`));
  return parts.filter(Boolean).map(sentence).join(" ");
}

// Whether a character is one of the box-drawing set, which a screen reader
// would spell out rather than read.
export const isBoxDrawing = (codePoint) => codePoint >= 0x2500 && codePoint <= 0x257f;
