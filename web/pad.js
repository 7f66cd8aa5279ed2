// The page's own key pad for touch screens: every key the two programs ask
// for, typed without the system keyboard, which one key brings up on demand.
const keysEl = document.getElementById("keys");
const padEl = document.getElementById("pad");
const toggleEl = document.getElementById("pad-toggle");

// [label, key (a code point), accessible name when the label is a sign].
const PAD_KEYS = [
  ["1", 49], ["2", 50], ["3", 51], ["4", 52], ["5", 53], ["←", 8, "Σβήσιμο"],
  ["6", 54], ["7", 55], ["8", 56], ["9", 57], ["0", 48], ["ΕΝΤΕΡ", 13],
  ["Α", 0x391], ["Ν", 0x39d], ["-", 45], ["Esc", 27], ["Αβγ", 0, "Αβγ: το πληκτρολόγιο του συστήματος"],
];
const SYSTEM_KEYBOARD = 0;
// A click that follows a press on the same key within this time is the press's own.
const CLICK_AFTER_PRESS_MS = 1000;

// Shown by itself where the only pointer is a finger.
const touchOnly = () => matchMedia("(pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches;

export function installPad(typeKey) {
  for (const [label, key, name] of PAD_KEYS) {
    const button = document.createElement("button");
    button.type = "button";
    button.tabIndex = -1;  // the keyboard has its own keys; Tab passes the pad by
    button.textContent = label;
    button.dataset.key = String(key);
    if (name) button.setAttribute("aria-label", name);
    if (key === 13) button.className = "enter";
    padEl.appendChild(button);
  }

  let pressed = null, pressedAt = 0;
  const act = (button) => {
    const key = Number(button.dataset.key);
    if (key === SYSTEM_KEYBOARD) toggleSystemKeyboard();
    else typeKey(key);
  };
  // On the press, so that the echo comes at once; its default would move the
  // focus to the button and, on a phone, bring down the system keyboard.
  padEl.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    const button = event.target.closest("button");
    if (!button || event.button !== 0) return;
    pressed = button;
    pressedAt = event.timeStamp;
    // The system keyboard opens only in a click.
    if (Number(button.dataset.key) !== SYSTEM_KEYBOARD) act(button);
  });
  padEl.addEventListener("mousedown", (event) => event.preventDefault());
  // A click without its press: a screen reader's activation, or the system keyboard's key.
  padEl.addEventListener("click", (event) => {
    event.stopPropagation();
    const button = event.target.closest("button");
    if (!button) return;
    const own = button === pressed && event.timeStamp - pressedAt < CLICK_AFTER_PRESS_MS;
    pressed = null;
    if (!own || Number(button.dataset.key) === SYSTEM_KEYBOARD) act(button);
  });

  toggleEl.addEventListener("pointerdown", (event) => event.preventDefault());
  toggleEl.addEventListener("click", (event) => {
    event.stopPropagation();
    showPad(padEl.hidden);
  });
  showPad(touchOnly());
}

// With the pad on view the text area takes the focus without the system
// keyboard (inputmode none); without it, a tap there brings it up.
function showPad(shown) {
  padEl.hidden = !shown;
  document.body.classList.toggle("pad-on", shown);
  toggleEl.setAttribute("aria-expanded", String(shown));
  keysEl.inputMode = shown ? "none" : "";
}

function toggleSystemKeyboard() {
  const open = keysEl.inputMode !== "none" && document.activeElement === keysEl;
  keysEl.inputMode = open ? "none" : "text";
  // A new focus makes the browser read the input mode again.
  keysEl.blur();
  keysEl.focus({ preventScroll: true });
}
