// What the person types: keys, pastes and the on-screen keyboard's input,
// turned into the keys the device takes and handed to the running program.
import { EXTENDED_KEY_BASE, SCAN_CODES } from "./contract.js";
import { selectedText } from "./screen.js";
import { unlockAudio } from "./sound.js";

const hasSelection = () => !document.getSelection().isCollapsed;

// Tab is left to the browser, to move the focus: the game gives it no meaning.
const CONTROL_KEYS = { Enter: 13, Backspace: 8, Escape: 27 };

// Listens for the person's input: `typeKey(key)` takes each key, `ctrlBreak()`
// each Ctrl+C, `tap()` each click or tap that selects nothing.
export function installInput({ typeKey, ctrlBreak, tap }) {
  const keysEl = document.getElementById("keys");

  function typeText(text) {
    for (const ch of text.replace(/\r\n?/g, "\n")) typeKey(ch === "\n" ? 13 : ch.codePointAt(0));
  }

  document.addEventListener("keydown", (event) => {
    unlockAudio();
    // A composing keyboard's keys: the text they make comes with the input events.
    if (event.isComposing || event.keyCode === 229) return;
    const ctrlOnly = event.ctrlKey && !event.altKey && !event.metaKey;
    const isC = event.code === "KeyC" || event.key === "c" || event.key === "C";
    // Ctrl+Shift+C copies, as in a terminal; Ctrl+C copies a selection, as in
    // any page, and is Ctrl+Break without one.
    if (ctrlOnly && isC && (event.shiftKey || hasSelection())) {
      if (event.shiftKey) {
        event.preventDefault();
        document.execCommand("copy");
      }
      return;
    }
    if ((ctrlOnly && isC) || event.key === "Cancel") {
      event.preventDefault();
      ctrlBreak();
      return;
    }
    // A focused button of the page's own takes its Enter and Space, as in any page.
    if ((event.key === "Enter" || event.key === " ") && event.target.closest && event.target.closest("button")) return;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return;  // the browser's shortcuts
    let key;
    if (event.key in SCAN_CODES) key = EXTENDED_KEY_BASE + SCAN_CODES[event.key];
    else if (event.key in CONTROL_KEYS) key = CONTROL_KEYS[event.key];
    else if ([...event.key].length === 1) key = event.key.codePointAt(0);
    else return;  // Shift, a dead key, an on-screen keyboard's "Unidentified" (the input events follow), F1-F12
    event.preventDefault();
    typeKey(key);
  });

  // The selected cells as lines of text, whatever the browser would make of them.
  document.addEventListener("copy", (event) => {
    const text = selectedText();
    if (!text || !event.clipboardData) return;
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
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
  // A click that ends a selection leaves it be; the pad's keys and the toggle
  // act for themselves. With the pad on view the text area's input mode keeps
  // the system keyboard down. On the end screen a tap starts the game again.
  document.addEventListener("click", (event) => {
    if (hasSelection() || event.target.closest("button")) return;
    keysEl.focus({ preventScroll: true });
    tap();
  });
}
