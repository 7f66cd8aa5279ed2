// Playing the game in the page as a person does: its screens recognised
// whole through the row elements, answers typed, the move marks followed
// frame by frame.
import { readFileSync } from "node:fs";
import { rows, state, type, sleep } from "./harness.mjs";

// The expected screens' file, which the terminal edition's driver reads too:
// its texts ("define") and, by name, each screen's lines with the texts put in.
function readScreens(file) {
  const texts = {};
  const screens = {};
  let lines;
  for (const line of readFileSync(file, "utf8").split("\n")) {
    if (line === "" || line.startsWith("#")) continue;
    if (line.startsWith("define ")) {
      const bar = line.indexOf("|");
      texts[line.slice(7, bar)] = line.slice(bar + 1);
    } else if (line.startsWith("[")) {
      lines = screens[line.slice(1, line.indexOf("]"))] = [];
    } else if (lines) {
      lines.push(line);
    }
  }
  for (const name of Object.keys(screens)) screens[name] = screens[name].map((l) => fill(l, texts, false, name));
  return { texts, screens };
}

// Every "{name}" that `values` holds replaced by its value; any other left, or
// an error when `all` must be filled.
function fill(line, values, all, where) {
  return line.replace(/\{([^}]*)\}/g, (blank, name) => {
    if (name in values) return String(values[name]);
    if (all) throw new Error(`no value for ${blank} in screen ${where}`);
    return blank;
  });
}

const SCREENS = readScreens(new URL("../data/screens.txt", import.meta.url));

// The screen `name` with the test's values in its blanks: { rows: { row: text },
// cursor: "row column" or undefined }; every row when the others are blank.
export function expectedScreen(name, values = {}) {
  const lines = SCREENS.screens[name];
  if (!lines) throw new Error(`no screen ${name} in the expected screens`);
  const expected = {};
  let cursor;
  let othersBlank = false;
  for (const line of lines.map((l) => fill(l, values, true, name))) {
    if (line === "others blank") othersBlank = true;
    else if (line.startsWith("cursor ")) cursor = line.slice(7).split(" ");
    else expected[Number(line.slice(0, line.indexOf("|")))] = line.slice(line.indexOf("|") + 1).trimEnd();
  }
  // "after": two columns past that row's text.
  if (cursor && cursor[1] === "after") cursor[1] = String([...expected[cursor[0]]].length + 2);
  if (othersBlank) for (let r = 1; r <= 25; ++r) expected[r] ??= "";
  return { rows: expected, cursor: cursor && cursor.join(" ") };
}

// Waits until the screen shows all that the expected screen `name` says.
export function showsScreen(page, name, values = {}, { timeout } = {}) {
  const { rows: expected, cursor } = expectedScreen(name, values);
  return shows(page, expected, { cursor, timeout });
}

export const BANNER = SCREENS.texts.banner;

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

export const TITLE = expectedScreen("title").rows;

export const showsTitle = (page) => showsScreen(page, "title");

export const showsHelpPage = (page, number) => showsScreen(page, `help_${number}`, { page: number });

export const showsMenu = (page) => showsScreen(page, "menu");

export const VARIANT_QUESTION = expectedScreen("variant_question").rows;
export const showsVariantQuestion = (page) => showsScreen(page, "variant_question");

export const showsWhoMovesFirst = (page, timeout) => showsScreen(page, "who_moves_first", {}, { timeout });

export const showsNumberQuestion = (page, analysisOffered = true, timeout = 9000) =>
  showsScreen(page, analysisOffered ? "number_question" : "number_question_without_analysis", {}, { timeout });

export const showsReplacementQuestion = (page, value, timeout = 9000) =>
  showsScreen(page, "replacement_question", { value, below: value - 1 }, { timeout });

export const showsReplayQuestion = (page, timeout = 9000) => showsScreen(page, "replay_question", {}, { timeout });

// The board of variant "k" or "x": header bar, the numbers in column 40-41
// and the banner under them.
export async function showsBoard(page, variant, numbers) {
  await showsScreen(page, variant === "x" ? "board_x" : "board_k", { banner_row: numbers.length + 2 });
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
  await showsScreen(page, "level_question");
  await type(page, level);
  await showsScreen(page, "size_question");
  await type(page, `${numbers.length}\r`);
  await showsScreen(page, "random_start_question");
  await type(page, "2");
  for (let i = 0; i < numbers.length; ++i) {
    await showsScreen(page, "number_entry", { position: i + 1 });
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
