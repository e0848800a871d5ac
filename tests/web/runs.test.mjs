// Runs on the page are the runner's runs: for each case the page, set up by
// its controls or by a link, plays to the end in headless chromium, and its
// log, its downloaded table and final lattice, its counters and its map are
// held byte for byte and pixel for pixel to vestrel-batch on the same seed
// and settings.
import assert from 'node:assert/strict';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { PNG } from 'pngjs';
import { SITE, download, mapPixels, openBrowser, runBatch, settled } from './harness.mjs';

// Each case: the runner's arguments, and the page's way to the same run:
// `controls` to set before pressing Start, or a `link` that starts it.
const CASES = [
  { name: 'default', args: ['--seed', '7'], controls: { seed: '7' } },
  {
    name: 'synchronous nearest-neighbour',
    args: ['--seed', '11', '--distance', 'nb', '--sync'],
    controls: { seed: '11', distance: 'nb', 'random-seq': false },
  },
  {
    name: 'shares 4:3:3 at distance 2 with edges',
    args: ['--seed', '5', '--preset', '4:3:3', '--distance', '2', '--edge'],
    link: '?seed=5&preset=4:3:3&distance=2&edge=on&start=1',
  },
  {
    name: 'a 120 x 80 lattice, fraction-size, 150 rounds',
    args: ['--seed', '3', '--size', '120x80', '--fraction', '--rounds', '150'],
    controls: { seed: '3', size: '120x80', summation: false, rounds: '150' },
  },
  {
    name: 'shares and an exponent the window lacks, narrow, without self, 30 rounds',
    args: ['--seed', '9', '--shares', '7:3', '--distance', '1.5', '--narrow', '--remove-self', '--rounds', '30'],
    link: '?seed=9&shares=7:3&distance=1.5&scope=narrow&self=off&rounds=30&start=1',
  },
  {
    name: 'noise, synchronous, bounded, 40 rounds, from a link',
    args: ['--seed', '12', '--noise', '0.02', '--sync', '--edge', 'bounded', '--rounds', '40'],
    link: '?seed=12&noise=0.02&update=sync&edge=bounded&rounds=40&start=1',
  },
  {
    // An order the page's box has no state for: the link's value plays, and the page's link keeps it.
    name: 'random-sequential from a link, 60 rounds',
    args: ['--seed', '15', '--update', 'random-sequential', '--rounds', '60'],
    link: '?seed=15&update=random-sequential&rounds=60&start=1',
  },
  {
    name: 'noise from its field, 50 rounds',
    args: ['--seed', '13', '--noise', '1e-3', '--rounds', '50'],
    controls: { seed: '13', 'setting-noise': '1e-3', rounds: '50' },
  },
  {
    // Every opinion past the window's four in its own colour, on the map as in the runner's picture.
    name: 'twelve opinions from a link, six rings',
    args: ['--seed', '14', '--shares', '1:1:1:1:1:1:1:1:1:1:1:1', '--rings', '6', '--rounds', '20'],
    link: '?seed=14&shares=1:1:1:1:1:1:1:1:1:1:1:1&rings=6&rounds=20&start=1',
  },
  {
    // Above temperature 0 only the round limit ends a run.
    name: 'temperature 0.8 from a link, 40 rounds',
    args: ['--seed', '13', '--temperature', '0.8', '--rounds', '40'],
    link: '?temperature=0.8&seed=13&rounds=40&start=1',
  },
  {
    name: 'the one-plus law at distance 2 from a link',
    args: ['--seed', '15', '--law', 'one-plus', '--distance', '2'],
    link: '?law=one-plus&distance=2&seed=15&start=1',
  },
  {
    name: 'temperature and the one-plus law from their fields, synchronous, 50 rounds',
    args: ['--seed', '16', '--temperature', '2.5', '--law', 'one-plus', '--distance', '3', '--sync', '--rounds', '50'],
    controls: {
      seed: '16', 'setting-temperature': '2.5', 'setting-law': 'one-plus', distance: '3', 'random-seq': false,
      rounds: '50',
    },
  },
  {
    // An opinion an agent, every agent acting, and the ratchet: a consensus at a temperature ends the run.
    name: 'a distinct start with the ratchet from a link',
    args: ['--seed', '25', '--start', 'distinct', '--size', '21', '--rings', 'all', '--edge', '--law', 'one-plus',
      '--distance', '2', '--temperature', '0.5', '--ratchet', '--rounds', '60'],
    link: '?seed=25&start=distinct&size=21&rings=all&edge=on&law=one-plus&distance=2&temperature=0.5&ratchet=on'
      + '&rounds=60&start=1',
  },
  {
    name: 'a distinct start from its field, synchronous',
    args: ['--seed', '26', '--start', 'distinct', '--size', '30', '--rings', '4', '--sync', '--rounds', '50'],
    controls: { seed: '26', 'setting-start': 'distinct', size: '30', rings: '4', 'random-seq': false, rounds: '50' },
  },
];

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function setControls(page, controls) {
  for (const [id, value] of Object.entries(controls)) {
    if (id === 'rounds') await page.click(`input[name="${id}"][value="${value}"]`);
    else if (typeof value === 'boolean') {
      if ((await page.$eval(`#${id}`, (box) => box.checked)) !== value) await page.click(`#${id}`);
    } else {
      await page.click(`#${id}`, { count: 3 });
      await page.type(`#${id}`, value);
    }
  }
}

for (const run of CASES) {
  test(`the page plays the runner's run: ${run.name}`, async (t) => {
    const native = runBatch(run.args, { '--csv': 'rounds.csv', '--final': 'final.txt', '--png': 'pictures' });
    t.after(native.cleanUp);
    assert.equal(native.status, 0, native.stderr);
    const opened = await browser.open(run.link ?? '');
    const { page } = opened;
    if (run.controls) {
      await settled(page, ['idle']);
      await setControls(page, run.controls);
      await page.click('#start');
    }
    assert.equal(await settled(page), 'finished', await page.$eval('#message', (m) => m.textContent));

    assert.equal(await page.$eval('#log', (log) => log.textContent), native.stdout, 'log');
    assert.equal((await download(opened, 'download-csv')).bytes.toString(), native.read('rounds.csv').toString(), 'table');
    assert.equal((await download(opened, 'download-lattice')).bytes.toString(), native.read('final.txt').toString(),
      'final lattice');

    // The counters show the first and the last row of the table, and each round was shown.
    const rows = native.read('rounds.csv').toString().trim().split('\n').slice(1).map((row) => row.split(','));
    const opinions = run.args.includes('4:3:3') ? 3 : 2;
    const populations = (row) => row.slice(4, 4 + opinions);
    const counters = (row) => page.$$eval(`[id^="${row}-"]`, (boxes, n) => boxes.slice(0, n).map((b) => b.textContent), opinions);
    assert.deepEqual(await counters('initial'), populations(rows[0]), 'initial counters');
    assert.deepEqual(await counters('current'), populations(rows.at(-1)), 'current counters');
    assert.match(await page.$eval('#status', (s) => s.textContent),
      new RegExp(`^Finished after round ${rows.at(-1)[2]}, ${rows.length} rounds shown`), 'status');

    // The map, pixel for pixel, is the runner's picture of the final lattice.
    const shown = await mapPixels(page);
    const drawn = PNG.sync.read(native.read(join('pictures', 'run-0001-map.png')));
    assert.deepEqual([shown.width, shown.height], [drawn.width, drawn.height], 'map size');
    const differing = shown.data.findIndex((byte, i) => i % 4 !== 3 && byte !== drawn.data[i]);
    assert.equal(differing, -1, `map pixel ${Math.floor(differing / 4) % shown.width}, ${Math.floor(differing / 4 / shown.width)}`);

    // The controls a link set play its run again at Start.
    if (run.link) {
      await page.click('#start');
      assert.equal(await settled(page), 'finished');
      assert.equal(await page.$eval('#log', (log) => log.textContent), native.stdout, 'log when started again');
      const update = new URL(await page.$eval('#link', (a) => a.href)).searchParams.get('update');
      assert.equal(update, new URLSearchParams(run.link).get('update'), "the page's link keeps the update order");
    }

    // The page's link to the run plays it again.
    if (run.controls) {
      const link = new URL(await page.$eval('#link', (a) => a.href));
      const again = await browser.open(`${link.search}&start=1`);
      assert.equal(await settled(again.page), 'finished');
      assert.equal(await again.page.$eval('#log', (log) => log.textContent), native.stdout, `log of ${link.search}`);
      assert.deepEqual(await again.page.$$eval('input:checked', (inputs) => inputs.map((i) => `${i.name || i.id}=${i.value}`)),
        await page.$$eval('input:checked', (inputs) => inputs.map((i) => `${i.name || i.id}=${i.value}`)), 'controls from the link');
    }
  });
}

test('a long run leaves the page answering, stops at once, and the next run plays', async () => {
  const { page } = await browser.open('?seed=1&size=600&distance=nb&update=sync&start=1');
  await page.waitForFunction(() => Number(document.getElementById('round').textContent) >= 2, { timeout: 60000 });
  await page.click('#help-button');
  assert.equal(await page.$eval('#help', (help) => help.hidden), false, 'help opens while the run plays');
  assert.match(await page.$eval('#help-text', (help) => help.textContent), /---  End of Help  ---$/);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.click('#stop');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'stopped');
  const log = await page.$eval('#log', (element) => element.textContent);
  assert.doesNotMatch(log, /Normal End of Job/);
  assert.equal(await page.$eval('#download-lattice', (button) => button.disabled), true, 'no final lattice');
  await new Promise((wait) => setTimeout(wait, 500));
  assert.equal(await page.$eval('#log', (element) => element.textContent), log, 'nothing more comes of it');

  await page.$eval('#size', (input) => { input.value = '20'; });
  await page.$eval('#rings', (input) => { input.value = '5'; });
  await page.click('#start');
  assert.equal(await settled(page), 'finished');
  const native = runBatch(['--seed', '1', '--size', '20', '--rings', '5', '--distance', 'nb', '--sync']);
  assert.equal(await page.$eval('#log', (element) => element.textContent), native.stdout);
  native.cleanUp();
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Printed, never held to a limit: the machine may be busy.
test('the speed of a default run, in the page and in vestrel-batch', async () => {
  const { page } = await browser.open('?seed=7&start=1');
  const times = [];
  for (let run = 0; run < 4; ++run) {
    if (run > 0) await page.click('#start');
    assert.equal(await settled(page), 'finished');
    times.push(Number(await page.$eval('#model-time', (time) => time.dataset.milliseconds)));
  }
  const processes = (args) => median(Array.from({ length: 5 }, () => {
    const native = runBatch(args);
    native.cleanUp();
    return native.milliseconds;
  }));
  const native = processes(['--seed', '7']);
  const start = processes(['--version']);
  const warm = median(times.slice(1));
  console.log(`default run, seed 7: the page's model time ${times[0].toFixed(1)} ms on the first run (the browser ` +
    `still compiling), ${warm.toFixed(1)} ms the median of the next 3; vestrel-batch ${native.toFixed(1)} ms, the ` +
    `median of 5 processes (of which ${start.toFixed(1)} ms a process's start, as --version takes); ` +
    `page / native ${(times[0] / native).toFixed(2)} first, ${(warm / native).toFixed(2)} after`);
  assert.ok(times.every((time) => time > 0));
});

test('the page files and their sizes', () => {
  const sizes = readdirSync(SITE).map((name) => [name, statSync(join(SITE, name)).size]);
  for (const [name, size] of sizes) console.log(`${name.padEnd(16)} ${String(size).padStart(8)} bytes`);
  console.log(`${'all'.padEnd(16)} ${String(sizes.reduce((sum, [, size]) => sum + size, 0)).padStart(8)} bytes`);
  assert.ok(sizes.some(([name]) => name === 'index.html'), 'index.html at the root');
});
