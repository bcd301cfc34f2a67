// The page's service worker (BUILD and FILES are written above it by the build): keeps this build's
// files so that the game plays offline after the first visit. The page, at any query, is this build's
// index.html. A new build installs beside the old one, takes over and deletes the old build's cache; a
// page already running keeps the files it has loaded, and the next visit starts the new build.
const CACHE = 'curbside-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('curbside-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(url.pathname);
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? 'index.html' : request, {ignoreSearch: page}))
    .then((kept) => kept || fetch(request)));
});
