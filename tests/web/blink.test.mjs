// Blinking as the eye sees it: screenshots of the page while the game waits
// with the computer's blinking mark on the board.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, sleep, startBrowser, state, type } from "./harness.mjs";
import { answerSetup, goToSetup, shows, showsNumberQuestion } from "./driver.mjs";
import { decodePng } from "./png.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

test("the computer's blinking C shows in both phases while nothing else on the screen changes", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "x", numbers: [2, 3] });
  await type(page, "1");
  await showsNumberQuestion(page);
  // The result's beep flashes the frame: the shots begin once it is dark again.
  await page.evaluate(() => {
    const screen = document.getElementById("screen");
    new MutationObserver(() => { window.flashed ||= screen.classList.contains("flash"); })
      .observe(screen, { attributes: true, attributeFilter: ["class"] });
  });
  await type(page, "3\r1\r");
  await shows(page, { 21: "Λυπούμαι. Δεν προσέξατε πολύ.", 22: "Πατήστε ένα κουμπί για συνέχιση." }, { timeout: 9000 });
  await page.waitForFunction(() => window.flashed && !document.getElementById("screen").classList.contains("flash"));
  assert.equal((await state(page)).cursor, "hidden", "only the mark can blink");

  const screen = await page.$("#screen");
  const box = await screen.boundingBox();
  const mark = await page.$eval('#screen > [data-row="2"]', (row) => {
    const r = row.children[6].getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  assert.equal(await page.$eval('#screen > [data-row="2"]', (row) => row.children[6].textContent), "C");
  const inMark = (x, y) =>
    x >= mark.x - box.x && x < mark.x - box.x + mark.width && y >= mark.y - box.y && y < mark.y - box.y + mark.height;

  // Screenshots over three blink periods.
  const shots = [];
  for (let i = 0; i < 24; ++i) {
    shots.push(decodePng(await screen.screenshot({ type: "png" })));
    await sleep(60);
  }
  const first = shots[0];
  let shown = 0, hidden = 0;
  for (const shot of shots) {
    assert.equal(shot.width, first.width);
    let darkInMark = 0, changedOutside = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const i = (y * shot.width + x) * 4;
        const same = shot.pixels[i] === first.pixels[i] && shot.pixels[i + 1] === first.pixels[i + 1] &&
                     shot.pixels[i + 2] === first.pixels[i + 2];
        if (inMark(x, y)) {
          if (shot.pixels[i] < 85) ++darkInMark;  // the black C on light grey
        } else if (!same) {
          ++changedOutside;
        }
      }
    }
    assert.equal(changedOutside, 0, "pixels outside the mark changed");
    if (darkInMark > 10) ++shown;
    else if (darkInMark === 0) ++hidden;
  }
  assert.ok(shown > 0 && hidden > 0, `the C seen ${shown} times, its blank phase ${hidden} times`);
  assert.deepEqual(errors, []);
});
