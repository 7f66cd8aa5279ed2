// The page for those who do not read the grid: the readable copy of the
// question on a phone, and what a screen reader finds: the rows as lines,
// the live region, the key element's name, the focus, and no motion when
// asked for none.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, rows, sendKey, startBrowser, type } from "./harness.mjs";
import {
  answerSetup, goToSetup, shows, showsReplacementQuestion, showsWhoMovesFirst, showsHelpPage, showsMenu, showsNumberQuestion, showsTitle, showsVariantQuestion,
} from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The copy's lines as shown, once they read as expected (it follows the screen).
async function showsCopy(page, expected) {
  try {
    await page.waitForFunction(
      (want) => JSON.stringify([...document.getElementById("copy").children].map((e) => e.textContent.trim())) === want,
      { timeout: 5000 },
      JSON.stringify(expected),
    );
  } catch {
    const shown = await page.$eval("#copy", (e) => [...e.children].map((c) => c.textContent.trim()));
    assert.deepEqual(shown, expected);
  }
  const sizes = await page.$$eval("#copy > div", (lines) => lines.map((e) => parseFloat(getComputedStyle(e).fontSize)));
  for (const size of sizes) assert.ok(size >= 16, `the copy at ${size} px`);
}

const NUMBER_QUESTION = "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?";

test("the readable copy: the cursor's row with the answer typed so far, and the rows of its question", async () => {
  const { page, errors } = await openGame(env, { viewport: PHONE });
  await showsTitle(page);
  await showsCopy(page, ["Για οδηγίες πατήστε <ENTER>.", "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."]);
  // A help page's text runs down to its offer: only the offer.
  await type(page, "\r");
  await showsHelpPage(page, 1);
  await showsCopy(page, ["Για την επόμενη σελίδα πατήστε ένα κουμπί."]);
  await type(page, " ");
  await showsHelpPage(page, 2);
  await showsCopy(page, ["Για την προηγούμενη σελίδα πατήστε -", "Για την επόμενη σελίδα πατήστε άλλο κουμπί."]);
  await type(page, "  ");
  await showsHelpPage(page, 4);
  await type(page, " ");
  await showsMenu(page);
  // The Ctrl+Break notice above lies apart.
  await type(page, "12");
  await showsCopy(page, ["Πατήστε ΕΝΤΕΡ για το παιχνίδι", "ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ? 12"]);
  await type(page, "\b\b\r");
  await showsVariantQuestion(page);
  await showsCopy(page, ["Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:", "ΝΑ ΧΑΝΕΙ, πατήστε 1",
                         "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"]);
  // The board of 18 numbers reaches the banner's row 20, just above the dialog.
  const numbers = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18];
  await answerSetup(page, { variant: "k", numbers });
  await type(page, "1");
  await showsNumberQuestion(page);
  await showsCopy(page, [NUMBER_QUESTION, "Αν θέλετε ανάλυση δώστε Α", "Αν θέλετε νέο παιχνίδι δώστε Ν"]);
  await type(page, "A\r");
  await showsNumberQuestion(page, false);
  await showsCopy(page, [NUMBER_QUESTION, "Αν θέλετε νέο παιχνίδι δώστε Ν"]);
  await sendKey(page, "Ν");
  await type(page, "\r");
  await shows(page, { 21: "Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1" });
  await showsCopy(page, ["Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1", "Για νέα αφετηρία πατήστε 2"]);
  assert.deepEqual(errors, []);
});

test("the readable copy in the analyser: its result with the choice that follows, and the end screen", async () => {
  const { page: p, errors } = await openGame(env, { viewport: PHONE });
  await showsTitle(p);
  await type(p, " ");
  await showsMenu(p);
  await type(p, "1\r");
  await showsVariantQuestion(p);
  await type(p, "2");
  await showsCopy(p, ["Πόσους αριθμούς έχει η θέση που θέλετε να αναλύσετε;", "Από 1 μέχρι 18?"]);
  await type(p, "3\r3\r4\r5\r");
  await showsCopy(p, [
    "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.",
    "Κερδίζουν τα <- (αφήνουν XOR 0). Το -> δείχνει την τιμή που θα χρειαζόταν.",
    "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3",
  ]);
  await type(p, "3");
  await showsCopy(p, ["Ποιον αριθμό θέλετε να αλλάξετε; Δώστε τη σειρά του, από πάνω προς τα κάτω.", "Σειρά ( Από 1 μέχρι 3 ) ?"]);
  await type(p, "1\r");
  await showsCopy(p, ["Ο αριθμός της σειράς 1 είναι τώρα 3", "Νέα τιμή ( Από 0 μέχρι 99 ) ?"]);
  await type(p, "0\r2");
  await showsCopy(p, ["Το πρόγραμμα τελείωσε.", "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά."]);
  assert.deepEqual(errors, []);
});

// The accessibility tree as a screen reader gets it: the screen's rows (the
// texts of the cells of the table named "Η οθόνη"), the live region's text
// and the focused element's name.
async function heard(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (node) => {
    if (!node) return "";
    if (node.role?.value === "StaticText") return node.name?.value ?? "";
    return (node.childIds || []).map((id) => text(byId.get(id))).join("");
  };
  const table = nodes.find((n) => n.role?.value === "table" && n.name?.value === "Η οθόνη");
  const lines = (table?.childIds || []).map((id) => byId.get(id)).filter((n) => n && n.role?.value === "row").map(text);
  // The document is focused too: the element is the one inside it.
  const focused = nodes.find((n) => n.role?.value !== "RootWebArea" &&
    (n.properties || []).some((p) => p.name === "focused" && p.value.value));
  return {
    lines,
    said: text(nodes.find((n) => n.role?.value === "status")),
    focused: focused ? { role: focused.role?.value, name: focused.name?.value } : null,
  };
}

const spoken = (...lines) => lines.map((l) => l.replace(/\s+/g, " ").trim()).join(" ");

// After a step: the rows read as the screen's, one line each; the question
// awaited is said and names the focused key element.
async function asks(page, question) {
  // The question is said when the program has come to wait for its key.
  await page.waitForFunction((q) => document.getElementById("said").textContent.includes(q), { timeout: 9000 }, question)
    .catch(() => {});
  const { lines, said, focused } = await heard(page);
  assert.deepEqual(lines, (await rows(page)).map((r) => r.trimEnd()), "the rows as lines");
  assert.ok(said.includes(question), `said "${said}", not "${question}"`);
  assert.deepEqual(focused, { role: "textbox", name: question });
  return said;
}

test("a screen reader: 25 rows of one line each, and a game's every question said and naming the focused key element", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  const title = await asks(page, spoken("Για οδηγίες πατήστε <ENTER>.", "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."));
  // The name once: the box's frames and the banner under it are not said.
  assert.match(title, /^ΖΕΡΒΟΚΑΝΤ\. Για οδηγίες/);
  assert.equal((await heard(page)).lines.length, 25);
  // Tab and Shift+Tab move the focus, out of the screen and back.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "pad-toggle");
  // The focused toggle takes its Enter: the pad shows, the title stays.
  await page.keyboard.press("Enter");
  assert.equal(await page.$eval("#pad-toggle", (e) => e.getAttribute("aria-expanded")), "true");
  await page.keyboard.press(" ");
  assert.equal(await page.$eval("#pad", (e) => e.hidden), true);
  await showsTitle(page);
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys");

  await type(page, " ");
  await showsMenu(page);
  await asks(page, spoken("Πατήστε ΕΝΤΕΡ για το παιχνίδι", "ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ?"));
  await type(page, "\r");
  await showsVariantQuestion(page);
  await asks(page, spoken("Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:", "ΝΑ ΧΑΝΕΙ,    πατήστε 1",
                          "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"));
  // A refused answer: the question is said again.
  await type(page, "7");
  await page.waitForFunction(() => document.getElementById("said").textContent.endsWith("\u00a0"));
  await type(page, "2");
  await asks(page, spoken("Για χαμηλή στάθμη, πατήστε 1", "Για μεσαία, πατήστε 2", "Για υψηλή, πατήστε 3"));
  await type(page, "3");
  await asks(page, spoken("Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;", "Από 2 μέχρι 18?"));
  // Each key of an answer: the answer so far is said alone.
  await type(page, "2");
  await page.waitForFunction(() => document.getElementById("said").textContent === "2");
  await type(page, "\r2");
  await asks(page, "Αριθμός 1 ( Από 0 μέχρι 99 ) ?");
  await type(page, "1\r2\r");
  await showsWhoMovesFirst(page);
  await asks(page, spoken("Για να παίξει πρώτος ο παίκτης πατήστε 1", "Αλλιώς πατήστε 2"));
  await type(page, "1");
  await showsNumberQuestion(page);
  const board = await asks(page, spoken("Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?", "Αν θέλετε    ανάλυση   δώστε Α",
                                        "Αν θέλετε νέο παιχνίδι δώστε Ν"));
  assert.doesNotMatch(board, /ΖΕΡΒΟΚΑΝΤ/, "the board's banner is not said");
  // The analysis is said before the question.
  await type(page, "A\r");
  await showsNumberQuestion(page, false);
  const analysis = await asks(page, spoken("Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ?", "Αν θέλετε νέο παιχνίδι δώστε Ν"));
  assert.match(analysis, /^Ανάλυση: 1 -> 2\. ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ 1 <- 2 ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ\. /);
  await type(page, "2\r");
  await showsReplacementQuestion(page, 2);
  await asks(page, spoken("Δώστε τον αριθμό, ο οποίος αντικαθιστά τον 2 και που πρέπει να είναι", "από 0 μέχρι και 1 ?"));
  // The computer's move and the result, said once the result waits for its key.
  await type(page, "1\r");
  const result = await asks(page, spoken("ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 1",
                                         "Πλήθος αναλύσεων που ζητήσατε: 1", "Πατήστε ένα κουμπί για συνέχιση."));
  // Its row (either 1 may be taken): the old value, the mark, the new value.
  assert.match(result, /(^|\. )1 C 0\. /, `the computer's move is said: "${result}"`);
  assert.deepEqual(errors, []);
});

test("a help page is said as its paragraphs: wrapped rows joined, one stop where a sentence ends", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await type(page, "\r");
  await showsHelpPage(page, 1);
  const said = await asks(page, "Για την επόμενη σελίδα πατήστε ένα κουμπί.");
  assert.ok(said.includes("Ξεκινά από μια συλλογή φυσικών αριθμών"), said);
  assert.ok(said.includes("από το μηδέν. Οι παίκτες παίζουν εναλλάξ."), said);
  assert.doesNotMatch(said, /\.\.|,\./);
  assert.deepEqual(errors, []);
});

test("during the slides the readable copy keeps the question: never the board nor its banner", async () => {
  const { page, errors } = await openGame(env, { viewport: PHONE });
  await goToSetup(page);
  await answerSetup(page, { variant: "x", numbers: [2, 3] });
  await type(page, "1");
  await showsNumberQuestion(page);
  // Every copy shown from the move on, and the rows the cursor passed.
  await page.evaluate(() => {
    window.copies = [];
    window.cursorRows = new Set();
    const copy = document.getElementById("copy"), screen = document.getElementById("screen");
    new MutationObserver(() => window.copies.push(copy.textContent)).observe(copy, { childList: true, subtree: true, characterData: true });
    new MutationObserver(() => window.cursorRows.add(screen.dataset.cursor.split(" ")[0]))
      .observe(screen, { attributes: true, attributeFilter: ["data-cursor"] });
  });
  await type(page, "3\r1\r");
  await shows(page, { 21: "Λυπούμαι. Δεν προσέξατε πολύ." }, { timeout: 9000 });
  const { copies, cursorRows } = await page.evaluate(() => ({ copies: window.copies, cursorRows: [...window.cursorRows] }));
  assert.ok(cursorRows.includes("4"), `the cursor crossed the banner's row: ${cursorRows}`);
  assert.ok(copies.length > 0);
  for (const copy of copies) assert.doesNotMatch(copy, /ΖΕΡΒΟΚΑΝΤ|═/, `the copy showed "${copy}"`);
  assert.deepEqual(errors, []);
});

// The ring's state: whether the screen shows an outline, and how far it lies
// from the screen's box (outside it, over no cell).
const ring = (page) => page.$eval("#screen", (e) => {
  const style = getComputedStyle(e);
  return { shown: style.outlineStyle !== "none", offset: style.outlineOffset };
});

test("the keyboard focus is shown around the screen, outside its cells, and not after a tap", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  assert.deepEqual(await ring(page), { shown: true, offset: "0px" });
  assert.equal(await page.$eval("#screen", (e) => getComputedStyle(e).outlineColor), "rgb(255, 255, 85)");
  // The focus elsewhere: no ring.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "pad-toggle");
  assert.equal((await ring(page)).shown, false);
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  assert.equal((await ring(page)).shown, true);
  // A click on the screen keeps the keys but shows no ring, until a key is typed.
  await page.mouse.click(200, 100);
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys");
  assert.equal((await ring(page)).shown, false);
  await type(page, " ");
  await showsMenu(page);
  assert.equal((await ring(page)).shown, true);
  assert.deepEqual(errors, []);

  // On a phone a tap leaves no ring.
  const { page: phone, errors: phoneErrors } = await openGame(env, { viewport: PHONE });
  await showsTitle(phone);
  await phone.touchscreen.tap(195, 100);
  assert.equal(await phone.evaluate(() => document.activeElement.id), "keys");
  assert.equal((await ring(phone)).shown, false);
  assert.deepEqual(phoneErrors, []);
});

test("asked for less motion, nothing blinks: the cursor and the computer's blinking mark stand still, shown", async () => {
  const { page, errors } = await openGame(env, {
    async before(p) { await p.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]); },
  });
  await showsTitle(page);
  const still = () => page.evaluate(() => ({
    animations: document.getAnimations().length,
    cursor: getComputedStyle(document.getElementById("cursor")).opacity,
  }));
  assert.deepEqual(await still(), { animations: 0, cursor: "1" });
  await goToSetup(page);
  await answerSetup(page, { variant: "x", numbers: [2, 3] });
  await type(page, "1");
  await showsNumberQuestion(page);
  await type(page, "3\r1\r");
  await shows(page, { 21: "Λυπούμαι. Δεν προσέξατε πολύ." }, { timeout: 9000 });
  const mark = await page.$eval('#screen > [data-row="2"] > span:nth-child(7)', (e) => ({
    blinks: e.classList.contains("k"), text: e.textContent, opacity: getComputedStyle(e.firstChild).opacity,
  }));
  assert.deepEqual(mark, { blinks: true, text: "C", opacity: "1" });
  assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
  assert.deepEqual(errors, []);
});
