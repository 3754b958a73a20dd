// The service worker of the page: it keeps the files of one build of the game in a cache named by
// that build's version (made from their content when the site was written), plays from it when the
// network is gone, and answers the page's "activate" when a newer build is waiting to take over.
// An old build's cache is deleted once the new one is in charge.
const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const PREFIX = "canopy-duel-";
const CACHE = PREFIX + VERSION;

self.addEventListener("install", (event) => {
  // The page has just fetched these itself; a conditional request mostly finds them unchanged.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
  if (event.data === "version" && event.source) event.source.postMessage({ version: VERSION });
});

// The page itself, whatever its query (the program's options), and every file of the build come
// from the cache; anything else (the test pages beside it, say) goes to the network.
const scope = new URL(self.registration.scope);
function cachedRequest(request) {
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  if (path === "" || path === "index.html") return "./";
  return FILES.includes(path) ? path : null;
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const key = cachedRequest(event.request);
  if (key === null) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(key);
      return hit || fetch(event.request);
    })(),
  );
});
