// Debian's Chromium, headless, driven by playwright-core: the page opened
// from its file as a pupil would open it from a shared drive.
import { readFileSync } from 'node:fs';

import { chromium } from 'playwright-core';

export const page_url = 'file://' + (process.env.PELOMAR_PAGE || new URL('../../build-web/pelomar.html', import.meta.url).pathname);

export async function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-default-apps', ...extraArgs],
  });
}

// Opens the page in a new context (`options` are the context's); resolves
// once the body has the class `until`: "ready" once the window is shown and
// its first box has the keyboard, "shown" for the window alone. `init` runs
// in the page before its own script. Every request the page makes is kept
// in `requests`, every error of its script in `errors`.
export async function open(browser, options = {}, { init, until = 'ready' } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(page_url);
  await page.waitForFunction((name) => document.body.classList.contains(name), until, { timeout: 15000 });
  return { context, page, requests, errors };
}

export const value = (page, name) => page.$eval(`[data-name="${name}"]`, (e) => e.value);
export const values = (page, names) => Promise.all(names.map((n) => value(page, n)));
// The four cells of row r (tests/data/boxes.json).
const { rows } = JSON.parse(readFileSync(new URL('../data/boxes.json', import.meta.url), 'utf8'));
export const row = (r) => rows[r];

// Where a point of the design's client area lies on the page, at its scale.
export async function at(page, x, y) {
  const r = await page.$eval('.form', (e) => {
    const b = e.getBoundingClientRect();
    return { left: b.left, top: b.top, k: b.width / 808 };
  });
  return { x: r.left + x * r.k, y: r.top + y * r.k, k: r.k };
}
