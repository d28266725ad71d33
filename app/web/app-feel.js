// What makes the page behave like an app on a phone, beyond the game's canvas:
// - full screen after the first touch, where the browser allows it (an installed
//   app opens full screen already; elsewhere nothing happens);
// - the screen kept on while an attempt runs: the game calls page.keepScreenOn(true
//   or false) (engine/platform/web); the lock is let go while the page is hidden and
//   taken again when it is shown, if the attempt still runs;
// - short vibrations, page.vibrate(milliseconds), where the browser has them.
// What the test reads: page.wakeLock { wanted, held, error } and page.vibrations.
(function () {
  'use strict';
  var page = window.tumbleline;
  if (!page) return;

  function isAppWindow() {
    return ['fullscreen', 'standalone'].some(function (mode) {
      return window.matchMedia && window.matchMedia('(display-mode: ' + mode + ')').matches;
    });
  }
  function enterFullscreen() {
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen || isAppWindow()) return;
    try {
      var asked = root.requestFullscreen({ navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () {});
    } catch (e) { /* not allowed here: the page stays as it is */ }
  }
  // A touch, not a click: a desktop browser's window is left alone.
  document.addEventListener('touchend', enterFullscreen, { capture: true, once: true });

  var wake = page.wakeLock = { wanted: false, held: false, error: '' };
  var sentinel = null;
  function release() {
    var held = sentinel;
    sentinel = null;
    wake.held = false;
    if (held) held.release().catch(function () {});
  }
  function acquire() {
    if (!wake.wanted || sentinel || wake.pending || document.visibilityState !== 'visible') return;
    if (!navigator.wakeLock || !navigator.wakeLock.request) {
      wake.error = 'unsupported';
      return;
    }
    wake.pending = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      wake.pending = false;
      if (!wake.wanted || document.visibilityState !== 'visible') {
        lock.release().catch(function () {});
        return;
      }
      sentinel = lock;
      wake.held = true;
      wake.error = '';
      // The browser lets go by itself when the page is hidden.
      lock.addEventListener('release', function () {
        if (sentinel === lock) {
          sentinel = null;
          wake.held = false;
        }
      });
    }).catch(function (error) {
      wake.pending = false;
      wake.error = error.name || String(error);
    });
  }
  page.keepScreenOn = function (on) {
    wake.wanted = !!on;
    if (wake.wanted) acquire();
    else release();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') acquire();
    else release();
  });

  page.vibrations = [];
  page.vibrate = function (milliseconds) {
    if (typeof navigator.vibrate !== 'function') return;
    page.vibrations.push(milliseconds);
    try { navigator.vibrate(milliseconds); } catch (e) { /* blocked until the first touch */ }
  };
})();
