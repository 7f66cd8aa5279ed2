// The runs of the two programs: loading a module, the waits it asks for,
// its keys, the hand-over from the game to kestrima.prg, and the end screen.
import {
  CHANGE_STRIDE, COLUMNS, KEY_QUEUE_SIZE, NO_KEY, PAGE_METHODS, START_NOT_FOUND, START_NOT_RUNNABLE, START_OK,
} from "./contract.js";

export const GAME = "zervokant";
// The site's one module holds both programs; the page starts a new
// instance of it for each run, naming the program it is to be.
const MODULE = "zervokant";
const MODULE_OF = { [GAME]: MODULE, "kestrima.prg": MODULE };

// The end of a program, in code page 737 characters only.
const ENDED_TEXT = "Το πρόγραμμα τελείωσε.";
const RESTART_TEXT = "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά.";
const END_FIRST_ROW = 11;
const END_MAX_LINES = 8;

// What failed, said on the end screen after the program's name.
const FAILURES = {
  fetch: "δεν ήταν δυνατό να φορτωθεί από τον διακομιστή.",
  compile: "ο κώδικάς του δεν είναι έγκυρος και δεν μεταγλωττίζεται.",
  instantiate: "δεν ήταν δυνατό να ξεκινήσει: του λείπει κάτι που χρειάζεται ή ο φυλλομετρητής το αρνήθηκε.",
  abort: "σταμάτησε από σφάλμα στην εκτέλεσή του.",
  memory: "σταμάτησε: η μνήμη δεν έφτασε.",
};

// Lines of at most a row's width, broken between words where it can; the
// line ends the message has already are kept.
export function wrap(text) {
  const lines = [];
  for (const paragraph of text.split("\n")) if (paragraph) lines.push(...wrapLine(paragraph));
  return lines.slice(0, END_MAX_LINES);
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

// A module fetched and compiled: { factory, module }, or { failure, step,
// detail } (the device's start code, what failed and the browser's error).
// `load(url)` imports the glue; the module's bytes come by `fetch`.
export async function fetchProgram(name, { load = (url) => import(url), fetch = globalThis.fetch } = {}) {
  const failed = (failure, step, detail) => ({ failure, step, detail });
  let factory;
  try {
    factory = (await load(`./${name}.js`)).default;
  } catch (error) {
    return failed(START_NOT_FOUND, "fetch", error);
  }
  if (typeof factory !== "function") return failed(START_NOT_RUNNABLE, "compile", `${name}.js exports no factory`);
  let response;
  try {
    response = await fetch(`${name}.wasm`);
  } catch (error) {
    return failed(START_NOT_FOUND, "fetch", error);
  }
  if (!response.ok) return failed(START_NOT_FOUND, "fetch", `${name}.wasm: HTTP ${response.status}`);
  // Compiled as it streams in where the server names its type; from its
  // bytes otherwise (a server that does not, a page opened another way).
  const streams = typeof WebAssembly.compileStreaming === "function" &&
                  response.headers.get("Content-Type") === "application/wasm";
  let bytes;
  if (!streams) {
    try {
      bytes = await response.arrayBuffer();
    } catch (error) {
      return failed(START_NOT_FOUND, "fetch", error);
    }
  }
  try {
    return { factory, module: await (streams ? WebAssembly.compileStreaming(response) : WebAssembly.compile(bytes)) };
  } catch (error) {
    return failed(START_NOT_RUNNABLE, "compile", error);
  }
}

// Wires the runs to the page's parts: `screen` draws cells and the state,
// `view` is told of every frame, wait and meaning, `beep` sounds, `report`
// logs a failure's detail. Returns the runs' controls.
export function installRuns({ screen, view, beep, report = console.error, fetchModule = fetchProgram }) {
  let run = null;  // the running program's state; null on the end screen
  let ended = false;
  const loading = new Map();  // module name -> promise of fetchModule's result
  const loaded = new Set();  // the modules held whole
  // Once a new build's worker controls the page, the page fetches no module
  // more: it would be of the other build. It reloads instead, at rest.
  let replaced = false;
  let leaving = false;  // reloading for a new build: no question first
  let onRest = () => {};

  // A run's keys are its own: those left when it ends go with it, and none are
  // taken until its module runs, as a program started on the terminal finds
  // its input emptied. `keyHead` is the next key's place in `keys`.
  function newRun(name) {
    return { name, stop: false, endNow: false, waiter: null, prepared: null, started: false, keys: [], keyHead: 0,
             takesKeys: false, engaged: false };
  }

  // A wait of the running program: resolves at the deadline, or on a key when
  // it waits for one, or when the program must end at once. No timer runs
  // while it waits for a key.
  function wait(current, deadline, forKey) {
    if (current.endNow || (forKey && current.keyHead < current.keys.length)) return Promise.resolve();
    if (forKey) view.keyAwaited();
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

  // The module of the program `name`, fetched and compiled once. A failure is not kept, so
  // that a later attempt tries again.
  function loadProgram(program) {
    const name = MODULE_OF[program];
    if (!loading.has(name)) {
      if (replaced) {
        reloadForNewBuild();
        return new Promise(() => {});
      }
      const promise = fetchModule(name);
      loading.set(name, promise);
      promise.then((entry) => {
        if (entry.failure !== undefined) {
          report(`${name}: ${entry.step}:`, entry.detail);
          loading.delete(name);
        } else {
          loaded.add(name);
          onRest();
        }
      });
    }
    return loading.get(name);
  }

  // Ends the run `current` with what failed, unless it has ended already. Its
  // module is fetched again next time: a copy that failed is not kept. The
  // detail is reported here unless loadProgram has reported it.
  function fail(current, step, detail) {
    if (run !== current) return;
    if (detail !== undefined) report(`${current.name}: ${step}:`, detail);
    loading.delete(MODULE_OF[current.name]);
    loaded.delete(MODULE_OF[current.name]);
    showEnd(`${current.name}: ${FAILURES[step]}`);
  }

  // The object each module reaches through `zkPage` in its options.
  function pageFor(current) {
    return {
      draw(changes, count, row, column, visible) {
        if (run !== current) return;
        for (let i = 0; i < count * CHANGE_STRIDE; i += CHANGE_STRIDE) screen.setCell(changes[i], changes[i + 1], changes[i + 2]);
        screen.setCursor(row, column, visible);
        view.screenChanged();
      },
      describe(json) {
        if (run !== current) return;
        let meaning;
        try {
          meaning = JSON.parse(json);
        } catch (error) {
          report(`${current.name}: a description that is not JSON:`, error);
          return;
        }
        view.describe(meaning);
      },
      takeKey: () => takeKey(current),
      stopRequested: () => current.stop,
      endNow: () => current.endNow,
      beep,
      wait: (deadline, forKey) => wait(current, deadline, forKey),
      // The next program made ready while this one waits, as a failed exec
      // leaves the caller running.
      async prepareProgram(name) {
        if (!Object.hasOwn(MODULE_OF, name)) return START_NOT_FOUND;
        const entry = await loadProgram(name);
        if (entry.failure !== undefined) return entry.failure;
        current.prepared = { name, entry };
        return START_OK;
      },
      finish(handedOver, message) {
        if (run !== current) return;
        if (handedOver && current.prepared) start(current.prepared.name, current.prepared.entry);
        else showEnd(message);
      },
    };
  }

  // The page object's methods are the contract's: a name missing here would
  // fail only when a module first calls it.
  const missing = PAGE_METHODS.filter((method) => typeof pageFor(newRun(GAME))[method] !== "function");
  if (missing.length) report(`the page lacks the device's methods ${missing.join(", ")}`);

  // Starts `name`, from its loaded entry if the caller has one.
  async function start(name, entry) {
    const current = newRun(name);
    run = current;
    ended = false;
    screen.setState("running", name);
    if (!entry) {
      entry = await loadProgram(name);
      if (run !== current || leaving) return;
      if (entry.failure !== undefined) {
        fail(current, entry.step);
        return;
      }
    }
    current.started = true;
    let ready;
    try {
      // The module's main runs as it is instantiated and goes on with each wait.
      ready = entry.factory({
        arguments: [name],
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
    } catch (error) {
      fail(current, "instantiate", error);
      return;
    }
    // The factory's promise fails too when the module aborts; fail() says it once.
    if (ready && typeof ready.catch === "function") ready.catch((error) => fail(current, "abort", error));
  }

  function showEnd(message) {
    run = null;
    ended = true;
    screen.setState("ended");
    screen.clearCells();
    let row = END_FIRST_ROW;
    if (message) {
      for (const line of wrap(message)) screen.writeText(row++, 1, line);
      ++row;
    }
    screen.writeText(row, 1, ENDED_TEXT);
    screen.writeText(row + 1, 1, RESTART_TEXT);
    screen.setCursor(1, 1, false);
    view.screenChanged();
    view.keyAwaited();
    onRest();
  }

  // On the end screen a key or a tap starts the game again, from a new build
  // if one has taken over.
  function restart() {
    if (replaced) reloadForNewBuild();
    else start(GAME);
  }

  function reloadForNewBuild() {
    if (leaving) return;
    leaving = true;
    try {
      sessionStorage.setItem(NEW_BUILD_KEY, "1");
    } catch {
      // Without storage the reloaded page may ask again: still one reload a build.
    }
    location.reload();
  }

  // An error no one caught while a program runs is the program's: the page's own
  // code runs only on its behalf.
  const failOnUncaught = (detail) => run && fail(run, "abort", detail);
  window.addEventListener("error", (event) => failOnUncaught(event.error || event.message));
  window.addEventListener("unhandledrejection", (event) => failOnUncaught(event.reason));
  // Leaving the page asks first once a run has taken a key: not on the game's
  // title, nor on the end screen.
  window.addEventListener("beforeunload", (event) => {
    if (!run || !run.engaged || leaving) return;
    event.preventDefault();
    event.returnValue = "";
  });

  return {
    start,
    // A key for the running program; on the end screen, any key starts the game.
    typeKey(key) {
      if (!run) {
        if (ended) restart();
        return;
      }
      // Bounded as the console bounds its own: the excess of a long paste goes.
      if (!run.takesKeys || run.keys.length - run.keyHead >= KEY_QUEUE_SIZE) return;
      run.keys.push(key);
      if (run.waiter && run.waiter.forKey) run.waiter.wake();
    },
    // A click or tap: on the end screen it starts the game again.
    tap() {
      if (!run && ended) restart();
    },
    // Ctrl+C is Ctrl+Break: the first is the stop request, a second while it
    // waits ends the program at once, before its module has come included.
    ctrlBreak() {
      if (!run) return;
      if (!run.stop) {
        run.stop = true;
        return;
      }
      run.endNow = true;
      if (run.waiter) run.waiter.wake();
      if (!run.started) showEnd("");
    },
    // Whether the page can be reloaded without taking a game from the player: on
    // the game's title before its first key, or on the end screen.
    atRest: () => (run ? run.name === GAME && !run.engaged : ended),
    // Whether every module is in memory, so that the page needs nothing more
    // from the build it came with.
    holdsAll: () => Object.values(MODULE_OF).every((name) => loaded.has(name)),
    // `listener` is called whenever the page may have come to rest.
    setRestListener(listener) {
      onRest = listener;
    },
    // A new build's worker controls the page from now on.
    buildReplaced() {
      replaced = true;
    },
    reloadForNewBuild,
  };
}

// The key the reloaded page finds in its session: it was reloaded for a new
// build (see update.js).
export const NEW_BUILD_KEY = "zk-new-build";
