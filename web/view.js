// The rules of the board view and of what the live region says: pure
// functions of a screen's meaning, as the program states it, and nothing else.
import {
  KEY_ENTER, MEANING_ANALYSIS_KINDS, MEANING_ENTRIES, MEANING_KINDS, MEANING_MOVERS, MEANING_OUTCOMES,
  MEANING_REFUSAL_REASONS,
} from "./contract.js";

// The contract's names by their constant's name: KIND.NUMBER_QUESTION is "number_question".
const byName = (names) => Object.freeze(Object.fromEntries(names.map((n) => [n.toUpperCase(), n])));
export const KIND = byName(MEANING_KINDS);
export const ENTRY = byName(MEANING_ENTRIES);
const ANALYSIS = byName(MEANING_ANALYSIS_KINDS);
const MOVER = byName(MEANING_MOVERS);
const OUTCOME = byName(MEANING_OUTCOMES);
const REFUSAL = byName(MEANING_REFUSAL_REASONS);

// What a key that stands for "any other key" types.
const ANY_KEY = " ";

const codes = (text) => [...text].map((ch) => ch.codePointAt(0));

// The keys a keyboard sends to answer with `text` on a question whose entry
// is `entry`: a typed line ends with Enter, a single key is that key alone.
export function keysOf(text, entry) {
  if (entry === ENTRY.LINE) return codes(text).concat(KEY_ENTER);
  return codes(text === "" ? ANY_KEY : text);
}

// The analysis of one number, in arrows as the screen has them (a winning
// replacement points at the number, the value a number would need follows
// it) and in words.
export function entryOf(number) {
  const { value, analysis } = number;
  if (!analysis) return null;
  if (analysis.kind === ANALYSIS.WINS) {
    return { arrow: `${analysis.value} ← ${value}`, words: `το ${value} κερδίζει αν γίνει ${analysis.value}` };
  }
  if (analysis.kind === ANALYSIS.NEEDS) {
    return { arrow: `${value} → ${analysis.value}`, words: `το ${value} θα χρειαζόταν να γίνει ${analysis.value}` };
  }
  return { arrow: `${value} –`, words: `το ${value} δεν έχει κίνηση που κερδίζει` };
}

// A move in arrows and in words.
export const moveArrow = (move) => `${move.from} → ${move.to}`;
export function moveWords(move) {
  const who = move.by === MOVER.PERSON ? "Αντικαταστήσατε" : "Ο υπολογιστής αντικατέστησε";
  return `${who} το ${move.from} με το ${move.to}`;
}

const textOf = (texts) => (texts || []).map((t) => t.text).join(" ");

// Texts of consecutive rows as paragraphs: a help page's wrapped sentences
// read whole.
export function paragraphsOf(texts) {
  const paragraphs = [];
  let previousRow = -1;
  for (const t of texts || []) {
    if (t.text === "") continue;
    if (paragraphs.length && t.row === previousRow + 1) paragraphs[paragraphs.length - 1] += ` ${t.text}`;
    else paragraphs.push(t.text);
    previousRow = t.row;
  }
  return paragraphs;
}

// Why an answer was refused, in words, when the program says.
export function refusalWords(meaning) {
  const { refusal, range } = meaning;
  if (!refusal) return "";
  const answer = refusal.answer;
  switch (refusal.reason) {
    case REFUSAL.NOT_OFFERED: return answer ? `Το ${answer} δεν είναι μία από τις απαντήσεις` : "Αυτό το πλήκτρο δεν είναι μία από τις απαντήσεις";
    case REFUSAL.OUT_OF_RANGE:
      return range ? `Το ${answer} δεν είναι από ${range.min} μέχρι ${range.max}` : `Το ${answer} είναι εκτός ορίων`;
    case REFUSAL.NOT_ON_BOARD: return `Το ${answer} δεν είναι στη συλλογή`;
    case REFUSAL.ALREADY_SHOWN: return "Η ανάλυση φαίνεται ήδη";
    case REFUSAL.TOO_FEW_NONZERO: return "Χρειάζονται τουλάχιστον δύο αριθμοί που δεν είναι 0";
    default: return answer ? `Το ${answer} δεν έγινε δεκτό` : "Δεν έγινε δεκτό";
  }
}

// The result in words: who won, and its figures as the screen gives them.
export function resultWords(result) {
  return result.outcome === OUTCOME.PERSON_WON ? "Κερδίσατε" : "Κέρδισε ο υπολογιστής";
}

// The marks beside the board, explained.
export function markWords(move) {
  return move.by === MOVER.PERSON
    ? `Το ${move.mark} σημειώνει τον αριθμό που αλλάξατε`
    : `Το ${move.mark} σημειώνει τον αριθμό που άλλαξε ο υπολογιστής`;
}

// What the board view shows for `meaning`: { heading, refusal, move, lines,
// numbers, rows, xor, weights, verdict, question, answerAt, answers }. Numbers,
// rows and answers carry the keys a tap types (none where a tap means nothing).
export function viewOf(meaning) {
  const view = { heading: "", refusal: "", move: "", lines: [], numbers: [], rows: [], xor: null, weights: [], verdict: [],
                 question: "", answerAt: null, answers: [] };
  if (!meaning) return view;
  const entry = meaning.entry;
  const kind = meaning.kind;
  if (meaning.header) view.heading = meaning.header.text;
  if (kind === KIND.HELP_PAGE) view.heading = `${view.heading ? `${view.heading} · ` : ""}${meaning.page}/${meaning.page_count}`;
  view.refusal = refusalWords(meaning);
  if (kind === KIND.COMPUTER_MOVE && meaning.move) view.move = `Ο υπολογιστής: ${moveArrow(meaning.move)}`;
  else if (meaning.last_move) view.move = `Ο υπολογιστής έπαιξε ${moveArrow(meaning.last_move)}`;
  view.lines = paragraphsOf(meaning.lines);
  if (meaning.result) view.lines.unshift(resultWords(meaning.result));
  const position = kind === KIND.POSITION || kind === KIND.ROW_QUESTION || kind === KIND.ROW_VALUE_QUESTION;
  const numbers = meaning.numbers || [];
  if (position) {
    view.weights = meaning.bit_weights || [];
    view.rows = numbers.map((n) => ({ position: n.position, value: n.value, bits: [...(n.bits || "")],
                                      arrow: entryOf(n)?.arrow || "",
                                      keys: kind === KIND.ROW_QUESTION ? keysOf(String(n.position), entry) : [] }));
    if (meaning.xor) view.xor = { value: meaning.xor.value, bits: [...meaning.xor.bits] };
  } else {
    const tap = kind === KIND.NUMBER_QUESTION;
    view.numbers = numbers.map((n) => {
      const e = entryOf(n);
      const chosen = meaning.target && meaning.target.position === n.position;
      return { value: n.value, label: e ? e.arrow : String(n.value), words: e ? e.words : "", chosen,
               keys: tap ? keysOf(String(n.value), entry) : [] };
    });
  }
  if (meaning.verdict) view.verdict = paragraphsOf(meaning.verdict.lines);
  view.question = textOf(meaning.question);
  view.answerAt = entry === ENTRY.LINE && meaning.input ? meaning.input : null;
  // A key shown before its words, but Enter, which the words name.
  const shown = (key) => key !== "" && codes(key)[0] !== KEY_ENTER;
  view.answers = (meaning.answers || []).map((a) => ({
    label: shown(a.key) ? `${a.key} · ${a.label}` : a.label,
    keys: keysOf(a.key, entry),
  }));
  return view;
}

// Said with a stop after it, unless it ends in a sign of its own.
const ENDS = new Set([".", "!", "?", ";", ":", "…"]);
const sentence = (text) => (text === "" || ENDS.has(text.at(-1)) ? text : `${text}.`);
const sameNumbers = (a, b) => JSON.stringify((a || []).map((n) => n.value)) === JSON.stringify((b || []).map((n) => n.value));

// What the live region says for `meaning`, given the meaning said before it
// (or null): what is new since, in words, then the question.
export function spokenOf(meaning, before) {
  if (!meaning) return "";
  const parts = [];
  const kind = meaning.kind;
  const refusal = refusalWords(meaning);
  if (refusal) parts.push(refusal);
  if (kind === KIND.COMPUTER_MOVE) {
    if (meaning.move) parts.push(moveWords(meaning.move));
    return parts.map(sentence).join(" ");
  }
  // The move said as it began is not said again, nor a move said before.
  const moveSaid = before && before.kind === KIND.COMPUTER_MOVE;
  const moveKnown = before && JSON.stringify(before.last_move) === JSON.stringify(meaning.last_move);
  if (meaning.last_move && !moveSaid && !moveKnown) parts.push(moveWords(meaning.last_move));
  if (kind === KIND.HELP_PAGE) parts.push(`Σελίδα ${meaning.page} από ${meaning.page_count}`);
  if (meaning.header && !(before && before.header && before.header.text === meaning.header.text)) parts.push(meaning.header.text);
  if (meaning.result) parts.push(resultWords(meaning.result));
  if (!refusal) parts.push(...paragraphsOf(meaning.lines));
  const numbers = meaning.numbers || [];
  const position = kind === KIND.POSITION || kind === KIND.ROW_QUESTION || kind === KIND.ROW_VALUE_QUESTION;
  if (position && kind === KIND.POSITION) {
    for (const n of numbers) {
      const e = entryOf(n);
      parts.push(`Σειρά ${n.position}: ${n.value}, δυαδικά ${n.bits}${e ? `, ${e.words}` : ""}`);
    }
    if (meaning.xor) parts.push(`XOR ${meaning.xor.value}, δυαδικά ${meaning.xor.bits}`);
  } else if (numbers.length && !position && kind !== KIND.RESULT) {
    const analysed = numbers.some((n) => n.analysis);
    // Said again only when they changed, or on another screen.
    if (!(before && before.kind === kind && sameNumbers(numbers, before.numbers))) {
      parts.push(`Οι αριθμοί: ${numbers.map((n) => n.value).join(", ")}`);
    }
    if (analysed && !(before && before.numbers && before.numbers.some((n) => n.analysis))) {
      parts.push(`Ανάλυση: ${numbers.map((n) => entryOf(n).words).join("· ")}`);
    }
    if (meaning.last_move && meaning.last_move.mark && !moveKnown) parts.push(markWords(meaning.last_move));
  }
  if (meaning.verdict && !refusal) parts.push(...paragraphsOf(meaning.verdict.lines));
  if (meaning.target && !position) parts.push(`Αντικαθιστάτε το ${meaning.target.value}`);
  parts.push(textOf(meaning.question));
  return parts.filter(Boolean).map(sentence).join(" ");
}

// Whether a character is one of the box-drawing set, which a screen reader
// would spell out rather than read.
export const isBoxDrawing = (codePoint) => codePoint >= 0x2500 && codePoint <= 0x257f;
