// axe-core over the page: no violation of WCAG 2.1 A or AA on the title, a
// setup question, the person's turn with the analysis, the analyser's
// result and the end screen, on a phone (the pad and the copy on view) and
// on a desktop.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { after, before, test } from "node:test";

import { openGame, startBrowser, type } from "./harness.mjs";
import { answerSetup, goToSetup, shows, showsMenu, showsNumberQuestion, showsTitle } from "./driver.mjs";

const AXE = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const WCAG21_A_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

async function violations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(
    (tags) => window.axe.run(document, { runOnly: { type: "tag", values: tags } }).then((r) => r.violations),
    WCAG21_A_AA,
  );
  return found.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
}

for (const [what, viewport] of [
  ["a phone", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ["a desktop", { width: 1280, height: 720 }],
]) {
  test(`axe-core finds no WCAG 2.1 A or AA violation on ${what}`, async () => {
    const { page, errors } = await openGame(env, { viewport });
    await showsTitle(page);
    assert.deepEqual(await violations(page), [], "the title");
    await goToSetup(page);
    assert.deepEqual(await violations(page), [], "the variant question");
    await answerSetup(page, { variant: "k", numbers: [1, 2] });
    await type(page, "1");
    await showsNumberQuestion(page);
    await type(page, "A\r");
    await showsNumberQuestion(page, false);
    assert.deepEqual(await violations(page), [], "the person's turn with the analysis");

    // Leaving mid-game asks first: the test says yes.
    page.once("dialog", (dialog) => dialog.accept());
    await page.reload();
    await showsTitle(page);
    await type(page, " ");
    await showsMenu(page);
    await type(page, "1\r");
    await type(page, "2");
    await type(page, "2\r3\r4\r");
    await shows(page, { 23: "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3" });
    assert.deepEqual(await violations(page), [], "the analyser's result");
    await type(page, "2");
    await shows(page, { 11: "Το πρόγραμμα τελείωσε." });
    assert.deepEqual(await violations(page), [], "the end screen");
    assert.deepEqual(errors, []);
  });
}
