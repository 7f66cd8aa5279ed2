// The page's entry: the one owner that installs the screen, the view, the
// input, the sound, the runs and the updates, wires them, and starts the game.
import { clearCells, fitAlways, placeCursor, screenEl, selectedText, setCell, setCursor, writeText } from "./screen.js";
import { installInput } from "./input.js";
import { GAME, installRuns } from "./runs.js";
import { installPad } from "./pad.js";
import { keyAwaited, screenChanged } from "./reader.js";
import { installSound } from "./sound.js";
import { installUpdates } from "./update.js";

const keysEl = document.getElementById("keys");
const sound = installSound();
// The view the runs tell of each frame, wait and meaning.
const view = { screenChanged, keyAwaited, describe() {}, flash: null };
// The state is written for the tests and screen readers, never read back.
const screen = {
  setCell,
  setCursor,
  writeText,
  clearCells,
  setState(state, program) {
    screenEl.dataset.state = state;
    if (program) screenEl.dataset.program = program;
    placeCursor();
  },
};
// A beep is seen too, when it sounds: a muted phone shows a refusal.
function beep(startMs) {
  sound.beep(startMs);
  if (view.flash) setTimeout(view.flash, Math.max(0, startMs - performance.now()));
}
const runs = installRuns({ screen, view, beep });

installInput({ keysEl, ...runs, selectedText, unlockAudio: sound.unlockAudio });
installPad(runs.typeKey);
// Offline after one visit, and a new build taken whole.
installUpdates(runs);
fitAlways();
// The key element has the focus from the start, named by the question.
keysEl.focus({ preventScroll: true });
runs.start(GAME);
