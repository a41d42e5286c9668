// The web app's service worker: keeps the whole build (the page, the code, the wasm, the packed
// data, the manifest and icons) in one cache named after the build's stamp, and answers from it, so
// the game starts with the network off. The build writes the stamp (the hash of every kept file)
// into this file, so a new build is a new worker: it fetches the new build whole into a cache of
// its own, takes over, and deletes every older one. The saved game is in localStorage and the
// painted art in IndexedDB; neither is touched here.
const stamp = '@WAYFARE_CACHE_STAMP@';
const cacheName = `wayfare-${stamp}`;
const kept = ['./', 'index.html', 'wayfare.js', 'wayfare.wasm', 'wayfare.data', 'manifest.webmanifest',
              'icons/wayfare-192.png', 'icons/wayfare-512.png'];

self.addEventListener('install', (event) => {
  // Checked with the server past the browser's HTTP cache: an older build's file must not slip into
  // this build's cache.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(kept.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('wayfare-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit ?? fetch(event.request)));
});
