// While the page is still fetching the game's module: a key typed then is
// dropped, as a program started on a terminal finds its input emptied, and a
// second Ctrl+C ends the run at once rather than when the module comes.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { ctrlC, interceptRequests, openGame, startBrowser, state, type } from "./harness.mjs";
import { shows, showsHelpPage, showsTitle } from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const ENDED = { 11: "Το πρόγραμμα τελείωσε.", 12: "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά." };

// A page whose module is held on the way until `release()`; `asked` resolves
// once the page has asked for it, so its scripts have run.
async function heldModule() {
  let release, noteAsked;
  const held = new Promise((done) => { release = done; });
  const asked = new Promise((done) => { noteAsked = done; });
  const opened = await openGame(env, {
    before: (p) => interceptRequests(p, async (request) => {
      if (new URL(request.url()).pathname === "/zervokant.wasm") {
        noteAsked();
        await held;
      }
      request.continue();
    }),
  });
  await asked;
  return { ...opened, release };
}

// Resolves once the module's bytes have reached the page.
const moduleArrived = (page) => page.waitForFunction(
  () => performance.getEntriesByType("resource").some((e) => e.name.endsWith("/zervokant.wasm") && e.responseEnd > 0),
);

test("a key typed while the module loads is dropped: the title waits, and the next key shows help page 1", async () => {
  const { page, errors, release } = await heldModule();
  await type(page, "x");
  release();
  // The grid is made with the module's first frame.
  await page.waitForSelector('#screen > [data-row="25"]');
  await showsTitle(page);
  await page.keyboard.press("Enter");
  await showsHelpPage(page, 1);
  assert.deepEqual(errors, []);
});

test("Ctrl+C twice while the module loads ends the run at once; the module's arrival starts nothing", async () => {
  const { page, errors, release } = await heldModule();
  await ctrlC(page);
  await ctrlC(page);
  await shows(page, ENDED, { cursor: "hidden" });
  release();
  await moduleArrived(page);
  // Past the time the module takes to show its title on this machine.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
  await shows(page, ENDED, { cursor: "hidden" });
  assert.equal((await state(page)).state, "ended");
  await type(page, "x");
  await showsTitle(page);
  assert.deepEqual(errors, []);
});
