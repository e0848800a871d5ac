// Takes the README's picture of the page after a run:
//   node tests/web/screenshot.mjs docs/web-page.png
import { openBrowser, settled } from './harness.mjs';

const output = process.argv[2] ?? 'docs/web-page.png';
const browser = await openBrowser();
try {
  const { page } = await browser.open('?seed=7&preset=4:3:3&distance=2&model=fraction&start=1');
  if ((await settled(page)) !== 'finished') throw new Error('the run did not finish');
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
}
