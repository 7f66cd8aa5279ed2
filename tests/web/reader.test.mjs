// The page for those who do not read the grid: the readable copy of the
// question on a phone.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, sendKey, startBrowser, type } from "./harness.mjs";
import {
  answerSetup, shows, showsHelpPage, showsMenu, showsNumberQuestion, showsTitle, showsVariantQuestion,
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
