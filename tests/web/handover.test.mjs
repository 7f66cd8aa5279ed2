// Menu "1" in the page: kestrima.prg starts afresh in the game's place, in
// the same page, from the module the game came in; its end leads to the end
// screen.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { cell, ctrlC, openGame, rows, startBrowser, state, type } from "./harness.mjs";
import { columns, shows, showsMenu, showsTitle } from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const ENDED = "Το πρόγραμμα τελείωσε.";
const RESTART = "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά.";

async function toMenu(page) {
  await showsTitle(page);
  await type(page, " ");
  await showsMenu(page);
}

test("menu 1 starts the analyser in the same page; its end, then a key, brings the game back", async () => {
  const { page, errors } = await openGame(env);
  await toMenu(page);
  await page.evaluate(() => { window.zkSamePage = true; });
  await type(page, "1\r");
  await shows(page, {
    21: "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:",
    22: "ΝΑ ΧΑΝΕΙ,    πατήστε 1",
    23: "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2",
  });
  assert.equal(await page.evaluate(() => window.zkSamePage), true, "no new page was loaded");
  assert.deepEqual(await state(page), { state: "running", cursor: "24 1", program: "kestrima.prg" });
  assert.equal((await rows(page))[0].trimEnd(), " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ");

  // 3, 4, 5 where the last mover wins: replace 3 by 1.
  await type(page, "2");
  await shows(page, { 21: "Πόσους αριθμούς έχει η θέση που θέλετε να αναλύσετε;", 22: "Από 1 μέχρι 18?" }, { cursor: "22 17" });
  await type(page, "3\r");
  for (const n of [3, 4, 5]) {
    await shows(page, { 22: `Αριθμός ${n - 2} ( Από 0 μέχρι 99 ) ?` }, { cursor: "22 32" });
    await type(page, `${n}\r`);
  }
  await shows(page, { 23: "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3" });
  const shown = await rows(page);
  assert.equal(shown[0].trimEnd(), columns([2, "Ο παίκτης που θα παίξει τελευταίος ΚΕΡΔΙΖΕΙ"], [51, " 64 32 16  8  4  2  1"]));
  assert.equal(shown[1].trimEnd(), columns([34, " 1 <-"], [40, " 3"], [51, "  0  0  0  0  0  1  1"]));
  assert.equal(shown[2].trimEnd(), columns([40, " 4"], [43, "->  6"], [51, "  0  0  0  0  1  0  0"]));
  assert.equal(shown[20].trimEnd(), "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.");
  const highlighted = await cell(page, 2, 35);
  assert.deepEqual([highlighted.ch, highlighted.fg, highlighted.bg], ["1", 0, 7]);

  await type(page, "2");
  await shows(page, { 11: ENDED, 12: RESTART }, { cursor: "hidden" });
  assert.equal((await state(page)).state, "ended");
  await type(page, "x");
  await showsTitle(page);
  assert.equal((await state(page)).program, "zervokant");
  assert.deepEqual(errors, []);
});

test("once the page has loaded it works offline: the hand-over, and the game started again after the end", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await page.setOfflineMode(true);
  await type(page, " ");
  await showsMenu(page);
  await type(page, "1\r");
  await shows(page, { 21: "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:" });
  assert.equal((await state(page)).program, "kestrima.prg");
  // Ctrl+Break works in the analyser too: it ends at its next output.
  await ctrlC(page);
  await type(page, "1");
  await shows(page, { 11: ENDED, 12: RESTART });
  await type(page, "x");
  await showsTitle(page);
  assert.deepEqual(errors, []);
});

test("keys typed after the menu's Enter go with the game: the analyser asks its first question", async () => {
  const { page, errors } = await openGame(env);
  await toMenu(page);
  // In one task, so that all three reach the game before it reads any: the
  // "2" would answer the analyser's first question.
  await page.evaluate(() => {
    for (const key of ["1", "Enter", "2"]) document.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
  });
  await shows(page, { 22: "ΝΑ ΧΑΝΕΙ,    πατήστε 1", 23: "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2" }, { cursor: "24 1" });
  assert.equal((await state(page)).program, "kestrima.prg");
  await type(page, "2");
  // Its next question's field empty: no key of the game's came with it.
  await shows(page, { 21: "Πόσους αριθμούς έχει η θέση που θέλετε να αναλύσετε;", 22: "Από 1 μέχρι 18?" }, { cursor: "22 17" });
  assert.deepEqual(errors, []);
});
