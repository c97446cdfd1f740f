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

// The baselines, each padded to the page's size and marking its first frame
// as the program's page does: the same fonts and caption with the picture
// as a PNG ("static page"), and the whole first frame as the page shows it
// (the form's boxes and texts as plain HTML, the picture as a PNG, the
// focus in the first box: "static form").
const html = readFileSync(page_file, 'utf8');
const face = (id) => html.match(new RegExp(`<script type="text/plain" id="${id}">([^<]*)</script>`))[1];
const fonts = `<style>
@font-face { font-family: 'Pelomar Arial'; font-weight: bold; src: url(data:font/woff2;base64,${face('pelomar-arial')}) format('woff2'); }
@font-face { font-family: 'Pelomar Tahoma'; src: url(data:font/woff2;base64,${face('pelomar-tahoma')}) format('woff2'); }
</style>` + html.match(/<style>[\s\S]*?<\/style>/)[0];
const probe = await openPage('chromium', 'file://' + page_file, viewport);
const [picture, width, form] = await probe.eval(() => {
  const c = document.querySelector('canvas');
  const png = c.toDataURL('image/png');
  const boxes = document.querySelectorAll('input');
  const main = document.querySelector('main').cloneNode(true);
  main.querySelectorAll('input').forEach((e, i) => {
    e.setAttribute('value', boxes[i].value);
    if (boxes[i] === document.activeElement) e.setAttribute('autofocus', '');
  });
  const shown = main.querySelector('canvas');
  const img = document.createElement('img');
  img.id = 'picture';
  img.setAttribute('style', shown.getAttribute('style'));
  img.src = png;
  shown.replaceWith(img);
  return [png, c.getBoundingClientRect().width, main.outerHTML];
});
await probe.close();
const pad = (page) => page + '<!--' + 'x'.repeat(Math.max(0, html.length - page.length - 7)) + '-->';
const marking = `<script>document.getElementById('picture').decode().then(() => requestAnimationFrame(() => performance.mark('pelomar-first-frame')));</script>`;
const dir = mkdtempSync(join(tmpdir(), 'pelomar-bench-'));
const baselines = {
  'static page': `<!DOCTYPE html><html lang="nl"><head><meta charset="utf-8"><title>Pelomar</title>${fonts}</head><body>
<h1 id="caption">Brasmo - Pelomar - pelomar@example.org</h1><img id="picture" style="display:block;margin:0 auto;width:${width}px" src="${picture}">
${marking}
</body></html>`,
  'static form': `<!DOCTYPE html><html lang="nl"><head><meta charset="utf-8"><title>Pelomar</title>${fonts}</head><body class="shown">
${form}
${marking}
</body></html>`,
};
const files = { page: page_file };
for (const [name, page] of Object.entries(baselines)) {
  files[name] = join(dir, name.replace(' ', '-') + '.html');
  writeFileSync(files[name], pad(page));
}

const firstFrameMark = () => new Promise((resolve) => {
  (function wait() {
    const m = performance.getEntriesByName('pelomar-first-frame');
    m.length ? resolve(m[0].startTime) : setTimeout(wait, 5);
  })();
});

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const kib = (f) => (statSync(f).size / 1024).toFixed(0);
console.log(`page size: pelomar.html ${kib(page_file)} KiB, ` +
  Object.keys(baselines).map((name) => `${name} ${kib(files[name])} KiB`).join(', '));
for (const engine of engines) {
  const s = await openPage(engine, 'about:blank', { ...viewport, shown: false });
  const ways = {
    'new tab': (file) => s.inNewTab('file://' + file, firstFrameMark),
    'same tab': async (file) => {
      await s.goto('file://' + file);
      return s.eval(firstFrameMark);
    },
  };
  const names = Object.keys(files);
  const times = {};
  for (const way of Object.keys(ways)) {
    times[way] = Object.fromEntries(names.map((n) => [n, []]));
    for (const n of names) await ways[way](files[n]);  // warm-up: the browser's own caches
  }
  for (let i = 0; i < runs; ++i)
    for (const way of Object.keys(ways))
      for (let j = 0; j < names.length; ++j) {
        const n = names[(i + j) % names.length];  // each in turn first
        times[way][n].push(await ways[way](files[n]));
      }
  for (const way of Object.keys(ways)) {
    const p = median(times[way].page);
    console.log(`${engine} ${s.version}, ${way}: navigation to first frame (median of ${runs}): pelomar.html ${p.toFixed(1)} ms, ` +
      Object.keys(baselines).map((n) => `${n} ${median(times[way][n]).toFixed(1)} ms (ratio ${(p / median(times[way][n])).toFixed(2)})`).join(', '));
  }
  await s.close();
}
