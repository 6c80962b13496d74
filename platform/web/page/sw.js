// The browser game's service worker: keeps this build's files (named by their contents, so
// they never change) for a revisit that starts at once; the page itself is asked of the
// server first, and taken from the cache only when the server cannot be reached.
const BUILD = "mergetide-@BUILD@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(BUILD).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("mergetide-") && name !== BUILD)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  if (FILES.includes(url.pathname)) {
    event.respondWith(caches.match(url.pathname).then((kept) => kept || fetch(event.request)));
  } else if (url.pathname === "/play") {
    event.respondWith(fetch(event.request).then((answer) => {
      const copy = answer.clone();
      if (answer.ok) caches.open(BUILD).then((cache) => cache.put("/play", copy));
      return answer;
    }).catch(() => caches.match("/play")));
  }
});
