// The page's own key pad for touch screens: every key the two programs ask
// for, the way out, and one key that brings up the system keyboard on demand.
import { PAD_ACTIONS } from "./contract.js";

// A click that follows a press on the same key within this time is the press's own.
const CLICK_AFTER_PRESS_MS = 1000;

// Shown by itself where the only pointer is a finger.
const touchOnly = () => matchMedia("(pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches;

// A label this long takes a smaller font.
const LONG_LABEL = 4;

// Builds the pad from `keys` (the contract's pad in its order: { label, key,
// action, name }) and listens to it: a key types `typeKey(key)`, the way
// out calls `ctrlBreak()`, the system keyboard's key lets that keyboard up or
// down; `changed()` follows each showing and hiding. Returns `{ shown() }`.
export function installPad({ keys, typeKey, ctrlBreak, keysEl, padEl, toggleEl, changed = () => {} }) {
  const actions = new Map();  // button -> what it does
  for (const key of keys) {
    const button = document.createElement("button");
    button.type = "button";
    button.tabIndex = -1;  // the keyboard has its own keys; Tab passes the pad by
    button.textContent = key.label;
    // Written for the tests, never read back.
    const named = key.action === PAD_ACTIONS.SYSTEM_KEYBOARD || key.action === PAD_ACTIONS.STOP;
    button.dataset.key = named ? key.action : String(key.key);
    if (key.name) button.setAttribute("aria-label", key.name);
    if ([...key.label].length >= LONG_LABEL) button.className = "long";
    padEl.appendChild(button);
    actions.set(button, key);
  }

  const act = (key) => {
    if (key.action === PAD_ACTIONS.SYSTEM_KEYBOARD) toggleSystemKeyboard(keysEl);
    else if (key.action === PAD_ACTIONS.STOP) ctrlBreak();
    else typeKey(key.key);
  };
  let pressed = null, pressedAt = 0;
  const keyOf = (event) => {
    const button = event.target.closest && event.target.closest("button");
    return button && actions.has(button) ? button : null;
  };
  // On the press, so that the echo comes at once; its default would move the
  // focus to the button and, on a phone, bring down the system keyboard.
  padEl.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    const button = keyOf(event);
    if (!button || event.button !== 0) return;
    pressed = button;
    pressedAt = event.timeStamp;
    // The system keyboard opens only in a click.
    if (actions.get(button).action !== PAD_ACTIONS.SYSTEM_KEYBOARD) act(actions.get(button));
  });
  padEl.addEventListener("mousedown", (event) => event.preventDefault());
  // A click without its press: a screen reader's activation, or the system keyboard's key.
  padEl.addEventListener("click", (event) => {
    event.stopPropagation();
    const button = keyOf(event);
    if (!button) return;
    const own = button === pressed && event.timeStamp - pressedAt < CLICK_AFTER_PRESS_MS;
    pressed = null;
    if (!own || actions.get(button).action === PAD_ACTIONS.SYSTEM_KEYBOARD) act(actions.get(button));
  });

  let shown = false;
  const show = (on) => {
    shown = on;
    padEl.hidden = !on;
    document.body.classList.toggle("pad-on", on);
    toggleEl.setAttribute("aria-expanded", String(on));
    // With the pad on view the text area takes the focus without the system
    // keyboard; without it, a tap there brings it up.
    keysEl.inputMode = on ? "none" : "";
    changed();
  };
  toggleEl.addEventListener("pointerdown", (event) => event.preventDefault());
  toggleEl.addEventListener("click", (event) => {
    event.stopPropagation();
    show(!shown);
  });
  show(touchOnly());
  return { shown: () => shown };
}

function toggleSystemKeyboard(keysEl) {
  const open = keysEl.inputMode !== "none" && document.activeElement === keysEl;
  keysEl.inputMode = open ? "none" : "text";
  // A new focus makes the browser read the input mode again.
  keysEl.blur();
  keysEl.focus({ preventScroll: true });
}
