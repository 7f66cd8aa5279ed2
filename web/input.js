// What the person types: keys, pastes and the on-screen keyboard's input,
// turned into the keys the device takes and handed to the running program.
import { unlockAudio } from "./sound.js";

// Extended keys as the device takes them: this base plus the PC scan code.
const EXTENDED_BASE = 0x110000;
const SCAN_CODES = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F11: 133, F12: 134,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  Insert: 82, Delete: 83,
};
// Tab is left to the browser, to move the focus: the game gives it no meaning.
const CONTROL_KEYS = { Enter: 13, Backspace: 8, Escape: 27 };

// Listens for the person's input: `typeKey(key)` takes each key, `ctrlBreak()`
// each Ctrl+C.
export function installInput({ typeKey, ctrlBreak }) {
  const keysEl = document.getElementById("keys");

  function typeText(text) {
    for (const ch of text.replace(/\r\n?/g, "\n")) typeKey(ch === "\n" ? 13 : ch.codePointAt(0));
  }

  document.addEventListener("keydown", (event) => {
    unlockAudio();
    // A composing keyboard's keys: the text they make comes with the input events.
    if (event.isComposing || event.keyCode === 229) return;
    const ctrlOnly = event.ctrlKey && !event.altKey && !event.metaKey;
    if ((ctrlOnly && (event.code === "KeyC" || event.key === "c" || event.key === "C")) || event.key === "Cancel") {
      event.preventDefault();
      ctrlBreak();
      return;
    }
    // A focused button of the page's own takes its Enter and Space, as in any page.
    if ((event.key === "Enter" || event.key === " ") && event.target.closest && event.target.closest("button")) return;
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

  // An on-screen keyboard types into the text area. A composing keyboard's
  // text counts once, when committed: never the area's content meanwhile.
  let composedText = null;  // what compositionend typed, until its own input events have passed
  keysEl.addEventListener("beforeinput", (event) => {
    if (event.isComposing || event.inputType === "insertCompositionText") return;
    if (event.inputType === "insertText" || event.inputType === "insertFromComposition") {
      // Some browsers insert the committed text again after compositionend.
      if (!(composedText !== null && event.data === composedText) && event.data) typeText(event.data);
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      typeKey(13);
    } else if (event.inputType === "deleteContentBackward") {
      typeKey(8);
    } else {
      return;
    }
    event.preventDefault();
  });
  keysEl.addEventListener("compositionend", (event) => {
    if (event.data) typeText(event.data);
    composedText = event.data;
    setTimeout(() => {
      composedText = null;
      keysEl.value = "";
    });
  });
  keysEl.addEventListener("input", (event) => {
    if (event.isComposing || composedText !== null) return;
    // Text that came in without a cancelable beforeinput.
    if (keysEl.value) typeText(keysEl.value);
    keysEl.value = "";
  });

  // On click, not pointerdown: the press's own default would take the focus back.
  // Anywhere on the page: on a tall phone most of it lies around the screen.
  document.addEventListener("pointerdown", unlockAudio);
  // With the pad on view the text area's input mode keeps the system keyboard down.
  document.addEventListener("click", (event) => {
    if (!event.target.closest("button")) keysEl.focus({ preventScroll: true });
  });
}
