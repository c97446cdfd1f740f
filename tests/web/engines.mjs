// The three browser engines pupils have, behind one small interface, so that
// one set of checks runs in each:
//   chromium  Debian's Chromium, through playwright-core
//   firefox   Debian's Firefox ESR, through puppeteer-core over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser (Safari's engine), through Debian's
//             WebKitWebDriver (WebDriver classic, spoken here over HTTP);
//             it needs an X server (DISPLAY)
// A session opens one page in a fresh browser window of the size asked for:
//   const s = await openPage('webkit', url, { width, height, wasm })
//   await s.eval((a, b) => ..., a, b)   runs in the page, returns JSON
//   await s.type('text'); await s.press('Tab'); await s.press('Control+Shift+L')
//   await s.click(x, y); await s.dblclick(x, y)  in CSS pixels of the viewport
//   await s.goto(url); await s.text(selector)  (also with scripts off)
//   await s.screenshot()                 the viewport as a PNG
//   await s.setViewport(w, h, ratio)     Firefox only: a new size and ratio
//                                        under the running page
//   s.realKey('F11')                     Firefox opened with { windowed: true }:
//                                        a key pressed through the X server
//   await s.inNewTab(url, fn)            opens url in a new tab of the same
//                                        browser, runs fn there, closes it
//   await s.close()
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';

import { launch } from './browser.mjs';
import { freePort } from './server.mjs';

export const engines = (process.env.PELOMAR_ENGINES || 'chromium,firefox,webkit').split(',').filter(Boolean);

// eval takes a function and its arguments; every engine gets it as source.
const call = (fn, args) => `return (${fn.toString()}).apply(null, ${JSON.stringify(args)});`;

async function chromium(url, { width, height, wasm, scripts, ratio }) {
  // A managed Chrome whose policy turns the JIT off has no WebAssembly.
  const browser = await launch(wasm ? [] : ['--js-flags=--jitless']);
  const options = { viewport: { width, height }, javaScriptEnabled: scripts, deviceScaleFactor: ratio };
  const page = await browser.newPage(options);
  await page.goto(url);
  return {
    name: 'chromium',
    version: browser.version(),
    goto: (to) => page.goto(to),
    text: (selector) => page.textContent(selector),
    screenshot: () => page.screenshot(),
    eval: (fn, ...a) => page.evaluate(new Function(call(fn, a))),
    type: (text) => page.keyboard.type(text),
    press: (keys) => page.keyboard.press(keys),
    click: (x, y) => page.mouse.click(x, y),
    dblclick: (x, y) => page.mouse.dblclick(x, y),
    inNewTab: async (to, fn, ...a) => {
      const tab = await browser.newPage(options);
      try {
        await tab.goto(to);
        return await tab.evaluate(new Function(call(fn, a)));
      } finally {
        await tab.context().close();
      }
    },
    close: () => browser.close(),
  };
}

async function firefox(url, { width, height, wasm, scripts, ratio, windowed }) {
  const puppeteer = (await import('puppeteer-core')).default;
  const viewport = { width, height, deviceScaleFactor: ratio };
  // Headless Firefox refuses the Fullscreen API, and denies it to the
  // driver's key presses: where that is what a check is about, Firefox runs
  // in a window on the private display and takes real key presses.
  if (windowed) await ensureDisplay();
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: !windowed,
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    extraPrefsFirefox: { 'javascript.options.wasm': wasm, 'javascript.enabled': scripts,
      'browser.shell.checkDefaultBrowser': false },
    defaultViewport: viewport,
  });
  const [page] = await browser.pages();
  await page.setViewport(viewport);
  await page.goto(url);
  const window = windowed
    ? execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'firefox'], { encoding: 'utf8' }).trim().split('\n')[0]
    : null;
  if (windowed) {
    // The page has the keyboard once a pupil clicks in it: a real click on
    // the page's top-left corner, where nothing is.
    const [x, y] = await page.evaluate(() => [Math.round(window.mozInnerScreenX) + 1, Math.round(window.mozInnerScreenY) + 1]);
    execFileSync('xdotool', ['windowactivate', '--sync', window]);
    execFileSync('xdotool', ['mousemove', String(x), String(y), 'click', '1']);
  }
  return {
    name: 'firefox',
    // A key pressed on the keyboard, through the X server, into the
    // browser's window (windowed only).
    ...(windowed ? { realKey: (key) => {
      execFileSync('xdotool', ['windowactivate', '--sync', window]);
      execFileSync('xdotool', ['key', key]);
    } } : {}),
    version: await browser.version(),
    goto: (to) => page.goto(to),
    text: (selector) => page.$eval(selector, (e) => e.textContent),
    screenshot: async () => Buffer.from(await page.screenshot()),
    eval: (fn, ...a) => page.evaluate(new Function(call(fn, a))),
    type: (text) => page.keyboard.type(text),
    press: async (keys) => {
      const parts = keys.split('+');
      for (const k of parts.slice(0, -1)) await page.keyboard.down(k);
      await page.keyboard.press(parts.at(-1));
      for (const k of parts.slice(0, -1).reverse()) await page.keyboard.up(k);
    },
    click: (x, y) => page.mouse.click(x, y),
    dblclick: (x, y) => page.mouse.click(x, y, { count: 2 }),
    inNewTab: async (to, fn, ...a) => {
      const tab = await browser.newPage();
      try {
        await tab.setViewport(viewport);
        await tab.goto(to);
        return await tab.evaluate(new Function(call(fn, a)));
      } finally {
        await tab.close();
      }
    },
    // The window's size and ratio changed under the running page, as when
    // it is moved to another screen (the one driver here that can).
    setViewport: (w, h, r) => page.setViewport({ width: w, height: h, deviceScaleFactor: r }),
    close: () => browser.close(),
  };
}

// WebDriver classic, as the W3C describes it, over node's fetch.

const keyCodes = { Tab: '\uE004', Enter: '\uE007', Backspace: '\uE003', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  ArrowLeft: '\uE012', ArrowRight: '\uE014', Home: '\uE011', End: '\uE010', Delete: '\uE017', Escape: '\uE00C',
  F11: '\uE03B' };

async function webkit(url, { width, height, wasm, scripts, ratio }) {
  if (ratio !== 1) throw new Error('WebKitGTK under Xvfb shows only ratio 1');
  await ensureDisplay();
  const port = await freePort();
  // JavaScriptCore reads its options from the environment, in every process
  // of the browser: JSC_useWasm=false is a Safari without WebAssembly (as in Lockdown Mode).
  const env = { ...process.env, ...(wasm ? {} : { JSC_useWasm: 'false' }) };
  const driver = spawn(process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore', env });
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body) => {
    for (let tries = 0; ; tries++) {
      try {
        const r = await fetch(base + path, { method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body) });
        const j = await r.json();
        if (j.value && j.value.error) throw new Error(`${j.value.error}: ${j.value.message}`);
        return j.value;
      } catch (e) {
        if (tries > 100 || !/fetch failed|ECONNREFUSED/.test(String(e.cause || e))) throw e;
        await new Promise((r) => setTimeout(r, 50));
      }
    }
  };
  const browserArgs = ['--automation', ...(scripts ? [] : ['--enable-javascript=false'])];
  let session;
  try {
    const created = await request('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
      binary: process.env.WEBKIT_BROWSER || miniBrowser(), args: browserArgs } } } });
    session = `/session/${created.sessionId}`;
    const version = created.capabilities.browserVersion;
    // The viewport the checks ask for: the window grows by its own frame.
    // WebKit's driver now and then answers a step with an "unknown error"
    // and no message (seen once in CI while the window was being sized): the
    // sizing is tried again until the viewport has the size asked for.
    const fit = async () => {
      for (let tries = 0; ; tries++) {
        try {
          const inner = await request('POST', `${session}/execute/sync`, { script: 'return [innerWidth, innerHeight]', args: [] });
          if (inner[0] === width && inner[1] === height) return;
          if (tries === 5) throw new Error(`WebKit's viewport did not become ${width} x ${height}`);
          const rect = await request('GET', `${session}/window/rect`);
          await request('POST', `${session}/window/rect`, { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
        } catch (e) {
          if (tries === 5 || !/^unknown error/.test(e.message)) throw e;
          await new Promise((r) => setTimeout(r, 200));
        }
      }
    };
    const goto = (to) => request('POST', `${session}/url`, { url: to });
    await fit();
    await goto(url);
    const actions = (list) => request('POST', `${session}/actions`, { actions: list });
    const pointer = (x, y, clicks) => {
      const steps = [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }];
      for (let i = 0; i < clicks; i++) steps.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
      return actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }]);
    };
    const evalIn = (fn, a) => request('POST', `${session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1]; Promise.resolve((function () { ${call(fn, a)} })()).then(done, (e) => done({ __error: String(e && e.stack || e) }));`,
      args: [] }).then((v) => { if (v && v.__error) throw new Error(v.__error); return v; });
    return {
      name: 'webkit',
      version,
      goto,
      text: async (selector) => {
        const found = await request('POST', `${session}/element`, { using: 'css selector', value: selector });
        return request('GET', `${session}/element/${Object.values(found)[0]}/text`);
      },
      screenshot: async () => Buffer.from(await request('GET', `${session}/screenshot`), 'base64'),
      eval: (fn, ...a) => evalIn(fn, a),
      type: (text) => actions([{ type: 'key', id: 'keys', actions: [...text].flatMap((k) => [{ type: 'keyDown', value: k }, { type: 'keyUp', value: k }]) }]),
      press: (keys) => {
        const parts = keys.split('+').map((k) => keyCodes[k] || (k.length === 1 ? k.toLowerCase() : k));
        const down = parts.map((k) => ({ type: 'keyDown', value: k }));
        const up = parts.slice().reverse().map((k) => ({ type: 'keyUp', value: k }));
        return actions([{ type: 'key', id: 'keys', actions: [...down, ...up] }]).then(() => request('DELETE', `${session}/actions`));
      },
      click: (x, y) => pointer(x, y, 1),
      dblclick: (x, y) => pointer(x, y, 2),
      inNewTab: async (to, fn, ...a) => {
        const first = await request('GET', `${session}/window`);
        const { handle } = await request('POST', `${session}/window/new`, { type: 'window' });
        await request('POST', `${session}/window`, { handle });
        try {
          await fit();
          await goto(to);
          return await retry(() => evalIn(fn, a));
        } finally {
          await request('DELETE', `${session}/window`);
          await request('POST', `${session}/window`, { handle: first });
        }
      },
      close: async () => {
        await request('DELETE', session).catch(() => {});
        driver.kill();
      },
    };
  } catch (e) {
    driver.kill();
    throw e;
  }
}

// Debian's MiniBrowser, in the library folder of whatever architecture the
// machine is (/usr/lib/<multiarch triplet>/webkit2gtk-4.1).
function miniBrowser() {
  for (const triplet of readdirSync('/usr/lib')) {
    const binary = `/usr/lib/${triplet}/webkit2gtk-4.1/MiniBrowser`;
    if (existsSync(binary)) return binary;
  }
  throw new Error('no MiniBrowser of webkit2gtk-4.1 under /usr/lib (Debian package webkit2gtk-driver)');
}

// WebKitGTK draws in a window: a private Xvfb where no display is given,
// set up with the font settings a GNOME or KDE desktop gives its programs (slight
// hinting; GTK's default on a bare X server is full hinting, which widens
// every glyph of the 11-px captions to whole pixels).
let xvfb = null;
async function ensureDisplay() {
  if (!process.env.DISPLAY) {
    xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp', '-noreset'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const number = await new Promise((resolve, reject) => {
      let out = '';
      xvfb.stdio[3].on('data', (d) => { out += d; if (out.includes('\n')) resolve(out.trim()); });
      xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
    });
    process.env.DISPLAY = ':' + number;
    // Nothing of the server keeps node running; it ends with node.
    xvfb.stdio[3].destroy();
    xvfb.unref();
    process.on('exit', () => xvfb.kill());
    execFileSync('xprop', ['-root', '-f', 'RESOURCE_MANAGER', '8s', '-set', 'RESOURCE_MANAGER',
      'Xft.antialias:\t1\nXft.hinting:\t1\nXft.hintstyle:\thintslight\nXft.rgba:\tnone\n']);
    // A window manager, as on a desktop: it is what makes a window full
    // screen when the page asks (the Fullscreen API).
    const wm = spawn('openbox', ['--sm-disable'], { stdio: 'ignore' });
    wm.unref();
    process.on('exit', () => wm.kill());
    for (let i = 0; i < 100; i++) {
      try {
        if (execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { encoding: 'utf8' }).includes('window id')) break;
      } catch { /* not yet */ }
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

const openers = { chromium, firefox, webkit };

async function retry(step) {
  for (let tries = 1; ; tries++) {
    try {
      return await step();
    } catch (e) {
      if (tries === 3 || !/Could not parse script result/.test(e.message)) throw e;
    }
  }
}

// Opens url in the engine; resolves once the page has shown its window and
// its first box has the keyboard (or at once when `shown` is false).
export async function openPage(engine, url, { width = 1280, height = 800, ratio = 1, wasm = true, scripts = true,
  shown = scripts, windowed = false } = {}) {
  const s = await openers[engine](url, { width, height, ratio, wasm, scripts, windowed });
  if (shown) {
    try {
      // WebKit's driver now and then cannot read the result of a script
      // that ran while the page loaded: the wait is asked again.
      await retry(() => s.eval(() => new Promise((resolve, reject) => {
        const start = Date.now();
        (function wait() {
          if (document.body && document.body.classList.contains('ready')) resolve(true);
          else if (Date.now() - start > 20000) reject(new Error('the page did not show its window'));
          else setTimeout(wait, 20);
        })();
      })));
    } catch (e) {
      await s.close();
      throw e;
    }
  }
  return s;
}
