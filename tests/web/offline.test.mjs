// The installed page: after one visit the site runs with the network off, the
// hand-over included, the browser finds nothing against installing it, and a
// new build replaces the kept one only whole.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../web/serve.mjs";
import { SITE, openGame, rows, startBrowser, state, type } from "./harness.mjs";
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

// A copy of the site to change as a new build would, served on its own.
async function siteCopy() {
  const dir = mkdtempSync(join(tmpdir(), "zk-site-"));
  cpSync(SITE, dir, { recursive: true });
  const server = await serve(dir, 0);
  return { dir, server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Makes the copy a new build: page.js changed, the worker written again.
function rebuild(dir, mark) {
  appendFileSync(join(dir, "page.js"), `// ${mark}\n`);
  const root = fileURLToPath(new URL("../../web/", import.meta.url));
  execFileSync("cmake", [`-DSITE=${dir}`, `-DTEMPLATE=${join(root, "sw.js")}`, "-P", join(root, "service_worker.cmake")]);
}

const kept = (page) => page.evaluate(async () => caches.keys());

test("a new build is taken whole on the next visit; a site whose files are of two builds is not kept", async () => {
  const site = await siteCopy();
  try {
    let page = await env.browser.newPage();
    await page.goto(site.url);
    await showsTitle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const [first] = await kept(page);
    await page.close();

    rebuild(site.dir, "build two");
    page = await env.browser.newPage();
    await page.goto(site.url);
    await showsTitle(page);
    // The new build waits while this page, of the old one, is open.
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
    const both = await kept(page);
    assert.equal(both.length, 2);
    assert.ok(both.includes(first));
    assert.doesNotMatch(await page.evaluate(() => fetch("page.js").then((r) => r.text())), /build two/);
    await page.close();

    page = await env.browser.newPage();
    await page.goto(site.url);
    await showsTitle(page);
    const [second, ...others] = await kept(page);
    assert.notEqual(second, first);
    assert.deepEqual(others, []);
    assert.match(await page.evaluate(() => fetch("page.js").then((r) => r.text())), /build two/);

    // A file changed after the worker was written: the install fails and the
    // build that was kept stays.
    rebuild(site.dir, "build three");
    appendFileSync(join(site.dir, "runs.js"), "// not in the worker's list\n");
    const waiting = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker && worker.state !== "redundant") {
        await new Promise((done) => worker.addEventListener("statechange", () => worker.state === "redundant" && done()));
      }
      return registration.waiting !== null;
    });
    assert.equal(waiting, false);
    assert.deepEqual(await kept(page), [second]);
    assert.match(await page.evaluate(() => fetch("page.js").then((r) => r.text())), /build two/);
    await page.close();
  } finally {
    site.server.close();
    rmSync(site.dir, { recursive: true, force: true });
  }
});
