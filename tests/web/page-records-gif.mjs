// The playground's GIF recording of the demo from its first tick decodes (giflib, gif_frames) to
// the frames and delays of the desktop program's `--record` of the same ticks and seed. Skipped
// while the module has no recorder (the zel_record_* exports), where the page hides its button.
// Usage: node page-records-gif.mjs SOURCE_ROOT WEB_DIST ZELMORA_PROGRAM GIF_FRAMES_PROGRAM
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pausedAt, skip, withPlayground } from './browser-session.mjs';

const [root, webDist, program, gifFrames] = process.argv.slice(2);
const macro = 'zelmora.m3d';
const ticks = 150;
const seed = 7;

await withPlayground(root, webDist, async ({ open }) => {
  const page = await open(`?example=${macro}&seed=${seed}&ticks=${ticks}&speed=64&record=1`);
  if (await page.$eval('#record', (button) => button.hidden)) {
    skip('the module has no GIF recorder (zel_record_start, zel_record_finish, zel_record_bytes)');
  }
  await pausedAt(page, ticks);
  await page.waitForFunction(() => !document.getElementById('download').hidden);
  const recorded = await page.$eval('#download', async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-page-gif-'));
  try {
    const fromPage = path.join(folder, 'page.gif');
    const fromDesktop = path.join(folder, 'desktop.gif');
    fs.writeFileSync(fromPage, Buffer.from(recorded, 'base64'));
    execFileSync(program, ['--display', 'none', '--quiet', '--ticks', String(ticks), '--seed', String(seed),
      '--record', fromDesktop, path.join(root, 'examples', macro)], { stdio: ['ignore', 'ignore', 'inherit'] });
    const framesOf = (file) => execFileSync(gifFrames, [file], { encoding: 'utf8' });
    const [inPage, onDesktop] = [framesOf(fromPage), framesOf(fromDesktop)];
    const same = inPage === onDesktop;
    console.log(`page:    ${inPage.split('\n')[0]}\ndesktop: ${onDesktop.split('\n')[0]}`);
    console.log(`${same ? 'ok' : 'FAILED'} the page's GIF of ${ticks} ticks decodes to the desktop's frames and delays`);
    return same;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
