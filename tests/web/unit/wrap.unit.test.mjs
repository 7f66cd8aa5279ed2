// The end screen's lines: a program's report broken between words into rows
// of the screen's width. Runs without a browser, on the web build's scripts.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const SITE_URL = process.env.ZK_WEB_SITE
  ? pathToFileURL(`${resolve(process.env.ZK_WEB_SITE)}/`)
  : new URL("../../../build-web/site/", import.meta.url);

const { wrap } = await import(new URL("runs.js", SITE_URL));
const { COLUMNS } = await import(new URL("contract.js", SITE_URL));

const length = (line) => [...line].length;

test("wrap: a report's lines hold the screen's width, broken only between words", () => {
  // The hand-over's report for a file that may not be run: its first line is
  // exactly the screen's width, which a row still holds whole.
  const first = "Δεν ήταν δυνατό να ξεκινήσει το πρόγραμμα ανάλυσης kestrima.prg: δεν επιτρέπεται";
  assert.equal(length(first), COLUMNS);
  const cases = [
    { text: `${first} να εκτελεστεί.`, lines: [first, "να εκτελεστεί."] },
    { text: "σύντομο", lines: ["σύντομο"] },
    // A paragraph break of the report stays one.
    { text: "πρώτη\nδεύτερη", lines: ["πρώτη", "δεύτερη"] },
    // A word longer than a row is cut at the row's end.
    { text: "α".repeat(COLUMNS + 5), lines: ["α".repeat(COLUMNS), "α".repeat(5)] },
  ];
  for (const { text, lines } of cases) assert.deepEqual(wrap(text), lines, text);
});
