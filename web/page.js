// The page around the two programs: the cell grid, keys, beeps, waits and
// the hand-over from the game to kestrima.prg. Each module reaches this
// through the `zkPage` object in its options (see web_device.cpp).

const ROWS = 25;
const COLUMNS = 80;
const GAME = "zervokant";
const ANALYSER = "kestrima.prg";

// Extended keys as the device takes them: this base plus the PC scan code.
const EXTENDED_BASE = 0x110000;
const SCAN_CODES = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F11: 133, F12: 134,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  Insert: 82, Delete: 83,
};
const CONTROL_KEYS = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
const MAX_WAITING_KEYS = 4096;  // the excess of a huge paste is dropped

// What the device is told when asked for the next program.
const START_OK = 0, START_NOT_FOUND = 1, START_NOT_RUNNABLE = 2;

// The beep: 1193182/1492 Hz for 144 cycles of the 1193182/2048 Hz clock.
const BEEP_HZ = 1193182 / 1492;
const BEEP_SECONDS = (144 * 2048) / 1193182;

// The end of a program, in code page 737 characters only.
const ENDED_TEXT = "Το πρόγραμμα τελείωσε.";
const RESTART_TEXT = "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά.";

// Font metrics (DejaVu Sans Mono, units of the em): the box-drawing glyphs
// span BOX_SPAN vertically and ADVANCE horizontally plus a small overhang, so
// a font size of cell height / BOX_SPAN joins them without gaps.
const BOX_SPAN = 2433 / 2048;
const ADVANCE = 1233 / 2048;

const screenEl = document.getElementById("screen");
const keysEl = document.getElementById("keys");
const cells = [];
const cursorEl = document.createElement("div");
cursorEl.id = "cursor";
cursorEl.className = "off";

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

// Figures for the benchmarks: cells changed by each frame, and when.
const stats = { frames: [] };
window.zkStats = stats;

let cellWidth = 9, cellHeight = 18;
let cursor = { row: 1, column: 1, visible: false };

// Whole-pixel cells (device pixels) as large as the window allows, keeping
// their shape. The screen is laid out in device pixels and scaled back by the
// device's pixel ratio, so that every cell edge falls on a device pixel.
function widthFor(height) {
  return Math.max(1, Math.floor((height / BOX_SPAN) * ADVANCE));
}

function fit() {
  const ratio = window.devicePixelRatio || 1;
  // The layout viewport's size: on a phone innerWidth can grow with content.
  const view = document.documentElement;
  const width = Math.floor(view.clientWidth * ratio), height = Math.floor(view.clientHeight * ratio);
  let h = Math.max(2, Math.floor(height / ROWS));
  while (h > 2 && COLUMNS * widthFor(h) > width) --h;
  cellHeight = h;
  cellWidth = widthFor(h);
  screenEl.style.setProperty("--cw", `${cellWidth}px`);
  screenEl.style.setProperty("--ch", `${cellHeight}px`);
  screenEl.style.setProperty("--fs", `${cellHeight / BOX_SPAN}px`);
  // Placed by the transform alone: a left or top in CSS pixels would be
  // rounded to layout units, off the device pixel grid at ratios like 1.25.
  const left = Math.floor((width - COLUMNS * cellWidth) / 2), top = Math.floor((height - ROWS * cellHeight) / 2);
  screenEl.style.transform = `translate(${left / ratio}px, ${top / ratio}px)` + (ratio === 1 ? "" : ` scale(${1 / ratio})`);
  placeCursor();
}

function placeCursor() {
  if (!cursor.visible || screenEl.dataset.state !== "running") {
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

// Blinking cells keep one phase whenever they start.
function blinkDelay() {
  return `-${performance.now() % 500}ms`;
}

// A cell holds its character as text, or, when it blinks, inside an <i> that
// blinks alone, so that the background stays.
function setCell(index, codePoint, attributes) {
  const cell = cells[index];
  const foreground = attributes & 15, blink = (attributes & 16) !== 0, background = (attributes >> 5) & 7;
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
function writeText(row, column, text) {
  let index = (row - 1) * COLUMNS + column - 1;
  for (const ch of text) {
    if (index >= ROWS * COLUMNS) break;
    setCell(index++, ch.codePointAt(0), 7);
  }
}

function clearCells() {
  for (let i = 0; i < ROWS * COLUMNS; ++i) setCell(i, 32, 7);
}

// --- one run of a program ---------------------------------------------------

const waitingKeys = [];
let keyHead = 0;  // waitingKeys[keyHead] is the next key
let run = null;  // the running program's state
const loading = new Map();  // module name -> promise of loadProgram's result
let audio = null;

function newRun(name) {
  return { name, stop: false, endNow: false, waiter: null, prepared: null };
}

// A wait of the running program: resolves at the deadline, or on a key when
// it waits for one, or when the program must end at once. No timer runs
// while it waits for a key.
function wait(current, deadline, forKey) {
  if (current.endNow || (forKey && keyHead < waitingKeys.length)) return Promise.resolve();
  return new Promise((resolve) => {
    let timer = 0;
    const wake = () => {
      if (timer) clearTimeout(timer);
      current.waiter = null;
      resolve();
    };
    current.waiter = { wake, forKey };
    if (deadline !== Infinity) timer = setTimeout(wake, Math.max(0, Math.ceil(deadline - performance.now())));
  });
}

function takeKey() {
  if (keyHead >= waitingKeys.length) return -1;
  const key = waitingKeys[keyHead++];
  if (keyHead === waitingKeys.length) {
    waitingKeys.length = 0;
    keyHead = 0;
  }
  return key;
}

function beep(startMs) {
  if (!audio) return;  // silent until the first key or tap
  // The console never asks for more than about a second of tones ahead.
  const start = audio.currentTime + Math.max(0, (startMs - performance.now()) / 1000);
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.type = "square";
  tone.frequency.value = BEEP_HZ;
  gain.gain.value = 0.08;
  tone.connect(gain).connect(audio.destination);
  tone.start(start);
  tone.stop(start + BEEP_SECONDS);
}

// A module fetched and compiled once: { factory, module }, or { failure }.
// A failure is not kept here, so that a later attempt tries again.
function loadProgram(name) {
  if (!loading.has(name)) {
    const promise = fetchProgram(name);
    loading.set(name, promise);
    promise.then((entry) => {
      if (entry.failure !== undefined) loading.delete(name);
    });
  }
  return loading.get(name);
}

async function fetchProgram(name) {
  let factory;
  try {
    factory = (await import(`./${name}.js`)).default;
  } catch {
    return { failure: START_NOT_FOUND };
  }
  if (typeof factory !== "function") return { failure: START_NOT_RUNNABLE };
  let response;
  try {
    response = await fetch(`${name}.wasm`);
  } catch {
    return { failure: START_NOT_FOUND };
  }
  if (!response.ok) return { failure: START_NOT_FOUND };
  let module;
  try {
    module = await WebAssembly.compile(await response.arrayBuffer());
  } catch {
    return { failure: START_NOT_RUNNABLE };
  }
  return { factory, module };
}

// Once the game shows its first frame, the analyser's module is fetched and
// compiled too, so that the hand-over works offline once the page has loaded.
let prefetched = false;

function pageFor(current) {
  return {
    draw(changes, count, row, column, visible) {
      if (run !== current) return;
      if (!prefetched) {
        prefetched = true;
        loadProgram(ANALYSER);
      }
      for (let i = 0; i < count; ++i) setCell(changes[3 * i], changes[3 * i + 1], changes[3 * i + 2]);
      cursor = { row, column, visible };
      placeCursor();
      if (stats.frames.length >= 4000) stats.frames.splice(0, 2000);
      stats.frames.push({ cells: count, at: performance.now() });
    },
    takeKey,
    stopRequested: () => current.stop,
    endNow: () => current.endNow,
    beep,
    wait: (deadline, forKey) => wait(current, deadline, forKey),
    async prepareProgram(name) {
      const entry = await loadProgram(name);
      if (entry.failure !== undefined) return entry.failure;
      current.prepared = { name, entry };
      return START_OK;
    },
    finish(replaced, message) {
      if (run !== current) return;
      // A second Ctrl+C while the next program was being fetched ends here.
      if (replaced && current.prepared && !current.endNow) {
        start(current.prepared.name, current.prepared.entry);
      } else {
        showEnd(message);
      }
    },
  };
}

async function start(name, entry) {
  const current = newRun(name);
  run = current;
  screenEl.dataset.state = "running";
  screenEl.dataset.program = name;
  if (!entry) {
    entry = await loadProgram(name);
    if (entry.failure !== undefined) {
      showEnd(`${name}: δεν ήταν δυνατό να ξεκινήσει.`);
      return;
    }
  }
  // The module's main runs as it is instantiated and goes on with each wait.
  entry.factory({
    zkPage: pageFor(current),
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(entry.module, imports).then((instance) => done(instance));
      return {};
    },
  });
}

// Lines of at most 80 characters, broken between words where it can; the
// line ends the message has already are kept.
function wrap(text) {
  const lines = [];
  for (const paragraph of text.split("\n")) if (paragraph) lines.push(...wrapLine(paragraph));
  return lines.slice(0, 8);
}

function wrapLine(text) {
  const lines = [];
  let line = "";
  for (const word of text.split(" ")) {
    const joined = line ? `${line} ${word}` : word;
    if ([...joined].length <= COLUMNS) {
      line = joined;
      continue;
    }
    if (line) lines.push(line);
    line = word;
    while ([...line].length > COLUMNS) {
      lines.push([...line].slice(0, COLUMNS).join(""));
      line = [...line].slice(COLUMNS).join("");
    }
  }
  if (line) lines.push(line);
  return lines;
}

function showEnd(message) {
  run = null;
  screenEl.dataset.state = "ended";
  clearCells();
  let row = 11;
  if (message) {
    for (const line of wrap(message)) writeText(row++, 1, line);
    ++row;
  }
  writeText(row, 1, ENDED_TEXT);
  writeText(row + 1, 1, RESTART_TEXT);
  placeCursor();
}

// --- keys ---------------------------------------------------------------------

function unlockAudio() {
  if (audio) return;
  try {
    audio = new AudioContext();
  } catch {
    audio = null;
  }
}

function typeKey(key) {
  if (!run) {
    if (screenEl.dataset.state === "ended") start(GAME);
    return;
  }
  if (waitingKeys.length - keyHead >= MAX_WAITING_KEYS) return;
  waitingKeys.push(key);
  if (run.waiter && run.waiter.forKey) run.waiter.wake();
}

function typeText(text) {
  for (const ch of text.replace(/\r\n?/g, "\n")) typeKey(ch === "\n" ? 13 : ch.codePointAt(0));
}

// Ctrl+C is Ctrl+Break: the first is the stop request, a second while it
// waits ends the program at once.
function ctrlBreak() {
  if (!run) return;
  if (run.stop) {
    run.endNow = true;
    if (run.waiter) run.waiter.wake();
  } else {
    run.stop = true;
  }
}

document.addEventListener("keydown", (event) => {
  unlockAudio();
  if (event.isComposing) return;
  const ctrlOnly = event.ctrlKey && !event.altKey && !event.metaKey;
  if ((ctrlOnly && (event.code === "KeyC" || event.key === "c" || event.key === "C")) || event.key === "Cancel") {
    event.preventDefault();
    ctrlBreak();
    return;
  }
  const altGraph = event.getModifierState && event.getModifierState("AltGraph");
  if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return;  // the browser's shortcuts
  let key;
  if (event.key in SCAN_CODES) key = EXTENDED_BASE + SCAN_CODES[event.key];
  else if (event.key in CONTROL_KEYS) key = CONTROL_KEYS[event.key];
  else if ([...event.key].length === 1) key = event.key.codePointAt(0);
  else return;  // Shift, a dead key, an on-screen keyboard's "Unidentified": the input events follow
  event.preventDefault();
  typeKey(key);
});

document.addEventListener("paste", (event) => {
  event.preventDefault();
  typeText(event.clipboardData ? event.clipboardData.getData("text") : "");
});

// An on-screen keyboard types into the hidden text area.
keysEl.addEventListener("beforeinput", (event) => {
  if (event.inputType === "insertText" && event.data) typeText(event.data);
  else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") typeKey(13);
  else if (event.inputType === "deleteContentBackward") typeKey(8);
  else return;
  event.preventDefault();
});
keysEl.addEventListener("input", () => {
  if (keysEl.value) typeText(keysEl.value);
  keysEl.value = "";
});

// On click, not pointerdown: the press's own default would take the focus back.
// Anywhere on the page: on a tall phone most of it lies around the screen.
document.addEventListener("pointerdown", unlockAudio);
document.addEventListener("click", () => keysEl.focus({ preventScroll: true }));

window.addEventListener("resize", fit);
fit();
start(GAME);
