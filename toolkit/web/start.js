// How the page starts the program: the single page (pelomar.html) holds
// this script inline, the site (site/index.html) as a file. Before it, the
// page says where its parts come from:
//   Module.faceSource(i)  the bytes or the url() of face i of Module.faceList
//   Module.wasm()         a promise of the program's compiled WebAssembly
//                         (rejected where there is none or it is refused)
//   Module.twin()         a promise that PelomarScript, the same program
//                         compiled to JavaScript, is defined
// and then calls Module.start() once the program's script (PelomarWasm)
// has been read.
(function () {
  // Scripts run: the sentence saying the page needs them goes (it stands in
  // the page visible, since a policy that refuses the scripts does not
  // show noscript elements either).
  document.documentElement.className = 'js';
  addEventListener('DOMContentLoaded', function () {
    var sentence = document.getElementById('noscript');
    if (sentence) sentence.remove();
  });
  // The window's size, kept up to date here: asked of the browser while the
  // program builds the page, it would have the page laid out half built
  // first (1-2 ms of the start).
  Module.viewport = [innerWidth, innerHeight];
  addEventListener('resize', function () { Module.viewport = [innerWidth, innerHeight]; });
  // The faces are given to the document at once, before the rest of the
  // page is read: as style sheet rules, Firefox had them ready 12 ms later,
  // the last thing the program waited for.
  Module.faceList = [['Pelomar Arial', 'bold'], ['Pelomar Tahoma', 'normal']];
  Module.fonts = Promise.all(Module.faceList.map(function (f, i) {
    var face = new FontFace(f[0], Module.faceSource(i), { weight: f[1] });
    document.fonts.add(face);
    return face.load();
  }));
  // What a text measures in the page's faces (the width rounded, and the
  // line's height), worked out from the faces' advances and kerning where
  // the page knows every character of it; null otherwise. Chromium and
  // WebKit measure the same; Firefox, rounding each advance to a sixtieth
  // of a pixel, a pixel more or less where the width comes that near a
  // half. Measuring through a canvas sets each font up first: 1-4 ms of
  // the start.
  Module.faceExtent = function (face, px, text) {
    var f = Module.faces[face];
    if (!f) return null;
    var units = 0;
    for (var i = 0; i < text.length; ++i) {
      var advance = f.advances[text.charCodeAt(i) - f.first];
      if (advance === undefined) return null;
      units += advance + (i > 0 ? f.kerning[text.substr(i - 1, 2)] || 0 : 0);
    }
    var k = px / f.unitsPerEm;
    return [Math.round(units * k), Math.round(f.ascent * k) + Math.round(f.descent * k)];
  };
  Module.runtime = new Promise(function (ready) { Module.onRuntimeInitialized = ready; });
  // An error the page's own script raises reaches the crash box too, with
  // its message and stack: Module.report is also called where the page
  // calls into the program (pelomar.js), since some engines give a
  // window-wide handler no more than "Script error." for a page opened
  // from its file.
  Module.report = function (what) {
    var program = Module.program;
    if (!program || !program._web_script_error || !program._malloc) return;
    // Some engines' stacks begin with the message, others' do not.
    var text = String(what);
    if (what && what.stack) text = what.stack.indexOf(text) >= 0 ? what.stack : text + '\n' + what.stack;
    var p = program._malloc(2 * text.length + 2);
    program.stringToUTF16(text, p, 2 * text.length + 2);
    program._web_script_error(p);
    program._free(p);
  };
  addEventListener('error', function (e) { Module.report(e.error || e.message); });
  addEventListener('unhandledrejection', function (e) { Module.report(e.reason); });

  // What the program's runtime reads and writes goes into an object of its
  // own that reads the page's settings above through its prototype: a try
  // that fails leaves nothing behind for the next.
  var run = function (factory, settings) {
    var program = Object.create(Module);
    for (var key in settings) program[key] = settings[key];
    Module.program = program;
    factory(program);
  };
  var twin = function (why) {
    Module.usedTwin = String(why || 'WebAssembly ontbreekt');
    return Module.twin().then(function () {
      run(PelomarScript, {});
    }, function () {
      document.getElementById('caption').textContent = why && why.missing
        ? 'Pelomar kon niet worden geladen. Controleer de verbinding en laad de pagina opnieuw.'
        : 'Pelomar werkt niet in deze browser: WebAssembly ontbreekt of mag niet worden gebruikt.';
      throw new Error('no program');
    });
  };
  // The program: its WebAssembly, or where the browser has none or refuses
  // to compile or instantiate it (a Content-Security-Policy without
  // 'wasm-unsafe-eval', Lockdown Mode, a policy without the JIT), the same
  // program compiled to JavaScript.
  Module.start = function () {
    var chosen = Module.wasm().then(function (module) {
      var refused = null;
      run(PelomarWasm, {
        instantiateWasm: function (imports, receive) {
          try {
            var instance = new WebAssembly.Instance(module, imports);
          } catch (e) {
            refused = e;
            throw e;
          }
          receive(instance, module);
          return instance.exports;
        }
      });
      if (refused) return twin(refused);
    }, twin);
    // The fonts first, so that every text is measured in the face it is
    // shown in.
    var fonts = Module.fonts.then(function () { performance.mark('pelomar-fonts'); });
    var runtime = Module.runtime.then(function () { performance.mark('pelomar-runtime'); });
    Promise.all([chosen, fonts, runtime]).then(function () {
      performance.mark('pelomar-main');
      try {
        Module.program.callMain([]);
      } catch (e) {
        Module.report(e);
      }
      performance.mark('pelomar-shown');
    }, function (e) {
      if (e && e.message !== 'no program') Module.report(e);
    });
  };
})();
