// An object file the user picks goes into the page's Windows directory, where a macro typed in
// the editor loads it: the canvas then holds the pixels of the desktop program running that
// macro beside the same file.
// Usage: node page-adds-object-files.mjs SOURCE_ROOT WEB_DIST ZELMORA_PROGRAM
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { canvasPixels, pausedAt, withPlayground } from './browser-session.mjs';
import { readPng } from './read-png.mjs';

const [root, webDist, program] = process.argv.slice(2);
const macro = 'E1 lmine\n#12 P ry30 #14 P';
const ticks = 40;
const seed = 3;

await withPlayground(root, webDist, async ({ open }) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-page-files-'));
  try {
    // The house under a name no example has.
    fs.copyFileSync(path.join(root, 'examples', 'house.3d2'), path.join(folder, 'mine.3d2'));
    fs.writeFileSync(path.join(folder, 'mine.m3d'), macro);
    const page = await open(`?example=cube.m3d&seed=${seed}&ticks=${ticks}&speed=64`);
    const picker = await page.$('#file-picker');
    await picker.uploadFile(path.join(folder, 'mine.3d2'));
    await page.waitForFunction(() => document.getElementById('files').textContent.includes('mine.3d2'));
    await page.click('#editor .cm-content');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type(macro);
    await page.click('#restart');
    await pausedAt(page, ticks);
    const shown = await canvasPixels(page);
    const png = path.join(folder, 'mine.png');
    execFileSync(program, ['--display', 'none', '--quiet', '--ticks', String(ticks), '--seed', String(seed),
      '--png', png, path.join(folder, 'mine.m3d')], { stdio: ['ignore', 'ignore', 'inherit'] });
    const expected = readPng(png).pixels;
    const differing = expected.filter((pixel, i) => pixel !== shown[i]).length;
    const drawn = expected.filter((pixel) => pixel !== 0).length;
    const errors = await page.$$eval('#messages li', (items) => items.map((item) => item.textContent));
    const ok = differing === 0 && drawn > 0 && errors.length === 0;
    console.log(`${ok ? 'ok' : 'FAILED'} the picked mine.3d2 drawn as on the desktop: ${differing} pixels differ, ` +
      `${drawn} drawn, messages ${JSON.stringify(errors)}`);
    return ok;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
