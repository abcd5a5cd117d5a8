// The page's service worker (a template: the build writes in its version and its files,
// scripts/lib/web_site.py). It keeps one version of the game's files and answers the page from
// them, so that the game starts as quickly without a network as with one. A new build has a new
// version, hence a new worker: the browser fetches it on a later visit while the old version
// plays, the new one keeps its files, and the next start is the new version's.
//
// The worker is named after its version (sw.VERSION.js), so that the browser's own check for
// a new one on every visit is answered from its cache. The site's connectivity probe, which the
// game asks for anyway, names the newest worker: when it names another, the page is told, and
// registers that one.
'use strict';
const VERSION = '@SOUK_VERSION@';
const FILES = @SOUK_FILES@;  // relative to this worker; the page first
const CACHE = 'souk-' + VERSION;
const here = name => new URL(name, self.location).href;
const PAGE = here(FILES[0]);
const KEPT = new Set(FILES.map(here));
const PROBE = here('probe.txt');

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The names that carry their content's hash may come from the browser's cache (they never
    // change); the others are asked of the server again, so that this version keeps its own.
    await Promise.all(FILES.map(async name => {
      const hashed = /\.[0-9a-f]{12}\.[a-z]+$/.test(name);
      const response = await fetch(here(name), { cache: hashed ? 'default' : 'no-cache' });
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      await cache.put(here(name), response);
    }));
    // Nothing of the page that is open waits on this worker: the next start is the new one's.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('souk-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  let key = url.href;
  // The page at any address of its own (the folder, ?seed=N); everything else that is not the
  // game's own (the connectivity probe above all) goes to the network as it would without us.
  if (request.mode === 'navigate' && (key === PAGE || key === self.registration.scope)) key = PAGE;
  if (key === PROBE) return event.respondWith(probe(event));
  if (!KEPT.has(key)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(key)) || fetch(request);
  })());
});

// The probe goes to the network as it would without us; its answer is read on the way for the
// name of the newest worker.
async function probe(event) {
  const response = await fetch(event.request);
  if (response.ok) response.clone().text().then(async text => {
    const named = /^worker (\S+)$/m.exec(text);
    if (!named || here(named[1]) === self.location.href) return;
    const client = await self.clients.get(event.clientId);
    if (client) client.postMessage({ soukWorker: named[1] });
  }).catch(() => {});
  return response;
}
