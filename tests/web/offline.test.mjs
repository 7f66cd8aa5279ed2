// The installed page: after one visit the site runs with the network off, the
// hand-over included, and the browser finds nothing against installing it.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, rows, startBrowser, state, type } from "./harness.mjs";
import { shows, showsMenu, showsTitle } from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

test("after one visit a reload offline shows the title and hands over to kestrima.prg; no installability errors", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  // The whole site is kept once the worker is active.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.active.state !== "activated") await new Promise((done) => setTimeout(done, 20));
  });
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  await session.detach();

  await page.setOfflineMode(true);
  await page.reload();
  await showsTitle(page);
  assert.equal(await page.evaluate(() => fetch("not-kept").then(() => "online", () => "offline")), "offline");
  await type(page, " ");
  await showsMenu(page);
  await type(page, "1\r");
  await shows(page, { 22: "ΝΑ ΧΑΝΕΙ,    πατήστε 1", 23: "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2" });
  assert.equal((await state(page)).program, "kestrima.prg");
  assert.equal((await rows(page))[0].trimEnd(), " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ");
  // The one failed fetch is the probe's: every file of the site came from the worker.
  assert.equal(errors.length, 1, errors.join("\n"));
  assert.match(errors[0], /ERR_INTERNET_DISCONNECTED/);
});
