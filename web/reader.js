// The screen for those who cannot read the grid: a readable copy of the
// question being asked, the rows as lines of text, a live region and the key
// element's name.
import { ROWS, screenEl } from "./screen.js";

const copyEl = document.getElementById("copy");
const linesEl = document.getElementById("lines");
const saidEl = document.getElementById("said");
const keysEl = document.getElementById("keys");

// The screen's rows, made with its first frame.
let rowEls = [];
function screenRows() {
  if (rowEls.length !== ROWS) rowEls = [...screenEl.querySelectorAll("[data-row]")];
  return rowEls;
}
const lineCells = [];
for (let r = 1; r <= ROWS; ++r) {
  const line = document.createElement("div");
  line.setAttribute("role", "row");
  const cell = document.createElement("div");
  cell.setAttribute("role", "cell");
  line.appendChild(cell);
  linesEl.appendChild(line);
  lineCells.push(cell);
}

// A row names a choice or asks: "πατήστε 1", "δώστε Α", a question mark
// (the Greek one is ";").
const OFFER = /πατήστε|δώστε|ΕΝΤΕΡ|\?|;/i;
// The board's rows: its numbers in columns 40-41, and the banner under them.
const BOARD_NUMBER = /^ [ \d]\d/;
const BANNER = /═{10}/;

const blank = (text) => text.trim() === "";
const isBoard = (text) => !OFFER.test(text) && (BANNER.test(text) || BOARD_NUMBER.test(text.slice(38, 41)));

// The rows that make the question at the cursor's row: the rows about it
// (four above, two below) not parted from it by two blank rows nor by the
// board; of those, each group of rows with no blank between them that names
// a choice or holds the cursor, whole, but for a paragraph of four rows or
// more (a help page's text), of which only the rows that name a choice.
// Every question of both programs is laid out so: the dialog area under the
// board, the title's two offers, the menu's two rows, a help page's last
// rows. Without a cursor, the last rows written; on the page's own end
// screen, all.
export function questionRows(texts, cursorRow) {
  if (screenEl.dataset.state === "ended") return texts.flatMap((t, i) => (blank(t) ? [] : [i + 1]));
  let anchor = cursorRow;
  if (!anchor) {
    anchor = texts.findLastIndex((t) => !blank(t)) + 1;
    if (!anchor) return [];
  }
  const taken = new Set([anchor]);
  for (const step of [-1, 1]) {
    let gap = 0;
    for (let r = anchor + step; r >= 1 && r <= ROWS && Math.abs(r - anchor) <= (step < 0 ? 4 : 2); r += step) {
      const text = texts[r - 1];
      if (blank(text)) {
        if (++gap === 2) break;
        continue;
      }
      if (isBoard(text)) break;
      gap = 0;
      taken.add(r);
    }
  }
  const text = (r) => texts[r - 1];
  const inText = (r) => r >= 1 && r <= ROWS && !blank(text(r)) && !isBoard(text(r));
  const rows = [];
  for (const r of [...taken].sort((a, b) => a - b)) {
    if (r === anchor && blank(text(r))) {
      rows.push(r);
      continue;
    }
    // The group of rows r belongs to, on the whole screen.
    let first = r, last = r;
    while (inText(first - 1)) --first;
    while (inText(last + 1)) ++last;
    const members = [];
    for (let g = first; g <= last; ++g) members.push(g);
    const asks = (g) => g === cursorRow || OFFER.test(text(g));
    if (!members.some(asks)) continue;
    if (last - first + 1 < 4 || asks(r)) rows.push(r);
  }
  return rows;
}

const squeeze = (text) => text.replace(/\s+/g, " ").trim();
// What is said leaves out the box drawing (frames, lines, matches).
const spoken = (text) => squeeze(text.replace(/[\u2500-\u257f]+/g, " "));

let shown = [];  // the rows' texts as the lines show them
let cursorAt = null;  // { row, column } or null when hidden
let heard = null;  // the screen when the last key was awaited
let question = "";  // the question last announced, and where its answer begins
let answerColumn = 0;
let lastSaid = "";

function cursorOf() {
  const at = screenEl.dataset.cursor;
  if (!at || at === "hidden") return null;
  const [row, column] = at.split(" ").map(Number);
  return { row, column };
}

// After each frame: the lines and the readable copy follow the screen.
export function screenChanged() {
  const texts = screenRows().map((e) => e.textContent);
  for (let i = 0; i < ROWS; ++i) {
    if (texts[i] !== shown[i]) lineCells[i].textContent = texts[i].trimEnd();
  }
  shown = texts;
  cursorAt = cursorOf();
  drawCopy(texts);
}

function drawCopy(texts) {
  // The cursor on the board or its banner: an animation under way, not a
  // question. The copy stays as it was.
  if (cursorAt && isBoard(texts[cursorAt.row - 1])) return;
  const lines = [];
  for (const r of questionRows(texts, cursorAt && cursorAt.row)) {
    const line = document.createElement("div");
    if (cursorAt && r === cursorAt.row) {
      const text = texts[r - 1];
      const caret = document.createElement("span");
      caret.className = "caret";
      caret.textContent = " ";
      line.append(squeeze(text.slice(0, cursorAt.column - 1)), caret, squeeze(text.slice(cursorAt.column - 1)));
      if (blank(text)) continue;
    } else {
      line.textContent = squeeze(texts[r - 1]);
    }
    lines.push(line);
  }
  copyEl.replaceChildren(...lines);
}

function questionText(texts) {
  return questionRows(texts, cursorAt && cursorAt.row).map((r) => spoken(texts[r - 1])).filter(Boolean).join(" ");
}

function say(text) {
  // The same words again are announced too: a refused answer asks again.
  if (text === lastSaid) text += "\u00a0";
  lastSaid = text;
  saidEl.textContent = text;
}

// The program waits for a key: what changed since the last wait is said,
// then the question; an answer being typed is said alone.
export function keyAwaited() {
  const texts = shown;
  const asked = questionText(texts);
  keysEl.setAttribute("aria-label", asked || document.title);
  const before = heard || texts.map(() => "");
  heard = texts;
  const changed = [];
  for (let i = 0; i < ROWS; ++i) if (texts[i] !== before[i]) changed.push(i + 1);
  const cursorRow = cursorAt && cursorAt.row;
  if (changed.length === 1 && changed[0] === cursorRow && asked !== "" && question !== "" && answerColumn) {
    const row = texts[cursorRow - 1], was = before[cursorRow - 1];
    if (row.slice(0, answerColumn - 1) === was.slice(0, answerColumn - 1)) {
      const answer = spoken(row.slice(answerColumn - 1));
      say(answer || asked);
      return;
    }
  }
  if (changed.length === 0) {
    say(asked);
    return;
  }
  const own = new Set(questionRows(texts, cursorRow));
  // The banner only repeats the game's name each time the board is drawn.
  const news = changed.filter((r) => !own.has(r) && !BANNER.test(texts[r - 1]));
  question = asked;
  answerColumn = cursorAt ? cursorAt.column : 0;
  say(sentences(news, texts, asked));
}

// The changed rows as sentences: the rows of one paragraph (rows next to each
// other, a help page's wrapped text) joined by a space, a stop only where a
// row ends without one. Each board row is a position of its own.
const ENDS_SENTENCE = /[.!?;:,·…]$/;
function sentences(news, texts, asked) {
  const parts = [];
  let previous = 0;
  for (const r of news) {
    const text = spoken(texts[r - 1]);
    if (text === "") continue;
    if (parts.length && r === previous + 1 && !isBoard(texts[r - 1]) && !isBoard(texts[previous - 1])) {
      parts[parts.length - 1] += " " + text;
    } else {
      parts.push(text);
    }
    previous = r;
  }
  if (asked) parts.push(asked);
  return parts.map((p, i) => (i === parts.length - 1 || ENDS_SENTENCE.test(p) ? p : p + ".")).join(" ");
}

// Whether the page has the keys is shown around the screen, as a focused
// field would be, but not after a tap or a click: the text area would match
// :focus-visible then too, being a field that takes typing. A touch-only
// device starts as if tapped.
const rootEl = document.documentElement;
rootEl.classList.toggle("pointed", matchMedia("(hover: none) and (pointer: coarse)").matches);
document.addEventListener("pointerdown", () => rootEl.classList.add("pointed"), true);
document.addEventListener("keydown", (event) => {
  if (!event.isComposing && event.keyCode !== 229) rootEl.classList.remove("pointed");
}, true);
