// Keeps the game's files so that it starts without a network once it has been loaded. The build
// writes its own stamp below: a new build is a new cache, and the old one goes when it takes over.
const CACHE = 'bearbrawl-@BUILD@';
const FILES = ['./', 'index.html', 'bearbrawl.js', 'bearbrawl.wasm', 'bearbrawl.data', 'manifest.webmanifest',
               'settings.json', 'icon-192.png', 'icon-512.png'].concat(@LATE_ASSETS@);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('bearbrawl-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;  // the news backend
  if (url.pathname.endsWith('/settings.json')) {
    // The host's settings may change: the network first, the last copy when offline.
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    }).catch(() => caches.match(request).then((hit) => hit || new Response('', {status: 404}))));
    return;
  }
  event.respondWith(caches.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request)));
});
