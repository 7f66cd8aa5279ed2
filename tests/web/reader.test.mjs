// The page for those who do not read the grid: the readable copy of the
// question on a phone, and what a screen reader finds: the rows as lines,
// the live region, the key element's name, the focus, and no motion when
// asked for none.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, rows, sendKey, startBrowser, type } from "./harness.mjs";
import {
  answerSetup, goToSetup, shows, showsReplacementQuestion, showsReplayQuestion, showsWhoMovesFirst, showsHelpPage, showsMenu, showsNumberQuestion, showsTitle, showsVariantQuestion,
} from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The view's texts as shown, once they read as expected (it follows the
// meaning): each paragraph, list item and table row, and the answers' buttons.
const viewTexts = () => {
  const parts = [...document.getElementById("copy").querySelectorAll(":scope > p, li, tr")];
  return JSON.stringify({
    view: parts.map((e) => (e.localName === "p" ? e.textContent : [...e.children].map((c) => c.textContent).join(" "))
      .trim().split(/\s+/).join(" ")),
    answers: [...document.querySelectorAll("#answers button")].map((e) => e.textContent),
  });
};
async function showsView(page, expected) {
  try {
    await page.waitForFunction((want, f) => new Function(`return (${f})`)()() === want, { timeout: 5000 },
                               JSON.stringify(expected), viewTexts.toString());
  } catch {
    assert.deepEqual(JSON.parse(await page.evaluate(viewTexts)), expected);
  }
  const sizes = await page.$$eval("#copy *", (es) => es.map((e) => parseFloat(getComputedStyle(e).fontSize)));
  for (const size of sizes) assert.ok(size >= 18, `the view at ${size} px`);
}

const NUMBER_QUESTION = "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε";
const HEADER_K = "Ο παίκτης που θα παίξει τελευταίος ΚΕΡΔΙΖΕΙ";

test("the view at each screen: its texts, the question's rows with the answer typed so far, the answers as buttons", async () => {
  const { page, errors } = await openGame(env, { viewport: PHONE });
  await showsTitle(page);
  await showsView(page, { view: ["ΖΕΡΒΟΚΑΝΤ", "Για οδηγίες πατήστε <ENTER>.", "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."],
                          answers: ["οδηγίες", "είσοδος στο παιχνίδι"] });
  // A help page: its text in paragraphs, wrapped rows joined.
  await type(page, "\r");
  await showsHelpPage(page, 1);
  const help = JSON.parse(await page.evaluate(viewTexts)).view;
  assert.deepEqual(help.slice(0, 3), ["1/4", "Σελίδα 1/4", "ΠΕΡΙΓΡΑΦΗ ΤΟΥ ΠΑΙΧΝΙΔΙΟΥ"]);
  assert.ok(help.includes("Το παιχνίδι συνεχίζεται ώσπου να γίνουν μηδέν όλοι οι αριθμοί της συλλογής. Ο παίκτης που " +
                          "παίζει τελευταίος, δηλαδή εκείνος που κάνει μηδέν τον τελευταίο αριθμό που απέμεινε, στη μία " +
                          "παραλλαγή χάνει και στην άλλη κερδίζει."), help.join("\n"));
  await type(page, "    ");
  await showsMenu(page);
  await type(page, "12");
  await showsView(page, {
    view: ["Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break και μετά οποιοδήποτε κουμπί.",
           "Πατήστε ΕΝΤΕΡ για το παιχνίδι", "ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης 12"],
    answers: ["το παιχνίδι", "1 · το πρόγραμμα ανάλυσης"],
  });
  await type(page, "\b\b\r");
  await showsVariantQuestion(page);
  await showsView(page, { view: ["Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:", "ΝΑ ΧΑΝΕΙ, πατήστε 1",
                                 "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"], answers: ["1 · ΝΑ ΧΑΝΕΙ", "2 · ΝΑ ΚΕΡΔΙΖΕΙ"] });
  // A refused key is said in words on the view too.
  await type(page, "7");
  await page.waitForFunction(() => document.querySelector("#copy .refusal") !== null);
  await type(page, "2");
  await type(page, "3");
  await type(page, "3\r");
  await type(page, "2");
  for (const n of [3, 4, 5]) await type(page, `${n}\r`);
  await type(page, "1");
  await showsNumberQuestion(page);
  await showsView(page, { view: ["3", "4", "5", NUMBER_QUESTION, "Αν θέλετε ανάλυση δώστε Α", "Αν θέλετε νέο παιχνίδι δώστε Ν", HEADER_K],
                          answers: ["Α · ανάλυση", "Ν · νέο παιχνίδι"] });
  // The analysis: each number's in arrows and in words.
  await type(page, "A\r");
  await showsNumberQuestion(page, false);
  await showsView(page, { view: ["1 ← 3 το 3 κερδίζει αν γίνει 1", "4 → 6 το 4 θα χρειαζόταν να γίνει 6",
                                 "5 → 7 το 5 θα χρειαζόταν να γίνει 7", NUMBER_QUESTION, "Αν θέλετε νέο παιχνίδι δώστε Ν", HEADER_K],
                          answers: ["Ν · νέο παιχνίδι"] });
  await sendKey(page, "Ν");
  await type(page, "\r");
  await showsReplayQuestion(page);
  await showsView(page, { view: ["Αν θέλετε ν'αρχίσομε από την ίδια αφετηρία πατήστε 1", "Για νέα αφετηρία πατήστε 2"],
                          answers: ["1 · ίδια αφετηρία", "2 · νέα αφετηρία"] });
  assert.deepEqual(errors, []);
});

test("the view in the analyser: the position's rows in binary with the exclusive or, the verdict, and the end screen", async () => {
  const { page: p, errors } = await openGame(env, { viewport: PHONE });
  await showsTitle(p);
  await type(p, " ");
  await showsMenu(p);
  await type(p, "1\r");
  await showsVariantQuestion(p);
  await type(p, "2");
  await type(p, "3\r3\r4\r5\r");
  await shows(p, { 21: "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ." });
  const { view } = JSON.parse(await p.evaluate(viewTexts));
  assert.deepEqual(view.slice(0, 5), ["Σειρά Αριθμός Δυαδικά", "1 3 0000011 1 ← 3", "2 4 0000100 4 → 6", "3 5 0000101 5 → 7",
                                      "XOR 2 0000010"], view.join("\n"));
  assert.ok(view.includes("Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ."), view.join("\n"));
  await type(p, "2");
  await showsView(p, { view: ["Το πρόγραμμα τελείωσε.", "Πατήστε οποιοδήποτε κουμπί για να ξεκινήσει ξανά."], answers: [] });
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
// A row as the tree has it: its box drawing hidden.
const treeRow = (row) => [...row.trimEnd()].filter((ch) => ch < "\u2500" || ch > "\u257f").join("");

// After a step: the rows read as the screen's, one line each, box drawing
// aside; what is said once the program waits holds `words`, and the focused
// key element is named `name`.
async function asks(page, words, name = words) {
  await page.waitForFunction((w, n) => document.getElementById("said").textContent.includes(w) &&
                             document.getElementById("keys").getAttribute("aria-label") === n, { timeout: 9000 }, words, name)
    .catch(() => {});
  const { lines, said, focused } = await heard(page);
  assert.deepEqual(lines, (await rows(page)).map(treeRow), "the rows as lines");
  assert.ok(said.includes(words), `said "${said}", not "${words}"`);
  assert.deepEqual(focused, { role: "textbox", name });
  return said;
}

test("a screen reader: 25 rows of one line each, and a game followed in words: each question, the numbers, the moves, the analysis, the result", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  const title = spoken("Για οδηγίες πατήστε <ENTER>.", "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί.");
  // The name once: the box's frames are not said.
  assert.equal(await asks(page, title), `ΖΕΡΒΟΚΑΝΤ. ${title}`);
  assert.equal((await heard(page)).lines.length, 25);
  // Tab and Shift+Tab move the focus, out of the screen to the view (to
  // scroll it), to the toggle, and back.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "copy");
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
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys");

  // Each step: what is said (the question's rows as sentences) and the key element's name.
  const steps = [
    [" ", "Για τερματισμό του προγράμματος οποιαδήποτε στιγμή πατήστε Ctrl + Break και μετά οποιοδήποτε κουμπί. " +
          "Πατήστε ΕΝΤΕΡ για το παιχνίδι ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης.",
     "Πατήστε ΕΝΤΕΡ για το παιχνίδι ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης"],
    ["\r", "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό: ΝΑ ΧΑΝΕΙ, πατήστε 1. ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2.",
     "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό: ΝΑ ΧΑΝΕΙ, πατήστε 1 ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"],
    // A refused answer: why, and the question again.
    ["7", "Το 7 δεν είναι μία από τις απαντήσεις. Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό: " +
          "ΝΑ ΧΑΝΕΙ, πατήστε 1. ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2.",
     "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό: ΝΑ ΧΑΝΕΙ, πατήστε 1 ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"],
    ["2", "Για χαμηλή στάθμη, πατήστε 1. Για μεσαία, πατήστε 2. Για υψηλή, πατήστε 3.",
     "Για χαμηλή στάθμη, πατήστε 1 Για μεσαία, πατήστε 2 Για υψηλή, πατήστε 3"],
    ["3", "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας; Από 2 μέχρι 18.",
     "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας; Από 2 μέχρι 18"],
    // Each key of an answer: the answer so far is said alone.
    ["2", "2", "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας; Από 2 μέχρι 18"],
    ["\r2", "Αριθμός 1 ( Από 0 μέχρι 99 ).", "Αριθμός 1 ( Από 0 μέχρι 99 )"],
    ["1\r2\r", "Ο παίκτης που θα παίξει τελευταίος ΚΕΡΔΙΖΕΙ. Οι αριθμοί: 1, 2. Για να παίξει πρώτος ο παίκτης πατήστε 1. Αλλιώς πατήστε 2.", "Για να παίξει πρώτος ο παίκτης πατήστε 1 Αλλιώς πατήστε 2"],
    ["1", "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε. Αν θέλετε ανάλυση δώστε Α. Αν θέλετε νέο παιχνίδι δώστε Ν.",
     "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε Αν θέλετε ανάλυση δώστε Α Αν θέλετε νέο παιχνίδι δώστε Ν"],
    // The analysis is said in words before the question, the numbers not again.
    ["A\r", "Ανάλυση: το 1 θα χρειαζόταν να γίνει 2· το 2 κερδίζει αν γίνει 1. " +
             "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε. Αν θέλετε νέο παιχνίδι δώστε Ν.",
     "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε Αν θέλετε νέο παιχνίδι δώστε Ν"],
    ["2\r", "Αντικαθιστάτε το 2. Δώστε τον αριθμό, ο οποίος αντικαθιστά τον 2 και που πρέπει να είναι από 0 μέχρι και 1.",
     "Δώστε τον αριθμό, ο οποίος αντικαθιστά τον 2 και που πρέπει να είναι από 0 μέχρι και 1"],
  ];
  for (const [keys, said, name] of steps) {
    await type(page, keys);
    assert.equal(await asks(page, said, name), said, `after "${keys}"`);
  }
  // The computer's move is said as it begins; the result once it waits for its key.
  await page.evaluate(() => {
    window.said = [];
    const e = document.getElementById("said");
    new MutationObserver(() => window.said.push(e.textContent)).observe(e, { childList: true, characterData: true, subtree: true });
  });
  await type(page, "1\r");
  await asks(page, "Πατήστε ένα κουμπί για συνέχιση.", "Πατήστε ένα κουμπί για συνέχιση.");
  const saidAll = await page.evaluate(() => window.said);
  assert.ok(saidAll.includes("Ο υπολογιστής αντικατέστησε το 1 με το 0."), saidAll.join("\n"));
  assert.match(saidAll.at(-1), /^Κερδίσατε\. ΣΥΓΧΑΡΗΤΗΡΙΑ!! Κερδίσατε\. Πλήθος κινήσεων που κάματε: 1/);
  assert.deepEqual(errors, []);
});

test("a help page is said as its paragraphs: wrapped rows joined, one stop where a sentence ends", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await type(page, "\r");
  await showsHelpPage(page, 1);
  // No question in words: the key element is named by what the page offers.
  const said = await asks(page, "Για την επόμενη σελίδα πατήστε ένα κουμπί.", "επόμενη σελίδα");
  assert.ok(said.startsWith("Σελίδα 1 από 4. "), said);
  assert.ok(said.includes("Ξεκινά από μια συλλογή φυσικών αριθμών"), said);
  assert.ok(said.includes("από το μηδέν. Οι παίκτες παίζουν εναλλάξ."), said);
  assert.doesNotMatch(said, /\.\.|,\./);
  assert.deepEqual(errors, []);
});

test("during the computer's move the view shows it as it happens, never the board's banner", async () => {
  const { page, errors } = await openGame(env, { viewport: PHONE });
  await goToSetup(page);
  await answerSetup(page, { variant: "x", numbers: [2, 3] });
  await type(page, "1");
  await showsNumberQuestion(page);
  // Every view shown from the move on, and the rows the cursor passed.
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
  assert.ok(copies.some((c) => c.includes("Ο υπολογιστής: 2 → 0")), copies.join("\n"));
  for (const copy of copies) assert.doesNotMatch(copy, /ΖΕΡΒΟΚΑΝΤ|═/, `the view showed "${copy}"`);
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
  assert.equal(await page.evaluate(() => document.activeElement.id), "copy");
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
