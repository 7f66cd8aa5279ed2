// The screen for those who do not read the grid: the board view drawn from
// the screen's meaning, the answers it offers, the rows as lines of text, the
// live region and the key element's name.
import { ROWS } from "./contract.js";
import { isBoxDrawing, spokenOf, viewOf } from "./view.js";

// The key code of a keydown that a composing keyboard sends for its text.
const COMPOSING_KEY_CODE = 229;

// Installs the view over the page's elements. `screen` is the screen's
// install (its texts and cursor), `typeKey(key)` takes the keys a tap types.
// Returns what the runs tell it: `describe(meaning)` with each meaning,
// `screenChanged()` after each frame, `keyAwaited()` at each wait for a key,
// and `flash()` at each beep.
export function installReader({ screen, typeKey, doc = document }) {
  const copyEl = doc.getElementById("copy");
  const answersEl = doc.getElementById("answers");
  const linesEl = doc.getElementById("lines");
  const saidEl = doc.getElementById("said");
  const keysEl = doc.getElementById("keys");

  // Whether the page has the keys is shown around the screen, as a focused
  // field would be, but not after a tap or a click: the text area would match
  // :focus-visible then too, being a field that takes typing. A touch-only
  // device starts as if tapped.
  const rootEl = doc.documentElement;
  rootEl.classList.toggle("pointed", matchMedia("(hover: none) and (pointer: coarse)").matches);
  doc.addEventListener("pointerdown", () => rootEl.classList.add("pointed"), true);
  doc.addEventListener("keydown", (event) => {
    if (!event.isComposing && event.keyCode !== COMPOSING_KEY_CODE) rootEl.classList.remove("pointed");
  }, true);

  const lineCells = [];
  for (let r = 1; r <= ROWS; ++r) {
    const line = doc.createElement("div");
    line.setAttribute("role", "row");
    const cell = doc.createElement("div");
    cell.setAttribute("role", "cell");
    line.appendChild(cell);
    linesEl.appendChild(line);
    lineCells.push(cell);
  }

  // The keys a tap on a button types, kept here rather than on the button.
  const tapped = new WeakMap();
  const onTap = (event) => {
    const button = event.target.closest && event.target.closest("button");
    if (!button || !tapped.has(button)) return;
    event.stopPropagation();
    for (const key of tapped.get(button)) typeKey(key);
  };
  // The focus stays with the key element, and the system keyboard down.
  for (const el of [copyEl, answersEl]) {
    el.addEventListener("mousedown", (event) => event.target.closest("button") && event.preventDefault());
    el.addEventListener("click", onTap);
  }
  const button = (label, keys, name) => {
    const b = doc.createElement("button");
    b.type = "button";
    b.tabIndex = -1;  // Tab goes from the key element to the page's toggle, as before
    b.textContent = label;
    if (name) b.setAttribute("aria-label", name);
    if (keys.length) tapped.set(b, keys);
    else b.disabled = true;
    return b;
  };

  let meaning = null;  // the meaning last described
  let fresh = false;  // described since the last wait for a key
  let said = null;  // the meaning last said
  let lastSaid = "";
  let answerFrom = null;  // where the typed answer begins: { row, column } of the cursor at the question
  let shown = [];  // the rows as the lines show them

  function draw() {
    if (screen.state() === "ended") {
      // The page's own end screen: its rows, as the page wrote them.
      const texts = screen.texts().map((t) => t.trim()).filter(Boolean);
      copyEl.replaceChildren(...texts.map((t) => paragraph(t)));
      answersEl.replaceChildren();
      return;
    }
    const view = viewOf(meaning);
    const parts = [];
    if (view.heading) parts.push(paragraph(view.heading, "heading"));
    if (view.move) parts.push(paragraph(view.move, "move"));
    for (const line of view.lines) parts.push(paragraph(line));
    if (view.numbers.length) {
      const list = doc.createElement("ul");
      list.className = "numbers";
      list.setAttribute("aria-label", "Οι αριθμοί");
      for (const n of view.numbers) {
        const item = doc.createElement("li");
        item.appendChild(button(n.label, n.keys));
        list.appendChild(item);
      }
      parts.push(list);
    }
    if (view.entries.length) {
      const list = doc.createElement("ul");
      list.className = "entries";
      list.setAttribute("aria-label", "Η ανάλυση");
      for (const e of view.entries) {
        const item = doc.createElement("li");
        const words = doc.createElement("span");
        words.className = "words";
        words.textContent = e.words;
        item.append(button(e.arrow, e.keys, e.words), words);
        list.appendChild(item);
      }
      parts.push(list);
    }
    if (view.table) parts.push(table(view.table));
    if (view.question) parts.push(questionLine(view.question));
    copyEl.replaceChildren(...parts);
    answersEl.replaceChildren(...view.answers.map((a) => button(a.label, a.keys)));
  }

  function paragraph(text, className) {
    const p = doc.createElement("p");
    p.textContent = text;
    if (className) p.className = className;
    return p;
  }

  // The question, with the answer typed so far and the caret after it.
  function questionLine(question) {
    const p = paragraph(question, "heading");
    const answer = typedAnswer();
    if (answer !== null) {
      const caret = doc.createElement("span");
      caret.className = "caret";
      caret.textContent = " ";
      p.append(` ${answer}`, caret);
    }
    return p;
  }

  // kestrima.prg's position: row position, value, binary digits, analysis.
  function table(t) {
    const el = doc.createElement("table");
    const head = el.createTHead().insertRow();
    for (const h of ["Σειρά", "Αριθμός", ...t.weights.map(String), ""]) {
      const th = doc.createElement("th");
      th.textContent = h;
      head.appendChild(th);
    }
    const body = el.createTBody();
    for (const r of t.rows) {
      const tr = body.insertRow();
      tr.className = "bits";
      const first = tr.insertCell();
      first.appendChild(button(String(r.row), r.keys, `σειρά ${r.row}`));
      tr.insertCell().textContent = String(r.value);
      for (const bit of r.bits) tr.insertCell().textContent = bit;
      tr.insertCell().textContent = r.arrow;
    }
    const xor = body.insertRow();
    xor.className = "xor bits";
    xor.insertCell().textContent = "XOR";
    xor.insertCell().textContent = String(t.xor.value);
    for (const bit of t.xor.bits) xor.insertCell().textContent = bit;
    xor.insertCell();
    const frag = doc.createDocumentFragment();
    frag.appendChild(el);
    for (const line of t.verdict) frag.appendChild(paragraph(line));
    return frag;
  }

  // The answer typed since the question was stated: the cursor's row from
  // where the cursor stood then to where it stands now.
  function typedAnswer() {
    const at = screen.cursorAt();
    if (!answerFrom || !at || at.row !== answerFrom.row || at.column < answerFrom.column) return null;
    return screen.texts()[at.row - 1].slice(answerFrom.column - 1, at.column - 1).trim();
  }

  // A row's text for the tree: the box drawing left to the eye.
  function fillLine(cell, text) {
    const parts = [];
    let run = "", boxed = false;
    const flush = () => {
      if (!run) return;
      if (boxed) {
        const hidden = doc.createElement("span");
        hidden.setAttribute("aria-hidden", "true");
        hidden.textContent = run;
        parts.push(hidden);
      } else {
        parts.push(run);
      }
      run = "";
    };
    for (const ch of text) {
      const box = isBoxDrawing(ch.codePointAt(0));
      if (box !== boxed) {
        flush();
        boxed = box;
      }
      run += ch;
    }
    flush();
    cell.replaceChildren(...parts);
  }

  function say(text) {
    // The same words again are announced too: a refused answer asks again.
    if (text === lastSaid) text += "\u00a0";
    lastSaid = text;
    saidEl.textContent = text;
  }

  return {
    describe(next) {
      meaning = next;
      fresh = true;
      const at = screen.cursorAt();
      answerFrom = at && next.question ? at : null;
      draw();
      // The computer's move is said as it happens: no key is awaited then.
      if (next.screen === "computer_move") {
        say(spokenOf(next, said));
        said = next;
      }
    },
    screenChanged() {
      const texts = screen.texts();
      for (let i = 0; i < ROWS; ++i) if (texts[i] !== shown[i]) fillLine(lineCells[i], texts[i].trimEnd());
      shown = texts;
      if (screen.state() === "ended") {
        meaning = null;
        answerFrom = null;
      }
      draw();
    },
    keyAwaited() {
      if (screen.state() === "ended") {
        const text = screen.texts().map((t) => t.trim()).filter(Boolean).join(" ");
        keysEl.setAttribute("aria-label", text);
        say(text);
        said = null;
        return;
      }
      keysEl.setAttribute("aria-label", (meaning && meaning.question) || doc.title);
      if (fresh) {
        fresh = false;
        say(spokenOf(meaning, said));
        said = meaning;
        return;
      }
      // The same question: the answer typed so far alone, or the question again.
      const answer = typedAnswer();
      say(answer ? answer : (meaning && meaning.question) || "");
    },
    flash: () => screen.flash(),
  };
}
