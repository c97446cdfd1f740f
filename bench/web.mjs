// The browser page: its size, and navigation to its first frame against a
// page of the same size and fonts that shows the same picture as a static
// image, side by side (interleaved), in each engine: Chromium, Firefox ESR
// and WebKitGTK (tests/web/engines.mjs). Two ways: opened in a new tab, as
// a pupil opens the file, and loaded again in the tab that showed it last
// (the browser's page process already running).
//   node bench/web.mjs PELOMAR_HTML [RUNS] [ENGINES]
import { mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { openPage } from '../tests/web/engines.mjs';

const page_file = process.argv[2];
const runs = Number(process.argv[3] || 21);
const engines = (process.argv[4] || 'chromium,firefox,webkit').split(',');
const viewport = { width: 1280, height: 800 };

// The baseline: the same fonts and caption, the picture as a PNG, padded to
// the same size; it marks its first frame as the program's page does.
const html = readFileSync(page_file, 'utf8');
const face = (id) => html.match(new RegExp(`<script type="text/plain" id="${id}">([^<]*)</script>`))[1];
const fonts = `<style>
@font-face { font-family: 'Pelomar Arial'; font-weight: bold; src: url(data:font/woff2;base64,${face('pelomar-arial')}) format('woff2'); }
@font-face { font-family: 'Pelomar Tahoma'; src: url(data:font/woff2;base64,${face('pelomar-tahoma')}) format('woff2'); }
</style>` + html.match(/<style>[\s\S]*?<\/style>/)[0];
const probe = await openPage('chromium', 'file://' + page_file, viewport);
const [picture, width] = await probe.eval(() => {
  const c = document.querySelector('canvas');
  return [c.toDataURL('image/png'), c.getBoundingClientRect().width];
});
await probe.close();
let baseline = `<!DOCTYPE html><html lang="nl"><head><meta charset="utf-8"><title>Pelomar</title>${fonts}</head><body>
<h1 id="caption">Brasmo - Pelomar - pelomar@example.org</h1><img id="picture" style="display:block;margin:0 auto;width:${width}px" src="${picture}">
<script>document.getElementById('picture').decode().then(() => requestAnimationFrame(() => performance.mark('pelomar-first-frame')));</script>
</body></html>`;
baseline += '<!--' + 'x'.repeat(Math.max(0, html.length - baseline.length - 7)) + '-->';
const dir = mkdtempSync(join(tmpdir(), 'pelomar-bench-'));
const baseline_file = join(dir, 'static.html');
writeFileSync(baseline_file, baseline);

const firstFrameMark = () => new Promise((resolve) => {
  (function wait() {
    const m = performance.getEntriesByName('pelomar-first-frame');
    m.length ? resolve(m[0].startTime) : setTimeout(wait, 5);
  })();
});

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const kib = (f) => (statSync(f).size / 1024).toFixed(0);
console.log(`page size: pelomar.html ${kib(page_file)} KiB, static page ${kib(baseline_file)} KiB`);
for (const engine of engines) {
  const s = await openPage(engine, 'about:blank', { ...viewport, shown: false });
  const ways = {
    'new tab': (file) => s.inNewTab('file://' + file, firstFrameMark),
    'same tab': async (file) => {
      await s.goto('file://' + file);
      return s.eval(firstFrameMark);
    },
  };
  const times = {};
  for (const way of Object.keys(ways)) {
    times[way] = { page: [], baseline: [] };
    await ways[way](page_file);  // warm-up: the browser's own caches
    await ways[way](baseline_file);
  }
  for (let i = 0; i < runs; ++i) {
    const order = i % 2 ? ['baseline', 'page'] : ['page', 'baseline'];
    for (const way of Object.keys(ways))
      for (const which of order) times[way][which].push(await ways[way](which === 'page' ? page_file : baseline_file));
  }
  for (const way of Object.keys(ways)) {
    const p = median(times[way].page), b = median(times[way].baseline);
    console.log(`${engine} ${s.version}, ${way}: navigation to first frame (median of ${runs}): pelomar.html ${p.toFixed(1)} ms, ` +
      `static page ${b.toFixed(1)} ms, ratio ${(p / b).toFixed(2)}`);
  }
  await s.close();
}
