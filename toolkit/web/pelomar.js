// The page side of the layer's web backend: the elements behind the forms and
// controls, and the user's input passed back to the program. Linked into the
// program with --js-library; the page around it is page.html.
mergeInto(LibraryManager.library, {
  $PW: {
    forms: {},
    controls: {},
    fonts: { 'Arial': "'Pelomar Arial', Arial, sans-serif", 'Tahoma': "'Pelomar Tahoma', Tahoma, sans-serif" },
    family: function (name) { return PW.fonts[name] || ("'" + name + "', sans-serif"); },
    css: function (colour) {
      // 0x00RRGGBB, or a system colour (top byte 0xFF): window text is black.
      if ((colour >>> 24) === 0xFF) return (colour & 0xFF) === 2 ? '#FFFFFF' : (colour & 0xFF) === 3 ? '#F0F0F0' : '#000000';
      return '#' + ('000000' + (colour & 0xFFFFFF).toString(16)).slice(-6);
    },
    // Texts cross between the program and the page as UTF-16 code units,
    // unit for unit both ways, at every length: a box may hold half of a
    // surrogate pair between two input events (an emoji typed in two steps),
    // and that half must come back as it went, or the copies in the other
    // boxes differ from the box typed in and are copied back into it. The
    // runtime's UTF16ToString decodes texts over 16 units with a TextDecoder,
    // which turns a lone half into U+FFFD.
    text: function (p) {
      var from = p >> 1, end = from;
      while (HEAPU16[end]) end++;
      var s = '';
      for (var i = from; i < end; i += 8192)
        s += String.fromCharCode.apply(null, HEAPU16.subarray(i, Math.min(end, i + 8192)));
      return s;
    },
    // The first length units of s into out, ended by a 0.
    put: function (s, out, length) {
      var at = out >> 1, n = Math.min(length, s.length);
      for (var i = 0; i < n; i++) HEAPU16[at + i] = s.charCodeAt(i);
      HEAPU16[at + n] = 0;
    },
    // Hands an address (a mailto: one) to the browser; a test may put
    // Module.openUrl in its place to see what would be opened.
    open: function (url) {
      if (Module.openUrl) Module.openUrl(url);
      else window.location.href = url;
    },
    measures: {},
    extents: {},
    // Every call from the page into the program: a fault in it (a trap of
    // the WebAssembly, an error of a script it calls) is reported from here
    // with its message and stack.
    call: function (name, a, b) {
      try {
        Module[name](a, b);
      } catch (e) {
        if (Module.report) Module.report(e);
        else throw e;
      }
    },
    boxes: function (form) {
      return Object.values(PW.controls).filter(function (c) { return c.form === form && c.kind === 1; })
        .sort(function (a, b) { return a.tab - b.tab; });
    },
    tapAt: null,
    // The box that takes the keyboard once the first frame is on the screen
    // (pw_form_show), until it has.
    pendingFocus: null,
    takeFocus: function () {
      var c = PW.pendingFocus;
      PW.pendingFocus = null;
      // Unless the user has put the focus somewhere since, or the page is
      // in another site's frame (a learning platform): there the keyboard
      // stays where the pupil has it until a click in the frame.
      var framed = window.top !== window.self;
      if (c && c.element.isConnected && !framed && (!document.activeElement || document.activeElement === document.body)) {
        c.element.focus();
        c.element.select();
      }
      document.body.classList.add('ready');
    },
    // Static texts and the picture take no focus: a press on them leaves
    // the keyboard in its box, as on the desktop.
    keepFocus: function (event) { event.preventDefault(); },
    doubleTap: function (event, id) {
      // A touch screen's double-tap is the double-click.
      if (event.pointerType !== 'touch') return;
      var now = performance.now();
      var t = PW.tapAt;
      if (t && t.id === id && now - t.time < 400 && Math.abs(event.clientX - t.x) < 30 && Math.abs(event.clientY - t.y) < 30) {
        PW.tapAt = null;
        event.preventDefault();
        PW.call('_web_dblclick', id);
      } else {
        PW.tapAt = { id: id, time: now, x: event.clientX, y: event.clientY };
      }
    },
  },

  pw_form_create__deps: ['$PW'],
  pw_form_create: function (form) {
    var stage = document.createElement('div');
    stage.className = 'form';
    stage.id = 'form' + form;
    document.getElementById('stage').appendChild(stage);
    PW.forms[form] = { stage: stage };
    document.addEventListener('keydown', function (event) {
      // A key pressed before the first box has the keyboard goes to it.
      if (PW.pendingFocus) PW.takeFocus();
      // F11 anywhere: the full-screen view, where the browser has the
      // Fullscreen API (otherwise F11 is the browser's); Esc leaves it.
      var fullScreen = document.fullscreenEnabled && document.documentElement.requestFullscreen;
      if (fullScreen && (event.key === 'F11' || (event.key === 'Escape' && document.fullscreenElement))) {
        event.preventDefault();
        PW.call('_web_fullscreen_key', form, event.key === 'Escape' ? 1 : 0);
        return;
      }
      // Ctrl+Shift+L anywhere: the picture's double-click from the keyboard.
      if (event.ctrlKey && event.shiftKey && !event.altKey && (event.key === 'L' || event.key === 'l')) {
        event.preventDefault();
        PW.call('_web_keyboard_dblclick', form);
      }
    }, true);
    window.addEventListener('resize', function () { PW.call('_web_resized'); });
    document.addEventListener('fullscreenchange', function () {
      document.body.classList.toggle('full', !!document.fullscreenElement);
      PW.call('_web_fullscreen_changed', form, document.fullscreenElement ? 1 : 0);
      PW.call('_web_resized');
    });
    // A screen of another density (the window moved to another screen, the
    // system's scale changed) need not change the window's size in CSS
    // pixels, and then raises no resize: the ratio is watched on its own,
    // each time anew at the ratio it has come to.
    (function watchRatio() {
      var ratio = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      ratio.addEventListener('change', function () { watchRatio(); PW.call('_web_resized'); }, { once: true });
    })();
  },

  pw_form_caption__deps: ['$PW'],
  pw_form_caption: function (form, text) {
    document.getElementById('caption').textContent = PW.text(text);
  },

  pw_form_client__deps: ['$PW'],
  pw_form_client: function (form, width, height, scale) {
    var stage = PW.forms[form].stage;
    stage.dataset.scale = scale;  // CSS pixels a design pixel, for tests and tools
    stage.style.width = width + 'px';
    stage.style.height = height + 'px';
    var holder = document.getElementById('stage');
    holder.style.width = width + 'px';
    holder.style.height = height + 'px';
  },

  pw_form_show__deps: ['$PW'],
  pw_form_show: function (form, firstBox) {
    PW.forms[form].shown = true;
    document.body.classList.add('shown');
    // The first box takes the keyboard right after the first frame, not
    // before it: focusing a box lays the page out there and then, and sets
    // the browser's editing up (7 ms of a new tab's first frame in
    // Firefox), work the first frame need not wait for; the caret and the
    // selection follow a frame later. A key pressed in between still
    // reaches the box (the keydown handler above).
    PW.pendingFocus = PW.controls[firstBox] || null;
    requestAnimationFrame(function () { setTimeout(PW.takeFocus, 0); });
  },

  pw_form_colour__deps: ['$PW'],
  pw_form_colour: function (form, colour) { PW.forms[form].stage.style.backgroundColor = PW.css(colour); },

  pw_form_font__deps: ['$PW'],
  pw_form_font: function (form, name, px, bold, colour) {
    var s = PW.forms[form].stage.style;
    s.font = (bold ? 'bold ' : '') + px + 'px ' + PW.family(PW.text(name));
    s.color = PW.css(colour);
  },

  pw_form_visible__deps: ['$PW'],
  pw_form_visible: function (form) {
    var f = PW.forms[form];
    return f && f.shown && f.stage.isConnected ? 1 : 0;
  },

  pw_set_fullscreen__deps: ['$PW'],
  pw_set_fullscreen: function (form, on) {
    var d = document;
    // The caption line goes with the view at once, not when the browser
    // says so: the form is laid out for the view already.
    d.body.classList.toggle('full', on);
    if (on && !d.fullscreenElement && d.documentElement.requestFullscreen)
      d.documentElement.requestFullscreen().catch(function () {
        d.body.classList.remove('full');
        PW.call('_web_fullscreen_changed', form, 0);
      });
    else if (!on && d.fullscreenElement && d.exitFullscreen)
      d.exitFullscreen().catch(function () {});
  },

  pw_form_close__deps: ['$PW'],
  pw_form_close: function (form) {
    var f = PW.forms[form];
    if (f && f.stage.parentNode) f.stage.parentNode.removeChild(f.stage);
    delete PW.forms[form];
  },

  pw_set_title__deps: ['$PW'],
  pw_set_title: function (text) { document.title = PW.text(text); },

  pw_set_icon: function (rgba, width, height) {
    // The tab's icon is not part of the first frame: it is encoded after it.
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice(), width, height);
    requestAnimationFrame(function () {
      setTimeout(function () {
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').putImageData(image, 0, 0);
        var link = document.createElement('link');
        link.rel = 'icon';
        link.href = canvas.toDataURL('image/png');
        document.head.appendChild(link);
      }, 0);
    });
  },

  pw_control_create__deps: ['$PW'],
  pw_control_create: function (form, id, kind, name, text, fontName, fontPx, bold, colour, tab) {
    var stage = PW.forms[form].stage;
    var c = { id: id, form: form, kind: kind, tab: tab };
    var e;
    var font = (bold ? 'bold ' : '') + fontPx + 'px ' + PW.family(PW.text(fontName));
    if (kind === 1) {
      e = document.createElement('input');
      e.type = 'text';
      e.value = PW.text(text);
      // a and A are different alleles: nothing may change what is typed.
      e.setAttribute('autocapitalize', 'off');
      e.setAttribute('autocorrect', 'off');
      e.setAttribute('autocomplete', 'off');
      e.spellcheck = false;
      e.className = 'box';
      e.style.font = font;
      e.style.color = PW.css(colour);
      // The program keeps each box's undo (the browser's is the whole
      // page's) and says where Tab goes: the page only reports the keys.
      e.addEventListener('input', function () { PW.call('_web_text_changed', id); });
      e.addEventListener('beforeinput', function (event) {
        if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
          event.preventDefault();
          PW.call('_web_undo', id, event.inputType === 'historyUndo' ? -1 : 1);
        }
      });
      e.addEventListener('keydown', function (event) {
        var key = event.key.toLowerCase();
        if ((event.ctrlKey || event.metaKey) && !event.altKey && (key === 'z' || key === 'y')) {
          event.preventDefault();
          PW.call('_web_undo', id, key === 'y' || event.shiftKey ? 1 : -1);
        } else if (event.key === 'Tab') {
          event.preventDefault();  // round the boxes, never out of the page
          PW.call('_web_tab', id, event.shiftKey ? 1 : 0);
        }
      });
    } else if (kind === 2) {
      e = document.createElement('div');
      e.className = 'label';
      e.textContent = PW.text(text);
      e.style.font = font;
      e.style.color = PW.css(colour);
      e.addEventListener('dblclick', function (event) { if (event.button === 0) PW.call('_web_dblclick', id); });
      e.addEventListener('pointerup', function (event) { PW.doubleTap(event, id); });
      e.addEventListener('mousedown', PW.keepFocus);
    } else {
      e = document.createElement('div');
      e.className = 'picture';
      e.setAttribute('role', 'img');
      var canvas = document.createElement('canvas');
      e.appendChild(canvas);
      c.canvas = canvas;
      var clear = document.createElement('button');
      clear.className = 'reader-only';
      clear.tabIndex = -1;
      clear.addEventListener('click', function () { PW.call('_web_dblclick', id); });
      c.clear = clear;
      e.addEventListener('dblclick', function (event) { if (event.button === 0) PW.call('_web_dblclick', id); });
      e.addEventListener('pointerup', function (event) { PW.doubleTap(event, id); });
      e.addEventListener('mousedown', PW.keepFocus);
      stage.appendChild(e);
      stage.appendChild(clear);
    }
    e.dataset.name = PW.text(name);
    c.element = e;
    if (kind === 1) {
      // The boxes stand in the document in their tab order, which is then
      // the browser's and a screen reader's reading order (each is placed
      // by its style; boxes lie above the texts by their layer).
      var after = PW.boxes(form).filter(function (b) { return b.tab > tab; })[0];
      stage.insertBefore(e, after ? after.element : null);
    } else if (kind === 2) {
      stage.appendChild(e);
    }
    PW.controls[id] = c;
  },

  pw_control_border__deps: ['$PW'],
  pw_control_border: function (id, width, topLeft, topLeftInner, bottomRight, bottomRightInner) {
    // The outer ring as the element's border, the inner one inset inside it.
    var s = PW.controls[id].element.style, tl = PW.css(topLeft), br = PW.css(bottomRight);
    s.border = width + 'px solid';
    s.borderColor = tl + ' ' + br + ' ' + br + ' ' + tl;
    if (width > 1)
      s.boxShadow = 'inset 1px 1px 0 ' + PW.css(topLeftInner) + ', inset -1px -1px 0 ' + PW.css(bottomRightInner);
  },

  pw_control_destroy__deps: ['$PW'],
  pw_control_destroy: function (id) {
    var c = PW.controls[id];
    if (!c) return;
    if (c.element.parentNode) c.element.parentNode.removeChild(c.element);
    if (c.clear && c.clear.parentNode) c.clear.parentNode.removeChild(c.clear);
    delete PW.controls[id];
  },

  pw_control_bounds__deps: ['$PW'],
  pw_control_bounds: function (id, left, top, width, height) {
    var s = PW.controls[id].element.style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
  },

  pw_control_font__deps: ['$PW'],
  pw_control_font: function (id, px) { PW.controls[id].element.style.fontSize = px + 'px'; },

  pw_control_accessible__deps: ['$PW'],
  pw_control_accessible: function (id, name, description, action) {
    var c = PW.controls[id], e = c.element;
    if (c.clear) c.clear.textContent = PW.text(action);
    e.setAttribute('aria-label', PW.text(name));
    var d = PW.text(description);
    if (d) e.setAttribute('aria-description', d), e.title = d;
  },

  pw_edit_length__deps: ['$PW'],
  pw_edit_length: function (id) { return PW.controls[id].element.value.length; },

  pw_edit_text__deps: ['$PW'],
  pw_edit_text: function (id, out, length) {
    PW.put(PW.controls[id].element.value, out, length);
  },

  pw_edit_set_text__deps: ['$PW'],
  pw_edit_set_text: function (id, text) {
    var c = PW.controls[id];
    c.element.value = PW.text(text);
  },

  pw_edit_selection__deps: ['$PW'],
  pw_edit_selection: function (id, start, end) {
    var e = PW.controls[id].element;
    HEAP32[start >> 2] = e.selectionStart;
    HEAP32[end >> 2] = e.selectionEnd;
  },

  pw_edit_restore__deps: ['$PW'],
  pw_edit_restore: function (id, text, start, end) {
    var e = PW.controls[id].element;
    e.value = PW.text(text);
    e.setSelectionRange(start, end);
  },

  pw_edit_focus__deps: ['$PW'],
  pw_edit_focus: function (id) {
    var e = PW.controls[id].element;
    e.focus();
    e.select();
  },

  pw_text_extent__deps: ['$PW'],
  pw_text_extent: function (text, fontName, fontPx, bold, width, height) {
    var name = PW.text(fontName), weight = bold ? 'bold ' : '';
    var font = weight + fontPx + 'px ' + PW.family(name);
    var s = PW.text(text);
    var key = font + '|' + s;
    var e = PW.extents[key] || Module.faceExtent(weight + name, fontPx, s);  // page.html has the faces' tables
    if (!e) {
      // Measured off the document, with a context for each font: a
      // canvas element's context brings the document's style up to date
      // first in some engines (WebKit: 70 us a text while the controls
      // are being made, against 15 here), and setting a font parses it anew.
      var m = PW.measures[font];
      if (!m) {
        m = PW.measures[font] = (typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1)
                                                                       : document.createElement('canvas')).getContext('2d');
        m.font = font;
      }
      var t = m.measureText(s);
      e = PW.extents[key] = [Math.round(t.width), Math.round(t.fontBoundingBoxAscent) + Math.round(t.fontBoundingBoxDescent)];
    }
    HEAP32[width >> 2] = e[0];
    HEAP32[height >> 2] = e[1];
  },

  pw_picture__deps: ['$PW'],
  pw_picture: function (id, pixels, width, height, left, top, cssWidth, cssHeight) {
    var c = PW.controls[id];
    var canvas = c.canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    // R, G, B, A bytes in the program's memory, copied as they are. The
    // canvas is only ever given whole pictures, so it is kept in memory, not
    // on the graphics card: WebKit otherwise sets a GPU canvas up for it
    // and uploads the pixels (the first frame 2-3 ms later in a loaded tab,
    // about 20 in a new one); Chromium and Firefox show no difference.
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    canvas.getContext('2d', { willReadFrequently: true }).putImageData(image, 0, 0);
    document.body.dataset.pictureScale = width / cssWidth;
    requestAnimationFrame(function () { performance.mark('pelomar-first-frame'); });
  },

  pw_device_pixel_ratio: function () { return window.devicePixelRatio || 1; },

  pw_window_size: function (width, height) {
    var v = Module.viewport;  // page.html keeps it; asked anew where it had none yet
    if (!v || !v[0] || !v[1]) v = [window.innerWidth, window.innerHeight];
    HEAP32[width >> 2] = v[0];
    HEAP32[height >> 2] = v[1];
  },

  pw_crash_box__deps: ['$PW'],
  // The box as the program describes it: title, message, the note of where
  // an unsent report goes, the report (hidden until asked for), the buttons
  // in the program's order with the default one focused, centred in the
  // window (the page's stylesheet). A browser cannot write beside the
  // program: the report file the note names is offered as a download.
  pw_crash_box: function (title, message, note, report, mail, closedNote, labels, actions, defaultButton) {
    var closedText = PW.text(closedNote);
    var old = document.getElementById('crash');
    if (old) old.parentNode.removeChild(old);
    var box = document.createElement('div');
    box.id = 'crash';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    var heading = document.createElement('h2');
    heading.id = 'crash-title';
    heading.textContent = PW.text(title);
    box.appendChild(heading);
    var said = document.createElement('p');
    said.id = 'crash-message';
    said.textContent = PW.text(message);
    box.setAttribute('aria-labelledby', 'crash-title');
    box.setAttribute('aria-describedby', 'crash-message');
    box.appendChild(said);
    var download = document.createElement('a');
    download.download = 'bugreport.txt';
    download.href = '#';
    download.addEventListener('click', function () {
      var all = PW.text(Module._web_reports());
      download.href = URL.createObjectURL(new Blob([all], { type: 'text/plain' }));
    });
    var where = document.createElement('p');
    where.id = 'crash-note';
    var noteText = PW.text(note);
    var file = noteText.lastIndexOf('bugreport.txt');
    if (file >= 0) {
      download.textContent = 'bugreport.txt';
      where.append(noteText.slice(0, file), download, noteText.slice(file + 'bugreport.txt'.length));
    } else {
      where.textContent = noteText;
    }
    box.appendChild(where);
    var pre = document.createElement('pre');
    pre.textContent = PW.text(report);
    pre.hidden = true;
    box.appendChild(pre);
    var row = document.createElement('div');
    var mailUrl = PW.text(mail);
    // By crashreport::Action: send, show, continue, restart, close.
    var byAction = [
      function () { PW.open(mailUrl); },
      function () { pre.hidden = !pre.hidden; },
      function () { box.parentNode.removeChild(box); },
      function () { location.reload(); },
      function () {
        var closed = document.createElement('p');
        closed.id = 'closed';
        closed.textContent = closedText;
        document.body.replaceChildren(closed, where);
      },
    ];
    var names = PW.text(labels).split('\n'), kinds = PW.text(actions);
    for (var i = 0; i < kinds.length; i++) {
      var b = document.createElement('button');
      b.textContent = names[i];
      b.addEventListener('click', byAction[Number(kinds[i])]);
      row.appendChild(b);
    }
    box.appendChild(row);
    document.body.appendChild(box);
    row.children[defaultButton].focus();
  },

  pw_open_url__deps: ['$PW'],
  pw_open_url: function (url) { PW.open(PW.text(url)); return 1; },

  pw_user_agent__deps: ['$PW'],
  pw_user_agent: function (out, length) {
    if (out) PW.put(navigator.userAgent, out, length);
    return navigator.userAgent.length;
  },

  pw_reload: function () { location.reload(); },
});
