// The 80x25 screen on the page: the cell grid, its fit to the window, the
// DOS cursor and the blinking cells' shared phase.

import { ATTR_BACKGROUND_MASK, ATTR_BACKGROUND_SHIFT, ATTR_BLINK, ATTR_FOREGROUND_MASK } from "./contract.js";

export const ROWS = 25;
export const COLUMNS = 80;

// Font metrics (DejaVu Sans Mono, units of the em): the box-drawing glyphs
// span BOX_SPAN vertically and ADVANCE horizontally plus a small overhang, so
// a font size of cell height / BOX_SPAN joins them without gaps.
const BOX_SPAN = 2433 / 2048;
const ADVANCE = 1233 / 2048;

export const screenEl = document.getElementById("screen");
const stageEl = document.getElementById("stage");
const cells = [];
const cursorEl = document.createElement("div");
cursorEl.id = "cursor";
cursorEl.className = "off";

// The 25 rows of 80 blank cells, and the cursor: made with the first frame,
// so that the browser lays out and paints the grid once, with the title in
// it, rather than first empty while the game's module is still compiling.
function buildScreen() {
  for (let r = 1; r <= ROWS; ++r) {
    const row = document.createElement("div");
    row.dataset.row = String(r);
    for (let c = 0; c < COLUMNS; ++c) {
      const cell = document.createElement("span");
      cell.className = "f7 b0";
      cell.textContent = " ";
      row.appendChild(cell);
      cells.push(cell);
    }
    screenEl.appendChild(row);
  }
  screenEl.appendChild(cursorEl);
}

let cellWidth = 9, cellHeight = 18;
let cursor = { row: 1, column: 1, visible: false };

// Whole-pixel cells (device pixels) as large as the window allows, keeping
// their shape. The screen is laid out in device pixels and scaled back by the
// device's pixel ratio, so that every cell edge falls on a device pixel.
function widthFor(height) {
  return Math.max(1, Math.floor((height / BOX_SPAN) * ADVANCE));
}

// The stage's size in device pixels (the page lays out the key pad and the
// readable copy beside it), from its fractional size: its size in whole CSS
// pixels is rounded, and at a zoom like 110 % the product with the ratio would
// lose a pixel. The browser's own count of device pixels is taken when it
// agrees to a pixel: an emulated ratio reports CSS pixels there.
let reported = null;

function stageSize(ratio) {
  const box = stageEl.getBoundingClientRect();
  const width = Math.round(box.width * ratio), height = Math.round(box.height * ratio);
  if (reported && Math.abs(reported.width - width) <= 1 && Math.abs(reported.height - height) <= 1) {
    return { ...reported, box };
  }
  return { width, height, box };
}

// Fits the screen now and whenever the window, its zoom or the stage changes
// (the pad shown or hidden, a phone turned).
export function fitAlways() {
  fit();
  window.addEventListener("resize", fit);
  const observer = new ResizeObserver(([entry]) => {
    const size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    reported = size ? { width: size.inlineSize, height: size.blockSize } : null;
    fit();
  });
  try {
    observer.observe(stageEl, { box: "device-pixel-content-box" });
  } catch {
    observer.observe(stageEl);  // no device pixel sizes here: the rounded size stands
  }
}

function fit() {
  const ratio = window.devicePixelRatio || 1;
  const { width, height, box } = stageSize(ratio);
  let h = Math.max(2, Math.floor(height / ROWS));
  while (h > 2 && COLUMNS * widthFor(h) > width) --h;
  cellHeight = h;
  cellWidth = widthFor(h);
  screenEl.style.setProperty("--cw", `${cellWidth}px`);
  screenEl.style.setProperty("--ch", `${cellHeight}px`);
  screenEl.style.setProperty("--fs", `${cellHeight / BOX_SPAN}px`);
  // Placed by the transform alone: a left or top in CSS pixels would be
  // rounded to layout units, off the device pixel grid at ratios like 1.25.
  const left = Math.round(box.left * ratio) + Math.floor((width - COLUMNS * cellWidth) / 2);
  const top = Math.round(box.top * ratio) + Math.floor((height - ROWS * cellHeight) / 2);
  screenEl.style.transform = `translate(${left / ratio}px, ${top / ratio}px)` + (ratio === 1 ? "" : ` scale(${1 / ratio})`);
  placeCursor();
}

export function placeCursor() {
  if (!cursor.visible || screenEl.dataset.state !== "running" || !cells.length) {
    cursorEl.className = "off";
    screenEl.dataset.cursor = "hidden";
    return;
  }
  // Scan lines 13 and 14 of 16, as the DOS cursor.
  const top = (cursor.row - 1) * cellHeight + Math.round((cellHeight * 13) / 16);
  cursorEl.style.transform = `translate(${(cursor.column - 1) * cellWidth}px, ${top}px)`;
  cursorEl.style.height = `${Math.max(1, Math.round(cellHeight / 8))}px`;
  const under = cells[(cursor.row - 1) * COLUMNS + cursor.column - 1];
  cursorEl.className = under.className.split(" ")[0];
  screenEl.dataset.cursor = `${cursor.row} ${cursor.column}`;
}

export function setCursor(row, column, visible) {
  cursor = { row, column, visible };
  placeCursor();
}

// Blinking cells keep one phase whenever they start.
function blinkDelay() {
  return `-${performance.now() % 500}ms`;
}

// A cell holds its character as text, or, when it blinks, inside an <i> that
// blinks alone, so that the background stays.
export function setCell(index, codePoint, attributes) {
  if (!cells.length) buildScreen();
  const cell = cells[index];
  const foreground = attributes & ATTR_FOREGROUND_MASK, blink = (attributes & ATTR_BLINK) !== 0;
  const background = (attributes >> ATTR_BACKGROUND_SHIFT) & ATTR_BACKGROUND_MASK;
  const ch = String.fromCodePoint(codePoint);
  const inner = cell.firstChild.nodeType === Node.TEXT_NODE ? null : cell.firstChild;
  if (blink) {
    if (inner) {
      inner.firstChild.data = ch;
    } else {
      const glyph = document.createElement("i");
      glyph.textContent = ch;
      cell.replaceChildren(glyph);
    }
    cell.firstChild.style.animationDelay = blinkDelay();
  } else if (inner) {
    cell.replaceChildren(document.createTextNode(ch));
  } else {
    cell.firstChild.data = ch;
  }
  cell.className = blink ? `f${foreground} b${background} k` : `f${foreground} b${background}`;
}

// Writes text on the page's own screens (the end screen), 7 on 0.
export function writeText(row, column, text) {
  let index = (row - 1) * COLUMNS + column - 1;
  for (const ch of text) {
    if (index >= ROWS * COLUMNS) break;
    setCell(index++, ch.codePointAt(0), 7);
  }
}

export function clearCells() {
  for (let i = 0; i < ROWS * COLUMNS; ++i) setCell(i, 32, 7);
}

// The selected part of the screen, a line for each row it spans, each line
// without its trailing blanks. A cell counts when the selection covers its
// character, not when it only touches its edge.
export function selectedText() {
  const selection = document.getSelection();
  if (selection.isCollapsed) return "";
  const range = selection.getRangeAt(0);
  const covers = (text) =>
    range.comparePoint(text, text.length) >= 0 && !(range.startContainer === text && range.startOffset === text.length) &&
    range.comparePoint(text, 0) <= 0 && !(range.endContainer === text && range.endOffset === 0);
  const lines = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = null;
    for (let c = 0; c < COLUMNS; ++c) {
      const cell = cells[r * COLUMNS + c];
      const text = cell.firstChild.nodeType === Node.TEXT_NODE ? cell.firstChild : cell.firstChild.firstChild;
      if (covers(text)) line = (line || "") + text.data;
    }
    if (line !== null) lines.push(line.trimEnd());
  }
  return lines.join("\n");
}
