// The site's small server, over a socket: GET and HEAD only, nothing outside
// its folder (a symbolic link out included), a malformed request answered
// with 400, and its command line's one-line refusals and announced port.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { createServer, request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../web/serve.mjs";

const SERVE = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));

// A folder with a page, a secret beside it and links to the secret.
let top, site;
before(() => {
  top = mkdtempSync(join(tmpdir(), "zk-serve-"));
  site = join(top, "site");
  mkdirSync(join(site, "inner"), { recursive: true });
  writeFileSync(join(site, "index.html"), "<p>page</p>");
  writeFileSync(join(site, "inner", "a.txt"), "inner");
  writeFileSync(join(top, "secret.txt"), "secret");
  mkdirSync(join(top, "outside"));
  writeFileSync(join(top, "outside", "b.txt"), "outside");
  symlinkSync(join(top, "secret.txt"), join(site, "secret.txt"));
  symlinkSync(join(top, "outside"), join(site, "out"));
  symlinkSync(join(site, "inner", "a.txt"), join(site, "alias.txt"));
});
after(() => rmSync(top, { recursive: true, force: true }));

// One request: its status, headers and body.
function ask(port, method, path) {
  return new Promise((done, fail) => {
    const asked = request({ host: "127.0.0.1", port, path, method, timeout: 5000 }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => { body += chunk; });
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body }));
    });
    asked.on("timeout", () => asked.destroy(new Error(`no answer to ${method} ${path}`)));
    asked.on("error", fail).end();
  });
}

async function withServer(body) {
  const server = await serve(site, 0);
  try {
    await body(server.address().port);
  } finally {
    server.close();
  }
}

test("GET and HEAD are served; every other method gets 405 with Allow and no file", () => withServer(async (port) => {
  const got = await ask(port, "GET", "/");
  assert.deepEqual([got.status, got.body, got.headers["content-type"]], [200, "<p>page</p>", "text/html; charset=utf-8"]);
  const head = await ask(port, "HEAD", "/index.html");
  assert.deepEqual([head.status, head.body, head.headers["content-length"]], [200, "", "11"]);
  for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS"]) {
    const refused = await ask(port, method, "/index.html");
    assert.equal(refused.status, 405, method);
    assert.equal(refused.headers.allow, "GET, HEAD", method);
    assert.doesNotMatch(refused.body, /page/, method);
  }
}));

test("nothing outside the folder: links leading out, dot-dot, a folder; a link inside is served", () => withServer(async (port) => {
  const cases = [
    ["/secret.txt", 404, null],  // a link to a file outside
    ["/out/b.txt", 404, null],  // through a link to a folder outside
    ["/../secret.txt", 404, null],
    ["/%2e%2e/secret.txt", 404, null],
    ["/inner", 404, null],
    ["/inner/a.txt", 200, "inner"],
    ["/alias.txt", 200, "inner"],
    ["/no-such-file", 404, null],
  ];
  for (const [path, status, body] of cases) {
    const got = await ask(port, "GET", path);
    assert.equal(got.status, status, path);
    assert.doesNotMatch(got.body, /secret|outside/, path);
    if (body !== null) assert.equal(got.body, body, path);
  }
}));

test("GET /%E0%A4%A gives 400 and the next request is served", () => withServer(async (port) => {
  assert.equal((await ask(port, "GET", "/%E0%A4%A")).status, 400);
  assert.equal((await ask(port, "GET", "/")).status, 200);
}));

// Runs the command line until it prints its first line or ends.
function command(args) {
  const child = spawn(process.execPath, [SERVE, ...args], { stdio: ["ignore", "pipe", "pipe"] });
  let out = "", err = "";
  child.stdout.on("data", (chunk) => { out += chunk; });
  child.stderr.on("data", (chunk) => { err += chunk; });
  return {
    child,
    ended: new Promise((done) => child.on("exit", (status) => done({ status, out, err }))),
    announced: new Promise((done) => child.stdout.on("data", () => out.includes("\n") && done(out))),
  };
}

test("the command line refuses a bad port, a port in use and a missing folder with one line and status 1", async () => {
  const busy = createServer();
  await new Promise((done) => busy.listen(0, "127.0.0.1", done));
  try {
    const cases = [
      [[site, "http"], /^serve\.mjs: http: not a port/],
      [[site, "-1"], /^serve\.mjs: -1: not a port/],
      [[site, "65536"], /^serve\.mjs: 65536: not a port/],
      [[site, "80.5"], /^serve\.mjs: 80\.5: not a port/],
      [[site, String(busy.address().port)], new RegExp(`^serve\\.mjs: port ${busy.address().port} is in use`)],
      [[join(top, "missing"), "0"], /^serve\.mjs: .*missing: no such folder/],
      [[join(site, "index.html"), "0"], /no such folder/],
    ];
    for (const [args, message] of cases) {
      const { status, out, err } = await command(args).ended;
      assert.equal(status, 1, args.join(" "));
      assert.equal(out, "", args.join(" "));
      assert.match(err, message, args.join(" "));
      assert.equal(err.trimEnd().split("\n").length, 1, err);
    }
  } finally {
    busy.close();
  }
});

test("given port 0, the command line announces the port it bound, which serves", async () => {
  const run = command([site, "0"]);
  try {
    const line = await Promise.race([run.announced, run.ended.then((r) => { throw new Error(`ended: ${r.err}`); })]);
    const port = Number(/http:\/\/127\.0\.0\.1:(\d+)\//.exec(line)?.[1]);
    assert.ok(port > 0, line);
    assert.equal((await ask(port, "GET", "/")).body, "<p>page</p>");
  } finally {
    run.child.kill();
  }
});
