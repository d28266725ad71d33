// The offline cache (a service worker). The site build puts self.tumblelineBuild
// above this line: the build's hash and every file of the build with its SHA-256.
//
// Install: every file is fetched and checked against its SHA-256 before any is
// stored, into a cache named after the build; one missing or foreign file (a deploy
// still under way, a host serving another build's page) fails the install, the
// cache is dropped, and the installed build stays in use until the next try.
// Fetch: cache first, the network for anything the build does not hold.
// Activate (once a page says it can let go, see offline.js): the other builds'
// caches are deleted.
'use strict';
var BUILD = self.tumblelineBuild;
var CACHE = 'tumbleline-' + BUILD.hash;
var PAGE = new URL('./', self.location).href;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return ('0' + b.toString(16)).slice(-2); }).join('');
}

function fetchChecked(file) {
  // The page is fetched past the HTTP cache; the hashed files may come from it (a name is one content).
  var request = new Request(file.url, { cache: file.url === './' ? 'no-cache' : 'default' });
  return fetch(request).then(function (response) {
    if (!response.ok) throw new Error(file.url + ': HTTP ' + response.status);
    return response.clone().arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body);
    }).then(function (digest) {
      if (hex(digest) !== file.sha256) throw new Error(file.url + ' is not the file of build ' + BUILD.hash);
      return { url: new URL(file.url, self.location).href, response: response };
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(BUILD.files.map(fetchChecked)).then(function (checked) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(checked.map(function (c) { return cache.put(c.url, c.response); }));
    });
  }).catch(function (error) {
    return caches.delete(CACHE).then(function () { throw error; });
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
  // Which build this worker serves (the page shows it to the test).
  if (event.data === 'build' && event.source) event.source.postMessage({ build: BUILD.hash });
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('tumbleline-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every page of the scope is the game's one page (a #play= link, a ?query from a launcher).
  var key = request.mode === 'navigate' ? PAGE : request.url;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, { ignoreSearch: request.mode === 'navigate' });
  }).then(function (hit) {
    return hit || fetch(request);
  }));
});
