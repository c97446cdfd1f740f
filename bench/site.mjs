// The site (build-web/site) on Debian's nginx with the README's
// configuration, in Chromium: the bytes a first visit and a repeat visit
// take from the network (as nginx counts them sent: compressed, headers
// included; the first visit with the service worker's fetching of the
// build), and navigation to the first frame against the single page
// (pelomar.html) served by the same server, interleaved: a first visit
// each in a fresh browser context, and a visit again in the same context
// (the site from its worker's cache, the single page revalidated).
//   node bench/site.mjs SITE_FOLDER PELOMAR_HTML [RUNS]
import { chmodSync, copyFileSync, mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch } from '../tests/web/browser.mjs';
import { serve } from '../tests/web/server.mjs';

const [site, single] = process.argv.slice(2, 4);
const runs = Number(process.argv[4] || 21);
const folder = mkdtempSync(join(tmpdir(), 'pelomar-bench-single-'));
chmodSync(folder, 0o755);  // nginx's workers run as nobody where this runs as root
copyFileSync(single, join(folder, 'pelomar.html'));
// Served compressed too, as the site's files are.
writeFileSync(join(folder, 'pelomar.html.gz'), gzipSync(readFileSync(single), { level: 9 }));
// The single page holds its scripts and styles inline, which the site's
// policy forbids: served with one that allows them.
const server = await serve({ '/site/pelomar/': site, '/single/pelomar/': folder },
  { csp: { '/single/pelomar/': "default-src 'self' 'unsafe-inline' 'wasm-unsafe-eval' data: blob:" } });
const siteUrl = server.url('/site/pelomar/');
const singleUrl = server.url('/single/pelomar/pelomar.html');
const browser = await launch();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(page, fn) {
  for (let i = 0; i < 400; i++) {
    if (await page.evaluate(fn)) return;
    await sleep(25);
  }
  throw new Error('timed out');
}
const shown = (page) => until(page, () => document.body && document.body.classList.contains('ready'));
const firstFrame = (page) => until(page, () => performance.getEntriesByName('pelomar-first-frame').length > 0)
  .then(() => page.evaluate(() => performance.getEntriesByName('pelomar-first-frame')[0].startTime));
const sent = () => server.log().reduce((sum, [, , bytes]) => sum + bytes, 0);

// Bytes.
const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
const page = await context.newPage();
server.clearLog();
await page.goto(siteUrl);
await shown(page);
await until(page, () => navigator.serviceWorker.controller !== null);
await sleep(1000);
const firstFiles = server.log();
const first = sent();
server.clearLog();
await page.goto(siteUrl);
await shown(page);
await sleep(1000);
const repeatFiles = server.log();
const repeat = sent();
await context.close();

// First frames, interleaved.
const times = { site: [], single: [], 'site again': [], 'single again': [] };
for (let i = 0; i < runs; i++) {
  for (const [name, url] of (i % 2 ? [['site', siteUrl], ['single', singleUrl]] : [['single', singleUrl], ['site', siteUrl]])) {
    const c = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const p = await c.newPage();
    await p.goto(url);
    times[name].push(await firstFrame(p));
    if (name === 'site') await until(p, () => navigator.serviceWorker.controller !== null);
    await sleep(200);
    await p.goto(url);
    times[name + ' again'].push(await firstFrame(p));
    await c.close();
  }
}
await browser.close();
await server.close();

const median = (a) => a.slice().sort((x, y) => x - y)[a.length >> 1];
const kib = (b) => (b / 1024).toFixed(1) + ' KiB';
console.log(`Chromium ${browser.version()}, ${runs} runs, medians`);
console.log(`first visit: ${kib(first)} from the network in ${firstFiles.length} requests`);
for (const [p, status, bytes, encoding] of firstFiles) console.log(`  ${p.split('/').pop() || '(folder)'} ${status} ${bytes} ${encoding}`);
console.log(`repeat visit: ${kib(repeat)} from the network in ${repeatFiles.length} requests`);
for (const [p, status, bytes] of repeatFiles) console.log(`  ${p.split('/').pop() || '(folder)'} ${status} ${bytes}`);
console.log(`single page: ${kib(statSync(single).size)} uncompressed`);
for (const name of ['site', 'single', 'site again', 'single again'])
  console.log(`first frame, ${name}: ${median(times[name]).toFixed(1)} ms`);
console.log(`ratio site / single page: first visit ${(median(times.site) / median(times.single)).toFixed(2)}, again ${(median(times['site again']) / median(times['single again'])).toFixed(2)}`);
