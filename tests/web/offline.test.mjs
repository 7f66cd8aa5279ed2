// The installed page: after one visit the site runs with the network off, the
// hand-over included, the browser finds nothing against installing it, and a
// new build replaces the kept one only whole, on a reload, never in a game.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../web/serve.mjs";
import { SITE, ctrlC, siteFiles, openGame, rows, sleep, startBrowser, state, type } from "./harness.mjs";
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

// A copy of the site to change as a new build would, served on its own (an
// origin, and so a worker, of its own).
async function siteCopy() {
  const dir = mkdtempSync(join(tmpdir(), "zk-site-"));
  cpSync(SITE, dir, { recursive: true });
  const server = await serve(dir, 0);
  return { dir, server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The scripts a build marks: each tells, as it runs, which build it is of.
const MARKED = ["page.js", "zervokant.js"];

// Makes the copy the build `build`: its scripts marked, the worker written again.
function rebuild(dir, build) {
  for (const name of MARKED) {
    appendFileSync(join(dir, name), `\nglobalThis.zkMark?.(performance.timeOrigin, ${JSON.stringify(name)}, ${JSON.stringify(build)});\n`);
  }
  const root = fileURLToPath(new URL("../../web/", import.meta.url));
  execFileSync("cmake", [`-DSITE=${dir}`, `-DNAMES=${siteFiles(dir).join(",")}`, `-DTEMPLATE=${join(root, "sw.js")}`, "-P",
                         join(root, "service_worker.cmake")]);
}

// A page whose documents report, one entry each in `documents` (by their
// time origin, in order), the build of every marked script they run.
async function markedPage() {
  const page = await env.browser.newPage();
  const documents = new Map();
  await page.exposeFunction("zkMark", (origin, name, build) => {
    if (!documents.has(origin)) documents.set(origin, {});
    documents.get(origin)[name] = build;
  });
  return { page, documents };
}

const kept = (page) => page.evaluate(async () => caches.keys());
const origin = (page) => page.evaluate(() => performance.timeOrigin);
const last = (documents) => [...documents.values()].at(-1);

// No document ran scripts of two builds.
function eachOfOneBuild(documents) {
  for (const marks of documents.values()) assert.equal(new Set(Object.values(marks)).size, 1, JSON.stringify(marks));
}

async function activeWorker(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.active.state !== "activated") await new Promise((done) => setTimeout(done, 20));
  });
}

// Waits until a document of `build` has run each marked script.
async function runsBuild(page, documents, build) {
  const deadline = Date.now() + 10000;
  while (!MARKED.every((name) => last(documents)?.[name] === build)) {
    if (Date.now() > deadline) throw new Error(`no document of ${build}: ${JSON.stringify([...documents.values()])}`);
    await sleep(20);
  }
  await showsTitle(page);
}

// Runs `body` on a copy of the site built as "one", its worker active, in
// a page whose documents' builds are recorded; the copy goes afterwards.
async function onKeptSite(body) {
  const site = await siteCopy();
  try {
    rebuild(site.dir, "one");
    const { page, documents } = await markedPage();
    await page.goto(site.url);
    await runsBuild(page, documents, "one");
    await activeWorker(page);
    await body(site, page, documents);
    await page.close();
  } finally {
    if (site.server.listening) site.server.close();
    rmSync(site.dir, { recursive: true, force: true });
  }
}

// The state a new build's worker comes to after the page asks for an update:
// "installed" (waiting), "redundant" (its install failed), or what it was
// still in after `seconds`.
function updateOutcome(page, seconds = 10) {
  return page.evaluate(async (limit) => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing || registration.waiting;
    if (!worker) return "no new worker";
    if (worker.state !== "installing") return worker.state;
    return new Promise((done) => {
      setTimeout(() => done(`still ${worker.state} after ${limit} s`), limit * 1000);
      worker.addEventListener("statechange", () => worker.state !== "installing" && done(worker.state));
    });
  }, seconds);
}

// Whether the page's document changes within `ms` (a reload), watched from
// the test's side: a page reloading is not there to answer.
async function reloadsWithin(page, ms) {
  const before = await origin(page);
  await sleep(ms);
  return (await origin(page)) !== before;
}

test("a reload takes a new build whole: the page of the kept build reloads itself on its title once the new one is in", () => onKeptSite(async (site, page, documents) => {
  const [first] = await kept(page);

  // One reload: the page the worker keeps comes first, finds the new build
  // as it registers the worker, and hands over to it at rest. Two
  // documents, the second of the new build.
  rebuild(site.dir, "two");
  await page.reload();
  await runsBuild(page, documents, "two");
  assert.deepEqual([...documents.values()].map((marks) => marks["page.js"]), ["one", "one", "two"]);
  eachOfOneBuild(documents);
  const [second, ...others] = await kept(page);
  assert.notEqual(second, first);
  assert.deepEqual(others, []);

  // One reload a visit: a server whose builds alternate has a third build
  // installed and waiting for this page, at rest; it stays this document.
  rebuild(site.dir, "three");
  assert.equal(await updateOutcome(page), "installed");
  assert.equal(await reloadsWithin(page, 1000), false, "the reloaded page reloaded again for another build");
  assert.equal(documents.size, 3);
}));

test("a page at rest asks a new build to take over only once it holds its module", () => onKeptSite(async (site, page, documents) => {
  rebuild(site.dir, "two");
  // The next document's module is held on its way until zkRelease().
  const { identifier } = await page.evaluateOnNewDocument(() => {
    const original = window.fetch;
    let release;
    const held = new Promise((done) => { release = done; });
    window.zkRelease = release;
    window.fetch = (input, ...rest) =>
      (String(input).endsWith("zervokant.wasm") ? held.then(() => original(input, ...rest)) : original(input, ...rest));
  });
  await page.reload();
  await page.removeScriptToEvaluateOnNewDocument(identifier);
  // The new build waits for this page, which is on its title's way, at rest.
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting != null, { timeout: 10000 });
  assert.equal(await reloadsWithin(page, 1000), false, "the page asked for the new build before it held its module");
  await page.evaluate(() => window.zkRelease());
  await runsBuild(page, documents, "two");
  eachOfOneBuild(documents);
}));

test("a new build with a file of another build is not installed, and the kept one stays", () => onKeptSite(async (site, page) => {
  const kept1 = await kept(page);
  const settled = await origin(page);
  rebuild(site.dir, "two");
  appendFileSync(join(site.dir, "runs.js"), "// not in the worker's list\n");
  assert.equal(await updateOutcome(page), "redundant", "a worker whose runs.js is of another build must fail its install");
  assert.deepEqual(await kept(page), kept1);
  assert.equal(await origin(page), settled);
}));

test("with the server gone, the kept site opens at / and hands over to kestrima.prg", async () => {
  const site = await siteCopy();
  try {
    const { page, errors } = await openGame(env, { url: site.url });
    await showsTitle(page);
    await activeWorker(page);
    site.server.close();
    site.server.closeAllConnections();
    await page.goto(site.url);
    await showsTitle(page);
    assert.equal(await page.evaluate(() => fetch("not-kept").then(() => "served", () => "no server")), "no server");
    await type(page, " ");
    await showsMenu(page);
    await type(page, "1\r");
    await shows(page, { 22: "ΝΑ ΧΑΝΕΙ,    πατήστε 1", 23: "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2" });
    assert.equal((await state(page)).program, "kestrima.prg");
    // The one failed fetch is the probe's.
    assert.equal(errors.length, 1, errors.join("\n"));
    await page.close();
  } finally {
    if (site.server.listening) site.server.close();
    rmSync(site.dir, { recursive: true, force: true });
  }
});

test("a page in a game keeps its build, even once the new one has taken over; the end screen's key brings the new one; a second page open keeps it waiting", () => onKeptSite(async (site, page, documents) => {
  await page.reload();  // now a page of the kept site
  await runsBuild(page, documents, "one");
  await type(page, " ");
  await showsMenu(page);
  const playing = await origin(page);

  rebuild(site.dir, "two");
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    while (!registration.waiting) await new Promise((done) => setTimeout(done, 20));
  });
  assert.equal(await reloadsWithin(page, 300), false, "a page in a game was reloaded");
  // A second page at rest asks, and is refused while this one is open.
  const other = await markedPage();
  await other.page.goto(site.url);
  await runsBuild(other.page, other.documents, "one");
  assert.equal(await reloadsWithin(other.page, 500), false, "the new build took over with two pages open");
  assert.ok(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null));
  await other.page.close();

  // As if a key had started the game between the page's request and the
  // new worker's taking over: the game goes on, hand-over included, with
  // the modules of its own build.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const changed = new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", done));
    registration.waiting.postMessage("take-over");
    await changed;
  });
  await type(page, "1\r");
  await shows(page, { 22: "ΝΑ ΧΑΝΕΙ,    πατήστε 1", 23: "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2" });
  assert.equal((await state(page)).program, "kestrima.prg");
  assert.equal(await origin(page), playing);
  assert.deepEqual(last(documents), { "page.js": "one", "zervokant.js": "one" });

  await ctrlC(page);
  await ctrlC(page);
  await page.waitForFunction(() => document.getElementById("screen").dataset.state === "ended");
  assert.equal(await reloadsWithin(page, 300), false, "the end screen reloaded before a key");
  assert.equal(await origin(page), playing);
  await type(page, "x");
  await runsBuild(page, documents, "two");
  eachOfOneBuild(documents);
}));
