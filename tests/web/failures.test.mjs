// When the page cannot run a program it says so, in Greek, on the end screen:
// a module the browser will not instantiate, a page opened from a file, a
// browser without JavaScript.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { join } from "node:path";

import { SITE, interceptRequests, openGame, rows, startBrowser, state, type } from "./harness.mjs";
import { showsTitle } from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// A valid WebAssembly module that imports a function no page provides.
const MISSING_IMPORT = Buffer.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // magic, version 1
  0x01, 0x04, 0x01, 0x60, 0x00, 0x00,  // types: () -> ()
  0x02, 0x12, 0x01, 0x03, 0x65, 0x6e, 0x76, 0x0a, ...Buffer.from("zk_missing"), 0x00, 0x00,  // import env.zk_missing
]);

test("a module with a missing import: a Greek message, the end state, and a key that restarts", async () => {
  let broken = true;
  const { page, errors } = await openGame(env, {
    before: (p) => interceptRequests(p, (request) => {
      if (broken && request.url().endsWith("/zervokant.wasm")) {
        request.respond({ status: 200, contentType: "application/wasm", body: MISSING_IMPORT });
      } else {
        request.continue();
      }
    }),
  });
  await page.waitForFunction(() => document.getElementById("screen").dataset.state === "ended");
  const shown = (await rows(page)).map((r) => r.trimEnd()).filter((r) => r);
  assert.match(shown[0], /^zervokant: δεν ήταν δυνατό να ξεκινήσει/);
  assert.ok(shown.includes("Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά."), shown.join("\n"));
  assert.ok(errors.some((e) => /zk_missing|LinkError|import/i.test(e)), errors.join("\n"));
  broken = false;
  await type(page, "x");
  await showsTitle(page);
  assert.equal((await state(page)).state, "running");
});

test("a module that cannot be fetched or compiled: its Greek reason on the end screen, the browser's error reported", async () => {
  const cases = [
    // [what, file, response, the end screen's first line, the reported error]
    ["the module missing", "zervokant.wasm", { status: 404, body: "" }, /^zervokant: δεν ήταν δυνατό να φορτωθεί/, /zervokant\.wasm: HTTP 404/],
    ["the glue missing", "zervokant.js", { status: 404, body: "" }, /^zervokant: δεν ήταν δυνατό να φορτωθεί/, /zervokant: fetch:.*(import|fetch)/i],
    ["no WebAssembly", "zervokant.wasm", { status: 200, contentType: "application/wasm", body: "not a module" }, /^zervokant: ο κώδικάς του δεν είναι έγκυρος/, /CompileError/],
  ];
  for (const [what, file, answer, shownLine, reported] of cases) {
    const { page, errors } = await openGame(env, {
      before: (p) => interceptRequests(p, (request) => {
        if (new URL(request.url()).pathname === `/${file}`) request.respond(answer);
        else request.continue();
      }),
    });
    await page.waitForFunction(() => document.getElementById("screen").dataset.state === "ended");
    const shown = (await rows(page)).map((r) => r.trimEnd()).filter((r) => r);
    assert.match(shown[0], shownLine, what);
    assert.ok(errors.some((e) => reported.test(e)), `${what}: ${errors.join("\n")}`);
    await page.close();
  }
});

test("an error no one catches while the game runs ends its run with a Greek message", async () => {
  const { page } = await openGame(env);
  await showsTitle(page);
  await page.evaluate(() => setTimeout(() => { throw new Error("lost"); }));
  await page.waitForFunction(() => document.getElementById("screen").dataset.state === "ended");
  assert.equal((await rows(page))[10].trimEnd(), "zervokant: σταμάτησε από σφάλμα στην εκτέλεσή του.");
  await type(page, "x");
  await showsTitle(page);
});

test("opened from a file, the page says it must be served over HTTP, and how", async () => {
  const page = await env.browser.newPage();
  await page.goto(pathToFileURL(join(SITE, "index.html")).href);
  const notice = await page.$eval("#from-file", (e) => ({ shown: e.checkVisibility(), text: e.textContent }));
  assert.ok(notice.shown);
  assert.match(notice.text, /από αρχείο.*https?:\/\//s);
  assert.equal((await state(page)).state, "ended");
  await page.close();
});

test("without JavaScript the page says it needs it", async () => {
  const page = await env.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(env.url);
  const text = await page.evaluate(() => document.body.innerText);
  assert.match(text, /χρειάζεται JavaScript/);
  assert.doesNotMatch(text, /δεν παίζεται από αρχείο/);
  await page.close();
});
