// What the browser tests share: web-dist/ served on a free localhost port by this process, and
// headless Chromium driven by puppeteer-core. A test that cannot have them exits 77 (skipped)
// with the reason; errors thrown in the page fail it.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

export const skipped = 77;
// Every wait has this bound: generous, since the tests run on shared, loaded machines.
export const waitMilliseconds = 60_000;
const chromium = process.env.ZELMORA_CHROMIUM ?? '/usr/bin/chromium';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json' };

class Skipped extends Error {}

// Ends the test as skipped, with the browser closed first when it runs.
export function skip(reason) {
  throw new Skipped(reason);
}

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': fs.statSync(file).size,
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function puppeteerOf(root) {
  try {
    return createRequire(path.join(root, 'web', 'package.json'))('puppeteer-core');
  } catch {
    return skip('puppeteer-core is not installed in web/node_modules (scripts/setup runs npm ci there)');
  }
}

// Serves `webDist` and starts Chromium; run(session) gets openSession's session and returns
// whether it passed. Exits the process with the verdict: 0, 1, or 77 when skipped.
export async function withPlayground(root, webDist, run) {
  try {
    process.exit((await inBrowser(root, webDist, run)) ? 0 : 1);
  } catch (error) {
    if (!(error instanceof Skipped)) throw error;
    console.log(`SKIPPED: ${error.message}`);
    process.exit(skipped);
  }
}

async function launch(puppeteer) {
  try {
    return await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      timeout: waitMilliseconds,
      args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run'],
    });
  } catch (error) {
    return skip(`Chromium cannot start (${chromium}): ${error.message.split('\n')[0]}`);
  }
}

// web-dist/ served and Chromium started: { browser, url, open(query, fragment), pageErrors, close() }.
// Throws Skipped where either cannot be had.
export async function openSession(root, webDist) {
  const folder = path.resolve(webDist);
  if (!fs.existsSync(path.join(folder, 'index.html'))) skip(`${folder}/index.html not built (scripts/web)`);
  const browser = await launch(puppeteerOf(root));
  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const pageErrors = [];
  // A page of the playground with these query options, once its first macro runs.
  async function open(query = '', fragment = '') {
    const page = await browser.newPage();
    page.setDefaultTimeout(waitMilliseconds);
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(`${url}index.html${query}${fragment}`);
    await page.waitForFunction(() => !['loading', undefined].includes(document.body.dataset.state));
    return page;
  }
  async function close() {
    await browser.close();
    server.close();
  }
  return { browser, url, open, pageErrors, close };
}

async function inBrowser(root, webDist, run) {
  const session = await openSession(root, webDist);
  let passed = false;
  try {
    passed = await run(session);
  } catch (error) {
    if (error instanceof Skipped) throw error;
    console.log(`FAILED: ${error.stack}`);
  } finally {
    await session.close();
  }
  for (const message of session.pageErrors) console.log(`FAILED: error in the page: ${message}`);
  return passed && session.pageErrors.length === 0;
}

// Waits until the page has paused at `ticks` (its ticks= option).
export async function pausedAt(page, ticks) {
  await page.waitForFunction(
    (wanted) => document.body.dataset.state === 'paused' && document.getElementById('desktop').dataset.tick === String(wanted),
    {},
    ticks,
  );
}

// The canvas's pixels as 0x00RRGGBB numbers.
export async function canvasPixels(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.getElementById('desktop');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  const bytes = Buffer.from(rgba, 'base64');
  const pixels = new Uint32Array(bytes.length / 4);
  for (let i = 0; i < pixels.length; i++) pixels[i] = (bytes[i * 4] << 16) | (bytes[i * 4 + 1] << 8) | bytes[i * 4 + 2];
  return pixels;
}

// The lines of the editor as the page shows them.
export async function editorText(page) {
  return page.evaluate(() => [...document.querySelectorAll('#editor .cm-line')].map((line) => line.textContent).join('\n'));
}
