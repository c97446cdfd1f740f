// The browser page: its size, and navigation to its first frame against a
// page of the same size and fonts that shows the same picture as a static
// image, side by side (interleaved) in Debian's Chromium.
//   node bench/web.mjs PELOMAR_HTML [RUNS]
import { mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const page_file = process.argv[2];
const runs = Number(process.argv[3] || 41);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const viewport = { width: 1280, height: 800 };

// The baseline: the same fonts and caption, the picture as a PNG, padded to
// the same size; it marks its first frame as the program's page does.
const html = readFileSync(page_file, 'utf8');
const fonts = html.match(/<style>[\s\S]*?<\/style>/)[0];
const probe = await browser.newPage({ viewport });
await probe.goto('file://' + page_file);
await probe.waitForFunction(() => performance.getEntriesByName('pelomar-first-frame').length > 0);
const picture = await probe.$eval('canvas', (c) => c.toDataURL('image/png'));
const width = await probe.$eval('canvas', (c) => c.getBoundingClientRect().width);
await probe.close();
let baseline = `<!DOCTYPE html><html lang="nl"><head><meta charset="utf-8"><title>Pelomar</title>${fonts}</head><body>
<h1 id="caption">Brasmo - Pelomar - pelomar@example.org</h1><img id="picture" style="display:block;margin:0 auto;width:${width}px" src="${picture}">
<script>document.getElementById('picture').decode().then(() => requestAnimationFrame(() => performance.mark('pelomar-first-frame')));</script>
</body></html>`;
baseline += '<!--' + 'x'.repeat(Math.max(0, html.length - baseline.length - 7)) + '-->';
const dir = mkdtempSync(join(tmpdir(), 'pelomar-bench-'));
const baseline_file = join(dir, 'static.html');
writeFileSync(baseline_file, baseline);

async function firstFrame(file) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto('file://' + file);
  await page.waitForFunction(() => performance.getEntriesByName('pelomar-first-frame').length > 0, null, { timeout: 20000 });
  const ms = await page.evaluate(() => performance.getEntriesByName('pelomar-first-frame')[0].startTime);
  await context.close();
  return ms;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const times = { page: [], baseline: [] };
await firstFrame(page_file);  // warm-up: the browser's own caches
await firstFrame(baseline_file);
for (let i = 0; i < runs; ++i) {
  const order = i % 2 ? ['baseline', 'page'] : ['page', 'baseline'];
  for (const which of order) times[which].push(await firstFrame(which === 'page' ? page_file : baseline_file));
}
await browser.close();
const kib = (f) => (statSync(f).size / 1024).toFixed(0);
const p = median(times.page), b = median(times.baseline);
console.log(`page size: pelomar.html ${kib(page_file)} KiB, static page ${kib(baseline_file)} KiB`);
console.log(`navigation to first frame (median of ${runs}): pelomar.html ${p.toFixed(1)} ms, static page ${b.toFixed(1)} ms, ratio ${(p / b).toFixed(2)}`);
