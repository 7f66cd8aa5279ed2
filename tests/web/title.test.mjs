// The title, the help pages and the menu in the page; the screen contract
// (row elements, cursor, state); the font; the scaling to the window.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { cell, ctrlC, openGame, recordFrames, rows, startBrowser, state, type } from "./harness.mjs";
import {
  TITLE, answerSetup, shows, showsHelpPage, showsMenu, showsNumberQuestion, showsTitle, showsVariantQuestion,
} from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

test("the title cell by cell: its texts, every cell light grey on black, the cursor under the last line", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  const shown = await rows(page);
  assert.equal(shown.length, 25);
  const numbers = await page.$$eval("#screen > [data-row]", (es) => es.map((e) => e.dataset.row));
  assert.deepEqual(numbers, Array.from({ length: 25 }, (_, i) => String(i + 1)));
  for (let r = 1; r <= 25; ++r) {
    assert.equal(shown[r - 1].length, 80, `row ${r} holds 80 characters`);
    assert.equal(shown[r - 1], (TITLE[r] || "").padEnd(80), `row ${r}`);
  }
  for (let r = 1; r <= 25; ++r) {
    for (let c = 1; c <= 80; ++c) {
      const shownCell = await cell(page, r, c);
      assert.deepEqual(
        [shownCell.fg, shownCell.bg, shownCell.blink, shownCell.color, shownCell.background],
        [7, 0, false, "rgb(170, 170, 170)", "rgb(0, 0, 0)"],
        `row ${r} column ${c}`,
      );
    }
  }
  assert.deepEqual(await state(page), { state: "running", cursor: "23 1", program: "zervokant" });
  // The DOS underline cursor: in the cell's text colour, near its foot.
  const cursor = await page.$eval("#cursor", (e) => {
    const box = e.getBoundingClientRect();
    const cellBox = document.querySelector('#screen > [data-row="23"]').children[0].getBoundingClientRect();
    return { color: getComputedStyle(e).backgroundColor, left: box.left - cellBox.left, below: cellBox.bottom - box.bottom,
             height: box.height, cellHeight: cellBox.height, animation: getComputedStyle(e).animationName };
  });
  assert.equal(cursor.color, "rgb(170, 170, 170)");
  assert.equal(cursor.left, 0);
  assert.ok(cursor.height >= 1 && cursor.height <= cursor.cellHeight / 4, `height ${cursor.height}`);
  assert.ok(cursor.below > 0 && cursor.below <= cursor.cellHeight / 8 + 1, `${cursor.below} px above the cell's foot`);
  assert.equal(cursor.animation, "zk-cursor");
  assert.deepEqual(errors, []);
});

test("the shipped font draws every character of the title, the help pages and the end screen", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  const faces = await page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].map((f) => [f.family.replace(/"/g, ""), f.status]);
  });
  assert.deepEqual(faces, [["ZK Mono", "loaded"]]);
  const session = await page.createCDPSession();
  await session.send("DOM.enable");
  await session.send("CSS.enable");
  // The fonts that drew each row's text: the shipped one alone.
  async function fontsOfRows() {
    const { root } = await session.send("DOM.getDocument", { depth: -1 });
    const used = new Map();
    for (let r = 1; r <= 25; ++r) {
      const { nodeIds } = await session.send("DOM.querySelectorAll", { nodeId: root.nodeId, selector: `#screen > [data-row="${r}"] > span` });
      for (const nodeId of nodeIds) {
        const { fonts } = await session.send("CSS.getPlatformFontsForNode", { nodeId });
        for (const f of fonts) used.set(`${f.familyName}${f.isCustomFont ? " (shipped)" : ""}`, true);
      }
    }
    return [...used.keys()];
  }
  assert.deepEqual(await fontsOfRows(), ["DejaVu Sans Mono (shipped)"], "the title: box drawing and Greek capitals");
  await page.keyboard.press("Enter");
  await showsHelpPage(page, 1);
  assert.deepEqual(await fontsOfRows(), ["DejaVu Sans Mono (shipped)"], "help page 1: Greek with its accents");
  // The page's own end screen too: its texts keep to code page 737, all the font has.
  await ctrlC(page);
  await ctrlC(page);
  await shows(page, { 11: "Το πρόγραμμα τελείωσε." });
  assert.deepEqual(await fontsOfRows(), ["DejaVu Sans Mono (shipped)"], "the end screen");
  await session.detach();
  // Cells stand side by side with no gap, so the lines of the frame join.
  const gap = await page.evaluate(() => {
    const row = document.querySelector('#screen > [data-row="15"]');
    const a = row.children[0].getBoundingClientRect(), b = row.children[1].getBoundingClientRect();
    return b.left - a.right;
  });
  assert.equal(gap, 0);
  assert.deepEqual(errors, []);
});

const apart = (a, b) => a.right <= b.left + 0.01 || b.right <= a.left + 0.01 || a.bottom <= b.top + 0.01 || b.bottom <= a.top + 0.01;

test("whole-pixel cells scaled to the window at any size, keeping their shape, with no scroll bars", async () => {
  const sizes = [[1280, 720, 1], [800, 600, 1], [1920, 1080, 1], [640, 400, 1], [333, 777, 1], [1000, 700, 1.5],
                 [900, 500, 2], [1366, 768, 1.25], [390, 844, 3, "a phone"], [844, 390, 3, "a phone"]];
  for (const [width, height, deviceScaleFactor, phone] of sizes) {
    const viewport = { width, height, deviceScaleFactor, isMobile: Boolean(phone), hasTouch: Boolean(phone) };
    const { page } = await openGame(env, { viewport });
    await showsTitle(page);
    // In device pixels.
    const m = await page.evaluate(() => {
      const k = devicePixelRatio;
      const s = document.getElementById("screen").getBoundingClientRect();
      const c = document.querySelector("#screen > [data-row] > span").getBoundingClientRect();
      const d = document.documentElement;
      const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
      // Layout keeps positions in 1/64 of a CSS pixel and paints them snapped to device pixels.
      const round = (x) => (Math.abs(x * k - Math.round(x * k)) <= k / 64 ? Math.round(x * k) : x * k);
      return { sw: round(s.width), sh: round(s.height), cw: round(c.width), ch: round(c.height),
               left: round(s.left), top: round(s.top), scrollW: d.scrollWidth, scrollH: d.scrollHeight,
               cssW: d.clientWidth, cssH: d.clientHeight, w: Math.floor(d.clientWidth * k), h: Math.floor(d.clientHeight * k),
               side: parseFloat(getComputedStyle(document.body).getPropertyValue("--side-room")),
               below: parseFloat(getComputedStyle(document.body).getPropertyValue("--below-room")),
               screen: box(s), toggle: box(document.getElementById("pad-toggle").getBoundingClientRect()) };
    });
    const at = `${width}x${height} at ${deviceScaleFactor}${phone ? `, ${phone}` : ""}`;
    // The window as asked (a phone's layout viewport must not grow with the screen).
    assert.equal(m.cssW, width, at);
    assert.ok(Number.isInteger(m.left) && Number.isInteger(m.top), `${at}: placed at ${m.left},${m.top}`);
    assert.ok(Number.isInteger(m.cw) && Number.isInteger(m.ch), `${at}: cell ${m.cw}x${m.ch}`);
    assert.equal(m.sw, 80 * m.cw, at);
    assert.equal(m.sh, 25 * m.ch, at);
    assert.ok(m.sw <= m.w && m.sh <= m.h, `${at}: the screen fits`);
    // The shape the font gives a cell (about 1:2), to the pixel.
    const shapeWidth = (m.ch / (2433 / 2048)) * (1233 / 2048);
    assert.ok(m.cw <= shapeWidth && m.cw > shapeWidth - 1, `${at}: the cell's shape ${m.cw}x${m.ch}`);
    // As large as it can be beside or under the room the page keeps for its
    // toggle (or pad), which covers no cell.
    const widthFor = (h) => Math.floor((h / (2433 / 2048)) * (1233 / 2048));
    const largest = (w, h) => {
      let ch = Math.floor(h / 25);
      while (80 * widthFor(ch) > w) --ch;
      return ch;
    };
    const best = Math.max(largest(m.w - Math.round(m.side * deviceScaleFactor), m.h),
                          largest(m.w, m.h - Math.round(m.below * deviceScaleFactor)));
    assert.ok(m.ch >= best, `${at}: cells ${m.ch} high, ${best} would fit`);
    assert.ok(apart(m.toggle, m.screen), `${at}: the toggle over the screen`);
    assert.ok(m.scrollW <= m.cssW && m.scrollH <= m.cssH, `${at}: no scroll bars`);
    await page.close();
  }
});

test("a resized window rescales the screen at once, the cursor with it", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  const measure = () => page.evaluate(() => {
    const c = document.querySelector('#screen > [data-row="23"]').children[0].getBoundingClientRect();
    const k = document.getElementById("cursor").getBoundingClientRect();
    return { height: c.height, cursorLeft: k.left - c.left, cursorBelow: c.bottom - k.bottom };
  });
  const large = await measure();
  await page.setViewport({ width: 700, height: 400 });
  await page.waitForFunction((h) => document.querySelector("#screen > [data-row] > span").getBoundingClientRect().height !== h, {}, large.height);
  const small = await measure();
  assert.equal(large.height, 28, "1280x720: 25 rows of 28 pixels");
  assert.equal(small.height, 16, "700x400: 25 rows of 16 pixels");
  assert.equal(small.cursorLeft, 0);
  assert.ok(small.cursorBelow > 0 && small.cursorBelow < 3, `the cursor ${small.cursorBelow} px above the cell's foot`);
  assert.deepEqual(errors, []);
});

test("help pages forward and back with -, then the menu, then Enter into the setup", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await page.keyboard.press("Enter");
  await showsHelpPage(page, 1);
  await type(page, "-");  // on the first page "-" is just another key
  await showsHelpPage(page, 2);
  await type(page, "x");
  await showsHelpPage(page, 3);
  await type(page, "-");
  await showsHelpPage(page, 2);
  await page.keyboard.press("PageDown");
  await showsHelpPage(page, 3);
  await page.keyboard.press("ArrowDown");
  await showsHelpPage(page, 4);
  await type(page, "q");
  await showsMenu(page);
  // Typed, rubbed out with Left and Backspace, wiped with Esc: the line ends empty.
  await type(page, "12");
  await shows(page, { 15: "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ? 12" }, { cursor: "15 69" });
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("Backspace");
  await type(page, "ab");
  await page.keyboard.press("Escape");
  await showsMenu(page);
  await page.keyboard.press("Enter");
  await showsVariantQuestion(page);
  assert.deepEqual(errors, []);
});

test("while the game waits for a key no timer is set and nothing is drawn; its pauses are timers", async () => {
  const { page, errors } = await openGame(env, {
    async before(p) {
      await recordFrames(p);
      await p.evaluateOnNewDocument(() => {
        window.zkTimers = 0;
        for (const name of ["setTimeout", "setInterval", "requestAnimationFrame", "requestIdleCallback"]) {
          const original = window[name].bind(window);
          window[name] = (...args) => { ++window.zkTimers; return original(...args); };
        }
      });
    },
  });
  await showsTitle(page);
  const before = await page.evaluate(() => [window.zkTimers, window.zkFrames.length]);
  await new Promise((done) => setTimeout(done, 1500));
  const afterwards = await page.evaluate(() => [window.zkTimers, window.zkFrames.length]);
  assert.deepEqual(afterwards, before, "timers set, frames drawn");
  // The computer's pauses are timers, one a tick: the same counter sees them.
  await type(page, " ");
  await showsMenu(page);
  await page.keyboard.press("Enter");
  await answerSetup(page, { variant: "k", numbers: [1, 2] });
  await type(page, "2");
  await showsNumberQuestion(page);
  assert.ok((await page.evaluate(() => window.zkTimers)) >= 37 + 7, "the pause and the slide's ticks");
  assert.deepEqual(errors, []);
});
