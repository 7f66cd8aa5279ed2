// The cells' size at zooms and device pixel ratios that are not whole: taken
// from the window's exact size in device pixels, so that no pixel is lost.
import assert from "node:assert/strict";
import { test } from "node:test";

import { startBrowser } from "./harness.mjs";
import { showsTitle } from "./driver.mjs";

// The font's box-drawing span and advance (units of the em), as the page has them.
const BOX_SPAN = 2433 / 2048, ADVANCE = 1233 / 2048;
const widthFor = (h) => Math.max(1, Math.floor((h / BOX_SPAN) * ADVANCE));
const fits = (h, width, height) => 25 * h <= height && 80 * widthFor(h) <= width;

// The window's size in device pixels as the browser reports it, and the cells'
// size, once the page's window has the browser's `outer` height (the bounds
// asked for, snapped to device pixels) and no new size has come for two
// frames: the page's observer, made before this one, has then fitted the grid
// to the size reported last.
function measure(page, outer) {
  return page.evaluate((outer) => new Promise((done) => {
    let size = null, quiet = 0;
    const observer = new ResizeObserver(([entry]) => {
      size = entry.devicePixelContentBoxSize[0];
      quiet = 0;
    });
    observer.observe(document.documentElement, { box: "device-pixel-content-box" });
    const frame = () => {
      if (!size || window.outerHeight !== outer || ++quiet < 2) return requestAnimationFrame(frame);
      observer.disconnect();
      const style = getComputedStyle(document.getElementById("screen"));
      done({
        width: size.inlineSize, height: size.blockSize,
        cell: [parseInt(style.getPropertyValue("--cw"), 10), parseInt(style.getPropertyValue("--ch"), 10)],
      });
    };
    requestAnimationFrame(frame);
  }), outer);
}

// The zooms of 67, 90, 110, 150 and 175 %, and a ratio of 1.25, as device scale factors.
for (const factor of [0.67, 0.9, 1.1, 1.25, 1.5, 1.75]) {
  test(`at a ratio of ${factor} the cells are the largest whole ones the window holds, at every window size`, async () => {
    const env = await startBrowser({ args: [`--force-device-scale-factor=${factor}`, "--window-size=1000,700"], defaultViewport: null });
    try {
      const page = await env.browser.newPage();
      await page.goto(env.url);
      await showsTitle(page);
      const session = await page.createCDPSession();
      const { windowId } = await session.send("Browser.getWindowForTarget");
      for (let height = 600; height < 650; ++height) {
        await session.send("Browser.setWindowBounds", { windowId, bounds: { width: 1000, height } });
        const { bounds } = await session.send("Browser.getWindowBounds", { windowId });
        const { width: w, height: h, cell } = await measure(page, bounds.height);
        const [cw, ch] = cell;
        assert.ok(fits(ch, w, h) && cw === widthFor(ch), `${cw}x${ch} cells in ${w}x${h} device pixels`);
        assert.ok(!fits(ch + 1, w, h), `${cw}x${ch} cells in ${w}x${h} device pixels: ${ch + 1} would fit`);
      }
    } finally {
      await env.close();
    }
  });
}
