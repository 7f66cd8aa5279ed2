// Writes a page file into the site as the browser needs it: a script without
// its whole-line comments and a style sheet without its comments, both
// without blank lines (the sources keep them for their readers); any other
// file as it is. Usage: node ship.mjs <source> <output>
import { readFileSync, writeFileSync } from "node:fs";
import { extname } from "node:path";

const [source, output] = process.argv.slice(2);
const text = readFileSync(source);
const kept = (lines) => lines.filter((line) => line.trim() !== "").join("\n") + "\n";
switch (extname(source)) {
  case ".js":
    // A line that is only a comment; comments after code, and anything in a
    // string, are left as they are.
    writeFileSync(output, kept(text.toString("utf8").split("\n").filter((line) => !/^\s*\/\//.test(line))));
    break;
  case ".css":
    writeFileSync(output, kept(text.toString("utf8").replace(/\/\*[\s\S]*?\*\//g, "").split("\n")));
    break;
  default:
    writeFileSync(output, text);
}
