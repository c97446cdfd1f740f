// The site (build-web/site) as a school puts it on its web server: Debian's
// nginx with the README's configuration, serving it under sub-paths, in
// Chromium, Firefox ESR and WebKitGTK. The page under the server's policy,
// offline after a visit, a new build after a reload, the JavaScript build
// where the policy forbids WebAssembly, the Dutch sentence where it forbids
// scripts; in Chromium also installability and the manifest, a frame of
// another origin, and a pinch zoom on a phone.
import assert from 'node:assert/strict';
import { chmodSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, unlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

import { engines, openPage } from './engines.mjs';
import { otherBuild, readmeLocation, serve } from './server.mjs';

const site = process.env.PELOMAR_SITE || new URL('../../build-web/site', import.meta.url).pathname;
const { rows } = JSON.parse(readFileSync(new URL('../data/boxes.json', import.meta.url), 'utf8'));
const readmePolicy = readmeLocation().match(/Content-Security-Policy "([^"]*)"/)[1];
const needsScript = /^Pelomar werkt alleen met JavaScript/;

// Sub-paths of one server: the README's block as it stands, and the same
// with a policy of a learning platform that forbids WebAssembly or scripts.
const paths = {
  site: '/biologie/pelomar/',
  noWasm: '/zonder-webassembly/pelomar/',
  noScript: '/zonder-scripts/pelomar/',
  update: '/bijgewerkt/pelomar/',
  partial: '/half/pelomar/',
};
let server;
let updateFolder;  // a link to the build /bijgewerkt/ serves
let partialFolder;  // the site copied without its programs
const work = mkdtempSync(join(tmpdir(), 'pelomar-site-test-'));
chmodSync(work, 0o755);  // nginx's workers run as nobody where the tests run as root

before(async () => {
  updateFolder = join(work, 'served');
  symlinkSync(site, updateFolder);
  partialFolder = join(work, 'partial');
  cpSync(site, partialFolder, { recursive: true, filter: (f) => !/\/pelomar\.[0-9a-f]{10}\.wasm|\/pelomar-script\./.test(f) });
  server = await serve({ [paths.site]: site, [paths.noWasm]: site, [paths.noScript]: site, [paths.update]: updateFolder,
    [paths.partial]: partialFolder }, {
    csp: {
      [paths.noWasm]: readmePolicy.replace(" 'wasm-unsafe-eval'", ''),
      [paths.noScript]: "default-src 'self'; script-src 'none'",
    },
  });
});
after(async () => {
  await server.close();
  rmSync(work, { recursive: true, force: true });
});

// Waits in the page (by polling from outside: a policy without 'unsafe-eval'
// forbids the drivers' own waiting functions) until fn() is true.
async function until(s, fn, what, ms = 20000) {
  const start = Date.now();
  for (;;) {
    if (await s.eval(fn)) return;
    if (Date.now() - start > ms) throw new Error(`${what}: not within ${ms} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const centreOf = (s, name) => s.eval((n) => {
  const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect();
  return [b.left + b.width / 2, b.top + b.height / 2];
}, name);
const valuesOf = (s) => s.eval(() => Object.fromEntries([...document.querySelectorAll('input')].map((e) => [e.dataset.name, e.value])));

// Typing links a row; a double-click on the drawing clears it.
async function linksAndClears(s, text) {
  await s.click(...await centreOf(s, rows.b[0]));
  await s.type(text);
  let v = await valuesOf(s);
  for (const n of rows.b) assert.equal(v[n], text, `${n} after typing in ${rows.b[0]}`);
  const [x, y] = await s.eval(() => {
    const f = document.querySelector('.form').getBoundingClientRect();
    const k = f.width / 808;
    return [f.left + 300 * k, f.top + 200 * k];
  });
  await s.dblclick(x, y);
  v = await valuesOf(s);
  for (const n of rows.b) assert.equal(v[n], '', `${n} after a double-click on the drawing`);
}

for (const engine of engines) {
  describe(`the site in ${engine}`, () => {
    test("under the server's policy the page runs its WebAssembly, and after a visit opens without the network", async (t) => {
      const url = server.url(paths.site);
      const s = await openPage(engine, url, { width: 1024, height: 768 });
      try {
        assert.deepEqual(await s.eval(() => [document.title, document.querySelector('meta[name="description"]').content.length > 50,
          !!document.getElementById('noscript'), Module.usedTwin || null, document.fonts.check('bold 19px "Pelomar Arial"')]),
        ['Pelomar', true, false, null, true], 'title, description, the sentence gone, WebAssembly and the faces used');
        await linksAndClears(s, 'Bé');
        const workers = await s.eval(() => 'serviceWorker' in navigator);
        if (!workers) {
          t.skip(`${engine} here has no service workers`);
          return;
        }
        // The worker has the whole build and controls the page.
        await until(s, () => navigator.serviceWorker.controller !== null, 'the worker controls the page');
        await server.stop();
        try {
          await s.goto(url);
          await until(s, () => document.body && document.body.classList.contains('ready'), 'the page shown offline');
          await linksAndClears(s, 'bb');
        } finally {
          await server.start();
        }
      } finally {
        await s.close();
      }
    });

    test('where the policy forbids WebAssembly the page runs the JavaScript build, linking and clearing, offline too', async (t) => {
      const url = server.url(paths.noWasm);
      const s = await openPage(engine, url, { width: 1024, height: 768 });
      try {
        assert.ok(await s.eval(() => Module.usedTwin), 'the JavaScript build ran');
        await linksAndClears(s, 'Bb');
        const fetched = server.log().map(([p]) => p);
        assert.ok(fetched.some((p) => p.startsWith(paths.noWasm + 'pelomar-script.')), 'the JavaScript build fetched');
        if (!await s.eval(() => 'serviceWorker' in navigator)) {
          t.skip(`${engine} here has no service workers`);
          return;
        }
        // The worker keeps the JavaScript build once the page has used it.
        await until(s, async () => {
          for (const name of await caches.keys())
            for (const r of await (await caches.open(name)).keys())
              if (r.url.includes('/pelomar-script.')) return true;
          return false;
        }, 'the JavaScript build kept by the worker');
        await server.stop();
        try {
          await s.goto(url);
          await until(s, () => document.body && document.body.classList.contains('ready'), 'the page shown offline');
          assert.ok(await s.eval(() => Module.usedTwin), 'the JavaScript build ran offline');
          await linksAndClears(s, 'bB');
        } finally {
          await server.start();
        }
      } finally {
        await s.close();
      }
    });

    test('where the policy forbids scripts the page says so in Dutch', async () => {
      const s = await openPage(engine, server.url(paths.noScript), { width: 1024, height: 768, shown: false });
      try {
        // Shown, not only there (the drivers' scripts run where the
        // page's may not).
        const [text, height] = await s.eval(() => {
          const e = document.getElementById('noscript');
          return [e.textContent, e.getBoundingClientRect().height];
        });
        assert.match(text, needsScript);
        assert.ok(height > 10, `the sentence is shown (${height} px high)`);
        assert.equal(await s.eval(() => document.documentElement.className), '', "the page's script did not run");
      } finally {
        await s.close();
      }
    });
  });
}

describe('the site in Chromium alone', () => {
  let browser;
  before(async () => {
    browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'] });
  });
  after(() => browser.close());

  // A Playwright page as the engines' session (enough for the helpers above).
  const session = (page) => ({
    eval: (fn, ...a) => page.evaluate(new Function(`return (${fn.toString()}).apply(null, ${JSON.stringify(a)});`)),
    click: (x, y) => page.mouse.click(x, y),
    dblclick: (x, y) => page.mouse.dblclick(x, y),
    type: (text) => page.keyboard.type(text),
  });

  test('installable: no installability errors, the manifest as described, its icons load', async () => {
    // Installability needs a profile of its own (not a private window).
    const profile = mkdtempSync(join(work, 'profile-'));
    const context = await chromium.launchPersistentContext(profile, { executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run'], viewport: { width: 1024, height: 768 } });
    try {
      const page = context.pages()[0] || await context.newPage();
      const url = server.url(paths.site);
      await page.goto(url);
      await until(session(page), () => document.body.classList.contains('ready'), 'the page shown');
      const cdp = await context.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const { url: manifestUrl, data } = await cdp.send('Page.getAppManifest');
      const m = JSON.parse(data);
      assert.deepEqual([m.name, m.short_name, m.lang, m.display, m.theme_color, m.background_color],
        ['Pelomar', 'Pelomar', 'nl', 'standalone', '#F0F0F0', '#F0F0F0']);
      // Relative: the app is the folder it was put in.
      assert.equal(new URL(m.start_url, manifestUrl).href, url);
      assert.equal(new URL(m.scope, manifestUrl).href, url);
      const icons = Object.fromEntries(m.icons.map((i) => [`${i.sizes} ${i.purpose}`, new URL(i.src, manifestUrl).href]));
      const touch = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
      const expected = [['192x192 any', 192, icons['192x192 any']], ['512x512 maskable', 512, icons['512x512 maskable']],
        ['apple-touch-icon', 180, touch]];
      for (const [what, size, href] of expected) {
        assert.ok(href, what);
        const r = await page.request.get(href);
        assert.equal(r.status(), 200, what);
        assert.equal(r.headers()['content-type'], 'image/png', what);
        const png = PNG.sync.read(await r.body());
        assert.deepEqual([png.width, png.height], [size, size], what);
        // Grey at the corner (the ground reaches the edges: nothing for a
        // home screen to fill with its own colour), green at the first square.
        const at = (x, y) => [...png.data.subarray((y * size + x) * 4, (y * size + x) * 4 + 3)];
        assert.deepEqual(at(0, 0), [0xC0, 0xC0, 0xC0], `${what}: the ground`);
        const green = what.includes('maskable') ? Math.round(size * 0.3) : Math.round(size * 0.25);
        assert.deepEqual(at(green, green), [0, 0xFF, 0], `${what}: the green square`);
      }
    } finally {
      await context.close();
    }
  });

  test('the server sends the headers the README gives: types, caching, the policy, compressed copies', async () => {
    const url = server.url(paths.site);
    const page = await (await fetch(url, { headers: { 'accept-encoding': 'br, gzip' } }));
    const html = await page.text();
    assert.equal(page.headers.get('cache-control'), 'no-cache');
    assert.equal(page.headers.get('content-security-policy'), readmePolicy);
    const wasm = html.match(/href="(pelomar\.[0-9a-f]{10}\.wasm)"/)[1];
    const r = await fetch(url + wasm, { headers: { 'accept-encoding': 'gzip' } });
    assert.equal(r.headers.get('content-type'), 'application/wasm');
    assert.equal(r.headers.get('cache-control'), 'public, max-age=31536000, immutable');
    await r.arrayBuffer();
    const sent = server.log().filter(([p]) => p === paths.site + wasm).at(-1);
    assert.equal(sent[3], 'gzip', 'the .gz copy sent as it is');
    const worker = await fetch(url + 'sw.js');
    assert.equal(worker.headers.get('cache-control'), 'no-cache');
    assert.match(worker.headers.get('content-type'), /javascript/);
  });

  test('a new build at the same address: the next visit takes it in the background, the reload after shows it, never a mix', async () => {
    const next = otherBuild(site, 'next');
    const buildOf = (folder) => readFileSync(join(folder, 'index.html'), 'utf8').match(/name="pelomar-build" content="([0-9a-f]+)"/)[1];
    const [oldBuild, newBuild] = [buildOf(site), buildOf(next)];
    assert.notEqual(oldBuild, newBuild);
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    try {
      const page = await context.newPage();
      const s = session(page);
      const url = server.url(paths.update);
      const shownBuild = () => page.evaluate(() => document.querySelector('meta[name="pelomar-build"]').content);
      const ready = () => until(s, () => document.body.classList.contains('ready'), 'the page shown');
      await page.goto(url);
      await ready();
      await until(s, () => navigator.serviceWorker.controller !== null, 'the worker controls the page');
      // The school copies the new build over the old.
      unlinkSync(updateFolder);
      symlinkSync(next, updateFolder);
      // The next visit still shows the old build, from the worker's cache...
      await page.goto(url);
      await ready();
      assert.equal(await shownBuild(), oldBuild);
      // ...while the new worker fetches the new one and takes over.
      await until(s, async () => (await caches.keys()).length === 1 && (await caches.keys())[0] !== 'pelomar-' + document.querySelector('meta[name="pelomar-build"]').content,
        "the new build's cache in place of the old");
      await page.reload();
      await ready();
      assert.equal(await shownBuild(), newBuild, 'the reload shows the new build');
      // Everything in the cache is of the new build.
      const cached = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).map((r) => r.url.split('/').pop()));
      const newFiles = new Set(readFileSync(join(next, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1].slice(1, -1).split(',').map((f) => JSON.parse(f)));
      assert.deepEqual(new Set(cached), newFiles);
      await linksAndClears(s, 'Aa');
    } finally {
      await context.close();
      unlinkSync(updateFolder);
      symlinkSync(site, updateFolder);
      rmSync(join(next, '..'), { recursive: true, force: true });
    }
  });

  test('a site copied in part (its programs missing) says in Dutch that it could not be loaded', async () => {
    assert.ok(!readdirSync(partialFolder).some((f) => /\.wasm$|^pelomar-script\./.test(f)), 'the copy lacks the programs');
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    try {
      const page = await context.newPage();
      await page.goto(server.url(paths.partial));
      await until(session(page), () => document.getElementById('caption').textContent.length > 0, 'a caption');
      assert.equal(await page.textContent('#caption'), 'Pelomar kon niet worden geladen. Controleer de verbinding en laad de pagina opnieuw.');
    } finally {
      await context.close();
    }
  });

  test("in a frame of another site (a learning platform) the page fits the frame, takes the keyboard after a click, links and clears", async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    try {
      const page = await context.newPage();
      const url = server.url(paths.site);
      await page.goto(server.other + '/');
      await page.setContent(`<!DOCTYPE html><title>ELO</title><h1>Biologie</h1><iframe src="${url}" width="900" height="700" allow="fullscreen"></iframe>`);
      const element = await page.$('iframe');
      const frame = await element.contentFrame();
      assert.notEqual(new URL(frame.url()).origin, new URL(page.url()).origin, 'another origin');
      const inFrame = {
        eval: (fn, ...a) => frame.evaluate(new Function(`return (${fn.toString()}).apply(null, ${JSON.stringify(a)});`)),
      };
      await until(inFrame, () => document.body && document.body.classList.contains('ready'), 'the page shown in the frame');
      // 900 x 700 less the page's margins of 4 px and the caption's line of
      // 22: min(892 / 808, 670 / 711), the diagram as high as the frame.
      const scale = await inFrame.eval(() => Number(document.querySelector('.form').dataset.scale));
      assert.ok(Math.abs(scale - 670 / 711) < 0.002, `scale ${scale}`);
      const rect = await inFrame.eval(() => { const b = document.querySelector('.form').getBoundingClientRect(); return [b.right, b.bottom]; });
      assert.ok(rect[0] <= 900 && rect[1] <= 700, `the diagram inside the frame (${rect})`);
      // The frame's place on the page, added to points inside it.
      const box = await element.boundingBox();
      const s = {
        eval: inFrame.eval,
        click: (x, y) => page.mouse.click(box.x + x, box.y + y),
        dblclick: (x, y) => page.mouse.dblclick(box.x + x, box.y + y),
        type: (text) => page.keyboard.type(text),
      };
      // The keyboard is the outer page's until the pupil clicks in the frame.
      assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
      await linksAndClears(s, 'Bé');
    } finally {
      await context.close();
    }
  });

  test('on a phone (390 x 844 at density 3) a pinch zoom on the diagram stays', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const page = await context.newPage();
      const s = session(page);
      await page.goto(server.url(paths.site));
      await until(s, () => document.body.classList.contains('ready'), 'the page shown');
      const layout = () => page.evaluate(() => [Number(document.querySelector('.form').dataset.scale), innerWidth]);
      const before = await layout();
      // 390 less the page's margins of 4 px across: 382 / 808, the
      // diagram as wide as the phone.
      assert.ok(Math.abs(before[0] - 382 / 808) < 0.002, `scale ${before[0]}`);
      // Two fingers moving apart over the drawing, as the touch screen reports them.
      const cdp = await context.newCDPSession(page);
      const fingers = (d) => [{ x: 195 - d, y: 300, id: 0 }, { x: 195 + d, y: 300, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
      for (let d = 25; d <= 100; d += 5) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
        await new Promise((r) => setTimeout(r, 16));
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await new Promise((r) => setTimeout(r, 1000));
      const zoom = await page.evaluate(() => visualViewport.scale);
      assert.ok(zoom > 1.5, `the pinch zoomed in (${zoom})`);
      assert.deepEqual(await layout(), before, 'the diagram is not fitted again');
      // A tap in a box and typing: the zoom stays, the row links.
      const [x, y] = await centreOf(s, rows.a[0]);
      await page.touchscreen.tap(x, y);
      await page.keyboard.type('A');
      assert.deepEqual(await page.evaluate(() => visualViewport.scale), zoom, 'typing keeps the zoom');
      assert.deepEqual(await layout(), before);
      const v = await valuesOf(s);
      for (const n of rows.a) assert.equal(v[n], 'A', n);
    } finally {
      await context.close();
    }
  });
});
