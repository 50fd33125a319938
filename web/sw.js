// molverik's service worker: the whole site kept for play without a network, one version at a time.
'use strict';

// Written by tools/web-offline.sh: a hash of every other file of the site,
// and their names. A new build is a new worker with a cache of its own.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'molverik-' + version;

// Everything on the first visit, straight from the server, or nothing: a
// version is never kept in part.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('molverik-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A waiting version takes over only when a page asks, at its start, so that
// no page runs with the program of another version.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') event.waitUntil(self.skipWaiting());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const cached = await cache.match(request, { ignoreSearch: true })
      || (request.mode === 'navigate' ? await cache.match('./') : undefined);
    return cached || fetch(request);
  })());
});
