// The screen for those who do not read the grid: the board view drawn from
// the screen's meaning, the answers it offers, the rows as lines of text, the
// live region and the key element's name.
import { ROWS } from "./contract.js";
import { ENTRY, isBoxDrawing, nameOf, spokenOf, viewOf } from "./view.js";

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
  let answerAt = null;  // where a typed answer goes: { row, column }, from the meaning
  let shown = [];  // the rows as the lines show them

  // Draws the view when what it shows has changed: the meaning, the answer
  // typed so far, the page's own end screen. A frame of an animation changes
  // none of them.
  let drawn = null;
  function draw() {
    const ended = screen.state() === "ended";
    const answer = ended ? null : typedAnswer();
    if (drawn && drawn.meaning === meaning && drawn.answer === answer && drawn.ended === ended) return;
    drawn = { meaning, answer, ended };
    if (ended) {
      // The page's own end screen: its rows, as the page wrote them.
      const texts = screen.texts().map((t) => t.trim()).filter(Boolean);
      copyEl.replaceChildren(...texts.map((t) => paragraph(t)));
      answersEl.replaceChildren();
      return;
    }
    const view = viewOf(meaning);
    const parts = [];
    // Beside a board its heading (the variant) comes last: the numbers first,
    // where a short side has room for little.
    const board = view.numbers.length > 0 || view.rows.length > 0;
    if (view.heading && !board) parts.push(paragraph(view.heading, "heading"));
    if (view.refusal) parts.push(paragraph(view.refusal, "refusal"));
    if (view.move) parts.push(paragraph(view.move, "move"));
    for (const line of view.lines) parts.push(paragraph(line));
    if (view.numbers.length) parts.push(numberList(view.numbers));
    if (view.rows.length) parts.push(positionTable(view));
    for (const line of view.verdict) parts.push(paragraph(line));
    for (const asked of view.asked) parts.push(questionLine(asked));
    if (view.heading && board) parts.push(paragraph(view.heading));
    copyEl.replaceChildren(...parts);
    answersEl.replaceChildren(...view.answers.map((a) => button(a.label, a.keys)));
  }

  function paragraph(text, className) {
    const p = doc.createElement("p");
    p.textContent = text;
    if (className) p.className = className;
    return p;
  }

  // The board's numbers in its order: a button each, and beside each its
  // analysis in words once asked for.
  function numberList(numbers) {
    const analysed = numbers.some((n) => n.words);
    const list = doc.createElement("ul");
    list.className = analysed ? "entries" : "numbers";
    list.setAttribute("aria-label", analysed ? "Η ανάλυση" : "Οι αριθμοί");
    for (const n of numbers) {
      const item = doc.createElement("li");
      const b = button(n.label, n.keys);
      if (n.chosen) b.setAttribute("aria-current", "true");
      item.appendChild(b);
      if (analysed) {
        const words = doc.createElement("span");
        words.className = "words";
        words.textContent = n.words;
        item.appendChild(words);
      }
      list.appendChild(item);
    }
    return list;
  }

  // A row of the question; on the input's row, the answer typed so far and
  // the caret after it.
  function questionLine(asked) {
    const p = paragraph(asked.text, "heading");
    const answer = answerAt && asked.row === answerAt.row ? typedAnswer() : null;
    if (answer !== null) {
      const caret = doc.createElement("span");
      caret.className = "caret";
      caret.textContent = " ";
      p.append(` ${answer}`, caret);
    }
    return p;
  }

  // kestrima.prg's position: each row's position, value, binary digits and
  // analysis, and the exclusive or under them.
  function positionTable(view) {
    const el = doc.createElement("table");
    const head = el.createTHead().insertRow();
    for (const [text, name] of [["Σειρά"], ["Αριθμός"], ["Δυαδικά", `Δυαδικά: ${view.weights.join(", ")}`], [""]]) {
      const th = doc.createElement("th");
      th.textContent = text;
      if (name) th.setAttribute("aria-label", name);
      head.appendChild(th);
    }
    const body = el.createTBody();
    const row = (first, value, bits, arrow) => {
      const tr = body.insertRow();
      tr.insertCell().append(first);
      tr.insertCell().textContent = String(value);
      const digits = tr.insertCell();
      digits.className = "bits";
      digits.textContent = bits.join("");
      tr.insertCell().textContent = arrow;
      return tr;
    };
    for (const r of view.rows) row(button(String(r.position), r.keys, `σειρά ${r.position}`), r.value, r.bits, r.arrow);
    if (view.xor) row("XOR", view.xor.value, view.xor.bits, "").className = "xor";
    return el;
  }

  // The answer typed since the question was stated: the row of the
  // meaning's input place, from there to the cursor.
  function typedAnswer() {
    const at = screen.cursorAt();
    if (!answerAt || !at || at.row !== answerAt.row || at.column < answerAt.column) return null;
    return screen.texts()[at.row - 1].slice(answerAt.column - 1, at.column - 1).trim();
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
      // The same meaning again (a wait within the same question) is nothing new.
      const same = meaning !== null && JSON.stringify(next) === JSON.stringify(meaning);
      meaning = next;
      answerAt = viewOf(next).answerAt;
      fresh = fresh || !same;
      draw();
      // A meaning stated with no key awaited (the computer's move) is said as it comes.
      if (next.entry === ENTRY.NONE && fresh) {
        fresh = false;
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
        answerAt = null;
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
      const question = nameOf(meaning);
      keysEl.setAttribute("aria-label", question || doc.title);
      if (fresh) {
        fresh = false;
        say(spokenOf(meaning, said));
        said = meaning;
        return;
      }
      // The same question: the answer typed so far alone, or the question again.
      const answer = typedAnswer();
      say(answer || question);
    },
    flash: () => screen.flash(),
  };
}
