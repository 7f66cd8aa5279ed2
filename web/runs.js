// The runs of the two programs: loading a module, the waits it asks for,
// its keys, the hand-over from the game to kestrima.prg, and the end screen.
// Each module reaches this through the `zkPage` object in its options (see
// web_device.cpp).
import { COLUMNS, screenEl, setCell, setCursor, placeCursor, writeText, clearCells } from "./screen.js";
import { beep } from "./sound.js";
import { keyAwaited, screenChanged } from "./reader.js";

export const GAME = "zervokant";
const ANALYSER = "kestrima.prg";

const MAX_WAITING_KEYS = 4096;  // the excess of a huge paste is dropped

// What the device is told when asked for the next program.
const START_OK = 0, START_NOT_FOUND = 1, START_NOT_RUNNABLE = 2;

// The end of a program, in code page 737 characters only.
const ENDED_TEXT = "Το πρόγραμμα τελείωσε.";
const RESTART_TEXT = "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά.";

// Figures for the benchmarks: cells changed by each frame, and when.
const stats = { frames: [] };
window.zkStats = stats;

const waitingKeys = [];
let keyHead = 0;  // waitingKeys[keyHead] is the next key
let run = null;  // the running program's state
const loading = new Map();  // module name -> promise of loadProgram's result

function newRun(name) {
  return { name, stop: false, endNow: false, waiter: null, prepared: null };
}

// A wait of the running program: resolves at the deadline, or on a key when
// it waits for one, or when the program must end at once. No timer runs
// while it waits for a key.
function wait(current, deadline, forKey) {
  if (current.endNow || (forKey && keyHead < waitingKeys.length)) return Promise.resolve();
  if (forKey) keyAwaited();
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
      setCursor(row, column, visible);
      screenChanged();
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

// Starts `name`, from its loaded entry if the caller has one.
export async function start(name, entry) {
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
  screenChanged();
  keyAwaited();
}

// A key for the running program; on the end screen, any key starts the game.
export function typeKey(key) {
  if (!run) {
    if (screenEl.dataset.state === "ended") start(GAME);
    return;
  }
  if (waitingKeys.length - keyHead >= MAX_WAITING_KEYS) return;
  waitingKeys.push(key);
  if (run.waiter && run.waiter.forKey) run.waiter.wake();
}

// Ctrl+C is Ctrl+Break: the first is the stop request, a second while it
// waits ends the program at once.
export function ctrlBreak() {
  if (!run) return;
  if (run.stop) {
    run.endNow = true;
    if (run.waiter) run.waiter.wake();
  } else {
    run.stop = true;
  }
}
