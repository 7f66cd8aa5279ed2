// The rules of the board view and of what the live region says: pure
// functions of a screen's meaning, as the program states it, and nothing else.
import {
  COLUMNS, KEY_ENTER, MEANING_ANALYSIS_KINDS, MEANING_ENTRIES, MEANING_KINDS, MEANING_MOVERS, MEANING_OUTCOMES,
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

// A text as read: the box drawing (frames, lines, matches) left to the eye,
// and one blank between words.
export function plain(text) {
  return [...text].map((ch) => (isBoxDrawing(ch.codePointAt(0)) ? " " : ch)).join("").split(" ").filter(Boolean).join(" ");
}

const textOf = (texts) => (texts || []).map((t) => plain(t.text)).filter(Boolean).join(" ");

// Whether the screen text `next` goes on the paragraph of `previous`: a
// paragraph's lines start in the row's left half and run past three
// quarters of it, each next line on the row under, starting no further right.
function continues(previous, next) {
  const end = previous.column + [...previous.text].length - 1;
  return next.row === previous.row + 1 && next.column <= previous.column && previous.column <= COLUMNS / 2 &&
         end > (COLUMNS * 3) / 4;
}

// Texts of the screen as paragraphs: a help page's wrapped sentences read
// whole, each heading apart.
export function paragraphsOf(texts) {
  const paragraphs = [];
  let previous = null;
  for (const t of texts || []) {
    const text = plain(t.text);
    if (text === "") continue;
    if (previous && continues(previous, t)) paragraphs[paragraphs.length - 1] += ` ${text}`;
    else paragraphs.push(text);
    previous = t;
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
// numbers, rows, xor, weights, verdict, question (its words in one), asked
// (its rows), answerAt, answers }. Numbers,
// rows and answers carry the keys a tap types (none where a tap means nothing).
export function viewOf(meaning) {
  const view = { heading: "", refusal: "", move: "", lines: [], numbers: [], rows: [], xor: null, weights: [], verdict: [],
                 question: "", asked: [], answerAt: null, answers: [] };
  if (!meaning) return view;
  const entry = meaning.entry;
  const kind = meaning.kind;
  if (meaning.header) view.heading = plain(meaning.header.text);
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
  // Each row of the question on a line of its own; a typed answer goes after the input's row.
  view.asked = (meaning.question || []).map((t) => ({ text: plain(t.text), row: t.row })).filter((t) => t.text);
  view.answerAt = entry === ENTRY.LINE && meaning.input ? meaning.input : null;
  view.answers = (meaning.answers || []).map((a) => ({
    label: keyShown(a.key) ? `${a.key} · ${a.label}` : a.label,
    keys: keysOf(a.key, entry),
  }));
  return view;
}

// A key shown before its words, but Enter, which the words name.
const keyShown = (key) => key !== "" && codes(key)[0] !== KEY_ENTER;

// The key element's name: the question, or, where the screen asks none in
// words (a help page), the answers it offers.
export function nameOf(meaning) {
  const question = meaning ? textOf(meaning.question) : "";
  if (question || !meaning) return question;
  return (meaning.answers || []).map((a) => (keyShown(a.key) ? `${a.label} (${a.key})` : a.label)).join(", ");
}

// Said with a stop after it, unless it ends in a sign of its own.
const ENDS = new Set([".", "!", "?", ";", ":", "…", ","]);
const sentence = (text) => (text === "" || ENDS.has(text.at(-1)) ? text : `${text}.`);

// The question's rows as sentences: a row that the next goes on in small
// letters ("… για το παιχνίδι" / "ή 1 ΕΝΤΕΡ …") is one sentence with it.
function questionSentences(texts) {
  const rows = (texts || []).map((t) => plain(t.text)).filter(Boolean);
  const said = [];
  for (const row of rows) {
    const first = row[0];
    if (said.length && first !== first.toUpperCase()) said[said.length - 1] += ` ${row}`;
    else said.push(row);
  }
  return said;
}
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
  if (meaning.header && !(before && before.header && before.header.text === meaning.header.text)) parts.push(plain(meaning.header.text));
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
    // Said again only when they changed.
    if (!(before && sameNumbers(numbers, before.numbers))) {
      parts.push(`Οι αριθμοί: ${numbers.map((n) => n.value).join(", ")}`);
    }
    if (analysed && !(before && before.numbers && before.numbers.some((n) => n.analysis))) {
      parts.push(`Ανάλυση: ${numbers.map((n) => entryOf(n).words).join("· ")}`);
    }
    if (meaning.last_move && meaning.last_move.mark && !moveKnown) parts.push(markWords(meaning.last_move));
  }
  if (meaning.verdict && !refusal) parts.push(...paragraphsOf(meaning.verdict.lines));
  if (meaning.target && kind === KIND.REPLACEMENT_QUESTION) parts.push(`Αντικαθιστάτε το ${meaning.target.value}`);
  parts.push(...questionSentences(meaning.question));
  return parts.filter(Boolean).map(sentence).join(" ");
}

// Whether a character is one of the box-drawing set, which a screen reader
// would spell out rather than read.
export const isBoxDrawing = (codePoint) => codePoint >= 0x2500 && codePoint <= 0x257f;
