// What the person types: keys, pastes and the on-screen keyboard's input,
// turned into the keys the device takes and handed to the running program.
import { EXTENDED_KEY_BASE, KEY_BACKSPACE, KEY_ENTER, KEY_ESC, SCAN_CODES } from "./contract.js";

// Tab is left to the browser, to move the focus: the game gives it no meaning.
const CONTROL_KEYS = { Enter: KEY_ENTER, Backspace: KEY_BACKSPACE, Escape: KEY_ESC };

// What a keydown means: { key } a key for the program, { ctrlBreak: true },
// { copy: true } (the selection copied as lines), or null: the browser's
// (its shortcuts, a copy of a selection, a composing keyboard's keys whose
// text comes with the input events). `selection`: text is selected;
// `onButton`: the event's target is a button of the page's own.
export function keyOf(event, { selection = false, onButton = false } = {}) {
  if (event.isComposing || event.keyCode === 229) return null;
  const ctrlOnly = event.ctrlKey && !event.altKey && !event.metaKey;
  const isC = event.code === "KeyC" || event.key === "c" || event.key === "C";
  // Ctrl+Shift+C copies, as in a terminal; Ctrl+C copies a selection, as in
  // any page, and is Ctrl+Break without one.
  if (ctrlOnly && isC) return event.shiftKey ? { copy: true } : selection ? null : { ctrlBreak: true };
  if (event.key === "Cancel") return { ctrlBreak: true };
  // A focused button takes its Enter and Space, as in any page.
  if (onButton && (event.key === "Enter" || event.key === " ")) return null;
  const altGraph = typeof event.getModifierState === "function" && event.getModifierState("AltGraph");
  if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return null;
  if (Object.hasOwn(SCAN_CODES, event.key)) return { key: EXTENDED_KEY_BASE + SCAN_CODES[event.key] };
  if (Object.hasOwn(CONTROL_KEYS, event.key)) return { key: CONTROL_KEYS[event.key] };
  // Shift, a dead key, an on-screen keyboard's "Unidentified" (the input
  // events follow) and F1-F12 have names longer than one character.
  if ([...event.key].length === 1) return { key: event.key.codePointAt(0) };
  return null;
}

// The keys a text types: a line end (CR, LF or both) is one Enter.
export function keysOfText(text) {
  return Array.from(text.replace(/\r\n?/g, "\n"), (ch) => (ch === "\n" ? KEY_ENTER : ch.codePointAt(0)));
}

// Listens for the person's input on `keysEl` and the document: `typeKey(key)`
// takes each key, `ctrlBreak()` each Ctrl+C, `tap()` each click or tap that
// selects nothing; `selectedText()` gives the selection as lines, and
// `unlockAudio()` is called at each gesture that may allow sound.
export function installInput({ keysEl, typeKey, ctrlBreak, tap, selectedText, unlockAudio }) {
  const hasSelection = () => !document.getSelection().isCollapsed;
  const typeText = (text) => keysOfText(text).forEach(typeKey);

  document.addEventListener("keydown", (event) => {
    unlockAudio();
    const onButton = Boolean(event.target.closest && event.target.closest("button"));
    const action = keyOf(event, { selection: hasSelection(), onButton });
    if (!action) return;
    event.preventDefault();
    if (action.copy) document.execCommand("copy");
    else if (action.ctrlBreak) ctrlBreak();
    else typeKey(action.key);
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
  // text counts once, when committed: never the area's content meanwhile, nor
  // the committed text again when a browser inserts it after compositionend
  // (by beforeinput or input in the same task).
  let composedText = null;  // what compositionend typed, until its own input events have passed
  keysEl.addEventListener("beforeinput", (event) => {
    if (event.isComposing || event.inputType === "insertCompositionText") return;
    if (event.inputType === "insertText" || event.inputType === "insertFromComposition") {
      if (!(composedText !== null && event.data === composedText) && event.data) typeText(event.data);
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      typeKey(KEY_ENTER);
    } else if (event.inputType === "deleteContentBackward") {
      typeKey(KEY_BACKSPACE);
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

  // Anywhere on the page: on a tall phone most of it lies around the screen.
  document.addEventListener("pointerdown", unlockAudio);
  // On click, not pointerdown: the press's own default would take the focus
  // back. A click that ends a selection leaves it be; the page's buttons act
  // for themselves. On the end screen a tap starts the game again.
  document.addEventListener("click", (event) => {
    if (hasSelection() || event.target.closest("button")) return;
    keysEl.focus({ preventScroll: true });
    tap();
  });
}
