// Prints the page's warm model time beside vestrel-batch's for a default
// run and a 500 x 500 run; figures only, no limits (the machine may be busy):
//   node tests/web/speed.mjs
// with VESTREL_SITE and VESTREL_BATCH as the browser tests take them.
import { openBrowser, runBatch, settled } from './harness.mjs';

const RUNS = [
  { name: 'default, seed 7', query: 'seed=7', args: ['--seed', '7'] },
  { name: '500 x 500, seed 3', query: 'seed=3&size=500', args: ['--seed', '3', '--size', '500'] },
];
const TIMES = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The runner's time for `args`, less a process's start (as --version takes it).
function nativeMilliseconds(args) {
  const times = (given) => median(Array.from({ length: TIMES }, () => {
    const run = runBatch(given);
    run.cleanUp();
    return run.milliseconds;
  }));
  return times(args) - times(['--version']);
}

const browser = await openBrowser();
try {
  for (const { name, query, args } of RUNS) {
    const { page } = await browser.open(`?${query}&start=1`);
    const times = [];
    for (let run = 0; run <= TIMES; ++run) {
      if (run > 0) await page.click('#start');
      if ((await settled(page, ['finished'], 600000)) !== 'finished') throw new Error(`${name} did not finish`);
      times.push(Number(await page.$eval('#model-time', (time) => time.dataset.milliseconds)));
    }
    const warm = median(times.slice(1));
    const native = nativeMilliseconds(args);
    console.log(`${name.padEnd(18)} page ${warm.toFixed(1).padStart(8)} ms (median of ${TIMES} warm runs; first ` +
      `${times[0].toFixed(1)} ms)  vestrel-batch ${native.toFixed(1).padStart(8)} ms  page / native ${(warm / native).toFixed(2)}`);
    await page.close();
  }
} finally {
  await browser.close();
}
