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

// The window's size in device pixels as the browser reports it, and the cells' size.
function measure(page) {
  return page.evaluate(() => new Promise((done) => {
    const observer = new ResizeObserver(([entry]) => {
      observer.disconnect();
      const size = entry.devicePixelContentBoxSize[0];
      const style = getComputedStyle(document.getElementById("screen"));
      requestAnimationFrame(() => done({
        width: size.inlineSize, height: size.blockSize,
        cell: [parseInt(style.getPropertyValue("--cw"), 10), parseInt(style.getPropertyValue("--ch"), 10)],
      }));
    });
    observer.observe(document.documentElement, { box: "device-pixel-content-box" });
  }));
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
        const { width: w, height: h, cell } = await measure(page);
        const [cw, ch] = cell;
        assert.ok(fits(ch, w, h) && cw === widthFor(ch), `${cw}x${ch} cells in ${w}x${h} device pixels`);
        assert.ok(!fits(ch + 1, w, h), `${cw}x${ch} cells in ${w}x${h} device pixels: ${ch + 1} would fit`);
      }
    } finally {
      await env.close();
    }
  });
}
