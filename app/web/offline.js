// The offline cache's page side: registers the service worker (sw.js) once the game
// runs, and lets a newly installed build take over only then.
//
// A new build's worker installs in the background (it fetches and checks every file
// of its build into a cache of its own) and then waits. A page tells it to take over
// once the page has its whole program in memory (after its first frame): from then
// on this page needs no file of its build, so the old cache can go, and the next
// reload opens the new build, all of it.
(function () {
  'use strict';
  var page = window.tumbleline;
  if (!page) return;
  page.offline = { state: 'none' };
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    page.offline.state = 'unsupported';
    return;
  }

  function takeOver(registration) {
    if (registration.waiting) registration.waiting.postMessage('take-over');
  }

  function register() {
    navigator.serviceWorker.register('sw.js', { scope: './' }).then(function (registration) {
      page.offline.state = 'registered';
      // A new build's worker asks to take over once it is installed. It may already be
      // installing (or installed) when the page registers, and its install may end
      // before a listener is added: every path looks at the worker's state as it is.
      function watch(worker) {
        if (!worker) return;
        if (worker.state === 'installed') takeOver(registration);
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') takeOver(registration);
        });
      }
      takeOver(registration);
      watch(registration.installing);
      registration.addEventListener('updatefound', function () { watch(registration.installing); });
      // A page kept open for days still hears of a new build.
      registration.update().then(function () {
        watch(registration.installing);
        takeOver(registration);
      }).catch(function () {});
    }).catch(function (error) {
      page.offline.state = 'failed';
      console.log('offline cache: ' + error.message);
    });
    navigator.serviceWorker.ready.then(function () { page.offline.state = 'ready'; });
  }

  if (page.frames > 0) register();
  else window.addEventListener('tumbleline-started', register, { once: true });
})();
