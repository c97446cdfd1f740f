import { openPage } from '/work/main/tests/web/engines.mjs';
const file = process.argv[2];
for (const engine of (process.argv[3] || 'chromium,firefox,webkit').split(',')) {
  const s = await openPage(engine, 'about:blank', { width: 1280, height: 800, shown: false });
  const rows = [];
  for (let i = 0; i < 7; i++) {
    await s.goto('file://' + file);
    rows.push(await s.eval(() => new Promise((resolve) => {
      (function wait() {
        if (performance.getEntriesByName('pelomar-first-frame').length) {
          const nav = performance.getEntriesByType('navigation')[0] || {};
          const out = { resp: nav.responseEnd, dom: nav.domInteractive };
          for (const m of performance.getEntriesByType('mark')) out[m.name.replace('pelomar-', '')] = m.startTime;
          resolve(out);
        } else setTimeout(wait, 5);
      })();
    })));
  }
  const med = {};
  for (const k of Object.keys(rows[0])) med[k] = Math.round([...rows.map((r) => r[k])].sort((a, b) => a - b)[3]);
  console.log(engine, JSON.stringify(med));
  await s.close();
}
