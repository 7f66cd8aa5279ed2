// Whole games in the page, in both variants, at level 3 with hand-typed
// starts so that every move of the computer is known: the analysis asked
// with a Latin A and with a Greek Α, the marks' slides, the replay.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { cell, openGame, rows, sendKey, startBrowser, type } from "./harness.mjs";
import {
  BANNER, answerSetup, columns, goToSetup, markFrames, shows, showsBoard, showsNumberQuestion,
  showsReplacementQuestion, showsReplayQuestion, showsVariantQuestion, showsWhoMovesFirst, slideSteps, watchMark,
} from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const two = (n) => String(n).padStart(2);
const computerMarked = (oldValue, newValue) => columns([4, two(oldValue)], [7, "C"], [40, two(newValue)]);

const DOS_RGB = { 0: "rgb(0, 0, 0)", 7: "rgb(170, 170, 170)" };

// The cells in DOS colours fg on bg, as the classes say and as drawn.
async function inColors(page, row, first, last, fg, bg, blink = false) {
  for (let c = first; c <= last; ++c) {
    const shown = await cell(page, row, c);
    const at = `row ${row} column ${c} "${shown.ch}"`;
    assert.deepEqual([shown.fg, shown.bg, shown.blink], [fg, bg, blink], at);
    assert.deepEqual([shown.color, shown.background], [DOS_RGB[fg], DOS_RGB[bg]], at);
  }
}

// The computer's slide along `row`, from column 43 to 7, one column a frame,
// each frame changing only the cells it must (at most 8). The last one comes
// with what follows the move, in the same frame.
function assertComputerSlide(frames, row) {
  const steps = slideSteps(frames).filter((s) => s.row === row);
  assert.deepEqual(steps.map((s) => s.column), Array.from({ length: 37 }, (_, i) => 43 - i), "one column a frame");
  for (const s of steps.slice(0, -1)) {
    assert.ok(s.cells >= 1 && s.cells <= 8, `the frame at column ${s.column} changed ${s.cells} cells`);
  }
}

test("variant k: an analysis asked with a Latin A, the person wins, then the replay of the same start", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "k", numbers: [1, 2] });
  await type(page, "1");
  await showsNumberQuestion(page);

  // 1, 2 (exclusive-or 3): the 1 would have to become 2; the 2 may become 1.
  await type(page, "A\r");
  await showsNumberQuestion(page, false);
  const shown = await rows(page);
  assert.equal(shown[1].trimEnd(), columns([24, "Ανάλυση:"], [40, " 1"], [43, "->  2"]));
  assert.equal(shown[2].trimEnd(), columns([13, "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"], [34, " 1 <-"], [40, " 2"], [49, "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"]));
  await inColors(page, 2, 24, 31, 0, 7);
  await inColors(page, 3, 34, 35, 0, 7);
  await inColors(page, 3, 36, 38, 7, 0);

  await watchMark(page, "Π");
  await type(page, "2\r");
  await showsReplacementQuestion(page, 2);
  const personSteps = slideSteps(await markFrames(page));
  assert.ok(personSteps.length >= 3, "the person's mark slides");
  assert.deepEqual(personSteps.at(-1), { ...personSteps.at(-1), row: 3, column: 73 });
  await inColors(page, 3, 72, 73, 0, 7, true);

  // 1, 1: whichever 1 the computer takes, the person takes the last.
  await watchMark(page, "C");
  await type(page, "1\r");
  await shows(
    page,
    {
      21: "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 1",
      22: "Πλήθος αναλύσεων που ζητήσατε: 1",
      23: "Πατήστε ένα κουμπί για συνέχιση.",
    },
    { timeout: 9000 },
  );
  const frames = await markFrames(page);
  const row = slideSteps(frames)[0].row;
  assertComputerSlide(frames, row);
  const after = await rows(page);
  assert.equal(after[row - 1].trimEnd(), computerMarked(1, 0));
  assert.equal(after[(row === 2 ? 3 : 2) - 1].trimEnd(), columns([40, " 1"]), "the analysis and the person's mark are gone");
  await inColors(page, row, 4, 5, 0, 7);
  await inColors(page, row, 7, 8, 0, 7, true);
  await inColors(page, 21, 1, 58, 0, 7);

  await page.keyboard.press("Insert");
  await showsReplayQuestion(page);
  await type(page, "1");
  await showsWhoMovesFirst(page);
  await showsBoard(page, "k", [1, 2]);
  const replay = await rows(page);
  assert.equal(replay[1].trimEnd(), columns([40, " 1"]));
  assert.equal(replay[2].trimEnd(), columns([40, " 2"]));
  assert.equal(replay[3], BANNER);
  assert.deepEqual(errors, []);
});

test("variant x: an analysis asked with a Greek Α through the debugging protocol, the computer wins, then a new setup", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "x", numbers: [2, 3] });
  await type(page, "1");
  await showsNumberQuestion(page);

  // 2, 3 (exclusive-or 1, two numbers above 1): the 3 may become 2.
  await sendKey(page, "Α");
  await page.keyboard.press("Enter");
  await showsNumberQuestion(page, false);
  const shown = await rows(page);
  assert.equal(shown[1].trimEnd(), columns([24, "Ανάλυση:"], [40, " 2"], [43, "->  3"]));
  assert.equal(shown[2].trimEnd(), columns([13, "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ"], [34, " 2 <-"], [40, " 3"], [49, "ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ"]));

  // 3 -> 1 instead: the computer takes the 2 to 0 and leaves the last 1.
  await type(page, "3\r");
  await showsReplacementQuestion(page, 3);
  await watchMark(page, "C");
  await type(page, "1\r");
  await shows(page, { 21: "Λυπούμαι. Δεν προσέξατε πολύ.", 22: "Πατήστε ένα κουμπί για συνέχιση." }, { timeout: 9000 });
  assertComputerSlide(await markFrames(page), 2);
  const result = await rows(page);
  assert.equal(result[1].trimEnd(), computerMarked(2, 0));
  assert.equal(result[2].trimEnd(), columns([40, " 1"]));
  await inColors(page, 21, 1, 29, 0, 7);

  await sendKey(page, "κ");
  await showsReplayQuestion(page);
  await type(page, "2");
  await showsVariantQuestion(page);
  const cleared = await rows(page);
  for (let r = 1; r <= 20; ++r) assert.equal(cleared[r - 1].trim(), "", `row ${r}`);
  assert.deepEqual(errors, []);
});

test("Greek letters typed through the debugging protocol: α asks the analysis, ά is typed whole, ν leaves the game", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "k", numbers: [3, 4, 5] });
  await type(page, "1");
  await showsNumberQuestion(page);
  await sendKey(page, "α");
  await page.keyboard.press("Enter");
  await showsNumberQuestion(page, false);
  assert.equal((await rows(page))[1].trimEnd(), columns([24, "Ανάλυση:"], [34, " 1 <-"], [40, " 3"]));
  // Accented letters arrive whole too: ά is no answer, and the question stays.
  await sendKey(page, "ά");
  await shows(page, { 21: "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ? ά" });
  await page.keyboard.press("Backspace");
  await sendKey(page, "ν");
  await page.keyboard.press("Enter");
  await showsReplayQuestion(page);
  assert.deepEqual(errors, []);
});

test("a random start from the clock's seed: as many numbers as asked, each 0 to 99, at least two not 0", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await type(page, "2");
  await type(page, "1");
  await shows(page, { 21: "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;" }, { cursor: "22 17" });
  await type(page, "18\r");
  await shows(page, { 21: "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1" });
  await type(page, "1");
  await showsWhoMovesFirst(page);
  const shown = await rows(page);
  assert.equal(shown[19], BANNER);
  const numbers = shown.slice(1, 19).map((r) => r.slice(39, 41));
  for (const n of numbers) assert.match(n, /^( \d|\d\d)$/);
  assert.ok(numbers.filter((n) => Number(n) !== 0).length >= 2, numbers.join(","));
  assert.deepEqual(errors, []);
});
