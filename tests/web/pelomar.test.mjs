// What only the page can show, in Chromium, with the input a pupil gives
// (real key and pointer events): loading from its file with nothing
// fetched, keys typed before the first box has the keyboard, the caret and
// undo in a browser's boxes, touch, screen-reader
// names, the picture's pixels, fitting the browser window and the crash box.
// The program's behaviour (start state, linking, clearing, tab order) is the
// program suite's (tests/program, run in the page by suite.test.mjs).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { at, launch, open, row, value, values } from './browser.mjs';

const crashbox = JSON.parse(readFileSync(new URL('../data/crashbox.json', import.meta.url), 'utf8'));


let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

describe('start and offline', () => {
  test('opens from its file with nothing fetched, titled Pelomar, the caption above the diagram', async () => {
    const { context, page, requests, errors } = await open(browser);
    // The tab's icon comes just after the first frame.
    const icon = await page.waitForSelector('link[rel=icon]', { state: 'attached', timeout: 5000 });
    assert.match(await icon.evaluate((l) => l.href), /^data:image\/png;base64,/, "the tab shows the program's icon");
    assert.deepEqual(requests.filter((u) => !/^(file|data|blob):/.test(u)), []);
    assert.equal(await page.title(), 'Pelomar');
    assert.equal(await page.textContent('#caption'), 'Brasmo - Pelomar - pelomar@example.org');
    assert.equal(await page.locator('input').count(), 18);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('without Uint8Array.fromBase64 and OffscreenCanvas (Safari before 18.2 and 16.4) the page is laid out and drawn the same', async () => {
    const layout = (page) => page.$$eval('.form > *', (all) => all.map((e) => {
      const r = e.getBoundingClientRect();
      return [e.dataset.name || e.className, r.x, r.y, r.width, r.height, e.value];
    }));
    const picture = (page) => page.$eval('canvas', (c) => c.toDataURL('image/png'));
    const usual = await open(browser);
    const { context, page, errors } = await open(browser, {}, {
      init: () => {
        delete Uint8Array.fromBase64;
        delete window.OffscreenCanvas;
      },
    });
    assert.equal(await page.evaluate(() => `${typeof Uint8Array.fromBase64} ${typeof OffscreenCanvas}`), 'undefined undefined');
    const older = await layout(page);
    assert.equal(older.length, 35, 'the 18 boxes, the 15 texts, the picture and its clearing button');
    assert.deepEqual(older, await layout(usual.page));
    assert.equal(await picture(page), await picture(usual.page));
    assert.deepEqual(errors, []);
    await context.close();
    await usual.context.close();
  });
});

describe('the keyboard at the start', () => {
  // The first box takes the keyboard just after the first frame. Held back
  // here (the page's timer for it is kept from running), a pupil who types
  // at once still types into it; one who clicks another box first keeps it.
  const holdingTheFocus = async () => {
    const { context, page } = await open(browser, {}, {
      until: 'shown',
      init: () => {
        const later = window.setTimeout;
        window.heldFocus = [];
        window.setTimeout = function (fn, ...rest) {
          if (typeof fn === 'function' && fn.name === 'takeFocus') return window.heldFocus.push(fn);
          return later.call(this, fn, ...rest);
        };
      },
    });
    await page.waitForFunction(() => window.heldFocus.length === 1);
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true, 'no box has the keyboard yet');
    return { context, page };
  };
  const focused = (page) => page.evaluate(() => document.activeElement.dataset.name);

  test('a key pressed before the first box has the keyboard goes into it', async () => {
    const { context, page } = await holdingTheFocus();
    await page.keyboard.type('Jan');
    assert.equal(await focused(page), 'Edit2');
    await page.evaluate(() => window.heldFocus[0]());
    await page.keyboard.type('!');
    assert.equal(await value(page, 'Edit2'), 'Jan!', 'every key, and the late focus selects nothing');
    await context.close();
  });

  test('a box clicked before then keeps the keyboard', async () => {
    const { context, page } = await holdingTheFocus();
    await page.click('[data-name="a1"]');
    await page.evaluate(() => window.heldFocus[0]());
    await page.keyboard.type('B');
    assert.equal(await focused(page), 'a1');
    assert.deepEqual(await values(page, row('a')), ['B', 'B', 'B', 'B']);
    assert.equal(await value(page, 'Edit2'), '');
    await context.close();
  });
});

describe('linking', () => {
  test('a click places the caret where it lands', async () => {
    const { context, page } = await open(browser);
    const box = await page.locator('[data-name="a3"]').boundingBox();
    await page.mouse.click(box.x + box.width - 3, box.y + box.height / 2);
    await page.keyboard.type('x');
    assert.deepEqual(await values(page, row('a')), ['?x', '?x', '?x', '?x']);
    await context.close();
  });

  test('undo and redo stay within one box and spread along its row', async () => {
    const { context, page } = await open(browser);
    await page.click('[data-name="a1"]');
    await page.keyboard.type('X');
    await page.click('[data-name="c1"]');
    await page.keyboard.type('Y');
    await page.click('[data-name="a1"]');
    await page.keyboard.press('Control+z');
    assert.deepEqual(await values(page, row('a')), ['', '', '', ''], 'a1 undoes its own typing, and its row follows');
    assert.deepEqual(await values(page, row('c')), ['Y', 'Y', 'Y', 'Y'], "c1's typing stays");
    await page.keyboard.press('Control+y');
    assert.deepEqual(await values(page, row('a')), ['X', 'X', 'X', 'X']);
    await context.close();
  });

  test('no auto-capitalisation, correction or spell-check in any box (a and A are different alleles)', async () => {
    const { context, page } = await open(browser);
    const boxes = await page.$$eval('input', (all) => all.map((e) => [e.getAttribute('autocapitalize'),
      e.getAttribute('autocorrect'), e.spellcheck, e.getAttribute('autocomplete')]));
    for (const b of boxes) assert.deepEqual(b, ['off', 'off', false, 'off']);
    await context.close();
  });
});

describe('touch', () => {
  test('a double-tap on a touch screen clears', async () => {
    const { context, page } = await open(browser, { hasTouch: true, isMobile: true, viewport: { width: 768, height: 1024 } });
    await page.$eval('[data-name="a1"]', (e) => { e.value = 'A'; e.dispatchEvent(new Event('input')); });
    assert.equal(await value(page, 'a4'), 'A');
    const p = await at(page, 20, 300);
    await page.touchscreen.tap(p.x, p.y);
    await page.touchscreen.tap(p.x, p.y);
    assert.equal(await value(page, 'a4'), '');
    await context.close();
  });
});

describe('screen readers', () => {
  test('every box has its Dutch name and description; static texts read as text; the picture is named and can clear', async () => {
    const { context, page } = await open(browser);
    const a1 = await page.$eval('[data-name="a1"]', (e) => [e.getAttribute('aria-label'), e.getAttribute('aria-description')]);
    assert.deepEqual(a1, ['a1, Vader, allel a', 'Eerste allel van de vader; gaat naar de onderste zaadcel. F11: volledig scherm']);
    const c2 = await page.$eval('[data-name="c2"]', (e) => e.getAttribute('aria-label'));
    assert.equal(c2, 'gen in eicel, Linker eicel, allel c');
    const named = await page.$$eval('input', (all) => all.filter((e) => e.getAttribute('aria-label') && e.getAttribute('aria-description')).length);
    assert.equal(named, 18);
    const tree = await page.accessibility.snapshot();
    const flat = [];
    const walk = (n) => { flat.push(n); (n.children || []).forEach(walk); };
    walk(tree);
    for (const text of ['Man', 'Vrouw', 'X', 'gen in eicel', 'gen in spermacel', '1', '4'])
      assert.ok(flat.some((n) => n.name === text), `static text ${text}`);
    assert.equal(await page.$eval('.picture', (e) => e.getAttribute('role') + ':' + e.getAttribute('aria-label')),
      'img:Kruisingsschema', 'the picture');
    await page.$eval('[data-name="a1"]', (e) => { e.value = 'A'; e.dispatchEvent(new Event('input')); });
    // What a screen reader's action on the button does: a click on it.
    await page.$eval('button.reader-only', (b) => b.click());
    assert.equal(await value(page, 'a4'), '', 'the picture\'s button clears');
    await context.close();
  });
});

describe('the picture', () => {
  const circles = [[44, 48, '94476b'], [574, 48, '99ccff'], [194, 436, '99284c'], [187, 599, 'ff6633'], [452, 232, '00b8ff'],
    [676, 232, '3deb3d'], [411, 395, '00b8ff'], [513, 395, '99284c'], [636, 395, '3deb3d'], [738, 395, '99284c'],
    [411, 558, '00b8ff'], [513, 558, 'ff6633'], [636, 558, '3deb3d'], [738, 558, 'ff6633']];
  for (const dpr of [1, 2]) {
    test(`its pixels at device pixel ratio ${dpr}: circle centres, the grid's notch and sides, the stems`, async () => {
      // A window in which the diagram is shown at its own size (scale 1).
      const { context, page } = await open(browser, { deviceScaleFactor: dpr, viewport: { width: 816, height: 900 } });
      const pixel = (x, y) => page.$eval('canvas', (c, [x, y]) => {
        const s = c.width / 802;  // device pixels a picture pixel
        const d = c.getContext('2d').getImageData(Math.floor((x + 0.5) * s), Math.floor((y + 0.5) * s), 1, 1).data;
        return [d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0')).join('');
      }, [x, y]);
      for (const [x, y, fill] of circles) assert.equal(await pixel(x, y), fill, `circle at ${x},${y}`);
      assert.equal(await pixel(358, 342), 'ccffff', 'the notch');
      assert.equal(await pixel(359, 341), '000000');
      assert.equal(await pixel(357, 343), '000000');
      for (const x of [357, 362]) assert.equal(await pixel(x, 500), '000000', `left side column ${x}`);
      assert.equal(await pixel(363, 420), 'ccffff');
      assert.equal(await pixel(44, 100), '000000', "the father's stem");
      assert.equal(await pixel(574, 84), '000000', "the mother's stem");
      const ratio = await page.$eval('canvas', (c) => c.width / c.getBoundingClientRect().width);
      assert.ok(Math.abs(ratio - dpr) < 0.01, `drawn at the device's resolution: ${ratio}`);
      await context.close();
    });
  }

});

describe('the full-screen view', () => {
  // F11 asks the Fullscreen API for the page; the form then fills the
  // screen, worked by hand for 1280 x 800: min(1280 / 808, 800 / 711) =
  // 1.125, 909 x 800 at x 185, the caption line hidden. Esc leaves it.
  test('F11 fills the screen with the whole form, Esc leaves it as it was, texts, focus and caret kept', async () => {
    const { context, page } = await open(browser, { viewport: { width: 1280, height: 800 }, hasTouch: true });
    await page.click('[data-name="c2"]');
    await page.keyboard.type('Rr');
    await page.keyboard.press('ArrowLeft');
    const state = () => page.evaluate(() => {
      const e = document.activeElement;
      return { focus: e.dataset.name, caret: [e.selectionStart, e.selectionEnd],
        texts: Object.fromEntries([...document.querySelectorAll('input')].map((i) => [i.dataset.name, i.value])) };
    });
    const before = await state();
    const canvasBefore = await page.$eval('canvas', (c) => c.toDataURL('image/png'));
    const scaleBefore = await page.$eval('.form', (f) => Number(f.dataset.scale));
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null && Math.abs(Number(document.querySelector('.form').dataset.scale) - 1.125) < 0.001);
    const form = await page.locator('.form').boundingBox();
    assert.deepEqual([form.x, form.y, form.width, form.height], [0, 0, 1280, 800], 'the form covers the screen');
    const c2 = await page.locator('[data-name="c2"]').boundingBox();
    assert.ok(Math.abs(c2.x - (185 + 431 * 1.125)) <= 1 && Math.abs(c2.y - 288 * 1.125) <= 1, `c2 at ${c2.x}, ${c2.y}`);
    assert.equal(await page.$eval('#caption', (e) => getComputedStyle(e).display), 'none', 'the caption line is hidden');
    const canvas = await page.$eval('canvas', (c) => [c.width, c.getBoundingClientRect().width]);
    assert.equal(canvas[0], Math.round(802 * 1.125), 'the picture is drawn at the new scale, not stretched');
    assert.deepEqual(await state(), before, 'after entering');
    // The double-click clears at the new scale, and so does a double tap.
    await page.mouse.dblclick(185 + 20 * 1.125, 300 * 1.125);
    assert.deepEqual(await values(page, row('c')), ['', '', '', '']);
    await page.click('[data-name="c2"]');
    await page.keyboard.type('Rr');
    await page.touchscreen.tap(185 + 20 * 1.125, 300 * 1.125);
    await page.touchscreen.tap(185 + 20 * 1.125, 300 * 1.125);
    assert.deepEqual(await values(page, row('c')), ['', '', '', ''], 'a double tap on the drawing clears');
    await page.keyboard.press('Escape');
    await page.waitForFunction((k) => document.fullscreenElement === null && Number(document.querySelector('.form').dataset.scale) === k, scaleBefore);
    assert.notEqual(await page.$eval('#caption', (e) => getComputedStyle(e).display), 'none');
    assert.equal(await page.$eval('canvas', (c) => c.toDataURL('image/png')), canvasBefore, 'the picture as before');
    assert.deepEqual((await state()).focus, 'c2', 'the box keeps the keyboard');
    await context.close();
  });
});

describe('the full-screen view at scale 2', () => {
  // 1616 x 1422 is exactly twice the design: the picture in the view is the
  // canvas's drawing at 2, pixel for pixel (tests/pictures/picture-2.png).
  test('on a 1616 x 1422 screen the view is at scale 2 and its picture is the reference', async () => {
    const { context, page } = await open(browser, { viewport: { width: 1616, height: 1422 } });
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null && Number(document.querySelector('.form').dataset.scale) === 2);
    const png = await page.$eval('canvas', (c) => c.toDataURL('image/png'));
    const work = mkdtempSync(join(tmpdir(), 'pelomar-view-'));
    const shown = join(work, 'view-2.png');
    writeFileSync(shown, Buffer.from(png.replace(/^data:image\/png;base64,/, ''), 'base64'));
    const pictures = new URL('../pictures/', import.meta.url).pathname;
    execFileSync('/usr/bin/python3', [join(pictures, 'compare.py'), join(pictures, 'picture-2.png'), shown], { encoding: 'utf8' });
    await context.close();
  });
});

describe('fit', () => {
  for (const [w, h, dpr] of [[800, 600, 1], [1366, 768, 1], [1920, 1080, 1], [1280, 800, 2], [768, 1024, 2]]) {
    test(`the whole diagram fits ${w} x ${h} at ratio ${dpr}, sharp, every box beside its circle`, async () => {
      const { context, page } = await open(browser, { viewport: { width: w, height: h }, deviceScaleFactor: dpr });
      const form = await page.locator('.form').boundingBox();
      assert.ok(form.x >= 0 && form.y >= 0 && form.x + form.width <= w + 0.5 && form.y + form.height <= h + 0.5,
        `inside the window: ${JSON.stringify(form)}`);
      assert.ok(form.width > w * 0.9 || form.height > h * 0.85, 'and as large as the window allows');
      const k = form.width / 808;
      const canvas = await page.$eval('canvas', (c) => [c.width, c.getBoundingClientRect().width]);
      assert.ok(Math.abs(canvas[0] / canvas[1] - dpr) < 0.01, 'the picture has a device pixel for each screen pixel');
      // Boxes keep their design places relative to the picture, at the scale.
      for (const [name, left, top] of [['c2', 431, 288], ['a2', 241, 585], ['d4', 651, 601], ['a1', 88, 58]]) {
        const b = await page.locator(`[data-name="${name}"]`).boundingBox();
        assert.ok(Math.abs((b.x - form.x) / k - left) < 1 && Math.abs((b.y - form.y) / k - top) < 1, `${name}`);
      }
      await context.close();
    });
  }

  // The window's rule: the page's caption takes 22 px above the diagram and 4 px stay free around it.
  for (const [w, h, width, height] of [[800, 600, 648, 570], [640, 480, 646, 569]]) {
    test(`at ${w} x ${h} the diagram is ${width} x ${height}: ${w === 640 ? 'never below 0.8 of its size' : 'fitted, centred'}`, async () => {
      const { context, page } = await open(browser, { viewport: { width: w, height: h } });
      const form = await page.locator('.form').boundingBox();
      assert.ok(Math.abs(form.width - width) <= 1 && Math.abs(form.height - height) <= 1, JSON.stringify(form));
      if (width < w) assert.ok(Math.abs(form.x - (w - form.width) / 2) <= 1, `centred: ${form.x}`);
      await context.close();
    });
  }
});

describe('the crash reporter', () => {
  test("an error of the page's script shows the box; continue keeps every text; the report downloads as bugreport.txt", async () => {
    const { context, page } = await open(browser);
    await page.click('[data-name="a1"]');
    await page.keyboard.type('A');
    await page.evaluate(() => setTimeout(() => { throw new Error('test fault in the page'); }, 0));
    await page.waitForSelector('#crash');
    // The box as the design has it (tests/data/crashbox.json), centred in the window.
    assert.equal(await page.textContent('#crash-title'), crashbox.title);
    assert.equal(await page.textContent('#crash-message'), crashbox.message);
    assert.equal(await page.textContent('#crash-note'), `${crashbox.note}bugreport.txt`);
    assert.deepEqual(await page.$$eval('#crash button', (b) => b.map((e) => e.textContent)), crashbox.buttons);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), crashbox.default, 'the default button has the keyboard');
    const placed = await page.locator('#crash').boundingBox();
    assert.ok(Math.abs(placed.x + placed.width / 2 - 640) <= 1 && Math.abs(placed.y + placed.height / 2 - 400) <= 1,
      `centred in the 1280 x 800 window: ${JSON.stringify(placed)}`);
    await page.click('text=show bug report');
    const report = await page.textContent('#crash pre');
    assert.match(report, /test fault in the page/);
    assert.match(report, /Program: Pelomar 1\.0\.0/);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#crash a')]);
    assert.equal(download.suggestedFilename(), 'bugreport.txt');
    const fs = await import('node:fs/promises');
    assert.match(await fs.readFile(await download.path(), 'utf8'), /test fault in the page/);
    // What the send button hands to the mail program: no recipient, the
    // subject, the report as the body.
    await page.evaluate(() => { Module.openUrl = (url) => { window.openedUrl = url; }; });
    await page.click('text=send bug report');
    const mail = new URL(await page.evaluate(() => window.openedUrl));
    assert.equal(mail.protocol, 'mailto:');
    assert.equal(mail.pathname, '', 'no recipient');
    assert.equal(mail.searchParams.get('subject'), 'Bug report: Pelomar');
    assert.equal(decodeURIComponent(mail.search.match(/[?&]body=([^&]*)/)[1]), report);
    await page.click('text=continue application');
    assert.equal(await page.$('#crash'), null);
    assert.deepEqual(await values(page, row('a')), ['A', 'A', 'A', 'A']);
    await page.click('[data-name="b1"]');
    await page.keyboard.type('B');
    assert.equal(await value(page, 'b4'), 'B', 'the window still links');
    await context.close();
  });

  // Characters outside ASCII come to the mail program as UTF-8 escapes, so
  // that it reads them back as they were; a report longer than a mail link
  // carries is cut at a whole character, and the download keeps it whole.
  test('the mail carries the report intact, cut to fit where it is long, and the file keeps it whole', async () => {
    const { context, page } = await open(browser);
    await page.evaluate(() => { Module.openUrl = (url) => { window.openedUrl = url; }; });
    const body = async () => {
      await page.click('text=send bug report');
      const url = await page.evaluate(() => window.openedUrl);
      assert.ok(url.length <= 2000, `${url.length} characters`);
      assert.match(url, /^mailto:\?subject=[^&]*&body=[A-Za-z0-9%._~-]*$/);
      return decodeURIComponent(url.match(/&body=(.*)$/)[1]);
    };
    const words = 'fout in \u00e9\u00e9n cel, e\u0301, \u05d0\u05d1, \u{1F9EC} \u{1F469}\u200d\u{1F52C}';
    await page.evaluate((w) => setTimeout(() => { throw new Error(w); }, 0), words);
    await page.waitForSelector('#crash');
    const report = await page.textContent('#crash pre');
    assert.ok(report.includes(words), report);
    assert.equal(await body(), report);
    await page.click('text=continue application');

    const long = `${'\u{1F9EC}'.repeat(300)} end of the long fault`;
    await page.evaluate((w) => setTimeout(() => { throw new Error(w); }, 0), long);
    await page.waitForFunction(() => document.querySelector('#crash pre')?.textContent.includes('end of the long fault'));
    const longReport = await page.textContent('#crash pre');
    const cut = await body();
    const note = '\n[...]\nThe report is cut here to fit in a mail; the whole report is in bugreport.txt.';
    assert.ok(cut.endsWith(note), cut.slice(-120));
    const kept = cut.slice(0, -note.length);
    assert.ok(kept.length > 100 && longReport.startsWith(kept), 'the mail holds the start of the report');
    assert.ok(!kept.includes('\ufffd'), 'no character cut in half');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#crash a')]);
    const fs = await import('node:fs/promises');
    assert.ok((await fs.readFile(await download.path(), 'utf8')).includes(long), 'the file holds the whole report');
    await context.close();
  });

  test('restart reloads the page; close ends the program and the page says so', async () => {
    const { context, page } = await open(browser);
    await page.click('[data-name="a1"]');
    await page.keyboard.type('A');
    await page.evaluate(() => setTimeout(() => { throw new Error('fault'); }, 0));
    await page.waitForSelector('#crash');
    await Promise.all([page.waitForEvent('load'), page.click('text=restart application')]);
    await page.waitForFunction(() => document.body.classList.contains('ready'));
    assert.equal(await value(page, 'a4'), '?');
    await page.evaluate(() => setTimeout(() => { throw new Error('fault'); }, 0));
    await page.waitForSelector('#crash');
    await page.click('text=close application');
    assert.match(await page.textContent('#closed'), /Pelomar is gesloten/);
    assert.equal(await page.locator('input').count(), 0);
    await context.close();
  });
});
