// A small static server for the site: `node serve.mjs <folder> [port]`.
// GET and HEAD only, never outside the folder; listens on 127.0.0.1 only.
import { createServer } from "node:http";
import { readFile, realpath, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  // So that the browser may compile a module as it streams in.
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};
const ALLOWED = "GET, HEAD";
const MAX_PORT = 65535;

// The port an argument names, or null when it names none.
export function parsePort(text) {
  if (!/^\d{1,5}$/.test(text)) return null;
  const port = Number(text);
  return port <= MAX_PORT ? port : null;
}

// The path a request names inside `base` (a real path), or null when there
// is none there: a symbolic link that leads out counts as none. A folder is
// refused when it is read.
async function fileFor(base, path) {
  const file = normalize(join(base, path.endsWith("/") ? `${path}index.html` : path));
  if (file !== base && !file.startsWith(base + sep)) return null;
  try {
    const real = await realpath(file);
    return real.startsWith(base + sep) ? real : null;
  } catch {
    return null;
  }
}

// Starts serving `root`; resolves with the server once it listens, or
// rejects with an error whose message is one line for the person.
export async function serve(root, port = 8080, host = "127.0.0.1") {
  let base;
  try {
    base = await realpath(root);
    if (!(await stat(base)).isDirectory()) throw new Error();
  } catch {
    throw new Error(`${root}: no such folder`);
  }
  const server = createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: ALLOWED, "Content-Type": "text/plain" }).end("method not allowed\n");
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      // A malformed escape (such as %E0%A4%A): the request's fault, not the server's end.
      response.writeHead(400, { "Content-Type": "text/plain" }).end("bad request\n");
      return;
    }
    const file = await fileFor(base, path);
    let body;
    try {
      if (file) body = await readFile(file);
    } catch {
      body = undefined;
    }
    if (!body) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Content-Length": body.length,
      "Cache-Control": "no-cache",
    });
    response.end(request.method === "HEAD" ? undefined : body);
  });
  await new Promise((done, fail) => {
    server.once("error", (error) => {
      fail(new Error(error.code === "EADDRINUSE" ? `port ${port} is in use` : `cannot listen on port ${port}: ${error.message}`));
    });
    server.listen(port, host, done);
  });
  return server;
}

// The command line: one line on success (the port bound), one line and a
// non-zero status on any failure.
async function main(args) {
  const root = args[0] || ".";
  const asked = args[1] ?? process.env.PORT ?? "8080";
  const port = parsePort(asked);
  if (port === null) throw new Error(`${asked}: not a port (0 to ${MAX_PORT})`);
  const server = await serve(root, port);
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(`serve.mjs: ${error.message}`);
    process.exit(1);
  });
}
