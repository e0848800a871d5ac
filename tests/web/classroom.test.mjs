// The page as a classroom tool: a run watched at a pace, paused, stepped a
// round or an agent at a time, or compared with another beside it, is
// still the runner's run; seeds are fresh at each Start; the lessons' links
// play what their words say; and the layout leaves every control in sight
// and clear of the map on a phone, a laptop and a projector.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { PNG } from 'pngjs';
import { download, mapPixels, openBrowser, runBatch, settled } from './harness.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const text = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);
const state = (page) => page.evaluate(() => document.body.dataset.state);
const pause = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));
const roundShown = async (page, round) =>
  page.waitForFunction((r) => document.getElementById('round').textContent === String(r), { timeout: 30000 }, round);

// The runner's log, final lattice and map picture for `args`.
function native(args) {
  const run = runBatch(args, { '--final': 'final.txt', '--png': 'pictures' });
  assert.equal(run.status, 0, run.stderr);
  const result = { log: run.stdout, final: run.read('final.txt').toString(),
    map: PNG.sync.read(run.read(join('pictures', 'run-0001-map.png'))) };
  run.cleanUp();
  return result;
}

function assertSamePixels(shown, drawn, what) {
  assert.deepEqual([shown.width, shown.height], [drawn.width, drawn.height], `${what}: size`);
  const differing = shown.data.findIndex((byte, i) => i % 4 !== 3 && byte !== drawn.data[i]);
  assert.equal(differing, -1, `${what}: pixel ${Math.floor(differing / 4) % shown.width}, ${Math.floor(differing / 4 / shown.width)}`);
}

async function setSpeed(page, index) {
  await page.$eval('#speed', (slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
  }, index);
}

// A blinking run of 100 rounds, long enough to be watched at any pace.
const LONG = { query: '?seed=1&update=sync&distance=nb&rounds=100', args: ['--seed', '1', '--sync', '--distance', 'nb', '--rounds', '100'] };

// Each speed's interval between rounds, and at most the rounds it may show in
// two seconds (a busy machine shows fewer, never more).
const PACES = [
  { speed: 0, interval: 1000, most: 4 },
  { speed: 2, interval: 200, most: 13 },
  { speed: 4, interval: 50, most: 43 },
];

for (const { speed, interval, most } of PACES) {
  test(`at speed ${speed} the rounds come ${interval} ms apart and the run is the runner's`, async () => {
    const { page } = await browser.open(LONG.query);
    await settled(page, ['idle']);
    await setSpeed(page, speed);
    await page.click('#start');
    await roundShown(page, 1);
    const first = Number(await text(page, 'round'));
    await pause(2000);
    const shown = Number(await text(page, 'round')) - first;
    assert.equal(await page.evaluate(() => document.body.dataset.roundInterval), String(interval));
    assert.ok(shown >= 1 && shown <= most, `${shown} rounds in 2 s at ${interval} ms a round`);
    await setSpeed(page, 6);
    assert.equal(await settled(page), 'finished');
    assert.equal(await text(page, 'log'), native(LONG.args).log);
  });
}

test('rounds kept ahead past their bytes end the worker, which plays the run again for the rest, the same run', async () => {
  const { page } = await browser.open(LONG.query);
  await settled(page, ['idle']);
  await page.evaluate(() => { document.body.dataset.queueBytes = String(5 * 2500); }); // five rounds of 50 x 50
  await setSpeed(page, 5);
  await page.click('#start');
  let most = 0;
  while (await state(page) === 'running') {
    most = Math.max(most, Number(await page.$eval('#map', (map) => map.dataset.roundsAhead ?? 0)));
    await pause(20);
  }
  assert.ok(most >= 2 && most <= 6, `at most ${most} rounds kept ahead`);
  assert.equal(await settled(page), 'finished');
  assert.equal(await text(page, 'log'), native(LONG.args).log);
  assert.match(await text(page, 'status'), /^Finished after round 100, 101 rounds shown/);
});

test('Step shows one round at a time, Space pauses and resumes, and the run is the runner\'s', async () => {
  const opened = await browser.open('?seed=7&distance=2&shares=7:3&model=fraction');
  const { page } = opened;
  await settled(page, ['idle']);
  for (let round = 1; round <= 3; ++round) {
    await page.click('#step');
    await roundShown(page, round);
    assert.equal(await state(page), 'paused');
  }
  await pause(500);
  assert.equal(await text(page, 'round'), '3', 'a paused run stays where it is');
  await page.keyboard.press('ArrowRight');
  await roundShown(page, 4);
  await setSpeed(page, 1);
  await page.focus('#log');
  await page.keyboard.press(' ');
  assert.equal(await state(page), 'running');
  await page.keyboard.press(' ');
  assert.equal(await state(page), 'paused');
  const paused = await text(page, 'round');
  await pause(1200);
  assert.equal(await text(page, 'round'), paused, 'nothing is shown while paused');
  await setSpeed(page, 6);
  await page.click('#pause');
  assert.equal(await settled(page), 'finished');
  const runner = native(['--seed', '7', '--distance', '2', '--shares', '7:3', '--model', 'fraction']);
  assert.equal(await text(page, 'log'), runner.log);
  assert.equal((await download(opened, 'download-lattice')).bytes.toString(), runner.final);
  assertSamePixels(await mapPixels(page), runner.map, 'map');
});

// Agent by agent through round 2: the agents' updates, in the run's own
// order and draws, lead to the lattice the round ends with.
for (const { name, query, args } of [
  { name: 'asynchronous', query: '?seed=4&size=26&scope=narrow', args: ['--seed', '4', '--size', '26', '--narrow'] },
  { name: 'random-sequential', query: '?seed=6&size=16x12&update=random-sequential&rings=3',
    args: ['--seed', '6', '--size', '16x12', '--update', 'random-sequential', '--rings', '3'] },
]) {
  test(`Step one agent at a time, ${name}: the updates lead to the round's end`, async () => {
    const { page } = await browser.open(query);
    await settled(page, ['idle']);
    await page.click('#step-updates');
    await page.click('#step');
    await roundShown(page, 1);
    const agents = await page.evaluate(() => {
      const [w, h] = (new URLSearchParams(location.search).get('size') ?? '50').split('x').map(Number);
      return w * (h ?? w);
    });
    await page.click('#step');
    await page.waitForFunction(() => document.getElementById('iteration').textContent === '1', { timeout: 30000 });
    for (let update = 2; update <= agents; ++update) await page.click('#step');
    assert.equal(await text(page, 'iteration'), String(agents));
    assert.equal(await text(page, 'round'), '1', 'the round is not over before its last update is shown');
    const stepped = await mapPixels(page);
    await page.click('#step');
    await roundShown(page, 2);
    assertSamePixels(await mapPixels(page), stepped, "round 2's end against its updates");
    await setSpeed(page, 6);
    await page.click('#pause');
    assert.equal(await settled(page), 'finished');
    assert.equal(await text(page, 'log'), native(args).log);
  });
}

test('two runs side by side share the seed and are each the runner\'s run', async () => {
  const { page } = await browser.open('?seed=5&shares=7:3&distance=4&compare=distance%3D2%20model%3Dfraction&start=1');
  assert.equal(await settled(page), 'finished', await text(page, 'message'));
  assert.equal(await page.$eval('#compare-run', (run) => run.hidden), false);
  const left = native(['--seed', '5', '--shares', '7:3', '--distance', '4']);
  const right = native(['--seed', '5', '--shares', '7:3', '--distance', '2', '--model', 'fraction']);
  assert.equal(await text(page, 'log'), left.log);
  assertSamePixels(await mapPixels(page), left.map, 'left map');
  assertSamePixels(await mapPixels(page, 'compare-map'), right.map, 'right map');
  const link = new URL(await page.$eval('#link', (a) => a.href));
  assert.equal(link.searchParams.get('compare'), 'distance=2 model=fraction', 'the link carries the compared settings');
});

test('each Start draws a fresh seed unless one is fixed, and the link replays the run', async () => {
  const { page } = await browser.open('?rounds=2');
  await settled(page, ['idle']);
  const shown = await text(page, 'run-seed');
  const seeds = [];
  for (let run = 0; run < 3; ++run) {
    await page.click('#start');
    assert.equal(await settled(page), 'finished');
    seeds.push(await text(page, 'run-seed'));
    assert.equal(await page.$eval('#seed', (field) => field.value), '', 'the drawn seed is not made a fixed one');
    assert.equal(await text(page, 'log'), native(['--seed', seeds.at(-1), '--rounds', '2']).log, `seed ${seeds.at(-1)}`);
  }
  assert.equal(seeds[0], shown, 'the first Start plays the start shown');
  assert.equal(new Set(seeds).size, 3, seeds.join(' '));
  // Reset shows a new start, and Start plays it.
  const before = await page.$eval('#map', (map) => map.toDataURL());
  await page.click('#reset');
  await roundShown(page, 0);
  const reset = await text(page, 'run-seed');
  assert.equal(await state(page), 'idle');
  assert.ok(!seeds.includes(reset), 'Reset draws a fresh seed');
  await page.waitForFunction((old) => document.getElementById('map').toDataURL() !== old, { timeout: 30000 }, before);
  await page.click('#start');
  assert.equal(await settled(page), 'finished');
  assert.equal(await text(page, 'run-seed'), reset);
  assert.equal(await text(page, 'log'), native(['--seed', reset, '--rounds', '2']).log);
  const again = await browser.open(`${new URL(await page.$eval('#link', (a) => a.href)).search}&start=1`);
  assert.equal(await settled(again.page), 'finished');
  assert.equal(await text(again.page, 'log'), await text(page, 'log'));
  await page.bringToFront();
  await page.type('#seed', '42');
  await page.click('#start');
  await settled(page);
  await page.click('#start');
  await settled(page);
  assert.equal(await text(page, 'run-seed'), '42', 'a fixed seed stays');
});

// What each lesson's words claim, as the runner's summary of each run it
// shows has it, and the numbers its words name.
const LESSON_CLAIMS = {
  minority: { says: ['6 rounds', '95 agents', '16 small clusters'],
    runs: [[['--shares', '7:3', '--distance', '4', '--seed', '1'], { rounds: '6', stop: 'stable', final2: '95', clusters2: '16' }]] },
  exponent: { says: ['round 2', '95 agents'],
    runs: [[['--shares', '7:3', '--distance', '4', '--seed', '1'], { rounds: '6', stop: 'stable', final2: '95' }],
      [['--shares', '7:3', '--distance', '2', '--seed', '1'], { rounds: '2', stop: 'consensus', final2: '0' }]] },
  fraction: { says: ['round 2', '542 agents', '4 large clusters', '19 rounds'],
    runs: [[['--shares', '7:3', '--distance', '2', '--seed', '1'], { rounds: '2', stop: 'consensus', final2: '0' }],
      [['--shares', '7:3', '--distance', '2', '--model', 'fraction', '--seed', '1'],
        { rounds: '19', stop: 'stable', final2: '542', clusters2: '4' }]] },
  // A cycle of period 2 whose lattice at round 14 comes back at 16: from round 15 on, each round changes the same agents.
  blinking: { says: ['round 15', '24 agents', '100'], runs: [[['--sync', '--distance', 'nb', '--rounds', '100', '--seed', '1'],
    { rounds: '100', stop: 'limit', period: '2', cycle_start: '14' }]], lastLogLines: ['15 : 24  ', '100 : 24  '] },
};

for (const [lesson, { says, runs, lastLogLines = [] }] of Object.entries(LESSON_CLAIMS)) {
  test(`the lesson ${lesson} plays the runs its words describe`, async () => {
    const { page } = await browser.open(`?lesson=${lesson}`);
    await settled(page, ['idle']);
    const words = await text(page, 'lesson-text');
    for (const said of says) assert.ok(words.includes(said), `the lesson says ${said}`);
    await page.click('#start');
    assert.equal(await settled(page), 'finished', await text(page, 'message'));
    for (const [i, [args, claims]] of runs.entries()) {
      const run = runBatch([...args, '--clusters-by-opinion'], { '--summary': 'summary.csv' });
      const [header, row] = run.read('summary.csv').toString().trim().split('\n').map((line) => line.split(','));
      run.cleanUp();
      for (const [column, value] of Object.entries(claims)) assert.equal(row[header.indexOf(column)], value, `${args.join(' ')}: ${column}`);
      const runner = native(args);
      for (const line of lastLogLines) assert.ok(runner.log.includes(`${line}\n`), line);
      assertSamePixels(await mapPixels(page, i === 0 ? 'map' : 'compare-map'), runner.map, `${lesson} map ${i + 1}`);
    }
  });
}

// Every control of the page that shows: inside the screen's width and clear of the maps.
async function controlsInPlace(page) {
  return page.evaluate(() => {
    const shown = (element) => element.getClientRects().length > 0 && !element.closest('[hidden]');
    const box = (element) => element.getBoundingClientRect();
    const maps = [...document.querySelectorAll('.map-box')].filter(shown).map(box);
    const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const wrong = [];
    for (const control of document.querySelectorAll('button, input, output, a, label, legend, .chart')) {
      if (!shown(control)) continue;
      const r = box(control);
      const name = control.id || control.textContent.trim().slice(0, 20) || control.outerHTML.slice(0, 40);
      if (r.left < 0 || r.right > document.documentElement.clientWidth + 0.5) wrong.push(`${name} outside the width`);
      if (maps.some((map) => overlaps(map, r))) wrong.push(`${name} over a map`);
    }
    const map = box(document.getElementById('map'));
    const mapBox = box(document.querySelector('.map-box'));
    if (map.width > mapBox.width + 0.5 || map.height > mapBox.height + 0.5) wrong.push('the map beyond its box');
    return wrong;
  });
}

const SCREENS = [
  { name: 'phone', width: 390, height: 844, touch: true, query: '?lesson=minority' },
  { name: 'laptop', width: 1280, height: 800, touch: false, query: '?seed=7&shares=7:3&distance=4&start=1' },
  { name: 'projector', width: 1920, height: 1080, touch: false, query: '?lesson=exponent' },
  { name: 'large lattice', width: 1280, height: 800, touch: false, query: '?seed=3&size=1000&rounds=1&start=1' },
];

for (const { name, width, height, touch, query } of SCREENS) {
  test(`on a ${name} (${width} x ${height}) every control is in sight and clear of the map`, async () => {
    const { page, errors } = await browser.open();
    const failed = [];
    page.on('response', (response) => { if (response.status() >= 400) failed.push(response.url()); });
    await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch });
    await page.goto(new URL(query, browser.address).href);
    if (!query.includes('start=1')) {
      await settled(page, ['idle']);
      await page.click('#start');
    }
    assert.equal(await settled(page, ['finished'], 120000), 'finished');
    assert.deepEqual(await controlsInPlace(page), []);
    assert.deepEqual(failed, [], 'no request fails (the favicon is inline)');
    assert.deepEqual(errors, []);
    if (process.env.VESTREL_SHOTS) await page.screenshot({ path: join(process.env.VESTREL_SHOTS, `${name.replace(' ', '-')}.png`), fullPage: true });
  });
}

test('counters are named and quiet, one status announces, and fields are labelled', async () => {
  const { page } = await browser.open('?seed=7');
  await settled(page, ['idle']);
  const counters = await page.$$eval('output.counter, output.number', (outputs) =>
    outputs.map((o) => [o.getAttribute('aria-live'), Boolean(o.getAttribute('aria-label') || o.labels?.length)]));
  assert.ok(counters.length === 12 && counters.every(([live, named]) => live === 'off' && named), JSON.stringify(counters));
  assert.deepEqual(await page.$$eval('[aria-live="polite"], [role="status"]', (regions) => regions.map((r) => r.id)), ['status']);
  const unlabelled = await page.$$eval('input', (inputs) => inputs.filter((input) =>
    !input.labels?.length && !input.getAttribute('aria-label')).map((input) => input.id));
  assert.deepEqual(unlabelled, []);
  assert.equal(await page.$eval('#link-line', (line) => line.hidden), false, 'the start shown has its link');
  await page.click('#start');
  assert.equal(await settled(page), 'finished');
  assert.match(await text(page, 'status'), /^Finished after round 8/);
  const iteration = await page.$eval('#iteration', (box) => {
    box.textContent = '40000';
    return box.scrollWidth <= box.clientWidth;
  });
  assert.ok(iteration, 'the Iteration box holds 40000');
});

test('shares come from the link into their field, and the slider sets two opinions\' shares', async () => {
  const { page } = await browser.open('?shares=7:3&seed=2');
  await settled(page, ['idle']);
  const items = () => page.$$eval('input[name="opinions"]', (radios) => radios.length);
  const presets = await items();
  assert.equal(await page.$eval('#shares', (field) => field.value), '7:3');
  assert.equal(await page.$eval('#shares-item', (item) => item.checked), true);
  await page.$eval('#share-slider', (slider) => {
    slider.value = '75';
    slider.dispatchEvent(new Event('input'));
  });
  assert.equal(await page.$eval('#shares', (field) => field.value), '3:1');
  assert.equal(await items(), presets, 'no item is added for shares');
  await page.click('#start');
  assert.equal(await settled(page), 'finished');
  assert.equal(await text(page, 'log'), native(['--shares', '3:1', '--seed', '2']).log);
});

test('the map, chart and movie download under the run\'s settings', async () => {
  const opened = await browser.open('?seed=13&shares=7:3&distance=4');
  const { page } = opened;
  await settled(page, ['idle']);
  await page.click('#record');
  await setSpeed(page, 3);
  await page.click('#start');
  assert.equal(await settled(page), 'finished');
  const map = await download(opened, 'download-map');
  assert.equal(map.name, 'vestrel-50x50-shares7-3-d4-seed13.png');
  assert.equal((await download(opened, 'download-chart')).name, 'vestrel-50x50-shares7-3-d4-seed13-chart.png');
  // Chromium records the map's canvas; the movie is a WebM file (its EBML magic).
  await page.waitForFunction(() => !document.getElementById('download-movie').disabled, { timeout: 20000 });
  const movie = await download(opened, 'download-movie');
  assert.equal(movie.name, 'vestrel-50x50-shares7-3-d4-seed13.webm');
  assert.equal(movie.bytes.subarray(0, 4).toString('hex'), '1a45dfa3');
  console.log(`movie of ${await text(page, 'round')} rounds at 10 a second: ${movie.bytes.length} bytes`);
});
