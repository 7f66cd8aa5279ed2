// The service worker: keeps one whole build of the site, so that it runs
// offline after one visit, and takes a new build only whole.
// The build fills in VERSION and FILES (each of its files' SHA-256).
const VERSION = "@ZK_SITE_VERSION@";
const FILES = @ZK_SITE_FILES@;
const PREFIX = "zervokant-";
const CACHE = PREFIX + VERSION;
const BASE = new URL("./", self.location).pathname;

async function sha256(buffer) {
  const bytes = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Every file, checked against this build's digests: a file the server has
// from another build fails the install, and the old build stays in use.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.entries(FILES).map(async ([name, digest]) => {
        const response = await fetch(name, { cache: "no-store" });
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        if ((await sha256(await response.clone().arrayBuffer())) !== digest) throw new Error(`${name} is of another build`);
        await cache.put(name, response);
      }));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

// A new build waits until no page of the old one is open, or until the one
// page open asks for it: that page is at rest (on the title before a key, or
// on the end screen), holds both modules already, and reloads once this
// worker controls it. With a second page open the build waits, since that
// page may be in a game and still have a module to fetch from the old build.
self.addEventListener("message", (event) => {
  if (event.data !== "take-over") return;
  event.waitUntil((async () => {
    const pages = (await self.clients.matchAll({ type: "window", includeUncontrolled: true }))
      .filter((client) => client.url.startsWith(self.registration.scope));
    if (pages.length === 1 && pages[0].id === event.source.id) await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(BASE)) return;
  let name = url.pathname.slice(BASE.length);
  if (request.mode === "navigate" && name === "") name = "index.html";
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith((async () => (await (await caches.open(CACHE)).match(name)) || fetch(request))());
});
