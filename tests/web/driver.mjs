// Playing the game in the page as a person does: its screens recognised
// whole through the row elements, answers typed, the move marks followed
// frame by frame.
import { rows, state, type, sleep } from "./harness.mjs";

export const BANNER = "═════════════════════════════════  ΖΕΡΒΟΚΑΝΤ  ══════════════════════════════════";
const HEADER_LEFT = "                   Ο παίκτης που θα παίξει τελευταίος ";

// A row as the person reads it, from texts at their columns:
// columns([40, " 7"], [43, "->  4"]).
export function columns(...pieces) {
  let row = "";
  for (const [column, text] of pieces) row = row.padEnd(column - 1) + text;
  return row;
}

function describe(shown, cursor) {
  return `\n--- the screen (cursor ${cursor}) ---\n${shown.map((t, i) => `${String(i + 1).padStart(2)}|${t.trimEnd()}`).join("\n")}`;
}

// Waits until each row given reads as given (trailing blanks aside) and,
// when asked, the cursor stands there ("row column" or "hidden").
export async function shows(page, expected, { cursor, timeout = 5000 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const shown = await rows(page);
    const { cursor: at } = await state(page);
    const same = Object.entries(expected).every(([r, text]) => shown[r - 1].trimEnd() === text);
    if (same && (cursor === undefined || at === cursor)) return;
    if (Date.now() > deadline) {
      const wanted = Object.entries(expected).map(([r, t]) => `\n  row ${r}: "${t}"`).join("");
      throw new Error(`did not see${wanted}${cursor ? `\n  cursor ${cursor}` : ""}${describe(shown, at)}`);
    }
    await sleep(15);
  }
}

export const TITLE = {
  7: "                   ╔════════════════════════════════════╗",
  8: "                   ║             ΖΕΡΒΟΚΑΝΤ              ║",
  9: "                   ╚════════════════════════════════════╝",
  15: BANNER,
  20: "                        Για οδηγίες πατήστε <ENTER>.",
  22: "                Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί.",
};

export const showsTitle = (page) => shows(page, TITLE, { cursor: "23 1" });

export async function showsHelpPage(page, number) {
  const last = number === 4 ? { 22: "                  Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί." } : {};
  await shows(page, last, { cursor: number === 4 ? "23 1" : "24 1" });
  const deadline = Date.now() + 5000;
  while (!(await rows(page))[0].trimEnd().endsWith(`Σελίδα  ${number}/4`)) {
    if (Date.now() > deadline) throw new Error(`no help page ${number}${describe(await rows(page), "")}`);
    await sleep(15);
  }
}

export const showsMenu = (page) =>
  shows(
    page,
    {
      10: "     Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break",
      11: "     και μετά οποιοδήποτε κουμπί.",
      14: "     Πατήστε ΕΝΤΕΡ για το παιχνίδι",
      15: "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ?",
    },
    { cursor: "15 67" },
  );

export const VARIANT_QUESTION = {
  21: "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:",
  22: "ΝΑ ΧΑΝΕΙ,    πατήστε 1",
  23: "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2",
};
export const showsVariantQuestion = (page) => shows(page, VARIANT_QUESTION);

export const showsWhoMovesFirst = (page, timeout) =>
  shows(page, { 21: "Για να παίξει πρώτος ο παίκτης πατήστε 1", 22: "                        Αλλιώς πατήστε 2", 23: "" }, { timeout });

export function showsNumberQuestion(page, analysisOffered = true, timeout = 9000) {
  const newGame = "Αν θέλετε νέο παιχνίδι δώστε Ν";
  const expected = { 21: "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?" };
  if (analysisOffered) Object.assign(expected, { 22: "Αν θέλετε    ανάλυση   δώστε Α", 23: newGame });
  else Object.assign(expected, { 22: newGame, 23: "" });
  return shows(page, expected, { cursor: "21 50", timeout });
}

export const showsReplacementQuestion = (page, value, timeout = 9000) =>
  shows(
    page,
    {
      21: `Δώστε τον αριθμό, ο οποίος αντικαθιστά τον ${value} και που πρέπει να είναι`,
      22: `από 0 μέχρι και ${value - 1} ?`,
    },
    { timeout },
  );

export async function showsReplayQuestion(page, timeout = 9000) {
  const expected = {};
  for (let r = 1; r <= 25; ++r) expected[r] = "";
  expected[21] = "Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1";
  expected[22] = "                          Για νέα αφετηρία πατήστε 2";
  await shows(page, expected, { timeout });
}

// The board of variant "k" or "x": header bar, the numbers in column 40-41
// and the banner under them.
export async function showsBoard(page, variant, numbers) {
  const expected = { 1: HEADER_LEFT + (variant === "x" ? "  ΧΑΝΕΙ" : "ΚΕΡΔΙΖΕΙ") };
  expected[numbers.length + 2] = BANNER;
  await shows(page, expected);
  const shown = await rows(page);
  numbers.forEach((n, i) => {
    const cells = shown[i + 1].slice(39, 41);
    if (cells !== String(n).padStart(2)) throw new Error(`row ${i + 2} shows "${cells}", not ${n}`);
  });
}

export async function goToSetup(page) {
  await showsTitle(page);
  await type(page, " ");
  await showsMenu(page);
  await type(page, "\r");
  await showsVariantQuestion(page);
}

// From the variant question to the question who moves first, with the
// numbers typed in by hand.
export async function answerSetup(page, { variant, level = "3", numbers }) {
  await showsVariantQuestion(page);
  await type(page, variant === "x" ? "1" : "2");
  await shows(page, {
    21: "Για χαμηλή στάθμη, πατήστε 1",
    22: "Για μεσαία,        πατήστε 2",
    23: "Για υψηλή,         πατήστε 3",
  });
  await type(page, level);
  await shows(page, { 21: "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;", 22: "Από 2 μέχρι 18?" }, { cursor: "22 17" });
  await type(page, `${numbers.length}\r`);
  await shows(page, {
    21: "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1",
    22: `${" ".repeat(47)}Αλλιώς πατήστε 2`,
  });
  await type(page, "2");
  for (let i = 0; i < numbers.length; ++i) {
    const position = String(i + 1);
    await shows(page, { 21: "", 22: `Αριθμός ${position} ( Από 0 μέχρι 99 ) ?` }, { cursor: `22 ${31 + position.length}` });
    await type(page, `${numbers[i]}\r`);
  }
  await showsWhoMovesFirst(page);
  await showsBoard(page, variant, numbers);
}

// Records, frame by frame (one batch of changes to the cells per frame), where
// a blinking mark glyph stands, how many cells the frame changed, and when.
export async function watchMark(page, glyph) {
  await page.evaluate((g) => {
    window.zkWatch = { glyph: g, frames: [] };
    const cellsOf = [...document.querySelectorAll("#screen > [data-row] > span")];
    window.zkWatch.observer = new MutationObserver((records) => {
      const touched = new Set();
      // Each change counts for the cell it is in (a blinking glyph is an element inside its cell).
      for (const r of records) {
        let e = r.target.nodeType === Node.TEXT_NODE ? r.target.parentNode : r.target;
        while (e.parentElement && !("row" in e.parentElement.dataset)) e = e.parentElement;
        if (e.parentElement) touched.add(e);
      }
      const marks = [];
      cellsOf.forEach((e, i) => {
        if (e.textContent === g && e.classList.contains("k")) marks.push([Math.floor(i / 80) + 1, (i % 80) + 1]);
      });
      window.zkWatch.frames.push({ at: performance.now(), cells: touched.size, marks });
    });
    window.zkWatch.observer.observe(document.getElementById("screen"), {
      subtree: true, characterData: true, childList: true, attributes: true, attributeFilter: ["class"],
    });
  }, glyph);
}

// The frames seen since watchMark, the watch stopped.
export async function markFrames(page) {
  return page.evaluate(() => {
    window.zkWatch.observer.disconnect();
    return window.zkWatch.frames;
  });
}

// The steps of a slide in `frames`: the frames that moved the mark along one
// row, with its column and the cells the frame changed.
export function slideSteps(frames) {
  const steps = [];
  for (const f of frames) {
    if (f.marks.length !== 1) continue;
    const [row, column] = f.marks[0];
    const last = steps[steps.length - 1];
    if (!last || last.column !== column) steps.push({ row, column, cells: f.cells, at: f.at });
  }
  return steps;
}
