// The browser tests' common ground: the site served from the web build, the
// system's chromium driven by puppeteer-core, and helpers that read the
// screen through the page's row elements.
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

import { serve } from "../../web/serve.mjs";

// The site of the web build: $ZK_WEB_SITE, or build-web/site of this tree.
export const SITE = process.env.ZK_WEB_SITE
  ? resolve(process.env.ZK_WEB_SITE)
  : fileURLToPath(new URL("../../build-web/site", import.meta.url));

// The files of the site's build, as its worker lists them (sw.js aside).
export function siteFiles(site = SITE) {
  const listed = /const FILES = (\{[^}]*\})/.exec(readFileSync(join(site, "sw.js"), "utf8"));
  if (!listed) throw new Error(`${site}/sw.js lists no files`);
  return Object.keys(JSON.parse(listed[1].replace(/,\s*\}$/, "}")));
}

// The browser: $CHROMIUM, or the first chromium found on the PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on the PATH; set CHROMIUM to its program");
}

// Starts the server and the browser; `close` ends both. `args` go to the
// browser as well; `defaultViewport: null` leaves pages the window's size.
export async function startBrowser({ args: extra = [], defaultViewport } = {}) {
  const server = await serve(SITE, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), "zk-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--autoplay-policy=user-gesture-required",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  args.push(...extra);
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true, defaultViewport });
  return {
    browser,
    url,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A new page on the site, its console errors collected in `errors`.
export async function openGame(env, { width = 1280, height = 720, viewport, before, url = env.url } = {}) {
  const page = await env.browser.newPage();
  await page.setViewport(viewport || { width, height });
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  if (before) await before(page);
  await page.goto(url);
  return { page, errors };
}

// Before the page loads: records in window.zkFrames, from the first, each
// batch of changes to the screen's cells (one a frame) and when it was seen.
// The shipped page keeps no figures of its own.
export async function recordFrames(page) {
  await page.evaluateOnNewDocument(() => {
    window.zkFrames = [];
    new MutationObserver((records) => {
      const touched = new Set();
      for (const r of records) {
        let e = r.target.nodeType === Node.TEXT_NODE ? r.target.parentNode : r.target;
        while (e && e.parentElement && !("row" in e.parentElement.dataset)) e = e.parentElement;
        if (e && e.parentElement) touched.add(e);
      }
      if (touched.size) window.zkFrames.push({ at: performance.now(), cells: touched.size });
    }).observe(document, { subtree: true, characterData: true, childList: true, attributes: true, attributeFilter: ["class"] });
  });
}

// Answers the page's requests through `handler(request)`, which responds or
// continues each; the site's service worker is bypassed, or it would answer
// them from its cache unseen.
export async function interceptRequests(page, handler) {
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on("request", handler);
}

export async function rows(page) {
  return page.$$eval("#screen > [data-row]", (elements) => elements.map((e) => e.textContent));
}

export async function screenText(page) {
  return (await rows(page)).join("\n");
}

// Waits until some row matches `pattern` (a string or RegExp); returns its number.
export async function waitForText(page, pattern, timeout = 5000) {
  const source = pattern instanceof RegExp ? pattern.source : pattern.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const handle = await page.waitForFunction(
    (src) => {
      const re = new RegExp(src);
      const found = [...document.querySelectorAll("#screen > [data-row]")].find((e) => re.test(e.textContent));
      return found ? Number(found.dataset.row) : 0;
    },
    { timeout },
    source,
  );
  return handle.jsonValue();
}

// The cell at row, column (1-based): its character and colours as classes say.
export async function cell(page, row, column) {
  return page.evaluate(
    (r, c) => {
      const e = document.querySelector(`#screen > [data-row="${r}"]`).children[c - 1];
      const cls = e.className.split(" ");
      const fg = Number(cls.find((x) => /^f\d+$/.test(x)).slice(1));
      const bg = Number(cls.find((x) => /^b\d+$/.test(x)).slice(1));
      const style = getComputedStyle(e);
      return { ch: e.textContent, fg, bg, blink: cls.includes("k"), color: style.color, background: style.backgroundColor };
    },
    row,
    column,
  );
}

export async function state(page) {
  return page.$eval("#screen", (e) => ({ state: e.dataset.state, cursor: e.dataset.cursor, program: e.dataset.program }));
}

// Types text with the keyboard: each character a key of the Latin layout.
export async function type(page, text) {
  for (const ch of text) {
    if (ch === "\r" || ch === "\n") await page.keyboard.press("Enter");
    else await page.keyboard.type(ch);
  }
}

// Sends one key through the debugging protocol, as a keyboard layout that
// types `key` would (puppeteer's own keyboard cannot type Greek).
export async function sendKey(page, key) {
  const session = await page.createCDPSession();
  await session.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, unmodifiedText: key });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key });
  await session.detach();
}

export async function ctrlC(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Control");
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Resolves once the page has painted two frames since the call (it has taken
// what came before and drawn what it made of it), and `ms` more of its own
// time have passed: the window in which an event that must not come would.
export function settle(page, ms = 300) {
  return page.evaluate(
    (wait) => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, wait)))),
    ms,
  );
}
