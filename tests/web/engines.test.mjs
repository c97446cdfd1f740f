// The page in each engine pupils have: Chromium, Firefox ESR and WebKitGTK
// (Safari's engine), opened from its file. One set of checks for all three:
// the start state and the tab's icon, linking with accented letters and with
// characters put in one UTF-16 unit at a time, Tab and Shift+Tab,
// clearing, box heights, sharp text at a scaled size, the page without
// WebAssembly and without scripts, a fault's report, and axe-core. Then the
// controls' rectangles held against each other across engines.
// PELOMAR_ENGINES chooses engines (chromium,firefox,webkit).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { PNG } from 'pngjs';

import { page_url } from './browser.mjs';
import { engines, openPage } from './engines.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The boxes in their tab order, and the four cells of each row.
const { tabOrder: names, rows } = JSON.parse(readFileSync(new URL('../data/boxes.json', import.meta.url), 'utf8'));

// In the page: every control's rectangle in design pixels of the client area.
const designRects = () => {
  const stage = document.querySelector('.form');
  const f = stage.getBoundingClientRect();
  const k = Number(stage.dataset.scale);
  const out = {};
  for (const e of stage.querySelectorAll('[data-name]')) {
    const b = e.getBoundingClientRect();
    out[e.dataset.name] = [(b.left - f.left) / k, (b.top - f.top) / k, b.width / k, b.height / k];
  }
  return { k, rects: out };
};
// The centre of a named control, in CSS pixels of the viewport.
const centreOf = (s, name) => s.eval((n) => {
  const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
  return [b.left + b.width / 2, b.top + b.height / 2];
}, name);
// A design point of the client area, in CSS pixels of the viewport.
const pointOf = (s, x, y) => s.eval((x, y) => {
  const stage = document.querySelector('.form');
  const f = stage.getBoundingClientRect();
  const k = Number(stage.dataset.scale);
  return [f.left + (x + 0.5) * k, f.top + (y + 0.5) * k];
}, x, y);
const valuesOf = (s) => s.eval(() => Object.fromEntries([...document.querySelectorAll('input')].map((e) => [e.dataset.name, e.value])));
const focused = (s) => s.eval(() => {
  const e = document.activeElement;
  return [e.dataset.name, e.selectionStart, e.selectionEnd, e.value.length];
});

// Typing, Tab, Shift+Tab and both ways of clearing, in one session.
async function useTheWindow(s) {
  const start = await valuesOf(s);
  for (const n of names) assert.equal(start[n], /[34]$/.test(n) ? '?' : '', `${n} at start`);
  assert.deepEqual((await focused(s)).slice(0, 1), ['Edit2'], 'the first box has the keyboard');
  // Each row from its parent's box, with an accented letter.
  for (const [r, cells] of Object.entries(rows)) {
    await s.click(...await centreOf(s, cells[0]));
    await s.type(`${r.toUpperCase()}é`);
    const v = await valuesOf(s);
    for (const n of cells) assert.equal(v[n], `${r.toUpperCase()}é`, `${n} after typing in ${cells[0]}`);
  }
  // Tab goes round the boxes in the tab order, each with its text selected.
  await s.click(...await centreOf(s, 'Edit2'));
  for (const expected of [...names.slice(1), 'Edit2']) {
    await s.press('Tab');
    const [name, from, to, length] = await focused(s);
    assert.equal(name, expected, 'Tab');
    assert.deepEqual([from, to], [0, length], `${name}'s text is selected`);
  }
  await s.press('Shift+Tab');
  assert.equal((await focused(s))[0], 'a4', 'Shift+Tab from the first box goes to the last');
  // Ctrl+Shift+L and a double-click on the picture both clear.
  await s.press('Control+Shift+L');
  let cleared = await valuesOf(s);
  for (const n of names.slice(2)) assert.equal(cleared[n], '', `${n} after Ctrl+Shift+L`);
  await s.click(...await centreOf(s, 'a1'));
  await s.type('q');
  await s.dblclick(...await pointOf(s, 300, 200));
  cleared = await valuesOf(s);
  for (const n of rows.a) assert.equal(cleared[n], '', `${n} after a double-click on the picture`);
}

// The tab's icon, set after the first frame: the 32-px image, grey with its
// green, red and blue squares.
async function tabIcon(s) {
  const url = await s.eval(() => new Promise((resolve) => {
    (function wait() {
      const link = document.querySelector('link[rel="icon"]');
      link ? resolve(link.href) : setTimeout(wait, 20);
    })();
  }));
  const icon = PNG.sync.read(Buffer.from(url.replace(/^data:image\/png;base64,/, ''), 'base64'));
  assert.deepEqual([icon.width, icon.height], [32, 32], "the tab's icon");
  const at = (x, y) => [...icon.data.subarray((y * 32 + x) * 4, (y * 32 + x) * 4 + 4)];
  assert.deepEqual([at(0, 0), at(8, 8), at(23, 8), at(8, 23)],
    [[0xC0, 0xC0, 0xC0, 255], [0, 0xFF, 0, 255], [0xFF, 0, 0, 255], [0, 0, 0xFF, 255]], "the icon's grey and squares");
}

// Gradient energy a unit of ink in a rectangle of a screenshot, times the
// scale (a stroke k times wider has k times less edge a unit of ink): text
// drawn at its size keeps it, text scaled as an image loses it to blur.
function sharpness(png, [left, top, width, height], k) {
  const image = PNG.sync.read(png);
  const grey = (x, y) => {
    const i = (y * image.width + x) * 4;
    return 0.299 * image.data[i] + 0.587 * image.data[i + 1] + 0.114 * image.data[i + 2];
  };
  let energy = 0;
  let ink = 0;
  for (let y = Math.floor(top); y < Math.ceil(top + height) - 1; y++) {
    for (let x = Math.floor(left); x < Math.ceil(left + width) - 1; x++) {
      const g = grey(x, y);
      ink += Math.max(0, 240 - g);
      energy += (grey(x + 1, y) - g) ** 2 + (grey(x, y + 1) - g) ** 2;
    }
  }
  return (energy / ink) * k;
}

const captions = ['b2Label', 'a2Label', 'c2Label', 'd2Label'];
async function captionSharpness(s) {
  const boxes = await s.eval((list) => list.map((n) => {
    const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  }), captions);
  const k = await s.eval(() => document.querySelector('.form').getBoundingClientRect().width / 808);
  const png = await s.screenshot();
  return boxes.map((b) => sharpness(png, b, k)).reduce((a, b) => a + b) / boxes.length;
}

const measured = {};
const pictures = new URL('../pictures/', import.meta.url).pathname;
const work = mkdtempSync(join(tmpdir(), 'pelomar-engines-'));

for (const engine of engines) {
  describe(engine, () => {
    for (const wasm of [true, false]) {
      test(wasm ? 'start state, linking in every row with accented letters, Tab and Shift+Tab, clearing two ways'
        : 'the same without WebAssembly (the program compiled to JavaScript)', async () => {
        const s = await openPage(engine, page_url, { width: 1280, height: 800, wasm });
        try {
          assert.equal(await s.eval(() => document.title), 'Pelomar');
          assert.equal(await s.eval(() => typeof WebAssembly), wasm ? 'object' : 'undefined');
          await tabIcon(s);
          await useTheWindow(s);
        } finally {
          await s.close();
        }
      });
    }

    // Some input paths (Firefox's, input methods, scripts) put a character
    // of two UTF-16 units into a box one unit at a time, each with an input
    // event of its own, so that between them the box holds half of a
    // surrogate pair. The other three boxes of the row must end with the
    // whole character, whatever the box held before, and the box typed in
    // keeps its caret where it was, so that typing goes on there.
    test('a character put in one unit at a time ends whole in its row, with the caret after it', async () => {
      const s = await openPage(engine, page_url, { width: 1280, height: 800 });
      const alphabet = 'abcdefghijklmnopqrstuvwxyz';
      const before = (n) => alphabet.repeat(8).slice(0, n);
      const texts = { emoji: '\u{1F600}', 'ZWJ sequence': '\u{1F469}\u200D\u{1F52C}', 'combining mark': 'e\u0301' };
      const places = [[0, 'end'], [15, 'end'], [16, 'end'], [200, 'end'], [16, 'start'], [200, 'start'], [16, 'middle'], [200, 'middle']];
      const cells = Object.values(rows);
      try {
        let turn = 0;
        for (const [what, text] of Object.entries(texts)) {
          for (const [length, where] of places) {
            const row = cells[turn % 4];
            const box = row[turn++ % 4];
            const start = before(length);
            const at = where === 'end' ? length : where === 'start' ? 0 : length >> 1;
            const caret = await s.eval((name, start, at, units) => {
              const e = document.querySelector(`[data-name="${name}"]`);
              e.focus();
              e.value = start;
              e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: start }));
              e.setSelectionRange(at, at);
              for (const u of units) {
                e.setRangeText(u, e.selectionStart, e.selectionEnd, 'end');
                e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: u }));
              }
              return [e.selectionStart, e.selectionEnd];
            }, box, start, at, text.split(''));
            const label = `${what} in ${box} at ${where} of ${length}`;
            assert.deepEqual(caret, [at + text.length, at + text.length], `${label}: the caret`);
            await s.type('xy');
            const expected = start.slice(0, at) + text + 'xy' + start.slice(at);
            const v = await valuesOf(s);
            for (const n of row) assert.equal(v[n], expected, `${label}: ${n}`);
            assert.deepEqual((await focused(s)).slice(0, 3), [box, at + text.length + 2, at + text.length + 2], `${label}: typing goes on after it`);
          }
        }
      } finally {
        await s.close();
      }
    });

    // The screen changes under the running page: the window moves to a
    // screen of twice the density, then grows. The page refits by the one
    // rule each time; what the pupil typed, the box with the keyboard and its
    // caret stay. Scales worked by hand: 1280 x 800 less the caption's 26 px
    // and 4 px around gives min(1272 / 808, 770 / 711) = 1.083; 1920 x 1080
    // gives min(1912 / 808, 1050 / 711) = 1.477.
    test('a change of screen density or window size while it runs refits it, keeping texts, focus and caret', async (t) => {
      const s = await openPage(engine, page_url, { width: 1280, height: 800 });
      try {
        if (!s.setViewport) {
          t.skip(`${engine}'s driver cannot change the ratio under a running page`);
          return;
        }
        await s.click(...await centreOf(s, 'c2'));
        await s.type('Rr');
        await s.press('ArrowLeft');
        const state = () => s.eval(() => {
          const e = document.activeElement;
          return { focus: e.dataset.name, caret: [e.selectionStart, e.selectionEnd],
            texts: Object.fromEntries([...document.querySelectorAll('input')].map((i) => [i.dataset.name, i.value])) };
        });
        const fitted = () => s.eval(() => new Promise((resolve) => requestAnimationFrame(() => {
          const c = document.querySelector('canvas');
          resolve({ scale: Number(document.querySelector('.form').dataset.scale), ratio: c.width / c.getBoundingClientRect().width });
        })));
        const before = await state();
        assert.deepEqual([before.focus, before.caret, before.texts.c4], ['c2', [1, 1], 'Rr']);
        let f = await fitted();
        assert.ok(Math.abs(f.scale - 1.083) < 0.001 && Math.abs(f.ratio - 1) < 0.01, JSON.stringify(f));
        for (const [w, h, scale] of [[1280, 800, 1.083], [1920, 1080, 1.477]]) {
          await s.setViewport(w, h, 2);
          const by = Date.now() + 5000;
          do f = await fitted(); while ((Math.abs(f.scale - scale) > 0.001 || Math.abs(f.ratio - 2) > 0.01) && Date.now() < by);
          assert.ok(Math.abs(f.scale - scale) < 0.001 && Math.abs(f.ratio - 2) < 0.01, `${w} x ${h} at ratio 2: ${JSON.stringify(f)}`);
          assert.deepEqual(await state(), before, `${w} x ${h} at ratio 2: texts, focus and caret`);
        }
        await s.type('x');
        const v = await valuesOf(s);
        for (const n of rows.c) assert.equal(v[n], 'Rxr', `${n}: typing goes on at the caret and links`);
      } finally {
        await s.close();
      }
    });

    // F11 asks the Fullscreen API for the page; the view fills the screen.
    // Headless Chromium's screen is its window, 1280 x 800: min(1280 / 808,
    // 800 / 711) = 1.125, the form 909 x 800 at x 185. Firefox (its keys
    // pressed through the X server) and WebKit run in a window on the
    // private 1920 x 1200 display under openbox: min(1920 / 808,
    // 1200 / 711) = 1.688, the form 1364 x 1200 at x 278.
    const views = { chromium: [1.125, 185], firefox: [1200 / 711, 278], webkit: [1200 / 711, 278] };
    test('F11 shows the full-screen view filling the screen, Esc leaves it, texts and focus kept', async () => {
      const [k, left] = views[engine];
      const s = await openPage(engine, page_url, { width: 1280, height: 800, windowed: true });
      const press = (key) => (s.realKey ? s.realKey(key) : s.press(key));
      try {
        await s.click(...await centreOf(s, 'c2'));
        await s.type('Rr');
        const scale = () => s.eval(() => [document.fullscreenElement !== null, Number(document.querySelector('.form').dataset.scale)]);
        const windowed = (await scale())[1];
        await s.eval(() => { document.addEventListener('fullscreenerror', () => { window.fullscreenRefused = true; }); });
        await press('F11');
        let at;
        for (let i = 0; i < 50; i++) {
          at = await scale();
          if (at[0] && Math.abs(at[1] - k) < 0.001) break;
          assert.ok(!await s.eval(() => window.fullscreenRefused === true), `${engine} refused the page's full-screen request`);
          await new Promise((r) => setTimeout(r, 50));
        }
        assert.ok(at[0] && Math.abs(at[1] - k) < 0.001, `in the view at ${k}: ${at}`);
        const c2 = await s.eval(() => { const b = document.querySelector('[data-name="c2"]').getBoundingClientRect(); return [b.left, b.top]; });
        assert.ok(Math.abs(c2[0] - (left + 431 * k)) <= 1 && Math.abs(c2[1] - 288 * k) <= 1, `c2 at ${c2}`);
        assert.deepEqual((await focused(s)).slice(0, 1), ['c2']);
        await press('Escape');
        for (let i = 0; i < 50; i++) {
          at = await scale();
          if (!at[0] && at[1] === windowed) break;
          await new Promise((r) => setTimeout(r, 50));
        }
        assert.deepEqual(at, [false, windowed], 'Esc leaves the view');
        const v = await valuesOf(s);
        for (const n of rows.c) assert.equal(v[n], 'Rr', n);
      } finally {
        await s.close();
      }
    });

    // The page works out what a text measures in its own faces (the
    // program's texts are ASCII) instead of setting each font up in a canvas
    // first. Held against the engine's own canvas for every character, every
    // kerning pair between two letters, the printable characters together
    // and the program's texts, at 6 to 60 px: Chromium and WebKit measure
    // the faces' units exactly; Firefox rounds each glyph's advance to a
    // sixtieth of a pixel, so where its width comes within that of a half
    // pixel, its rounding may go the other way.
    test("texts are measured from the faces' own advances and kerning as the engine measures them", async () => {
      const s = await openPage(engine, page_url, { width: 1280, height: 800 });
      try {
        const { compared, differing } = await s.eval(() => {
          const css = { 'bold Arial': "bold PXpx 'Pelomar Arial'", Tahoma: "PXpx 'Pelomar Tahoma'" };
          let compared = 0;
          const differing = [];
          for (const [face, font] of Object.entries(css)) {
            const f = Module.faces[face];
            const chars = f.advances.map((_, i) => String.fromCharCode(f.first + i));
            const texts = [...chars, ...Object.keys(f.kerning).map((pair) => `n${pair}o`), chars.join(''),
              'gen in eicel', 'gen in spermacel', 'Man', 'Vrouw', 'X'];
            for (let px = 6; px <= 60; px++) {
              const c = document.createElement('canvas').getContext('2d');
              c.font = font.replace('PX', px);
              for (const t of texts) {
                const m = c.measureText(t);
                const [width, height] = Module.faceExtent(face, px, t);
                compared++;
                const lineHeight = Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent);
                if (width !== Math.round(m.width) || height !== lineHeight)
                  differing.push({ face, px, t, width, height, measured: m.width, lineHeight });
              }
            }
          }
          return { compared, differing };
        });
        assert.ok(compared > 30000, `${compared} texts compared`);
        const off = engine === 'firefox'
          ? differing.filter((d) => Math.abs(d.width - d.measured) > 0.5 + d.t.length / 120 || d.height !== d.lineHeight) : differing;
        assert.deepEqual(off.slice(0, 10), [], `${off.length} of ${compared} differ`);
        assert.equal(await s.eval(() => Module.faceExtent('Tahoma', 11, 'gen in eicel\u00e9')), null, 'a character the page does not know');
        assert.equal(await s.eval(() => Module.faceExtent('Arial', 11, 'Man')), null, 'a face the page does not have');
      } finally {
        await s.close();
      }
    });

    test('with scripts off the page says in Dutch that it needs JavaScript', async () => {
      const s = await openPage(engine, page_url, { width: 1280, height: 800, scripts: false });
      try {
        assert.match(await s.text('#noscript'), /Pelomar werkt alleen met JavaScript/);
      } finally {
        await s.close();
      }
    });

    test('at scale 1 the cells are 30 px high and the free fields 25, the captions 13, each 3 px above its box', async () => {
      // 808 + 8 wide and 711 + 26 + 4 high: the diagram at its own size.
      const s = await openPage(engine, page_url, { width: 900, height: 741 });
      try {
        const { k, rects } = await s.eval(designRects);
        assert.equal(k, 1);
        for (const n of names) assert.equal(rects[n][3], /^Edit/.test(n) ? 25 : 30, `${n}'s height`);
        for (const n of ['a1', 'b1', 'c1', 'd1', 'a2', 'b2', 'c2', 'd2']) {
          const [left, top, , height] = rects[`${n}Label`];
          assert.equal(height, 13, `${n}'s caption's height`);
          assert.equal(left, rects[n][0], `${n}'s caption's left`);
          assert.equal(top + height + 3, rects[n][1], `${n}'s caption's bottom`);
        }
        measured[engine] = { ...measured[engine], scale1: rects };
      } finally {
        await s.close();
      }
    });

    test('text scaled with the diagram is as sharp as at scale 1', async (t) => {
      const one = await openPage(engine, page_url, { width: 900, height: 741 });
      let base;
      try {
        base = await captionSharpness(one);
      } finally {
        await one.close();
      }
      for (const [width, height] of [[1366, 768], [1920, 1080]]) {
        const s = await openPage(engine, page_url, { width, height });
        try {
          const scaled = await captionSharpness(s);
          assert.ok(scaled > 0.75 * base, `${width} x ${height}: ${scaled.toFixed(1)} against ${base.toFixed(1)} at scale 1`);
          measured[engine] = { ...measured[engine], [`${width}x${height}`]: (await s.eval(designRects)).rects };
          t.diagnostic(`${width} x ${height}: sharpness ${scaled.toFixed(1)}, at scale 1 ${base.toFixed(1)}`);
        } finally {
          await s.close();
        }
      }
    });

    test("a fault where the page calls the program is reported with its message and where it was", async () => {
      const s = await openPage(engine, page_url, { width: 1280, height: 800 });
      try {
        await s.eval(() => {
          Module.program._web_text_changed = function programFault() { throw new TypeError('fault in the program'); };
        });
        await s.click(...await centreOf(s, 'a1'));
        await s.type('A');
        const report = await s.eval(() => new Promise((resolve) => {
          (function wait() { const p = document.querySelector('#crash pre'); p ? resolve(p.textContent) : setTimeout(wait, 20); })();
        }));
        assert.match(report, /fault in the program/);
        assert.match(report, /programFault/, 'the stack names the function');
        assert.match(report, /Program: Pelomar/);
      } finally {
        await s.close();
      }
    });

    // A window as wide as the design times the ratio: the diagram is shown
    // at that scale, and the picture drawn with that many device pixels.
    test('the picture\'s canvas equals its reference at ratios 1, 1.25, 1.5 and 2', async () => {
      const failures = [];
      for (const ratio of ['1', '1.25', '1.5', '2']) {
        const s = await openPage(engine, page_url, { width: 808 * ratio + 8, height: Math.ceil(711 * ratio) + 130 });
        try {
          const png = await s.eval(() => document.querySelector('canvas').toDataURL('image/png'));
          const shown = join(work, `${engine}-${ratio}.png`);
          writeFileSync(shown, Buffer.from(png.replace(/^data:image\/png;base64,/, ''), 'base64'));
          try {
            execFileSync('/usr/bin/python3', [join(pictures, 'compare.py'), join(pictures, `picture-${ratio}.png`), shown,
              '--diff', join(work, `${engine}-${ratio}-diff.png`)], { encoding: 'utf8' });
          } catch (e) {
            failures.push(`ratio ${ratio}: ${e.stdout}${e.stderr}`);
          }
        } finally {
          await s.close();
        }
      }
      assert.deepEqual(failures, []);
    });

    test('axe-core finds nothing but the design\'s own colours', async () => {
      const s = await openPage(engine, page_url, { width: 1280, height: 800 });
      try {
        const violations = await s.eval(async (source) => {
          (0, eval)(source);
          const result = await window.axe.run(document);
          return result.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')) }));
        }, axeSource);
        // The cells' text colours are the design's row colours; orange and
        // light blue on white are below the contrast axe asks for. They stay.
        const designColours = violations.filter((v) => v.id === 'color-contrast')
          .flatMap((v) => v.nodes).filter((n) => !/^input\[data-name="[a-d][1-4]"\]$/.test(n));
        assert.deepEqual(designColours, [], 'contrast: only the cells');
        assert.deepEqual(violations.filter((v) => v.id !== 'color-contrast'), []);
      } finally {
        await s.close();
      }
    });
  });
}

describe('across engines', () => {
  test('every control lies in the same place in every engine, within one design pixel', () => {
    const tested = Object.keys(measured);
    assert.ok(tested.length >= Math.min(2, engines.length), `measured in ${tested.join(', ')}`);
    const [first, ...others] = tested;
    for (const other of others) {
      for (const size of Object.keys(measured[first])) {
        for (const [name, r] of Object.entries(measured[first][size])) {
          const o = measured[other][size][name];
          const off = Math.max(...r.map((v, i) => Math.abs(v - o[i])));
          assert.ok(off <= 1, `${name} at ${size}: ${first} ${r.map((v) => v.toFixed(1))}, ${other} ${o.map((v) => v.toFixed(1))}`);
        }
      }
    }
  });
});
