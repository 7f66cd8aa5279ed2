// The page's entry: the one owner that installs the screen, the view, the
// input, the sound, the runs and the updates, wires them, and starts the game.
import { installScreen } from "./screen.js";
import { installInput } from "./input.js";
import { GAME, installRuns } from "./runs.js";
import { installPad } from "./pad.js";
import { PAD_KEYS } from "./contract.js";
import { installReader } from "./reader.js";
import { installSound } from "./sound.js";
import { installUpdates } from "./update.js";

const keysEl = document.getElementById("keys");
const sound = installSound();
const screen = installScreen({ screenEl: document.getElementById("screen"), stageEl: document.getElementById("stage") });
// The view the runs tell of each frame, wait and meaning; its taps type as the keyboard does.
const view = installReader({ screen, typeKey: (key) => runs.typeKey(key) });
// A beep is seen too, when it sounds: a muted phone shows a refusal.
function beep(startMs) {
  sound.beep(startMs);
  if (view.flash) setTimeout(view.flash, Math.max(0, startMs - performance.now()));
}
const runs = installRuns({ screen, view, beep });

installInput({ keysEl, ...runs, selectedText: screen.selectedText, unlockAudio: sound.unlockAudio });
installPad({ keys: PAD_KEYS, typeKey: runs.typeKey, ctrlBreak: runs.ctrlBreak, keysEl, padEl: document.getElementById("pad"),
             toggleEl: document.getElementById("pad-toggle"), changed: screen.fit });
// Offline after one visit, and a new build taken whole.
installUpdates(runs);
// The key element has the focus from the start, named by the question.
keysEl.focus({ preventScroll: true });
runs.start(GAME);
