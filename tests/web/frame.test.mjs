// The screen's frame and its cells as the eye and the hand meet them: a beep
// seen as a flash of the frame, the focus ring on view at every window size,
// a drag selection that copies lines, and a pinch zoom without seams.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, rows, startBrowser, type } from "./harness.mjs";
import { answerSetup, goToSetup, showsNumberQuestion, showsTitle, showsVariantQuestion } from "./driver.mjs";
import { decodePng } from "./png.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// Records, from now on, each time the frame lights and what moves while it is lit.
async function watchFlash(page) {
  await page.evaluate(() => {
    window.flashes = [];
    const screen = document.getElementById("screen");
    new MutationObserver(() => {
      if (!screen.classList.contains("flash")) return;
      window.flashes.push({
        opacity: getComputedStyle(screen, "::after").opacity,
        moving: document.getAnimations().map((a) => a.animationName),
      });
    }).observe(screen, { attributes: true, attributeFilter: ["class"] });
  });
}

for (const reduced of [false, true]) {
  test(`a refused answer flashes the screen's frame${reduced ? ", still, when asked for less motion" : ""}`, async () => {
    const { page, errors } = await openGame(env, {
      async before(p) {
        if (reduced) await p.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
      },
    });
    await goToSetup(page);
    await showsVariantQuestion(page);
    await watchFlash(page);
    // A key the question does not offer: refused with a beep.
    await type(page, "7");
    await page.waitForFunction(() => window.flashes.length > 0, { timeout: 5000 });
    const [flash] = await page.evaluate(() => window.flashes);
    if (reduced) {
      assert.deepEqual(flash, { opacity: "1", moving: [] });
    } else {
      assert.ok(flash.moving.includes("zk-flash"), `moving: ${flash.moving}`);
    }
    // No cell took part: every cell of the question keeps its colours.
    const classes = await page.$$eval("#screen > [data-row] > span", (cells) => new Set(cells.map((c) => c.className)).size);
    assert.equal(classes, 1, "the cells stay light grey on black");
    // The frame goes dark again.
    await page.waitForFunction(() => !document.getElementById("screen").classList.contains("flash"), { timeout: 5000 });
    assert.deepEqual(errors, []);
  });
}

test("the focus ring is on view where the screen fills the window (1280x800, 1440x900) and where it does not", async () => {
  for (const [width, height] of [[1280, 800], [1440, 900], [1280, 720]]) {
    const { page, errors } = await openGame(env, { width, height });
    await showsTitle(page);
    const ring = await page.$eval("#screen", (e) => {
      const style = getComputedStyle(e), box = e.getBoundingClientRect();
      const out = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
      return { style: style.outlineStyle, left: box.left - out, top: box.top - out, right: box.right + out, bottom: box.bottom + out };
    });
    const at = `${width}x${height}`;
    assert.equal(ring.style, "solid", `${at}: a ring`);
    assert.ok(ring.left >= 0 && ring.top >= 0 && ring.right <= width && ring.bottom <= height, `${at}: ${JSON.stringify(ring)}`);
    await page.close();
    assert.deepEqual(errors, []);
  }
});

test("a drag over the grid selects whole rows' characters: the selection's text is a line per row", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  // From the left edge of row 20's column 25 to the right edge of row 22's column 40.
  const at = (row, column, side) => page.$eval(`#screen > [data-row="${row}"]`, (e, c, s) => {
    const r = e.children[c - 1].getBoundingClientRect();
    return { x: r.left + r.width * s, y: r.top + r.height / 2 };
  }, column, side);
  const from = await at(20, 25, 0.2), to = await at(22, 40, 0.8);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
  const shown = await rows(page);
  const selected = await page.evaluate(() => getSelection().toString());
  assert.deepEqual(selected.split("\n").map((l) => l.trimEnd()),
                   [shown[19].slice(24).trimEnd(), shown[20].trimEnd(), shown[21].slice(0, 40).trimEnd()]);
  assert.deepEqual(errors, []);
});

test("pinched to 2.5 times, highlighted cells side by side show no seam between them", async () => {
  const { page, errors } = await openGame(env, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
  await goToSetup(page);
  await answerSetup(page, { variant: "k", numbers: [12, 34] });
  await type(page, "1");
  await showsNumberQuestion(page);
  // A run of blank highlighted cells on the header bar: nothing but its colour between them.
  const run = await page.$$eval('#screen > [data-row="1"] > span', (cells) => {
    for (let i = 0; i + 6 <= cells.length; ++i) {
      const six = cells.slice(i, i + 6);
      if (six.every((c) => c.classList.contains("b7") && c.textContent === " ")) return i + 1;
    }
    return 0;
  });
  assert.ok(run > 0, "the header bar has blank highlighted cells");
  // The focus ring elsewhere: only the cells are painted there.
  await page.evaluate(() => document.activeElement.blur());
  const session = await page.createCDPSession();
  await session.send("Emulation.setPageScaleFactor", { pageScaleFactor: 2.5 });
  const box = await page.$eval('#screen > [data-row="1"]', (e, first) => {
    const a = e.children[first - 1].getBoundingClientRect(), b = e.children[first + 4].getBoundingClientRect();
    return { x: a.left, y: a.top, width: b.right - a.left, height: a.height };
  }, run);
  // The middle of the run, off the bar's edges, as painted at that zoom.
  const shot = decodePng(await page.screenshot({
    clip: { x: box.x + 1, y: box.y + box.height / 4, width: box.width - 2, height: box.height / 2, scale: 2.5 },
    captureBeyondViewport: true,
  }));
  const off = [];
  for (let i = 0; i < shot.pixels.length; i += 4) {
    const [r, g, b] = shot.pixels.subarray(i, i + 3);
    if (r !== 170 || g !== 170 || b !== 170) off.push([r, g, b]);
  }
  await session.send("Emulation.setPageScaleFactor", { pageScaleFactor: 1 });
  await session.detach();
  assert.ok(shot.width > 100, `a shot ${shot.width} wide`);
  assert.deepEqual(off.slice(0, 5), [], `${off.length} pixels of another colour`);
  assert.deepEqual(errors, []);
});
