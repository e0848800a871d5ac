// Settings no run can play, in the link or in the fields, leave the page
// working with one clear message: the runner's own for the same value.
// What comes from outside is shown as text, never run as markup.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openBrowser, runBatch, settled } from './harness.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// The runner's message for `args`, which it must refuse.
function runnerMessage(args) {
  const native = runBatch(args);
  native.cleanUp();
  assert.equal(native.status, 2, `vestrel-batch ${args.join(' ')} should refuse`);
  return native.stderr.replace(/^vestrel-batch: /, '').trimEnd();
}

const message = (page) => page.$eval('#message', (m) => m.textContent);

// A link's bad value, and the runner's arguments with the same value.
const LINKS = [
  { query: '?distance=far&start=1', args: ['--distance', 'far'] },
  { query: '?size=0', args: ['--size', '0'] },
  { query: '?size=50x&seed=1', args: ['--size', '50x'] },
  { query: '?edge=maybe&start=1', args: ['--edge', 'maybe'] },
  { query: '?rings=25&start=1', args: ['--rings', '25'] },
  { query: '?seed=18446744073709551616&start=1', args: ['--seed', '18446744073709551616'] },
  { query: '?shares=1:0&start=1', args: ['--shares', '1:0'] },
  { query: '?noise=2&start=1', args: ['--noise', '2'] },
  { query: '?temperature=-1&start=1', args: ['--temperature', '-1'] },
  { query: '?temperature=nan&seed=3', args: ['--temperature', 'nan'] },
  { query: '?law=cubic&start=1', args: ['--law', 'cubic'] },
  { query: '?law=one-plus&distance=nb&start=1', args: ['--law', 'one-plus', '--distance', 'nb'] },
  { query: '?distance=2,4&start=1', args: null }, // a list the runner would sweep
];

for (const { query, args } of LINKS) {
  test(`a link with ${query} says what is wrong and starts nothing`, async () => {
    const { page, errors } = await browser.open(query);
    assert.equal(await settled(page, ['refused']), 'refused');
    const shown = await message(page);
    if (args) assert.equal(shown, `The link: ${runnerMessage(args)}`);
    else assert.match(shown, /^The link: the page plays one run/);
    assert.equal(await page.$eval('#log', (log) => log.textContent), '');
    assert.equal(await page.$eval('#start', (start) => start.disabled), false, 'Start still works');
    assert.deepEqual(errors, []);
  });
}

// Control characters in a link's value, as the runner shows them: by code
// (\x0A), never raw, so that the message stays one whole line. A NUL cannot
// reach the runner through its arguments: the runner is given \x01 instead,
// and its message read with \x00 in that place. Each setting with a good
// value that the control character spoils: one of the window's controls and
// one of the fields the settings table adds.
const CONTROL_CHARACTERS = ['\x00', '\n', '\t', '\x1b', '\x7f'];
const SPOILED = [['preset', '6:4'], ['temperature', '0.8']];

for (const [name, good] of SPOILED) {
  for (const byte of CONTROL_CHARACTERS) {
    const code = `\\x${byte.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`;
    test(`a link's ${name} with ${code} shows it by code, as the runner does`, async () => {
      const { page } = await browser.open(`?${name}=${encodeURIComponent(`${good}${byte}zz`)}&start=1`);
      assert.equal(await settled(page, ['refused']), 'refused');
      const runner = byte === '\x00'
        ? runnerMessage([`--${name}`, `${good}\x01zz`]).replace('\\x01', code)
        : runnerMessage([`--${name}`, `${good}${byte}zz`]);
      assert.ok(runner.includes(`'${good}${code}zz'`), runner);
      assert.equal(await message(page), `The link: ${runner}`);
    });
  }
}

test('the page\'s own messages on a link show control characters by code', async () => {
  for (const [query, shown] of [
    ['?col%0Aour=red', /^the link's 'col\\x0Aour' is not a setting; it may name seed, /],
    ['?seed=1&col%09our=1', /^the link's 'col\\x09our' is not a setting; it may name seed, /],
    ['?lesson=mi%00nority', /lesson 'mi\\x00nority' is none of minority, /],
  ]) {
    const { page } = await browser.open(query);
    assert.equal(await settled(page, ['refused']), 'refused');
    assert.match(await message(page), shown, query);
  }
});

test('a link that names no setting, or one twice, says so', async () => {
  for (const [query, pattern] of [['?colour=red', /'colour' is not a setting/], ['?seed=1&seed=2', /names 'seed' twice/],
    // start=1 (or 0) starts at once (or not); any other start is the start lattice's kind.
    ['?start=yes', /--start: 'yes' is not one of shares\|distinct/], ['?start=1&start=0', /names 'start' twice/],
    ['?compare=colour%3Dred', /^compare: 'colour' is not a setting/],
    ['?compare=distance%3Dfar&start=1', /^--distance: /], ['?lesson=nope', /lesson 'nope' is none of minority, /]]) {
    const { page } = await browser.open(query);
    await settled(page, ['refused']);
    assert.match(await message(page), pattern);
  }
});

test('markup in a link is shown as text and never made into elements', async () => {
  const hostile = '<img src=x onerror="document.title=1">';
  const { page } = await browser.open(`?distance=${encodeURIComponent(hostile)}`);
  await settled(page, ['refused']);
  assert.equal(await message(page), `The link: ${runnerMessage(['--distance', hostile])}`);
  assert.equal(await page.$$eval('img', (images) => images.length), 0);
  assert.equal(await page.title(), 'Vestrel');
});

test('bad fields give the runner\'s message, and mended fields play', async () => {
  const { page } = await browser.open();
  await settled(page, ['idle']);
  const cases = [
    ['size', 'ten', ['--size', 'ten']],
    ['size', '4097x4097', ['--size', '4097x4097']],
    ['rings', '0', ['--rings', '0']],
    ['seed', '-3', ['--seed=-3']],
    ['setting-temperature', '-1', ['--temperature', '-1']],
    ['setting-law', 'one plus', ['--law', 'one plus']],
  ];
  for (const [field, value, args] of cases) {
    await page.click(`#${field}`, { count: 3 });
    await page.type(`#${field}`, value);
    await page.click('#start');
    assert.equal(await settled(page, ['refused']), 'refused');
    assert.equal(await message(page), runnerMessage(args), `${field} ${value}`);
    await page.$eval(`#${field}`, (input) => { input.value = ''; });
  }
  await page.type('#size', '30');
  await page.type('#rings', '6');
  await page.click('#start');
  assert.equal(await settled(page), 'finished');
  assert.equal(await message(page), '');
});
