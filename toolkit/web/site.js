// The site's page (index.html): its parts are files beside it, each named
// by its content (Module.files, written in front of this by make_site.py),
// and a service worker keeps them all for use without the network.
var Module = Module || {};
Module.noInitialRun = true;
Module.faceSource = function (i) { return 'url(' + Module.files.faces[i] + ')'; };
// The WebAssembly is compiled as it arrives, while the program's script is
// read. Where the server sends it without its MIME type, from its bytes.
Module.compiled = (function () {
  if (typeof WebAssembly !== 'object') return Promise.reject(new Error('WebAssembly ontbreekt'));
  // A file that cannot be had (the network, or a site copied in part) is
  // said as such, not as a browser without WebAssembly.
  var missing = function (e) {
    e.missing = true;
    throw e;
  };
  var response = fetch(Module.files.wasm, { credentials: 'same-origin' }).then(function (r) {
    if (!r.ok) missing(new Error(Module.files.wasm + ': ' + r.status));
    return r;
  }, missing);
  var fromBytes = function () {
    return response.then(function (r) { return r.clone().arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); });
  };
  if (!WebAssembly.compileStreaming) return fromBytes();
  return WebAssembly.compileStreaming(response.then(function (r) { return r.clone(); })).catch(function (e) {
    // A refusal (CompileError from the policy) is final; a wrong MIME type
    // (TypeError) is not.
    if (e instanceof TypeError) return fromBytes();
    throw e;
  });
})();
Module.compiled.catch(function () {});  // the start takes the refusal
Module.wasm = function () { return Module.compiled; };
Module.twin = function () {
  return new Promise(function (done, failed) {
    var script = document.createElement('script');
    script.src = Module.files.twin;
    script.onload = function () { typeof PelomarScript === 'function' ? done() : failed(new Error('no twin')); };
    script.onerror = failed;
    document.head.appendChild(script);
  });
};
addEventListener('DOMContentLoaded', function () { Module.start(); });
// The service worker: after this visit the site opens without the network.
// A new build reaches the worker on the next visit and the page on the
// reload after it. The program compiled to JavaScript is kept too where
// this browser needed it.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (registration) {
      if (Module.usedTwin && registration.active) registration.active.postMessage({ keep: Module.files.twin });
    }).catch(function () {});  // a browser that refuses workers (a private window) still has the page
  });
}
