// A suite of C++ checks built for the browser (the layer's conformance suite,
// tests/toolkit, or the program suite, tests/program) and run inside
// Chromium; the input it asks for is given from here, as real key and pointer
// events. PELOMAR_SUITE names the suite's page.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launch } from './browser.mjs';

const page = process.env.PELOMAR_SUITE || new URL('../../build-web-conformance/tst_toolkit.html', import.meta.url).pathname;
const suite = 'file://' + page;

test(`${page.replace(/.*\//, '')}: every check passes in the browser`, async () => {
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const output = [];
  page.on('console', (m) => { output.push(m.text()); if (process.env.PELOMAR_DEBUG) console.error(m.text()); });
  await page.exposeFunction('pelomarInput', async (kind, argument) => {
    if (process.env.PELOMAR_DEBUG) console.error('input', kind, argument);
    if (kind === 'type') await page.keyboard.type(argument);
    else if (kind === 'press') await page.keyboard.press(argument);
    else if (kind !== 'settle') {
      const [x, y, button] = argument.split(' ');
      const opts = { button: button || 'left' };
      if (kind === 'click') await page.mouse.click(Number(x), Number(y), opts);
      else await page.mouse.dblclick(Number(x), Number(y), opts);
    }
  });
  await page.addInitScript(() => {
    // A design point of the form's client area, on the page.
    const place = (form, x, y) => {
      const stage = document.getElementById('form' + form);
      const b = stage.getBoundingClientRect();
      const k = Number(stage.dataset.scale);
      return (b.left + (x + 0.5) * k) + ' ' + (b.top + (y + 0.5) * k);
    };
    window.pelomarDriver = async (kind, argument) => {
      if (kind === 'click' || kind === 'dblclick' || kind === 'rightdblclick') {
        const [form, x, y] = argument.split(' ').map(Number);
        argument = place(form, x, y) + (kind === 'rightdblclick' ? ' right' : '');
        if (kind === 'rightdblclick') kind = 'dblclick';
      }
      await window.pelomarInput(kind, argument);
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    };
  });
  const done = new Promise((resolve) => page.exposeFunction('pelomarDone', resolve));
  await page.goto(suite);
  let timer;
  const timeout = new Promise((_, no) => { timer = setTimeout(() => no(new Error('timed out')), 120000); });
  const failures = await Promise.race([done, timeout]).finally(() => clearTimeout(timer));
  await browser.close();
  const text = output.join('\n');
  assert.match(text, /^PASS /m, text);
  assert.doesNotMatch(text, /^FAIL/m, text);
  assert.equal(failures, 0, text);
});
