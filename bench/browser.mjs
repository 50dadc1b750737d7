// The playground's figures in headless Chromium, for bench/run: the demo's steps per second on
// the benchmark page (web/bench.html), the time until the playground runs its first macro, and
// the bytes the playground transfers. Prints one JSON object.
// Usage: node bench/browser.mjs WEB_DIST [TICKS [RUNS]]
import path from 'node:path';
import { openSession } from '../tests/web/browser-session.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const [webDist, ticks = '3000', runs = '3'] = process.argv.slice(2);
const loads = 5;

async function stepsPerSecond(session) {
  const page = await session.browser.newPage();
  await page.goto(`${session.url}bench.html?ticks=${ticks}&runs=${runs}&seed=1`);
  await page.waitForFunction(() => document.body.dataset.stepsPerSecond || document.body.dataset.failed, { timeout: 300_000 });
  const { steps, failed } = await page.evaluate(() => ({ steps: document.body.dataset.stepsPerSecond, failed: document.body.dataset.failed }));
  if (failed) throw new Error(`the benchmark page failed: ${failed}`);
  await page.close();
  return Number(steps);
}

// The fastest of a few loads, each in a fresh context (nothing cached), and the bytes of one.
async function loading(session) {
  let fastest = Infinity;
  let bytes = 0;
  for (let load = 0; load < loads; load++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    let transferred = 0;
    page.on('response', (response) => {
      transferred += Number(response.headers()['content-length'] ?? 0);
    });
    await page.goto(`${session.url}index.html?seed=1`, { waitUntil: 'networkidle0' });
    await page.waitForFunction(() => document.body.dataset.interactiveMilliseconds);
    fastest = Math.min(fastest, Number(await page.evaluate(() => document.body.dataset.interactiveMilliseconds)));
    bytes = transferred;
    await context.close();
  }
  return { interactiveMilliseconds: fastest, transferredBytes: bytes };
}

const session = await openSession(root, webDist);
try {
  const steps = await stepsPerSecond(session);
  console.log(JSON.stringify({ stepsPerSecond: steps, ...(await loading(session)) }));
} finally {
  await session.close();
}
