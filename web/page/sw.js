// Keeps the game on the device so that a later visit starts without a connection. Each build has
// its own cache, filled when this worker installs; a new build's page (always asked of the
// network first) names new file versions, and its worker replaces the old cache.
"use strict";
const BUILD = "@BB_BUILD@";
const CACHE = "bladebolt-" + BUILD;
const FILES = ["./", "index.html", "manifest.webmanifest", "logo.png", "icon-192.png",
               "icon-512.png", "bladebolt.js?v=" + BUILD, "bladebolt.wasm?v=" + BUILD,
               "bladebolt.data?v=" + BUILD]
  .concat(@BB_LATE_PATHS@.map((path) => "late/" + path + "?v=" + BUILD));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("bladebolt-") && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page and its small files: the network when there is one, so a new build is seen at once.
async function networkFirst(request) {
  try {
    const response = await fetch(request);
    if (response.ok) (await caches.open(CACHE)).put(request, response.clone());
    return response;
  } catch (offline) {
    const cached = await caches.match(request, { ignoreSearch: request.mode === "navigate" });
    if (cached) return cached;
    throw offline;
  }
}

// The build's versioned files never change: the cache first.
async function cacheFirst(request) {
  return (await caches.match(request)) || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(url.searchParams.has("v") ? cacheFirst(request) : networkFirst(request));
});
