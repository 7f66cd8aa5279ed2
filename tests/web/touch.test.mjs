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

test("a whole game played by taps alone on the pad of a phone (390x844 at 3), the analysis and the replay too", async () => {
  const { page, errors } = await openGame(env, { viewport: phone(390, 844) });
  await showsTitle(page);
  assert.equal(await page.$eval("#pad", (e) => e.hidden), false, "the pad shows by itself on a touch screen");
  await taps(page, "5");
  await showsMenu(page);
  // A wrong digit rubbed out with the pad's Backspace.
  await taps(page, "7", PAD.BACKSPACE, PAD.ENTER);
  await showsVariantQuestion(page);
  await taps(page, "2", "3");
  await taps(page, "2", PAD.ENTER, "2");
  await shows(page, { 22: "Αριθμός 1 ( Από 0 μέχρι 99 ) ?" });
  await taps(page, "1", PAD.ENTER, "2", PAD.ENTER);
  await showsWhoMovesFirst(page);
  await taps(page, "1");
  await showsBoard(page, "k", [1, 2]);
  await showsNumberQuestion(page);
  await taps(page, PAD.ALPHA, PAD.ENTER);
  await showsNumberQuestion(page, false);
  await keyboardStaysDown(page);
  await taps(page, "2", PAD.ENTER);
  await showsReplacementQuestion(page, 2);
  await taps(page, "1", PAD.ENTER);
  // 1, 1: whichever 1 the computer takes, the person takes the last.
  await shows(page, { 21: "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 1" }, { timeout: 9000 });
  await taps(page, "0");
  await showsReplayQuestion(page);
  await taps(page, "1");
  await showsWhoMovesFirst(page);
  await showsBoard(page, "k", [1, 2]);
  // Ν leaves the game for the replay question, and a new setup.
  await taps(page, "1");
  await showsNumberQuestion(page);
  await taps(page, PAD.NU, PAD.ENTER);
  await showsReplayQuestion(page);
  await taps(page, "2");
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

test("a run of the analyser played by taps alone, with choice 3 to change a number", async () => {
  const { page, errors } = await openGame(env, { viewport: phone(390, 844) });
  await showsTitle(page);
  await taps(page, PAD.MINUS);
  await showsMenu(page);
  await taps(page, "1", PAD.ENTER);
  await showsVariantQuestion(page);
  await taps(page, "2", "3", PAD.ENTER, "3", PAD.ENTER, "4", PAD.ENTER, "5", PAD.ENTER);
  const choice = "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3";
  await shows(page, { 21: "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.", 23: choice });
  await taps(page, "3");
  await shows(page, { 22: "Σειρά ( Από 1 μέχρι 3 ) ?" });
  // Esc clears the line typed so far.
  await taps(page, "9", PAD.ESC, "1", PAD.ENTER);
  await shows(page, { 21: "Ο αριθμός της σειράς 1 είναι τώρα 3", 22: "Νέα τιμή ( Από 0 μέχρι 99 ) ?" });
  await taps(page, "1", PAD.ENTER);
  // 1, 4, 5: exclusive-or 0.
  await shows(page, { 21: "Το XOR είναι 0: ο παίκτης που έχει σειρά ΧΑΝΕΙ, αν ο αντίπαλος παίζει σωστά.", 23: choice });
  await taps(page, "2");
  await shows(page, { 11: "Το πρόγραμμα τελείωσε." });
  await taps(page, "1");
  await showsTitle(page);
  await keyboardStaysDown(page);
  assert.deepEqual(errors, []);
});

// Boxes of the page's parts, in CSS pixels, and what would scroll or zoom.
async function layout(page) {
  return page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const copy = document.getElementById("copy");
    const rowBoxes = [21, 22, 23].map((r) => box(document.querySelector(`#screen > [data-row="${r}"]`)));
    return {
      view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      scale: visualViewport.scale,
      screen: box(document.getElementById("screen")),
      questionRows: rowBoxes,
      copy: box(copy),
      copyCut: copy.scrollHeight > copy.clientHeight,
      copyPx: Math.min(...[...copy.children].map((e) => parseFloat(getComputedStyle(e).fontSize))),
      copyLines: copy.children.length,
      pad: document.getElementById("pad").hidden ? null : box(document.getElementById("pad")),
      keys: [...document.querySelectorAll("#pad button, #pad-toggle")].map((e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; }),
      toggle: box(document.getElementById("pad-toggle")),
    };
  });
}

const inside = (b, view) => b.left >= 0 && b.top >= 0 && b.right <= view.width + 0.01 && b.bottom <= view.height + 0.01;
const apart = (a, b) => a.right <= b.left + 0.01 || b.right <= a.left + 0.01 || a.bottom <= b.top + 0.01 || b.bottom <= a.top + 0.01;

test("held upright (390x844, 360x640, 430x932) the screen, the copy at 16 px or more and the pad are all on view, nothing scrolls or zooms", async () => {
  for (const [width, height] of [[390, 844], [360, 640], [430, 932]]) {
    const { page, errors } = await openGame(env, { viewport: phone(width, height) });
    const at = `${width}x${height}`;
    await showsTitle(page);
    // The analyser's result: the longest copy, three rows of 80 characters.
    await taps(page, "1");
    await showsMenu(page);
    await taps(page, "1", PAD.ENTER, "2", "3", PAD.ENTER, "3", PAD.ENTER, "4", PAD.ENTER, "5", PAD.ENTER);
    await shows(page, { 23: "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3" });
    await page.waitForFunction(() => document.getElementById("copy").children.length === 3);
    const m = await layout(page);
    assert.deepEqual(m.view, { width, height }, at);
    assert.deepEqual(m.scroll, m.view, `${at}: nothing scrolls`);
    assert.equal(m.scale, 1, `${at}: not zoomed`);
    for (const part of ["screen", "copy", "pad"]) assert.ok(inside(m[part], m.view), `${at}: the ${part} ${JSON.stringify(m[part])}`);
    assert.ok(apart(m.screen, m.copy) && apart(m.copy, m.pad) && apart(m.screen, m.pad), `${at}: the parts overlap`);
    assert.ok(!m.copyCut && m.copyPx >= 16, `${at}: the copy at ${m.copyPx} px, ${m.copyCut ? "cut" : "whole"}`);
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
