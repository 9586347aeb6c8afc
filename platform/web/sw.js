// The page's service worker: keeps the page, the program and every asset pack, so that a visit
// without the network still plays. The network comes first (a new build is seen at once); the
// kept copy answers when the network does not. The page registers it as sw.js?v=BUILD, so a new
// build keeps its files apart and the old build's copies go.
"use strict";

const version = new URL(self.location.href).searchParams.get("v") || "0";
const CACHE = "acreland-" + version;
const PAGE = ["./", "index.html", "page.js", "acreland.js", "acreland.wasm", "app.webmanifest",
              "icon-192.png", "icon-512.png", "data/packs.json"];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const index = await (await fetch("data/packs.json")).json();
    await cache.addAll(PAGE.concat(index.packs.map((p) => "data/" + p.file)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("acreland-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(request);
      if (response.ok && response.status === 200) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    } catch (err) {
      const kept = await caches.match(request, { ignoreSearch: true, cacheName: CACHE });
      if (kept) return kept;
      throw err;
    }
  })());
});
