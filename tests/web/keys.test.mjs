// The keyboard in the page: which keys the game keeps from the browser and
// which shortcuts it leaves alone, extended keys, paste, the on-screen
// keyboard of a touch screen, and the beep.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { ctrlC, openGame, rows, startBrowser, type } from "./harness.mjs";
import {
  TITLE, answerSetup, goToSetup, shows, showsMenu, showsNumberQuestion, showsTitle, showsVariantQuestion,
} from "./driver.mjs";

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

const SIZE_QUESTION = { 21: "Πόσους αριθμούς θέλετε να περιέχει η συλλογή αφετηρίας;", 22: "Από 2 μέχρι 18?" };
const RANDOM_QUESTION = { 21: "Αν θέλετε το παιχνίδι να αρχίσει από τυχαία αφετηρία, πατήστε 1" };

// Whether the page kept each key's event from the browser.
async function kept(page, press) {
  await page.evaluate(() => {
    if (!window.zkKept) {
      window.addEventListener("keydown", (e) => {
        if (!["Control", "Alt", "Shift"].includes(e.key)) window.zkKept.push(e.defaultPrevented);
      });
    }
    window.zkKept = [];
  });
  await press();
  return page.evaluate(() => (window.zkKept.length === 1 ? window.zkKept[0] : window.zkKept));
}

async function withModifier(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

test("the game's keys are kept from the browser; its Ctrl and Alt shortcuts are left alone", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await type(page, " ");
  await showsMenu(page);
  const gameKeys = ["ArrowDown", "ArrowUp", "PageDown", "PageUp", "Home", "End", "Space",
                    "Backspace", "Escape", "Insert", "Delete", "Slash", "Quote", "NumpadSubtract"];
  for (const key of gameKeys) assert.equal(await kept(page, () => page.keyboard.press(key)), true, key);
  const shortcuts = [["Control", "KeyT"], ["Control", "KeyW"], ["Control", "KeyR"], ["Control", "KeyF"],
                     ["Control", "KeyL"], ["Alt", "ArrowLeft"], ["Alt", "KeyF"], ["Control", "Tab"]];
  for (const [modifier, key] of shortcuts) {
    assert.equal(await kept(page, () => withModifier(page, modifier, key)), false, `${modifier}+${key}`);
  }
  // The function keys are the browser's: reload, full screen, its tools.
  for (const key of ["F1", "F5", "F6", "F11", "F12"]) assert.equal(await kept(page, () => page.keyboard.press(key)), false, key);
  assert.equal(await kept(page, () => page.keyboard.press("Tab")), false, "Tab moves the focus");
  assert.equal(await kept(page, () => withModifier(page, "Shift", "Tab")), false, "Shift+Tab moves the focus");
  assert.equal(await kept(page, () => withModifier(page, "Control", "KeyC")), true, "Ctrl+C is Ctrl+Break");
  assert.deepEqual(errors, []);
});

test("extended keys arrive as code 0 and the scan code: Left rubs out, Insert types a blank; keypad minus is -", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await type(page, "2");
  await type(page, "3");
  await shows(page, SIZE_QUESTION, { cursor: "22 17" });
  await type(page, "15");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("NumpadSubtract");
  await page.keyboard.press("Insert");
  await type(page, "4");
  // "1", "-", the blank of Insert's code 0, "4": the first field reads as 1.
  await shows(page, { 22: "Από 2 μέχρι 18? 1- 4" }, { cursor: "22 21" });
  await page.keyboard.press("Escape");
  await shows(page, { 22: "Από 2 μέχρι 18?" }, { cursor: "22 17" });
  await type(page, "3");
  await page.keyboard.press("NumpadEnter");
  await shows(page, RANDOM_QUESTION);
  assert.deepEqual(errors, []);
});

// Web Audio watched from the page: contexts made, and each tone's pitch,
// start and stop on the audio clock.
async function watchAudio(page) {
  await page.evaluateOnNewDocument(() => {
    window.zkAudio = { contexts: 0, tones: [] };
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        ++window.zkAudio.contexts;
      }
      createOscillator() {
        const tone = super.createOscillator();
        const record = { hz: 0, start: 0, stop: 0 };
        window.zkAudio.tones.push(record);
        const start = tone.start.bind(tone), stop = tone.stop.bind(tone);
        tone.start = (t) => { record.hz = tone.frequency.value; record.start = t; start(t); };
        tone.stop = (t) => { record.stop = t; stop(t); };
        return tone;
      }
    };
  });
}

test("a paste types its characters, a line end (CR LF too) as one Enter", async () => {
  const { page, errors } = await openGame(env, { before: watchAudio });
  await goToSetup(page);
  await type(page, "23");
  await shows(page, SIZE_QUESTION, { cursor: "22 17" });
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "4\r\n2");
    document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  });
  // 4 numbers, then "2" answers the random-start question: typed by hand.
  await shows(page, { 21: "", 22: "Αριθμός 1 ( Από 0 μέχρι 99 ) ?" }, { cursor: "22 32" });
  // A second Enter would have been refused there, with a beep.
  assert.equal(await page.evaluate(() => window.zkAudio.tones.length), 0);
  assert.deepEqual(errors, []);
});

test("on a touch screen a tap focuses the text area, and the on-screen keyboard's characters arrive as keys", async () => {
  // A phone held upright: the tap lands on the readable copy under the screen.
  const { page, errors } = await openGame(env, { viewport: { width: 390, height: 844, hasTouch: true, isMobile: true } });
  await showsTitle(page);
  await page.evaluate(() => document.activeElement.blur());
  const box = await page.$eval("#copy", (e) => { const r = e.getBoundingClientRect(); return { x: r.x + 100, y: r.y + r.height / 2 }; });
  await page.touchscreen.tap(box.x, box.y);
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys");
  const session = await page.createCDPSession();
  await session.send("Input.insertText", { text: "q" });  // the title's "other key"
  await showsMenu(page);
  await session.send("Input.insertText", { text: "ΑΒ" });
  await shows(page, { 15: "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ? ΑΒ" });
  await page.evaluate(() => {
    const area = document.getElementById("keys");
    area.dispatchEvent(new InputEvent("beforeinput", { inputType: "deleteContentBackward", bubbles: true, cancelable: true }));
    area.dispatchEvent(new InputEvent("beforeinput", { inputType: "deleteContentBackward", bubbles: true, cancelable: true }));
    area.dispatchEvent(new InputEvent("beforeinput", { inputType: "insertLineBreak", bubbles: true, cancelable: true }));
  });
  await showsVariantQuestion(page);
  assert.equal(await page.$eval("#keys", (e) => e.value), "", "nothing stays in the text area");
  await session.detach();
  assert.deepEqual(errors, []);
});

test("a composing keyboard's letter counts once, when committed: a composed A asks the analysis", async () => {
  const { page, errors } = await openGame(env);
  await goToSetup(page);
  await answerSetup(page, { variant: "k", numbers: [1, 2] });
  await type(page, "1");
  await showsNumberQuestion(page);
  await page.focus("#keys");
  const session = await page.createCDPSession();
  // The composition's own steps, then its commit, as a phone's keyboard sends them.
  await session.send("Input.imeSetComposition", { text: "a", selectionStart: 1, selectionEnd: 1 });
  await session.send("Input.imeSetComposition", { text: "A", selectionStart: 1, selectionEnd: 1 });
  await session.send("Input.insertText", { text: "A" });
  await shows(page, { 21: "Δώστε τον αριθμό που θέλετε να αντικαταστήσετε ? A" }, { cursor: "21 51" });
  await session.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r" });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
  await showsNumberQuestion(page, false);
  assert.match((await rows(page))[1], /Ανάλυση:/);
  assert.equal(await page.$eval("#keys", (e) => e.value), "", "nothing stays in the text area");
  await session.detach();
  assert.deepEqual(errors, []);
});

// Dispatches, in one task, a composition that commits `text` and then what
// some browsers send after it: `beforeinput` (insertText or
// insertFromComposition) with the same text, or the text in the area and an
// `input` event.
function commitThen(page, text, after) {
  return page.evaluate((data, follow) => {
    const area = document.getElementById("keys");
    area.dispatchEvent(new CompositionEvent("compositionstart", { data: "", bubbles: true }));
    area.dispatchEvent(new CompositionEvent("compositionend", { data, bubbles: true }));
    if (follow === "input") {
      area.value = data;
      area.dispatchEvent(new InputEvent("input", { inputType: "insertText", data, bubbles: true }));
    } else {
      area.dispatchEvent(new InputEvent("beforeinput", { inputType: follow, data, bubbles: true, cancelable: true }));
    }
  }, text, after);
}

test("a composition's commit followed in the same task by beforeinput or input types its text once", async () => {
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await type(page, " ");
  await showsMenu(page);
  const menuLine = "         ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ? ";
  for (const follow of ["insertText", "insertFromComposition", "input"]) {
    await commitThen(page, "4", follow);
    // A key typed after it shows where the commit's own echo ends.
    await type(page, "5");
    await shows(page, { 15: `${menuLine}45` }, { cursor: `15 ${menuLine.length + 3}` });
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await shows(page, { 15: menuLine.trimEnd() }, { cursor: `15 ${menuLine.length + 1}` });
    assert.equal(await page.$eval("#keys", (e) => e.value), "", follow);
  }
  assert.deepEqual(errors, []);
});

test("the beep: about 800 Hz for a quarter second, queued one after the other; no audio before the first key", async () => {
  const { page, errors } = await openGame(env, { before: watchAudio });
  await showsTitle(page);
  assert.deepEqual(await page.evaluate(() => window.zkAudio), { contexts: 0, tones: [] });
  await goToSetup(page);
  // Three refused answers at the variant question: three beeps in a row.
  await type(page, "0");
  await type(page, "9");
  await type(page, "a");
  await page.waitForFunction(() => window.zkAudio.tones.length === 3);
  const { contexts, tones } = await page.evaluate(() => window.zkAudio);
  assert.equal(contexts, 1);
  for (const t of tones) {
    assert.ok(Math.abs(t.hz - 799.7) < 0.5, `${t.hz} Hz`);
    assert.ok(Math.abs(t.stop - t.start - 0.2472) < 0.001, `${t.stop - t.start} s`);
  }
  // Each starts when the one before has ended, however fast the keys came.
  assert.ok(tones[1].start >= tones[0].stop - 0.01 && tones[2].start >= tones[1].stop - 0.01,
            JSON.stringify(tones));
  await showsVariantQuestion(page);
  assert.equal((await rows(page))[20].trimEnd(), "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:");
  assert.deepEqual(errors, []);
});

// The middle of cell (row, column) on the page, in CSS pixels, and its width.
async function cellPoint(page, row, column) {
  return page.evaluate((r, c) => {
    const box = document.querySelector(`#screen > [data-row="${r}"]`).children[c - 1].getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2, width: box.width };
  }, row, column);
}

test("a selection made with the mouse is copied by Ctrl+C and by Ctrl+Shift+C, a line a row; it stops nothing", async () => {
  await env.browser.defaultBrowserContext().overridePermissions(env.url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const { page, errors } = await openGame(env);
  await showsTitle(page);
  await page.bringToFront();
  // From the title box's top left corner to its bottom right one.
  const from = await cellPoint(page, 7, 20), to = await cellPoint(page, 9, 57);
  await page.mouse.move(from.x - from.width / 2 + 1, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2 - 1, to.y, { steps: 8 });
  await page.mouse.up();
  const box = [TITLE[7].trimStart(), TITLE[8], TITLE[9]].join("\n");
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  await ctrlC(page);
  assert.equal(await clipboard(), box);
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  assert.equal(await clipboard(), box);
  // Neither was a stop request: the game goes on to its menu.
  await type(page, " ");
  await showsMenu(page);
  assert.deepEqual(errors, []);
});

test("leaving asks first during a game, not on the title or the end screen; a click on the end screen starts anew", async () => {
  const { page, errors } = await openGame(env);
  const asks = () => page.evaluate(() => {
    const event = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  await showsTitle(page);
  assert.equal(await asks(), false, "on the title");
  await type(page, " ");
  await showsMenu(page);
  assert.equal(await asks(), true, "at the menu");
  await ctrlC(page);
  await ctrlC(page);
  await page.waitForFunction(() => document.getElementById("screen").dataset.state === "ended");
  assert.equal(await asks(), false, "on the end screen");
  await page.mouse.click(200, 200);
  await showsTitle(page);
  assert.deepEqual(errors, []);
});
