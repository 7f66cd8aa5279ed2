// The site's small server: a malformed request gets 400 and the server goes on.
import assert from "node:assert/strict";
import { request } from "node:http";
import { test } from "node:test";

import { serve } from "../../web/serve.mjs";
import { SITE } from "./harness.mjs";

function get(port, path) {
  return new Promise((done, fail) => {
    const asked = request({ host: "127.0.0.1", port, path, timeout: 2000 }, (response) => {
      response.resume();
      response.on("end", () => done(response.statusCode));
    });
    asked.on("timeout", () => asked.destroy(new Error(`no answer to ${path}`)));
    asked.on("error", fail).end();
  });
}

test("GET /%E0%A4%A gives 400 and the next request is served", async () => {
  const server = await serve(SITE, 0);
  try {
    const { port } = server.address();
    assert.equal(await get(port, "/%E0%A4%A"), 400);
    assert.equal(await get(port, "/"), 200);
    assert.equal(await get(port, "/no-such-file"), 404);
  } finally {
    server.close();
  }
});
