// Keeps the lesson for use offline after the first visit from a web address.
//
// The page comes from the network whenever it answers, so a new version on
// the server is what the next visit shows (and what is kept from then on);
// only when the network fails, or keeps a pupil waiting, is the kept copy
// shown. The cache is named after the page's digest: a new version brings a
// new worker, which keeps its own files and drops the old ones.
//
// Written by src/web/make_page.py, which fills in the version and the files.
'use strict';

const CACHE = 'heikousen-@VERSION@';
const KEPT = @FILES@;
const PATIENCE_MS = 5000;  // how long a slow network may keep the kept page from showing

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(KEPT.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('heikousen-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    e.respondWith(page(e));
    return;
  }
  e.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
});

// The page from the server (asked past the browser's own cache), kept under
// the folder's address; the kept one if the server cannot be reached, fails,
// or does not answer within PATIENCE_MS. A late answer is still kept.
async function page(e) {
  const home = self.registration.scope;
  const kept = await caches.match(home);
  const fromNetwork = fetch(e.request.url, { cache: 'no-cache', credentials: 'same-origin' }).then(async (response) => {
    if (response.ok && response.type === 'basic') {
      const c = await caches.open(CACHE);
      await c.put(home, response.clone());
      return response;
    }
    return kept || response;
  });
  if (!kept) return fromNetwork;
  e.waitUntil(fromNetwork.catch(() => {}));
  let timer = 0;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(kept), PATIENCE_MS); });
  try {
    return await Promise.race([fromNetwork, late]);
  } catch (err) {
    return kept;
  } finally {
    clearTimeout(timer);
  }
}
