// The board view's and the live region's rules as tables: from a screen's
// meaning to what the view shows, what a tap types and what is said. Runs
// without a browser, on the web build's page scripts.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

// The web build's site: $ZK_WEB_SITE, or build-web/site of this tree.
const SITE_URL = process.env.ZK_WEB_SITE
  ? pathToFileURL(`${resolve(process.env.ZK_WEB_SITE)}/`)
  : new URL("../../../build-web/site/", import.meta.url);

const { entryOf, keysOf, paragraphsOf, spokenOf, viewOf } = await import(new URL("view.js", SITE_URL));
const { KEY_ENTER } = await import(new URL("contract.js", SITE_URL));

const code = (text) => [...text].map((ch) => ch.codePointAt(0));
const text = (row, t, column = 1) => ({ row, column, text: t });
const number = (position, value, analysis) => ({ position, value, row: position + 1, column: 40, ...(analysis ? { analysis } : {}) });
const move = (from, to, position = 1) => ({ by: "computer", position, row: position + 1, from, to, from_column: 40, mark: "C", mark_column: 4 });

const NUMBER_QUESTION = "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?";
const numberQuestion = (extra = {}) => ({
  kind: "number_question", entry: "line", lines: [], answers: [
    { key: "Α", means: "analysis", label: "ανάλυση" }, { key: "Ν", means: "new_game", label: "νέο παιχνίδι" },
  ],
  question: [text(21, NUMBER_QUESTION)], input: { row: 21, column: 50 },
  numbers: [number(1, 75), number(2, 12), number(3, 0)], last_move: move(80, 75), ...extra,
});

test("keysOf: a tap types what the keyboard would, a typed line ending with Enter", () => {
  const cases = [
    ["a number on a line question", "75", "line", [...code("75"), KEY_ENTER]],
    ["a letter on a single key question", "Α", "key", code("Α")],
    ["a digit on a single key question: no Enter", "2", "key", code("2")],
    ["any other key", "", "key", code(" ")],
    ["Enter alone", "", "line", [KEY_ENTER]],
  ];
  for (const [what, answer, entry, keys] of cases) assert.deepEqual(keysOf(answer, entry), keys, what);
});

test("entryOf: each kind of the analysis in arrows and in words", () => {
  const cases = [
    [number(1, 75, { kind: "wins", value: 37, column: 34 }), { arrow: "37 ← 75", words: "το 75 κερδίζει αν γίνει 37" }],
    [number(1, 12, { kind: "needs", value: 90, column: 45 }), { arrow: "12 → 90", words: "το 12 θα χρειαζόταν να γίνει 90" }],
    [number(1, 6, { kind: "forbidden", column: 35 }), { arrow: "6 –", words: "το 6 δεν έχει κίνηση που κερδίζει" }],
    [number(1, 6), null],
  ];
  for (const [n, expected] of cases) assert.deepEqual(entryOf(n), expected, JSON.stringify(n));
});

test("viewOf: the player's question shows the numbers in board order, each tapped as its value and Enter", () => {
  const view = viewOf(numberQuestion());
  assert.deepEqual(view.numbers.map((n) => [n.label, n.keys]),
                   [["75", [...code("75"), KEY_ENTER]], ["12", [...code("12"), KEY_ENTER]], ["0", [...code("0"), KEY_ENTER]]]);
  assert.equal(view.move, "Ο υπολογιστής έπαιξε 80 → 75");
  assert.equal(view.question, NUMBER_QUESTION);
  assert.deepEqual(view.answerAt, { row: 21, column: 50 });
  // The offered letters, each typed and then Enter, as the question reads a line.
  assert.deepEqual(view.answers.map((a) => [a.label, a.keys]),
                   [["Α · ανάλυση", [...code("Α"), KEY_ENTER]], ["Ν · νέο παιχνίδι", [...code("Ν"), KEY_ENTER]]]);
});

test("viewOf: what a tap means on each screen, and nothing where a tap would mean nothing", () => {
  const analysed = numberQuestion({ answers: [], numbers: [number(1, 3, { kind: "wins", value: 1, column: 34 }),
                                                           number(2, 4, { kind: "needs", value: 6, column: 45 })] });
  const replacement = {
    kind: "replacement_question", entry: "line", lines: [], answers: [], question: [text(21, "Δώστε τον αριθμό…")],
    target: { position: 2, value: 12, row: 3 }, numbers: [number(1, 75), number(2, 12)],
  };
  const rowNumber = (position, value, bits) => ({ ...number(position, value), bits });
  const rows = { kind: "row_question", entry: "line", lines: [], answers: [], question: [text(22, "Σειρά ( Από 1 μέχρι 2 ) ?")],
                 numbers: [rowNumber(1, 3, "0000011"), rowNumber(2, 5, "0000101")], bit_weights: [64, 32, 16, 8, 4, 2, 1],
                 xor: { value: 6, row: 4, column: 39, bits: "0000110" } };
  const position = { ...rows, kind: "position", question: [], answers: [{ key: "3", means: "change", label: "αλλαγή ενός αριθμού" }],
                     entry: "key" };
  const cases = [
    ["the analysis: arrows and words, still tapped", analysed, (v) => v.numbers.map((n) => [n.label, n.words, n.keys.length > 0]),
     [["1 ← 3", "το 3 κερδίζει αν γίνει 1", true], ["4 → 6", "το 4 θα χρειαζόταν να γίνει 6", true]]],
    ["the replacement: the chosen number marked, none tapped", replacement, (v) => v.numbers.map((n) => [n.label, n.chosen, n.keys]),
     [["75", false, []], ["12", true, []]]],
    ["the analyser's row question: a row tapped as its position", rows, (v) => v.rows.map((r) => [r.position, r.value, r.bits.join(""), r.keys]),
     [[1, 3, "0000011", [...code("1"), KEY_ENTER]], [2, 5, "0000101", [...code("2"), KEY_ENTER]]]],
    ["the analyser's position: rows read, not tapped; its choices as keys", position,
     (v) => [v.rows.map((r) => r.keys), v.xor, v.weights.length, v.answers.map((a) => a.keys)],
     [[[], []], { value: 6, bits: [..."0000110"] }, 7, [code("3")]]],
  ];
  for (const [what, meaning, pick, expected] of cases) assert.deepEqual(pick(viewOf(meaning)), expected, what);
});

test("viewOf: a help page's heading and its text in paragraphs; a refusal in words; the result first", () => {
  const help = { kind: "help_page", entry: "key", page: 2, page_count: 4, header: text(1, "ΤΟ ΠΡΟΓΡΑΜΜΑ"), answers: [],
                 lines: [text(3, "Πρώτη παράγραφος."), text(6, "Δεύτερη παράγραφος.")], question: [] };
  assert.equal(viewOf(help).heading, "ΤΟ ΠΡΟΓΡΑΜΜΑ · 2/4");
  assert.deepEqual(viewOf(help).lines, ["Πρώτη παράγραφος.", "Δεύτερη παράγραφος."]);
  const refused = numberQuestion({ refusal: { answer: "99", reason: "not_on_board" } });
  assert.equal(viewOf(refused).refusal, "Το 99 δεν είναι στη συλλογή");
  const range = { kind: "size_question", entry: "line", lines: [], answers: [], question: [], range: { min: 2, max: 18 },
                  refusal: { answer: "40", reason: "out_of_range" } };
  assert.equal(viewOf(range).refusal, "Το 40 δεν είναι από 2 μέχρι 18");
  const result = { kind: "result", entry: "key", answers: [], question: [], numbers: [],
                   lines: [text(21, "ΣΥΓΧΑΡΗΤΗΡΙΑ!! Κερδίσατε. Πλήθος κινήσεων που κάματε: 1")],
                   result: { outcome: "person_won", figures: [{ name: "moves", value: 1 }], praised: false } };
  assert.deepEqual(viewOf(result).lines, ["Κερδίσατε", "ΣΥΓΧΑΡΗΤΗΡΙΑ!! Κερδίσατε. Πλήθος κινήσεων που κάματε: 1"]);
  assert.deepEqual(viewOf(null).numbers, []);
});

test("paragraphsOf: a sentence wrapped over rows reads whole; a heading, a new indent or a short row starts anew", () => {
  const page = [
    text(2, "ΠΕΡΙΓΡΑΦΗ ΤΟΥ ΠΑΙΧΝΙΔΙΟΥ", 28),
    text(3, "Το παιχνίδι παίζεται από δύο παίκτες και έχει δύο παραλλαγές. Ξεκινά από", 6),
    text(4, "μια συλλογή φυσικών αριθμών (0, 1, 2, 3 και ούτω καθεξής), από τους οποίους"),
    text(5, "τουλάχιστον δύο πρέπει να είναι διαφορετικοί από το μηδέν."),
    text(6, "Οι παίκτες παίζουν εναλλάξ.", 6),
    // Matches drawn beside a paragraph that starts further right.
    text(7, "│", 7), text(7, "Γύρω στο 1963 προβλήθηκε στην Αθήνα η γαλλική ταινία", 27),
    text(8, "(L' ANNEE DERNIERE A MARIENBAD). Σε αυτήν ο πρωταγωνιστής", 19),
  ];
  assert.deepEqual(paragraphsOf(page), [
    "ΠΕΡΙΓΡΑΦΗ ΤΟΥ ΠΑΙΧΝΙΔΙΟΥ",
    "Το παιχνίδι παίζεται από δύο παίκτες και έχει δύο παραλλαγές. Ξεκινά από μια συλλογή φυσικών αριθμών " +
      "(0, 1, 2, 3 και ούτω καθεξής), από τους οποίους τουλάχιστον δύο πρέπει να είναι διαφορετικοί από το μηδέν.",
    "Οι παίκτες παίζουν εναλλάξ.",
    "Γύρω στο 1963 προβλήθηκε στην Αθήνα η γαλλική ταινία (L' ANNEE DERNIERE A MARIENBAD). Σε αυτήν ο πρωταγωνιστής",
  ]);
  assert.deepEqual(paragraphsOf(undefined), []);
});

test("spokenOf: the live region's words at the computer's move, the player's question, the analysis and the result", () => {
  const computerMove = { kind: "computer_move", entry: "none", lines: [], question: [], answers: [],
                         numbers: [number(1, 75), number(2, 12)], move: move(75, 37) };
  const afterMove = numberQuestion({ numbers: [number(1, 37), number(2, 12)], last_move: move(75, 37) });
  const analysed = numberQuestion({ numbers: [number(1, 37, { kind: "wins", value: 12, column: 34 }),
                                              number(2, 12, { kind: "needs", value: 37, column: 45 })],
                                    last_move: move(75, 37), answers: [] });
  const result = { kind: "result", entry: "key", answers: [], question: [text(23, "Πατήστε ένα κουμπί για συνέχιση.")],
                   lines: [text(21, "Λυπούμαι. Δεν προσέξατε πολύ.")], numbers: [number(1, 0)], last_move: move(1, 0),
                   result: { outcome: "computer_won", figures: [{ name: "moves", value: 3 }], praised: false } };
  const cases = [
    ["the computer's move as it begins", computerMove, null, "Ο υπολογιστής αντικατέστησε το 75 με το 37."],
    ["the question after it: the numbers in order, the mark explained, not the move again", afterMove, computerMove,
     `Οι αριθμοί: 37, 12. Το C σημειώνει τον αριθμό που άλλαξε ο υπολογιστής. ${NUMBER_QUESTION}`],
    ["the question come to without the move said (a reload of the view)", afterMove, null,
     `Ο υπολογιστής αντικατέστησε το 75 με το 37. Οι αριθμοί: 37, 12. Το C σημειώνει τον αριθμό που άλλαξε ο υπολογιστής. ${NUMBER_QUESTION}`],
    ["the analysis asked for: each number's in words, the numbers not again", analysed, afterMove,
     `Ανάλυση: το 37 κερδίζει αν γίνει 12· το 12 θα χρειαζόταν να γίνει 37. ${NUMBER_QUESTION}`],
    ["a refusal: why, then the question", numberQuestion({ refusal: { answer: "99", reason: "not_on_board" } }), numberQuestion(),
     `Το 99 δεν είναι στη συλλογή. ${NUMBER_QUESTION}`],
    ["the result: who won, the screen's words, its key", result, computerMove,
     "Κέρδισε ο υπολογιστής. Λυπούμαι. Δεν προσέξατε πολύ. Πατήστε ένα κουμπί για συνέχιση."],
  ];
  for (const [what, meaning, before, said] of cases) assert.equal(spokenOf(meaning, before), said, what);
});
