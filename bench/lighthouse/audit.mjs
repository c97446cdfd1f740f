// Lighthouse's audit of the site as a school's server sends it: Debian's
// nginx with the README's configuration (tests/web/server.mjs), Debian's
// Chromium; Lighthouse's phone (412 x 823 on a slow 4G line, simulated) and
// its desktop. Prints each category's median score over the runs and the
// audits found wanting; exits 1 where a goal is missed: performance 95 on
// the phone, and in both accessibility, best practices and SEO 100 but for
// what the diagram's own design brings (below).
//   node bench/lighthouse/audit.mjs SITE_FOLDER [RUNS]
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktop from 'lighthouse/core/config/desktop-config.js';

import { serve } from '../../tests/web/server.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] || 3);
const server = await serve({ '/pelomar/': site });
const url = server.url('/pelomar/');
const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'] });
// What the design brings: its colours (black 11-px captions on the
// window's grey, the boxes' grey borders) everywhere; on a phone, the
// fixed layout fitted to 412 px (scale 0.5: the 11-px captions 6 px high,
// the 25-px boxes 15 px, side by side 3 px apart), which a pupil zooms
// into with two fingers.
const designed = {
  mobile: new Set(['color-contrast', 'target-size', 'font-size']),
  desktop: new Set(['color-contrast']),
};
const metrics = new Set(['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
  'speed-index', 'interactive', 'max-potential-fid']);
let missed = false;
try {
  for (const formFactor of ['mobile', 'desktop']) {
    const scores = {};
    let last;
    for (let i = 0; i < runs; i++) {
      const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' },
        formFactor === 'desktop' ? desktop : undefined);
      if (lhr.runtimeError) throw new Error(`${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
      for (const [id, c] of Object.entries(lhr.categories)) (scores[id] ||= []).push(Math.round(c.score * 100));
      last = lhr;
    }
    console.log(`Lighthouse ${last.lighthouseVersion}, ${last.environment.hostUserAgent.match(/Chrome\/[\d.]+/)[0]}, ` +
      `${formFactor}, ${last.configSettings.throttlingMethod} throttling, median of ${runs}`);
    for (const [id, list] of Object.entries(scores)) {
      const median = list.slice().sort((a, b) => a - b)[list.length >> 1];
      console.log(`  ${id}: ${median} (${list.join(', ')})`);
      const wanting = last.categories[id].auditRefs.map((r) => last.audits[r.id])
        .filter((a) => !metrics.has(a.id) && a.score !== null && a.score < 1 && !['informative', 'manual', 'notApplicable'].includes(a.scoreDisplayMode));
      for (const a of wanting) console.log(`    ${a.id}: ${a.score}${a.displayValue ? ` (${a.displayValue})` : ''}${designed[formFactor].has(a.id) ? ', the design' : ''}`);
      const goal = id === 'performance' ? (formFactor === 'mobile' ? 95 : 0) : 100;
      if (id === 'performance' ? median < goal : wanting.some((a) => !designed[formFactor].has(a.id))) missed = true;
    }
    for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'])
      console.log(`  ${id}: ${last.audits[id].displayValue}`);
    console.log(`  transferred: ${(last.audits['total-byte-weight'].numericValue / 1024).toFixed(1)} KiB`);
  }
} finally {
  await chrome.kill();
  await server.close();
}
process.exit(missed ? 1 : 0);
