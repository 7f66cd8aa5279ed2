// The page opened from a file, where nothing of the game can run: a notice
// for a player, readable on a phone, with nothing around it that does nothing.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { SITE, startBrowser } from "./harness.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

test("from a file, on a phone, the notice alone says where to open the game, whole and readable", async () => {
  const page = await env.browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(pathToFileURL(join(SITE, "index.html")).href);
  const seen = await page.evaluate(() => {
    const notice = document.getElementById("from-file");
    const r = notice.getBoundingClientRect();
    return {
      text: notice.textContent,
      px: parseFloat(getComputedStyle(notice).fontSize),
      box: { left: r.left, right: r.right },
      width: document.documentElement.clientWidth,
      scrollWidth: document.documentElement.scrollWidth,
      others: ["pad-toggle", "screen", "copy"].filter((id) => document.getElementById(id).checkVisibility()),
    };
  });
  assert.match(seen.text, /http:\/\/ ή https:\/\//);
  // Words for a player: no build command, no address of a developer's machine.
  assert.doesNotMatch(seen.text, /make|127\.0\.0\.1|HTTP/);
  assert.ok(seen.px >= 18, `${seen.px} px`);
  assert.ok(seen.box.left >= 0 && seen.box.right <= seen.width && seen.scrollWidth <= seen.width, JSON.stringify(seen));
  assert.deepEqual(seen.others, [], "nothing else on view");
  await page.close();
});
