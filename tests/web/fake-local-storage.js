// The page storage's calls (getItem, setItem, removeItem) for node, where there is
// none: a map with a quota like a browser's (counted in characters of keys and
// values), so that a full storage refuses a write as a browser does, by throwing.
// Plain ES5: the toolchain's minifier reads older JavaScript only.
if (typeof globalThis.localStorage === 'undefined') {
  var fakeItems = new Map();
  var fakeQuota = Number(process.env.TUMBLE_STORAGE_QUOTA || 5 * 1024 * 1024);
  var fakeUsed = function () {
    var n = 0;
    fakeItems.forEach(function (v, k) { n += k.length + v.length; });
    return n;
  };
  globalThis.localStorage = {
    getItem: function (k) { k = String(k); return fakeItems.has(k) ? fakeItems.get(k) : null; },
    setItem: function (k, v) {
      k = String(k); v = String(v);
      var old = fakeItems.has(k) ? k.length + fakeItems.get(k).length : 0;
      if (fakeUsed() - old + k.length + v.length > fakeQuota) throw new Error('QuotaExceededError');
      fakeItems.set(k, v);
    },
    removeItem: function (k) { fakeItems.delete(String(k)); }
  };
}
