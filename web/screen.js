// The 80x25 screen on the page: the cell grid, its fit to the window, the
// DOS cursor, the blinking cells' shared phase and the frame's flash.
import {
  ATTR_BACKGROUND_MASK, ATTR_BACKGROUND_SHIFT, ATTR_BLINK, ATTR_FOREGROUND_MASK, COLUMNS, DEFAULT_ATTRIBUTE, ROWS,
} from "./contract.js";

// The runs wrap the page's own messages to the screen's width.
export { COLUMNS } from "./contract.js";

// Font metrics (DejaVu Sans Mono, units of the em): the box-drawing glyphs
// span BOX_SPAN vertically and ADVANCE horizontally plus a small overhang, so
// a font size of cell height / BOX_SPAN joins them without gaps.
const BOX_SPAN = 2433 / 2048;
const ADVANCE = 1233 / 2048;
const BLANK = 0x20;
// How long the frame stays lit when asked for less motion (it fades otherwise).
const FLASH_MS = 400;

// Whole-pixel cells (device pixels) as large as the window allows, keeping
// their shape.
function widthFor(height) {
  return Math.max(1, Math.floor((height / BOX_SPAN) * ADVANCE));
}

// The height of the largest cells whose grid fits in width x height.
function largestCell(width, height) {
  let ch = Math.max(2, Math.floor(height / ROWS));
  while (ch > 2 && COLUMNS * widthFor(ch) > width) --ch;
  return ch;
}

// Makes the screen's 25 rows of 80 cells inside `screenEl`, fitted to the
// window now and whenever it or its zoom changes, `stageEl` holding its place
// in the page's layout.
// Returns what the runs and the view use of it.
export function installScreen({ screenEl, stageEl }) {
  const cells = [];
  const codes = new Array(ROWS * COLUMNS).fill(BLANK);  // each cell's character
  const attributes = new Array(ROWS * COLUMNS).fill(DEFAULT_ATTRIBUTE);
  let state = "running";
  let cursor = { row: 1, column: 1, visible: false };
  let cellWidth = 9, cellHeight = 18;
  const cursorEl = document.createElement("div");
  cursorEl.id = "cursor";
  cursorEl.className = "off";

  // The rows and the cursor, made with the first frame, so that the browser
  // lays out and paints the grid once, with the title in it, rather than
  // first empty while the game's module is still compiling.
  function build() {
    const rowEls = [];
    for (let r = 1; r <= ROWS; ++r) {
      const row = document.createElement("div");
      row.dataset.row = String(r);
      for (let c = 0; c < COLUMNS; ++c) {
        const cell = document.createElement("span");
        cell.className = classOf(DEFAULT_ATTRIBUTE);
        cell.textContent = " ";
        row.appendChild(cell);
        cells.push(cell);
      }
      rowEls.push(row);
    }
    screenEl.replaceChildren(...rowEls, cursorEl);
  }

  // The window's size in device pixels, from its size in CSS pixels: at a
  // zoom like 110 % the product with the ratio may be a pixel off, so the
  // browser's own count of device pixels is taken when it agrees to a pixel
  // (an emulated ratio reports CSS pixels there).
  let reported = null;
  function windowSize(ratio) {
    // The root's box spans the window, in fractions of a CSS pixel (its
    // client size would round them).
    const box = document.documentElement.getBoundingClientRect();
    const width = Math.round(box.width * ratio), height = Math.round(box.height * ratio);
    if (reported && Math.abs(reported.width - width) <= 1 && Math.abs(reported.height - height) <= 1) return reported;
    return { width, height };
  }

  // Whole cells as large as the window holds beside, or under, the room the
  // page keeps for its other parts (whichever is larger); the stage takes the
  // grid's size, the parts the rest. The screen is laid out in device pixels
  // and scaled back by the ratio, so that every cell edge falls on a device
  // pixel.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = windowSize(ratio);
    const room = getComputedStyle(document.body);
    const side = Math.round((parseFloat(room.getPropertyValue("--side-room")) || 0) * ratio);
    const below = Math.round((parseFloat(room.getPropertyValue("--below-room")) || 0) * ratio);
    const besideIt = largestCell(width - side, height), underIt = largestCell(width, height - below);
    const sideways = besideIt > underIt || (besideIt === underIt && width > height);
    const ch = Math.max(besideIt, underIt);
    cellHeight = ch;
    cellWidth = widthFor(ch);
    document.documentElement.classList.toggle("sideways", sideways);
    const gridWidth = COLUMNS * cellWidth, gridHeight = ROWS * cellHeight;
    // A margin for the focus ring where the window has the room, so that it
    // is drawn outside the cells; inside the box where it has not.
    const ring = parseFloat(getComputedStyle(screenEl).getPropertyValue("--ring")) || 0;
    const margin = (room) => Math.max(0, Math.min(ring, Math.floor(room / 2)));
    const left = sideways ? margin(width - side - gridWidth) : Math.floor((width - gridWidth) / 2);
    const top = sideways ? Math.floor((height - gridHeight) / 2) : margin(height - below - gridHeight);
    stageEl.style.setProperty("--stage-width", `${(sideways ? gridWidth + 2 * left : width) / ratio}px`);
    stageEl.style.setProperty("--stage-height", `${(sideways ? height : gridHeight + 2 * top) / ratio}px`);
    screenEl.style.setProperty("--cw", `${cellWidth}px`);
    screenEl.style.setProperty("--ch", `${cellHeight}px`);
    screenEl.style.setProperty("--fs", `${cellHeight / BOX_SPAN}px`);
    // Placed by the transform alone: a left or top in CSS pixels would be
    // rounded to layout units, off the device pixel grid at ratios like 1.25.
    screenEl.style.transform = `translate(${left / ratio}px, ${top / ratio}px)` + (ratio === 1 ? "" : ` scale(${1 / ratio})`);
    const roomy = left >= ring && top >= ring && left + gridWidth + ring <= width && top + gridHeight + ring <= height;
    screenEl.style.setProperty("--ring-offset", roomy ? "0px" : `${-ring}px`);
    placeCursor();
  }

  function placeCursor() {
    if (!cursor.visible || state !== "running" || !cells.length) {
      cursorEl.className = "off";
      screenEl.dataset.cursor = "hidden";
      return;
    }
    // Scan lines 13 and 14 of 16, as the DOS cursor.
    const top = (cursor.row - 1) * cellHeight + Math.round((cellHeight * 13) / 16);
    cursorEl.style.transform = `translate(${(cursor.column - 1) * cellWidth}px, ${top}px)`;
    cursorEl.style.height = `${Math.max(1, Math.round(cellHeight / 8))}px`;
    cursorEl.className = `f${attributes[(cursor.row - 1) * COLUMNS + cursor.column - 1] & ATTR_FOREGROUND_MASK}`;
    screenEl.dataset.cursor = `${cursor.row} ${cursor.column}`;
  }

  fit();
  window.addEventListener("resize", fit);
  const observer = new ResizeObserver(([entry]) => {
    const size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    reported = size ? { width: size.inlineSize, height: size.blockSize } : null;
    fit();
  });
  try {
    observer.observe(document.documentElement, { box: "device-pixel-content-box" });
  } catch {
    observer.observe(document.documentElement);  // no device pixel sizes here: the rounded size stands
  }

  // A cell holds its character as text, or, when it blinks, inside an <i>
  // that blinks alone, so that the background stays.
  function setCell(index, codePoint, attribute) {
    if (!cells.length) build();
    const cell = cells[index];
    const blink = (attribute & ATTR_BLINK) !== 0, blinked = (attributes[index] & ATTR_BLINK) !== 0;
    const ch = String.fromCodePoint(codePoint);
    if (blink) {
      if (blinked) {
        cell.firstChild.firstChild.data = ch;
      } else {
        const glyph = document.createElement("i");
        glyph.textContent = ch;
        cell.replaceChildren(glyph);
      }
      // Blinking cells keep one phase whenever they start.
      cell.firstChild.style.animationDelay = `-${performance.now() % 500}ms`;
    } else if (blinked) {
      cell.replaceChildren(document.createTextNode(ch));
    } else if (codes[index] !== codePoint) {
      cell.firstChild.data = ch;
    }
    if (attributes[index] !== attribute) cell.className = classOf(attribute);
    codes[index] = codePoint;
    attributes[index] = attribute;
  }

  let flashTimer = 0;
  return {
    // Fits the screen again: the page's parts around it changed.
    fit,
    setCell,
    // Writes text on the page's own screens (the end screen), in the default colours.
    writeText(row, column, text) {
      let index = (row - 1) * COLUMNS + column - 1;
      for (const ch of text) {
        if (index >= ROWS * COLUMNS) break;
        setCell(index++, ch.codePointAt(0), DEFAULT_ATTRIBUTE);
      }
    },
    clearCells() {
      for (let i = 0; i < ROWS * COLUMNS; ++i) setCell(i, BLANK, DEFAULT_ATTRIBUTE);
    },
    setCursor(row, column, visible) {
      cursor = { row, column, visible };
      placeCursor();
    },
    // "running" or "ended", and the program that runs.
    setState(next, program) {
      state = next;
      screenEl.dataset.state = next;
      if (program) screenEl.dataset.program = program;
      placeCursor();
    },
    state: () => state,
    // The rows' texts, 80 characters each.
    texts() {
      const texts = [];
      for (let r = 0; r < ROWS; ++r) texts.push(String.fromCodePoint(...codes.slice(r * COLUMNS, (r + 1) * COLUMNS)));
      return texts;
    },
    // The cursor's place, or null while it is hidden.
    cursorAt: () => (cursor.visible && state === "running" ? { row: cursor.row, column: cursor.column } : null),
    selectedText: () => selectedText(cells),
    // The frame lights up and fades; asked for less motion, it stays lit a
    // moment, still. Called again, it starts again.
    flash() {
      screenEl.classList.remove("flash");
      void screenEl.offsetWidth;  // a new animation, not the one that ended
      screenEl.classList.add("flash");
      clearTimeout(flashTimer);
      flashTimer = setTimeout(() => screenEl.classList.remove("flash"), FLASH_MS);
    },
  };
}

function classOf(attribute) {
  const foreground = attribute & ATTR_FOREGROUND_MASK;
  const background = (attribute >> ATTR_BACKGROUND_SHIFT) & ATTR_BACKGROUND_MASK;
  return (attribute & ATTR_BLINK) !== 0 ? `f${foreground} b${background} k` : `f${foreground} b${background}`;
}

// The selected part of the screen, a line for each row it spans, each line
// without its trailing blanks. A cell counts when the selection covers its
// character, not when it only touches its edge.
function selectedText(cells) {
  const selection = document.getSelection();
  if (selection.isCollapsed || !cells.length) return "";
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
