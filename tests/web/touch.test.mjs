// The page on a phone: a whole game and a run of the analyser played by taps
// alone on the page's key pad, and the layout that keeps the screen, the
// readable copy and the pad on view at once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, startBrowser } from "./harness.mjs";
import {
  shows, showsBoard, showsMenu, showsNumberQuestion, showsReplacementQuestion, showsReplayQuestion, showsTitle,
  showsVariantQuestion, showsWhoMovesFirst,
} from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

const PAD = { ENTER: 13, BACKSPACE: 8, ESC: 27, ALPHA: 0x391, NU: 0x39d, MINUS: 45, BREAK: "stop", KEYBOARD: "keyboard" };

// A pad key's button: a digit ("7") or one of PAD.
const padKey = (key) => `#pad button[data-key="${typeof key === "number" || key.length > 1 ? key : key.codePointAt(0)}"]`;

// Taps a key of the pad with a finger.
async function tap(page, key) {
  const box = await page.$eval(padKey(key), (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.touchscreen.tap(box.x, box.y);
}

async function taps(page, ...keys) {
  for (const key of keys) {
    if (typeof key === "string" && key.length > 1 && !Object.values(PAD).includes(key)) for (const digit of key) await tap(page, digit);
    else await tap(page, key);
  }
}

// The taps leave the focus on the key element, the system keyboard kept down.
async function keyboardStaysDown(page) {
  assert.deepEqual(await page.evaluate(() => ({ focus: document.activeElement.id, mode: document.activeElement.inputMode })),
                   { focus: "keys", mode: "none" });
}

// The view's buttons: an answer by its key (the title's "any other key" by
// its words), a number of the board or a row of the analyser by its text.
const answer = (key) => ["#answers button", (e, k) => e.textContent.startsWith(`${k} ·`) || (k.length > 1 && e.textContent === k), key];
// An answer by its words (those with a key of their own show it before them).
const answerLabeled = (label) => ["#answers button", (e, l) => e.textContent === l || e.textContent.endsWith(`· ${l}`), label];
const FIRST_ANSWER = ["#answers button", () => true, ""];
const boardNumber = (value) => ["#copy .numbers button, #copy .entries button", (e, v) => e.textContent === v, String(value)];
const analyserRow = (position) => ["#copy table button", (e, p) => e.textContent === p, String(position)];

// Taps the view's button that `which` names, scrolled into its box first as
// a finger would; returns what it measured there: the button's size and its
// text's, and whether it lay inside the viewport.
async function tapView(page, [selector, matches, arg]) {
  const handle = await page.waitForFunction((sel, m, a) => {
    const test = new Function(`return (${m})`)();
    return [...document.querySelectorAll(sel)].find((e) => !e.disabled && test(e, a));
  }, { timeout: 9000 }, selector, matches.toString(), arg);
  const measured = await handle.evaluate((e) => {
    e.scrollIntoView({ block: "nearest", inline: "nearest" });
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, width: r.width, height: r.height, px: parseFloat(getComputedStyle(e).fontSize),
             inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
  });
  await page.touchscreen.tap(measured.x, measured.y);
  return measured;
}

// Each button tapped: a 44x44 target at least, its text at 18 px or more, on view.
function bigEnough(measured, what) {
  assert.ok(measured.width >= 44 && measured.height >= 44 && measured.px >= 18 && measured.inside, `${what}: ${JSON.stringify(measured)}`);
}

// The view's texts (its paragraphs, items and table rows) at 18 px or more,
// and each on view once scrolled to.
async function viewReadable(page, at) {
  const texts = await page.$$eval("#copy > p, #copy li, #copy tr", (parts) => parts.map((e) => {
    e.scrollIntoView({ block: "nearest" });
    const r = e.getBoundingClientRect();
    return { text: e.textContent, px: parseFloat(getComputedStyle(e).fontSize),
             inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
  }));
  assert.ok(texts.length > 0, `${at}: the view shows something`);
  for (const t of texts) assert.ok(t.px >= 18 && t.inside, `${at}: "${t.text}" at ${t.px} px, ${t.inside ? "on view" : "off view"}`);
  return texts.map((t) => t.text);
}

for (const [width, height] of [[390, 844], [360, 640]]) {
  test(`a whole game by taps alone at ${width}x${height}: answers and numbers tapped on the view, only new values on the pad`, async () => {
    const { page, errors } = await openGame(env, { viewport: phone(width, height) });
    const at = `${width}x${height}`;
    await showsTitle(page);
    assert.equal(await page.$eval("#pad", (e) => e.hidden), false, "the pad shows by itself on a touch screen");
    bigEnough(await tapView(page, answerLabeled("είσοδος στο παιχνίδι")), "the title's answer");
    await showsMenu(page);
    await tapView(page, answerLabeled("το παιχνίδι"));
    await showsVariantQuestion(page);
    bigEnough(await tapView(page, answer("2")), "the variant's answer");
    await tapView(page, answer("3"));
    // The size and the start's numbers are new values: typed on the pad.
    await taps(page, "2", PAD.ENTER);
    await tapView(page, answer("2"));
    await taps(page, "1", PAD.ENTER, "2", PAD.ENTER);
    await showsWhoMovesFirst(page);
    await tapView(page, answer("1"));
    await showsBoard(page, "k", [1, 2]);
    await showsNumberQuestion(page);
    assert.deepEqual((await viewReadable(page, at)).length > 0, true);
    await tapView(page, answer("Α"));
    await showsNumberQuestion(page, false);
    // The analysis in words beside each number, still tapped as the number.
    const analysis = await viewReadable(page, at);
    assert.ok(analysis.some((t) => t.includes("κερδίζει αν γίνει")), `${at}: ${analysis}`);
    bigEnough(await tapView(page, boardNumber("1 ← 2")), "a number of the analysis");
    await showsReplacementQuestion(page, 2);
    await keyboardStaysDown(page);
    await taps(page, "1", PAD.ENTER);
    // The computer's move as it happens, then the result.
    const move = await page.waitForFunction(() => {
      const e = document.querySelector("#copy .move");
      return e && e.textContent.includes("→") ? e.textContent : "";
    }, { timeout: 9000 });
    assert.match(await move.jsonValue(), /1 → 0/);
    const px = await page.$eval("#copy .move", (e) => parseFloat(getComputedStyle(e).fontSize));
    assert.ok(px >= 18, `${at}: the move at ${px} px`);
    await shows(page, { 21: "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 1" }, { timeout: 9000 });
    assert.ok((await viewReadable(page, at)).some((t) => t.includes("Κερδίσατε")));
    await tapView(page, FIRST_ANSWER);
    await showsReplayQuestion(page);
    await tapView(page, answer("1"));
    await showsWhoMovesFirst(page);
    await tapView(page, answer("1"));
    await showsNumberQuestion(page);
    await tapView(page, answer("Ν"));
    await showsReplayQuestion(page);
    await tapView(page, answer("2"));
    await showsVariantQuestion(page);
    await keyboardStaysDown(page);
    // The pad's key for the system keyboard lets it up, and down again.
    const mode = () => page.evaluate(() => [document.activeElement.id, document.activeElement.inputMode]);
    await tap(page, PAD.KEYBOARD);
    assert.deepEqual(await mode(), ["keys", "text"]);
    await tap(page, PAD.KEYBOARD);
    assert.deepEqual(await mode(), ["keys", "none"]);
    assert.deepEqual(errors, []);
  });

  test(`a run of the analyser by taps alone at ${width}x${height}, its choice 3 with the row tapped on the view`, async () => {
    const { page, errors } = await openGame(env, { viewport: phone(width, height) });
    const at = `${width}x${height}`;
    await showsTitle(page);
    await tapView(page, answerLabeled("είσοδος στο παιχνίδι"));
    await showsMenu(page);
    await tapView(page, answer("1"));
    await showsVariantQuestion(page);
    await tapView(page, answer("2"));
    await taps(page, "3", PAD.ENTER, "3", PAD.ENTER, "4", PAD.ENTER, "5", PAD.ENTER);
    const choice = "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3";
    await shows(page, { 21: "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.", 23: choice });
    // The position readable: each row's value and binary digits, and the exclusive or.
    const table = await page.$$eval("#copy table tr", (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.deepEqual(table.slice(1).map((r) => [r[0], r[1], r[2]]),
                     [["1", "3", "0000011"], ["2", "4", "0000100"], ["3", "5", "0000101"], ["XOR", "2", "0000010"]]);
    await viewReadable(page, at);
    bigEnough(await tapView(page, answer("3")), "the analyser's choice");
    await shows(page, { 22: "Σειρά ( Από 1 μέχρι 3 ) ?" });
    bigEnough(await tapView(page, analyserRow(1)), "a row of the position");
    await shows(page, { 21: "Ο αριθμός της σειράς 1 είναι τώρα 3", 22: "Νέα τιμή ( Από 0 μέχρι 99 ) ?" });
    await taps(page, "1", PAD.ENTER);
    // 1, 4, 5: exclusive-or 0.
    await shows(page, { 21: "Το XOR είναι 0: ο παίκτης που έχει σειρά ΧΑΝΕΙ, αν ο αντίπαλος παίζει σωστά.", 23: choice });
    await tapView(page, answer("2"));
    await shows(page, { 11: "Το πρόγραμμα τελείωσε." });
    await taps(page, "1");
    await showsTitle(page);
    await keyboardStaysDown(page);
    assert.deepEqual(errors, []);
  });
}

// Boxes of the page's parts, in CSS pixels, and what would scroll or zoom.
async function layout(page) {
  return page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const copy = document.getElementById("copy");
    const rowBoxes = [21, 22, 23].map((r) => box(document.querySelector(`#screen > [data-row="${r}"]`)));
    // Scrolled to its end, the view's last part shows whole inside its box.
    copy.scrollTop = copy.scrollHeight;
    const last = copy.lastElementChild;
    return {
      view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      scale: visualViewport.scale,
      screen: box(document.getElementById("screen")),
      questionRows: rowBoxes,
      copy: box(copy),
      lastCut: last ? last.getBoundingClientRect().bottom > copy.getBoundingClientRect().bottom + 0.5 : true,
      copyPx: Math.min(...[...copy.querySelectorAll("*")].map((e) => parseFloat(getComputedStyle(e).fontSize))),
      pad: document.getElementById("pad").hidden ? null : box(document.getElementById("pad")),
      answers: box(document.getElementById("answers")),
      keys: [...document.querySelectorAll("#pad button, #pad-toggle, #answers button")].map((e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; }),
      toggle: box(document.getElementById("pad-toggle")),
    };
  });
}

const inside = (b, view) => b.left >= 0 && b.top >= 0 && b.right <= view.width + 0.01 && b.bottom <= view.height + 0.01;
const apart = (a, b) => a.right <= b.left + 0.01 || b.right <= a.left + 0.01 || a.bottom <= b.top + 0.01 || b.bottom <= a.top + 0.01;

test("held upright, toolbars and all (360x560 to 430x932), the screen, the view at 18 px and the pad on view, nothing cut", async () => {
  for (const [width, height] of [[390, 844], [360, 640], [430, 932], [360, 560], [375, 553]]) {
    const { page, errors } = await openGame(env, { viewport: phone(width, height) });
    const at = `${width}x${height}`;
    await showsTitle(page);
    // The analyser's position: the longest view, its table, verdict and choices.
    await taps(page, "1");
    await showsMenu(page);
    await taps(page, "1", PAD.ENTER, "2", "3", PAD.ENTER, "3", PAD.ENTER, "4", PAD.ENTER, "5", PAD.ENTER);
    await shows(page, { 23: "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3" });
    await page.waitForFunction(() => document.querySelector("#copy table") !== null);
    const m = await layout(page);
    assert.deepEqual(m.view, { width, height }, at);
    assert.deepEqual(m.scroll, m.view, `${at}: nothing scrolls`);
    assert.equal(m.scale, 1, `${at}: not zoomed`);
    for (const part of ["screen", "copy", "answers", "pad"]) assert.ok(inside(m[part], m.view), `${at}: the ${part} ${JSON.stringify(m[part])}`);
    assert.ok(apart(m.screen, m.copy) && apart(m.copy, m.pad) && apart(m.screen, m.pad), `${at}: the parts overlap`);
    assert.ok(!m.lastCut && m.copyPx >= 18, `${at}: the view at ${m.copyPx} px, ${m.lastCut ? "its end cut" : "whole"}`);
    for (const [w, h] of m.keys) assert.ok(w >= 44 && h >= 44, `${at}: a key of ${w}x${h}`);
    await page.close();
    assert.deepEqual(errors, []);
  }
});

test("held sideways the pad lies beside the screen, off the question rows; hidden, the screen takes the room", async () => {
  const { page, errors } = await openGame(env, { viewport: phone(844, 390) });
  await showsTitle(page);
  const shown = await layout(page);
  assert.ok(shown.pad && inside(shown.pad, shown.view) && apart(shown.pad, shown.screen), JSON.stringify(shown));
  // The view beside the screen, above the pad.
  assert.ok(inside(shown.copy, shown.view) && apart(shown.copy, shown.screen) && apart(shown.copy, shown.pad) &&
            shown.copy.bottom - shown.copy.top >= 44, `the view ${JSON.stringify(shown.copy)}`);
  for (const row of shown.questionRows) assert.ok(apart(row, shown.pad) && apart(row, shown.toggle), "a question row covered");
  await page.touchscreen.tap((shown.toggle.left + shown.toggle.right) / 2, (shown.toggle.top + shown.toggle.bottom) / 2);
  const hidden = await layout(page);
  assert.equal(hidden.pad, null);
  assert.ok(hidden.screen.right - hidden.screen.left >= shown.screen.right - shown.screen.left, "the screen as large or larger");
  for (const row of hidden.questionRows) assert.ok(apart(row, hidden.toggle), "a question row under the toggle");
  assert.deepEqual(hidden.scroll, hidden.view);
  assert.deepEqual(errors, []);
});

test("the way out by taps from the middle of a game: the pad's Ctrl + Break, then a key, as the menu says", async () => {
  const { page, errors } = await openGame(env, { viewport: phone(360, 640) });
  await showsTitle(page);
  await taps(page, "5");
  await showsMenu(page);
  await taps(page, PAD.ENTER, "2", "3", "2", PAD.ENTER, "2", "1", PAD.ENTER, "2", PAD.ENTER, "1");
  await showsNumberQuestion(page);
  assert.equal(await page.$eval(padKey(PAD.BREAK), (e) => e.textContent), "Ctrl + Break");
  await taps(page, PAD.BREAK);
  // The request waits for the program's next text: the question stays meanwhile.
  await showsNumberQuestion(page);
  await taps(page, PAD.ENTER);
  await shows(page, { 11: "Το πρόγραμμα τελείωσε." });
  assert.deepEqual(errors, []);
});

test("a pad key activated by its click alone, as a screen reader does, types its key; the way out too", async () => {
  const { page, errors } = await openGame(env, { viewport: phone(390, 844) });
  await showsTitle(page);
  await page.$eval(padKey("5"), (e) => e.click());
  await showsMenu(page);
  // Twice: the second ends the program at once.
  await page.$eval(padKey(PAD.BREAK), (e) => { e.click(); e.click(); });
  await shows(page, { 11: "Το πρόγραμμα τελείωσε." });
  assert.deepEqual(errors, []);
});

test("on a desktop the pad waits for its toggle, which leaves the focus where it was", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  assert.equal(await page.$eval("#pad", (e) => e.hidden), true);
  await page.click("#pad-toggle");
  assert.equal(await page.$eval("#pad", (e) => e.hidden), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys");
  await page.click('#pad button[data-key="53"]');
  await showsMenu(page);
  assert.deepEqual(errors, []);
});
