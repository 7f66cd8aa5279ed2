// Ctrl+C as Ctrl+Break in the page: the stop request acted on at the next
// output, a second Ctrl+C ending at once, the end screen, and a key that
// starts the game again.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { ctrlC, openGame, rows, settle, startBrowser, state, type } from "./harness.mjs";
import { answerSetup, goToSetup, shows, showsHelpPage, showsMenu, showsTitle } from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

export const ENDED = {
  11: "Το πρόγραμμα τελείωσε.",
  12: "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά.",
};

async function showsEnd(page) {
  const expected = {};
  for (let r = 1; r <= 25; ++r) expected[r] = ENDED[r] || "";
  await shows(page, expected, { cursor: "hidden" });
  assert.equal((await state(page)).state, "ended");
}

test("Ctrl+C waits for a key at the help page; the key ends the program; another key starts the game anew", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await page.keyboard.press("Enter");
  await showsHelpPage(page, 1);
  await ctrlC(page);
  await settle(page);
  await showsHelpPage(page, 1);  // nothing printed yet, so nothing stopped
  assert.equal((await state(page)).state, "running");
  await type(page, "x");
  await showsEnd(page);
  // Keys that type nothing do not restart it.
  await page.keyboard.press("Shift");
  await settle(page);
  assert.equal((await state(page)).state, "ended");
  await type(page, "z");
  await showsTitle(page);
  assert.deepEqual(await state(page), { state: "running", cursor: "23 1", program: "zervokant" });
  // A fresh run: its stop request starts clear, and the game goes on as before.
  await type(page, " ");
  await showsMenu(page);
  assert.deepEqual(errors, []);
});

test("a second Ctrl+C while the stop request waits ends the program at once", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await ctrlC(page);
  await settle(page);
  assert.equal((await state(page)).state, "running");
  await ctrlC(page);
  await showsEnd(page);
  await page.keyboard.press("Enter");
  await showsTitle(page);
  assert.deepEqual(errors, []);
});

test("Ctrl+C during a line being typed: the line goes on, and its Enter leads to the end", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await type(page, " ");
  await showsMenu(page);
  await ctrlC(page);
  await type(page, "7");
  await shows(page, { 15: "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ? 7" });
  assert.equal((await state(page)).state, "running");
  await page.keyboard.press("Enter");
  await showsEnd(page);
  assert.ok((await rows(page)).every((r) => r.length === 80));
  assert.deepEqual(errors, []);
});

test("keys typed during the computer's move go with the program Ctrl+C Ctrl+C ends: the new game shows its title", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "k", numbers: [1, 2] });
  await type(page, "2");  // the computer moves first: its mark slides for about two seconds
  await page.waitForFunction(() => [...document.querySelectorAll("#screen > [data-row] > .k")].some((e) => e.textContent === "C"));
  await type(page, "\r\r \r1\r");  // enough to page through the title and into the menu
  await ctrlC(page);
  await ctrlC(page);
  await showsEnd(page);
  await type(page, "z");
  await showsTitle(page);
  // None of those keys is left for it: the next key shows help page 1.
  await page.keyboard.press("Enter");
  await showsHelpPage(page, 1);
  assert.deepEqual(errors, []);
});
