// The page's loader: downloads the program (tumbleline.js and .wasm) and its data
// file at once, with one progress bar over all three, compiles the program while it
// arrives (streaming compilation), and starts it when everything is in.
//
// The names come from window.tumblelineBuild (written by the site build): each file's
// name carries a hash of its content, and its size is the size as built. The bar
// counts the bytes as the page receives them, after the browser has undone any
// compression, so it reaches 100 % exactly when the last file is complete.
(function () {
  'use strict';
  var build = window.tumblelineBuild;
  var page = window.tumbleline;
  var Module = window.Module;
  if (!build || !page || !Module || Module.noInitialRun) return;
  var files = build.files;
  var names = ['tumbleline.js', 'tumbleline.wasm', 'tumbleline.data'];
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');

  var total = 0;
  var received = {};
  names.forEach(function (name) { total += files[name].size; received[name] = 0; });
  page.build = build.hash;
  page.download = { received: 0, total: total, doneMs: -1 };

  function progress(name, bytes) {
    received[name] = bytes;
    var sum = 0;
    names.forEach(function (n) { sum += received[n]; });
    page.download.received = sum;
    var percent = Math.min(100, Math.floor(100 * sum / total));
    fill.style.width = percent + '%';
    message.textContent = percent < 100 ? 'Loading… ' + percent + ' %' : 'Starting…';
  }

  function failed(error) {
    console.log('loader: ' + (error && error.message ? error.message : error));
    page.showError(navigator.onLine === false
      ? 'The game could not be downloaded: this device is offline. Connect and reload the page.'
      : 'The game could not be downloaded. Reload the page to try again.');
  }

  // The same response, its body counted as it is read.
  function counted(name, response) {
    if (!response.ok) throw new Error(files[name].url + ': HTTP ' + response.status);
    if (!response.body || typeof ReadableStream === 'undefined') return response;  // the bar jumps at the end
    var reader = response.body.getReader();
    var bytes = 0;
    var body = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            controller.close();
            return;
          }
          bytes += chunk.value.byteLength;
          progress(name, bytes);
          controller.enqueue(chunk.value);
        });
      },
      cancel: function (reason) { return reader.cancel(reason); }
    });
    return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
  }

  function download(name) {
    return fetch(files[name].url).then(function (response) { return counted(name, response); });
  }

  var wasm = download('tumbleline.wasm');
  var compiled = wasm.then(function (response) {
    // Streaming needs the program's own content type; a host that sends another one
    // still gets a working page, compiled once the download is complete.
    var type = response.headers.get('Content-Type') || '';
    if (WebAssembly.compileStreaming && type.split(';')[0].trim() === 'application/wasm') {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  compiled.catch(failed);

  Module.locateFile = function (path) { return files[path] ? files[path].url : path; };
  Module.instantiateWasm = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(failed);
    return {};  // the exports arrive through receive
  };

  var data = download('tumbleline.data').then(function (response) { return response.arrayBuffer(); });
  var program = download('tumbleline.js').then(function (response) { return response.text(); });
  Promise.all([program, data]).then(function (loaded) {
    page.download.doneMs = performance.now();
    // The data file is handed over as it is (the program's packager asks for it by name).
    Module.getPreloadedPackage = function () { return loaded[1]; };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([loaded[0]], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }).catch(failed);
})();
