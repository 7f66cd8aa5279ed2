// The runs of the two programs: loading a module, the waits it asks for,
// its keys, the hand-over from the game to kestrima.prg, and the end screen.
// Each module reaches this through the `zkPage` object in its options (see
// web_device.cpp).
import { COLUMNS, screenEl, setCell, setCursor, placeCursor, writeText, clearCells } from "./screen.js";
import { KEY_QUEUE_SIZE, NO_KEY, START_NOT_FOUND, START_NOT_RUNNABLE, START_OK } from "./contract.js";
import { beep } from "./sound.js";
import { keyAwaited, screenChanged } from "./reader.js";

export const GAME = "zervokant";
const ANALYSER = "kestrima.prg";

// The end of a program, in code page 737 characters only.
const ENDED_TEXT = "Το πρόγραμμα τελείωσε.";
const RESTART_TEXT = "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά.";

// What failed, said on the end screen after the program's name.
const FAILURES = {
  fetch: "δεν ήταν δυνατό να φορτωθεί από τον διακομιστή.",
  compile: "ο κώδικάς του δεν είναι έγκυρος και δεν μεταγλωττίζεται.",
  instantiate: "δεν ήταν δυνατό να ξεκινήσει: του λείπει κάτι που χρειάζεται ή ο φυλλομετρητής το αρνήθηκε.",
  abort: "σταμάτησε από σφάλμα στην εκτέλεσή του.",
  memory: "σταμάτησε: η μνήμη δεν έφτασε.",
};

let run = null;  // the running program's state
const loading = new Map();  // module name -> promise of loadProgram's result
const loaded = new Set();  // the modules loadProgram holds whole
// Once a new build's worker controls the page, the page fetches no module
// more: it would be of the other build. It reloads instead, at rest.
let replaced = false;
let leaving = false;  // reloading for a new build: no question first
let onRest = () => {};

// A run's keys are its own: those left when it ends go with it, and none are
// taken until its module runs, as a program started on the terminal finds
// its input emptied. `keyHead` is the next key's place in `keys`.
function newRun(name) {
  return { name, stop: false, endNow: false, waiter: null, prepared: null, keys: [], keyHead: 0, takesKeys: false,
           engaged: false };
}

// A wait of the running program: resolves at the deadline, or on a key when
// it waits for one, or when the program must end at once. No timer runs
// while it waits for a key.
function wait(current, deadline, forKey) {
  if (current.endNow || (forKey && current.keyHead < current.keys.length)) return Promise.resolve();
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

function takeKey(current) {
  if (current.keyHead >= current.keys.length) return NO_KEY;
  const key = current.keys[current.keyHead++];
  current.engaged = true;
  if (current.keyHead === current.keys.length) {
    current.keys.length = 0;
    current.keyHead = 0;
  }
  return key;
}

// A module fetched and compiled once: { factory, module }, or { failure, step }
// (the device's start code and what failed). A failure is not kept here, so
// that a later attempt tries again.
function loadProgram(name) {
  if (!loading.has(name)) {
    if (replaced) {
      reloadForNewBuild();
      return new Promise(() => {});
    }
    const promise = fetchProgram(name);
    loading.set(name, promise);
    promise.then((entry) => {
      if (entry.failure !== undefined) {
        loading.delete(name);
      } else {
        loaded.add(name);
        onRest();
      }
    });
  }
  return loading.get(name);
}

async function fetchProgram(name) {
  const notFound = { failure: START_NOT_FOUND, step: "fetch" };
  const notRunnable = { failure: START_NOT_RUNNABLE, step: "compile" };
  let factory;
  try {
    factory = (await import(`./${name}.js`)).default;
  } catch {
    return notFound;
  }
  if (typeof factory !== "function") return notRunnable;
  let bytes;
  try {
    const response = await fetch(`${name}.wasm`);
    if (!response.ok) return notFound;
    bytes = await response.arrayBuffer();
  } catch {
    return notFound;
  }
  let module;
  try {
    module = await WebAssembly.compile(bytes);
  } catch {
    return notRunnable;
  }
  return { factory, module };
}

// Ends the run `current` with what failed, unless it has ended already. Its
// module is fetched again next time: a copy that failed is not kept.
function fail(current, step, detail) {
  if (run !== current) return;
  if (detail !== undefined) console.error(`${current.name}: ${step}:`, detail);
  loading.delete(current.name);
  loaded.delete(current.name);
  showEnd(`${current.name}: ${FAILURES[step]}`);
}

// An error no one caught while a program runs is the program's: the page's own
// code runs only on its behalf.
function failOnUncaught(detail) {
  if (run) fail(run, "abort", detail);
}
window.addEventListener("error", (event) => failOnUncaught(event.error || event.message));
window.addEventListener("unhandledrejection", (event) => failOnUncaught(event.reason));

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
    },
    takeKey: () => takeKey(current),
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
    if (run !== current || leaving) return;
    if (entry.failure !== undefined) {
      fail(current, entry.step);
      return;
    }
  }
  // The module's main runs as it is instantiated and goes on with each wait.
  const ready = entry.factory({
    zkPage: pageFor(current),
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(entry.module, imports).then(
        (instance) => {
          current.takesKeys = true;
          done(instance);
        },
        (error) => fail(current, "instantiate", error),
      );
      return {};
    },
    onAbort: (what) => fail(current, String(what).includes("OOM") ? "memory" : "abort", what),
  });
  // The factory's promise fails too when the module aborts: the run is over by then.
  if (ready && typeof ready.catch === "function") ready.catch(() => {});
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
  onRest();
}

// On the end screen a key or a tap starts the game again, from a new build
// if one has taken over.
function restart() {
  if (replaced) reloadForNewBuild();
  else start(GAME);
}

// Whether the page can be reloaded without taking a game from the player: on
// the game's title before its first key, or on the end screen.
export function atRest() {
  return run ? run.name === GAME && !run.engaged : screenEl.dataset.state === "ended";
}

// Whether both modules are in memory, so that the page needs nothing more
// from the build it came with.
export const holdsBoth = () => loaded.has(GAME) && loaded.has(ANALYSER);

// `listener` is called whenever the page may have come to rest.
export function setRestListener(listener) {
  onRest = listener;
}

// A new build's worker controls the page from now on.
export function buildReplaced() {
  replaced = true;
}

// The key the reloaded page finds in its session: it was reloaded for a new
// build (see update.js).
export const NEW_BUILD_KEY = "zk-new-build";

export function reloadForNewBuild() {
  if (leaving) return;
  leaving = true;
  try {
    sessionStorage.setItem(NEW_BUILD_KEY, "1");
  } catch {
    // Without storage the reloaded page may ask again: still one reload a build.
  }
  location.reload();
}

// A key for the running program; on the end screen, any key starts the game.
export function typeKey(key) {
  if (!run) {
    if (screenEl.dataset.state === "ended") restart();
    return;
  }
  // Bounded as the console bounds its own: the excess of a long paste goes.
  if (!run.takesKeys || run.keys.length - run.keyHead >= KEY_QUEUE_SIZE) return;
  run.keys.push(key);
  if (run.waiter && run.waiter.forKey) run.waiter.wake();
}

// A click or tap: on the end screen it starts the game again.
export function tap() {
  if (!run && screenEl.dataset.state === "ended") restart();
}

// Leaving the page asks first once a run has taken a key: not on the game's
// title, nor on the end screen.
window.addEventListener("beforeunload", (event) => {
  if (!run || !run.engaged || leaving) return;
  event.preventDefault();
  event.returnValue = "";
});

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
