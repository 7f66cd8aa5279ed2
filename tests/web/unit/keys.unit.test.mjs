// The key mapping as a table: what each keydown sends, or leaves to the
// browser. Runs without a browser, on the web build's page scripts.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

// The web build's site: $ZK_WEB_SITE, or build-web/site of this tree.
const SITE_URL = process.env.ZK_WEB_SITE
  ? pathToFileURL(`${resolve(process.env.ZK_WEB_SITE)}/`)
  : new URL("../../../build-web/site/", import.meta.url);

const { keyOf, keysOfText } = await import(new URL("input.js", SITE_URL));
const { EXTENDED_KEY_BASE, KEY_BACKSPACE, KEY_ENTER, KEY_ESC, SCAN_CODES } = await import(new URL("contract.js", SITE_URL));

// A keydown as the browser describes it; AltGraph through getModifierState.
const down = (key, { code = "", altGraph = false, ...flags } = {}) => ({
  key, code, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, isComposing: false, keyCode: 0,
  getModifierState: (name) => name === "AltGraph" && altGraph, ...flags,
});
const code = (ch) => ch.codePointAt(0);
const extended = (name) => EXTENDED_KEY_BASE + SCAN_CODES[name];

test("keyOf: each keydown's key for the program, Ctrl+Break, a copy, or the browser's", () => {
  const cases = [
    // [what, event, context, expected]
    ["a digit", down("7", { code: "Digit7" }), {}, { key: code("7") }],
    ["a Greek capital", down("Α", { code: "KeyA", shiftKey: true }), {}, { key: 0x391 }],
    ["a Greek letter with its accent", down("ά"), {}, { key: code("ά") }],
    ["a character beyond the BMP is one key", down("😀"), {}, { key: 0x1f600 }],
    ["Space", down(" ", { code: "Space" }), {}, { key: code(" ") }],
    ["Enter", down("Enter", { code: "Enter" }), {}, { key: KEY_ENTER }],
    ["keypad Enter", down("Enter", { code: "NumpadEnter" }), {}, { key: KEY_ENTER }],
    ["Backspace", down("Backspace"), {}, { key: KEY_BACKSPACE }],
    ["Escape", down("Escape"), {}, { key: KEY_ESC }],
    ["Left", down("ArrowLeft"), {}, { key: extended("ArrowLeft") }],
    ["Delete", down("Delete"), {}, { key: extended("Delete") }],
    ["Insert", down("Insert"), {}, { key: extended("Insert") }],
    ["Ctrl+C without a selection", down("c", { code: "KeyC", ctrlKey: true }), {}, { ctrlBreak: true }],
    ["Ctrl+C on a Greek layout (the key's code)", down("ψ", { code: "KeyC", ctrlKey: true }), {}, { ctrlBreak: true }],
    ["Ctrl+C with Caps Lock", down("C", { code: "KeyC", ctrlKey: true }), {}, { ctrlBreak: true }],
    ["Ctrl+C with a selection copies, as the browser does", down("c", { code: "KeyC", ctrlKey: true }), { selection: true }, null],
    ["Ctrl+Shift+C copies the selection as lines", down("C", { code: "KeyC", ctrlKey: true, shiftKey: true }), { selection: true }, { copy: true }],
    ["Cancel (Ctrl+Break)", down("Cancel", { code: "Pause", ctrlKey: true }), {}, { ctrlBreak: true }],
    ["Ctrl+Alt+C is no Ctrl+Break", down("c", { code: "KeyC", ctrlKey: true, altKey: true }), {}, null],
    ["Ctrl+T is the browser's", down("t", { code: "KeyT", ctrlKey: true }), {}, null],
    ["Alt+Left is the browser's", down("ArrowLeft", { altKey: true }), {}, null],
    ["Meta+R is the browser's", down("r", { metaKey: true }), {}, null],
    ["AltGr's character is typed", down("€", { ctrlKey: true, altKey: true, altGraph: true }), {}, { key: code("€") }],
    ["Tab moves the focus", down("Tab"), {}, null],
    ["F5 reloads", down("F5"), {}, null],
    ["Shift alone", down("Shift", { shiftKey: true }), {}, null],
    ["a dead key", down("Dead"), {}, null],
    ["an on-screen keyboard's key (its input events follow)", down("Unidentified", { keyCode: 229 }), {}, null],
    ["a key of a composition", down("a", { isComposing: true }), {}, null],
    ["a composition's key by its legacy code", down("a", { keyCode: 229 }), {}, null],
    ["Enter on a page's button is the button's", down("Enter"), { onButton: true }, null],
    ["Space on a page's button is the button's", down(" "), { onButton: true }, null],
    ["a digit on a page's button is typed", down("4"), { onButton: true }, { key: code("4") }],
  ];
  for (const [what, event, context, expected] of cases) assert.deepEqual(keyOf(event, context), expected, what);
});

test("keysOfText: a line end of any form is one Enter", () => {
  const enter = KEY_ENTER;
  assert.deepEqual(keysOfText("4\r\n2\r3\n"), [code("4"), enter, code("2"), enter, code("3"), enter]);
  assert.deepEqual(keysOfText("αά"), [code("α"), code("ά")]);
  assert.deepEqual(keysOfText(""), []);
});
