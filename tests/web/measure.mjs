// The web edition's figures for the README: the site's gzip size, the time
// to the first complete title, the page's CPU time while the game waits for
// a key, the cells a slide frame touches, the slide's length in ticks and a
// tap on the key pad to its echo on the screen.
// Run by `make measure-web` after a web build.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { SITE, openGame, siteFiles, recordFrames, sleep, startBrowser, type } from "./harness.mjs";
import {
  answerSetup, goToSetup, markFrames, shows, showsMenu, showsNumberQuestion, showsTitle, slideSteps, watchMark,
} from "./driver.mjs";

const TICK_MS = 1000 / 18.20648193359375;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function siteSize() {
  let raw = 0, gzip = 0;
  const files = [];
  // The build's own files and its worker: what a first visit fetches.
  for (const name of [...siteFiles(), "sw.js"].sort()) {
    const body = readFileSync(join(SITE, name));
    const packed = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gzip += packed;
    files.push(`${name} ${(packed / 1024).toFixed(1)} KB`);
  }
  console.log(`site: ${(raw / 1024).toFixed(1)} KB, ${(gzip / 1024).toFixed(1)} KB gzip (${files.join(", ")})`);
}

// The first visit in a browser context of its own (nothing kept: no cache,
// no service worker), or a visit after one (the site from the service worker).
async function firstTitle(env, firstVisit) {
  const frame = [], font = [];
  if (!firstVisit) {
    const { page } = await openGame(env);
    await showsTitle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
  }
  for (let i = 0; i < 11; ++i) {
    const context = firstVisit ? await env.browser.createBrowserContext() : env.browser.defaultBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await recordFrames(page);
    await page.goto(env.url);
    await showsTitle(page);
    const t = await page.evaluate(async () => {
      await document.fonts.ready;
      const entry = performance.getEntriesByType("resource").find((e) => e.name.endsWith("zk-mono.woff2"));
      return { frame: window.zkFrames[0].at, font: entry ? entry.responseEnd : 0 };
    });
    frame.push(t.frame);
    font.push(Math.max(t.frame, t.font));
    await page.close();
    if (firstVisit) await context.close();
  }
  console.log(`${firstVisit ? "first visit" : "a later visit (from the service worker)"}: title drawn: median ${median(frame).toFixed(0)} ms after navigation (min ${Math.min(...frame).toFixed(0)}, max ${Math.max(...frame).toFixed(0)}); with its font loaded: median ${median(font).toFixed(0)} ms`);
}

// CPU time (ms) of the browser and all its processes (renderers, GPU, ...).
function browserCpuMs(browser) {
  const root = browser.process().pid;
  const parents = new Map();
  const times = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => { for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === root) return true; return false; };
  let ticks = 0;
  for (const [pid, t] of times) if (inTree(pid)) ticks += t;
  return (ticks * 1000) / 100;  // USER_HZ
}

async function idleCpu(env, page, what) {
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const metrics = async () => Object.fromEntries((await session.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const before = await metrics();
  const cpuBefore = browserCpuMs(env.browser);
  await sleep(10000);
  const afterwards = await metrics();
  const cpu = browserCpuMs(env.browser) - cpuBefore;
  const ms = (name) => ((afterwards[name] - before[name]) * 1000).toFixed(1);
  console.log(`idle 10 s (${what}): script ${ms("ScriptDuration")} ms, all main-thread tasks ${ms("TaskDuration")} ms, style ${ms("RecalcStyleDuration")} ms, layout ${ms("LayoutDuration")} ms; all browser processes ${cpu.toFixed(0)} ms CPU`);
  await session.detach();
}

async function slide(env) {
  const { page } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "x", numbers: [2, 3] });
  await type(page, "1");
  await showsNumberQuestion(page);
  await type(page, "3\r");
  await sleep(200);
  await watchMark(page, "C");
  await type(page, "1\r");
  await shows(page, { 21: "Λυπούμαι. Δεν προσέξατε πολύ." }, { timeout: 9000 });
  const steps = slideSteps(await markFrames(page)).filter((s) => s.row === 2);
  const own = steps.slice(0, -1).map((s) => s.cells);
  const ticks = (steps.at(-1).at - steps[0].at) / TICK_MS;
  console.log(`computer's slide: ${steps.length} frames; cells per frame ${Math.min(...own)}..${Math.max(...own)} (the last frame comes with the result); first to last frame ${ticks.toFixed(2)} tick periods`);
  await idleCpu(env, page, "result screen, the blinking mark on the board, no cursor");
  await page.close();
}

// A tap on the pad of a phone (390x844 at 3) at the menu's line, a digit
// and then Backspace in turn: from the press to the changed row in the page,
// and to the frame that shows it.
async function tapToEcho(env) {
  const { page } = await openGame(env, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
  await showsTitle(page);
  await type(page, " ");
  await showsMenu(page);
  await page.evaluate(() => {
    window.zkTap = { down: 0, echo: null };
    document.getElementById("pad").addEventListener("pointerdown", (e) => { window.zkTap.down = e.timeStamp; }, true);
    new MutationObserver(() => {
      const dom = performance.now();
      requestAnimationFrame(() => { window.zkTap.echo = { dom, frame: performance.now() }; });
    }).observe(document.querySelector('#screen > [data-row="15"]'), { subtree: true, characterData: true, childList: true });
  });
  const dom = [], frame = [];
  for (let i = 0; i < 30; ++i) {
    const key = i % 2 === 0 ? 49 : 8;
    const at = await page.$eval(`#pad button[data-key="${key}"]`, (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
    await page.evaluate(() => { window.zkTap.echo = null; });
    await page.touchscreen.tap(...at);
    await page.waitForFunction(() => window.zkTap.echo !== null);
    const t = await page.evaluate(() => ({ dom: window.zkTap.echo.dom - window.zkTap.down, frame: window.zkTap.echo.frame - window.zkTap.down }));
    dom.push(t.dom);
    frame.push(t.frame);
    await sleep(50);
  }
  console.log(`a tap on the pad to its echo (30 taps, 390x844 at 3): in the page median ${median(dom).toFixed(1)} ms (max ${Math.max(...dom).toFixed(1)}), on the next frame median ${median(frame).toFixed(1)} ms (max ${Math.max(...frame).toFixed(1)})`);
  await page.close();
}

siteSize();
const env = await startBrowser();
try {
  await firstTitle(env, true);
  await firstTitle(env, false);
  const { page } = await openGame(env);
  await showsTitle(page);
  // After the load is done: the worker has kept the site.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(1000);
  await idleCpu(env, page, "title, the cursor blinking");
  // The same wait with the animations stopped: what the blinking costs the browser.
  await page.addStyleTag({ content: "* { animation: none !important; }" });
  await sleep(500);
  await idleCpu(env, page, "title, animations stopped");
  await page.close();
  for (let i = 0; i < Number(process.env.ZK_SLIDES || 3); ++i) await slide(env);
  await tapToEcho(env);
} finally {
  await env.close();
}
