// Pelomar's service worker: every file of one build in one cache, so that
// the site opens without the network after the first visit. A new build
// (a new worker, since its list below differs) fills a cache of its own,
// takes over at once and deletes the old one: a page never mixes two
// builds, and the reload after a visit that brought a new build shows it.
'use strict';
const BUILD = 'pelomar-@BUILD@';
// What every visit needs, fetched at install.
const FILES = @FILES@;
// What only some browsers need (the program compiled to JavaScript, where
// WebAssembly may not be used): kept once a page has used it.
const LATER = @LATER@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(BUILD);
    // The page and the worker are always asked of the server anew; the
    // other files carry their content in their names and may come from
    // the browser's cache.
    await Promise.all(FILES.map(async (file) => {
      const response = await fetch(file, { cache: file === 'index.html' ? 'no-cache' : 'default' });
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      // A page of another build (the server changed between the worker
      // and the page) would mix two builds: this install fails instead,
      // and the next visit tries again.
      if (file === 'index.html' && !(await response.clone().text()).includes(`content="@BUILD@"`))
        throw new Error('index.html is of another build');
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('pelomar-') && name !== BUILD)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

// The file of the site a request asks for ('index.html' for the folder
// itself), or null for anything else.
function fileOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (name === '' || name === 'index.html')
    return 'index.html';
  return FILES.includes(name) || LATER.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const file = fileOf(event.request);
  if (!file)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(BUILD);
    const kept = await cache.match(file);
    if (kept)
      return kept;
    const response = await fetch(event.request);
    if (response.ok && LATER.includes(file))
      await cache.put(file, response.clone());
    return response;
  })());
});

self.addEventListener('message', (event) => {
  const file = event.data && event.data.keep;
  if (LATER.includes(file))
    event.waitUntil(caches.open(BUILD).then((cache) => cache.add(file)));
});
