// The page's loader: downloads the program (tumbleline.js and .wasm) and its data
// file at once, with one progress bar over all three, compiles the program while it
// arrives (streaming compilation), and starts it when everything is in.
//
// The names come from window.tumblelineBuild (written by the site build): each file's
// name carries a hash of its content, and its size is the size as built. The bar
// counts the bytes as the page receives them, after the browser has undone any
// compression, so it reaches 100 % when the last file is complete (the script,
// which the page cannot read as it arrives, counts once it is in).
//
// The order of a start: the three downloads, then the WebGL2 context (slow at a
// browser's start, see shell.html), then the program's script once the data is in.
(function () {
  'use strict';
  var build = window.tumblelineBuild;
  var page = window.tumbleline;
  var Module = window.Module;
  if (!build || !page || !Module) return;
  if (!window.WebGL2RenderingContext) {
    page.noWebGL2();
    return;
  }
  var files = build.files;
  var names = ['tumbleline.js', 'tumbleline.wasm', 'tumbleline.data'];
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');
  var mark = page.mark;
  mark('loader');

  var total = 0;
  var received = {};
  names.forEach(function (name) { total += files[name].size; received[name] = 0; });
  page.build = build.hash;
  page.download = { received: 0, total: total, doneMs: -1 };

  var isStopped = false;  // the downloads were stopped on purpose: the page says why
  function progress(name, bytes) {
    if (isStopped) return;
    received[name] = bytes;
    var sum = 0;
    names.forEach(function (n) { sum += received[n]; });
    page.download.received = sum;
    var percent = Math.min(100, Math.floor(100 * sum / total));
    fill.style.width = percent + '%';
    message.textContent = percent < 100 ? 'Loading… ' + percent + ' %' : 'Starting…';
  }

  function failed(error) {
    if (isStopped) return;
    console.log('loader: ' + (error && error.message ? error.message : error));
    page.showError(navigator.onLine === false
      ? 'The game could not be downloaded: this device is offline. Connect and reload the page.'
      : 'The game could not be downloaded. Reload the page to try again.');
  }

  // Counts a response's body as it arrives, into the bar.
  function count(name, body) {
    if (!body || !body.getReader) return Promise.resolve();  // the bar jumps at the end
    var reader = body.getReader();
    var bytes = 0;
    function next() {
      return reader.read().then(function (chunk) {
        if (chunk.done) return;
        bytes += chunk.value.byteLength;
        progress(name, bytes);
        return next();
      });
    }
    return next();
  }

  // Stops the downloads when the game cannot run here after all.
  var stop = typeof AbortController === 'function' ? new AbortController() : null;
  function fetchOk(name) {
    return fetch(files[name].url, stop ? { signal: stop.signal } : {}).then(function (response) {
      if (!response.ok) throw new Error(files[name].url + ': HTTP ' + response.status);
      return response;
    });
  }

  // The program is compiled from the response as fetched (its copy is what the bar
  // counts): a response that keeps its address lets the browser keep the compiled
  // code with the offline cache's copy and reuse it on the next start, where a
  // response made up here (or bytes) would be compiled afresh every time.
  var compiled = fetchOk('tumbleline.wasm').then(function (response) {
    mark('wasm-response');
    count('tumbleline.wasm', response.clone().body).catch(function () {});
    // Streaming needs the program's own content type; a host that sends another one
    // still gets a working page, compiled once the download is complete.
    var type = response.headers.get('Content-Type') || '';
    if (WebAssembly.compileStreaming && type.split(';')[0].trim() === 'application/wasm') {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  compiled.then(function () { mark('wasm-compiled'); }, failed);

  Module.locateFile = function (path) { return files[path] ? files[path].url : path; };
  Module.instantiateWasm = function (imports, receive) {
    mark('js-started');
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        mark('wasm-instantiated');
        receive(instance, module);
      });
    }).catch(failed);
    return {};  // the exports arrive through receive
  };

  function read(name, how) {
    return fetchOk(name).then(function (response) {
      var counted = count(name, response.clone().body);
      return Promise.all([response[how](), counted]);
    }).then(function (both) { return both[0]; });
  }
  var data = read('tumbleline.data', 'arrayBuffer');
  data.then(function () { mark('data-loaded'); }, function () {});
  // The program's script is preloaded and then run from its own address (not from a
  // copy made here), which lets the browser keep its compiled code too. It runs once
  // the data file is in: its packager asks for the data as it starts.
  var script = files['tumbleline.js'];
  var program = new Promise(function (resolve, reject) {
    var link = document.createElement('link');
    if (!(link.relList && link.relList.supports && link.relList.supports('preload'))) {
      resolve();  // the script element fetches it
      return;
    }
    link.rel = 'preload';
    link.as = 'script';
    link.href = script.url;
    link.onload = function () {
      progress('tumbleline.js', script.size);
      resolve();
    };
    link.onerror = function () { reject(new Error(script.url + ' could not be loaded')); };
    document.head.appendChild(link);
  });
  program.then(function () { mark('js-loaded'); }, function () {});
  // Every download is under way: now the context (see shell.html).
  if (!page.startWebGL2()) {
    isStopped = true;
    if (stop) stop.abort();
    page.noWebGL2();
    return;
  }
  mark('webgl2');

  Promise.all([program, data]).then(function (loaded) {
    page.download.doneMs = performance.now();
    // The data file is handed over as it is (the program's packager asks for it by name).
    Module.getPreloadedPackage = function () { return loaded[1]; };
    var element = document.createElement('script');
    element.src = script.url;
    element.onerror = function () { failed(new Error(script.url + ' could not be run')); };
    document.body.appendChild(element);
  }).catch(failed);
})();
