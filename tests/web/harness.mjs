// What the browser tests share: the built page served on 127.0.0.1, Debian's
// headless chromium driven by puppeteer-core, and vestrel-batch run on the
// same settings.
//   VESTREL_SITE   the built page (build-web/site)
//   VESTREL_BATCH  the runner the page is held to
//   CHROMIUM       the browser (default /usr/bin/chromium)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

export const SITE = resolve(process.env.VESTREL_SITE ?? 'build-web/site');
export const BATCH = process.env.VESTREL_BATCH ?? 'build/batch/vestrel-batch';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// Serves the site's files, nothing outside it; resolves to the server and its address.
function serve(root) {
  const server = createServer((request, response) => {
    const path = resolve(join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    const file = path === root ? join(root, 'index.html') : path;
    if (!file.startsWith(root + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// The browser and the server, started once per test file and closed by close().
export async function openBrowser() {
  const server = await serve(SITE);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // As root in CI there is no sandbox; no display, no GPU.
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const folders = [];
  return {
    address,
    // A page at the site's address with `query`, its downloads going to a fresh folder.
    async open(query = '') {
      const page = await browser.newPage();
      await page.setViewport({ width: 760, height: 1100, deviceScaleFactor: 1 });
      const downloads = mkdtempSync(join(tmpdir(), 'vestrel-downloads-'));
      folders.push(downloads);
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(address + query);
      return { page, downloads, errors };
    },
    async close() {
      await browser.close();
      server.close();
      for (const folder of folders) rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Waits until the page is done with a run or with its settings: finished,
// refused, stopped, failed or idle.
export async function settled(page, states = ['finished', 'refused', 'failed'], timeout = 60000) {
  await page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), { timeout }, states);
  return page.evaluate(() => document.body.dataset.state);
}

// Clicks the download button `id` and gives the file's text once it is whole.
export async function download({ page, downloads }, id, timeout = 20000) {
  const before = new Set(readdirSync(downloads));
  await page.click(`#${id}`);
  for (const end = Date.now() + timeout; Date.now() < end; await new Promise((r) => setTimeout(r, 50))) {
    const names = readdirSync(downloads).filter((name) => !before.has(name));
    // Chromium first reserves the file's name with an empty file, then
    // writes NAME.crdownload and renames it over: a download is done once
    // no .crdownload is left and its file holds something (none of the
    // page's downloads is empty).
    if (names.some((name) => name.endsWith('.crdownload'))) continue;
    const bytes = names.length > 0 ? readFileSync(join(downloads, names[0])) : Buffer.alloc(0);
    if (bytes.length > 0) return { name: names[0], bytes };
  }
  throw new Error(`no file came from #${id}`);
}

// vestrel-batch with `args`: its status, standard output and error, the
// files asked of it by name (each flag given a file in a fresh folder), and
// its wall-clock time.
export function runBatch(args, files = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'vestrel-batch-'));
  const fileArgs = Object.entries(files).flatMap(([flag, name]) => [flag, join(folder, name)]);
  const started = process.hrtime.bigint();
  const result = spawnSync(BATCH, [...args, ...fileArgs], { encoding: 'buffer' });
  const milliseconds = Number(process.hrtime.bigint() - started) / 1e6;
  const read = (name) => readFileSync(join(folder, name));
  const output = { status: result.status, stdout: result.stdout.toString(), stderr: result.stderr.toString(), milliseconds, read };
  output.cleanUp = () => rmSync(folder, { recursive: true, force: true });
  return output;
}

// The map as the page draws it: the pixels of canvas `id`, which the page's
// style scales to its box.
export async function mapPixels(page, id = 'map') {
  const url = await page.$eval(`#${id}`, (map) => map.toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.split(',')[1], 'base64'));
}
