// The playground in Chromium against the desktop program: a gallery macro run for a number of
// ticks with a fixed seed leaves on the canvas the very pixels of `zelmora --png`. A macro with
// text is compared with the module run outside the page with the whole font instead: the
// module's text differs from the desktop's (stb_truetype), but the page's cut font must not.
// Usage: node page-matches-desktop.mjs SOURCE_ROOT WEB_DIST ZELMORA_PROGRAM
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { canvasPixels, pausedAt, withPlayground } from './browser-session.mjs';
import { readPng } from './read-png.mjs';

const [root, webDist, program] = process.argv.slice(2);
const seed = 7;
const cases = [
  { macro: 'zelmora.m3d', ticks: 300, against: 'desktop' },
  { macro: 'cube.m3d', ticks: 200, against: 'desktop' },
  { macro: 'functions.m3d', ticks: 400, against: 'module with the whole font' },
];

function onDesktop(macro, ticks, folder) {
  const png = path.join(folder, `${macro}.png`);
  execFileSync(program, ['--display', 'none', '--quiet', '--ticks', String(ticks), '--seed', String(seed),
    '--png', png, path.join(root, 'examples', macro)], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readPng(png).pixels;
}

async function inModuleWithWholeFont(macro, ticks) {
  const { loadZelmora } = await import(path.join(root, 'web/src/zelmora-module.js'));
  const font = fs.readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf');
  const zelmora = await loadZelmora(fs.readFileSync(path.join(webDist, 'zelmora.wasm')), font);
  const playground = zelmora.newPlayground();
  const examples = path.join(webDist, 'examples');
  for (const name of JSON.parse(fs.readFileSync(path.join(examples, 'index.json'))).files) {
    playground.addFile(name, fs.readFileSync(path.join(examples, name)));
  }
  playground.start(fs.readFileSync(path.join(examples, macro), 'latin1'), 640, 480, seed);
  playground.run(ticks);
  return playground.pixels().slice();
}

await withPlayground(root, webDist, async ({ open }) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-page-'));
  let failures = 0;
  try {
    for (const { macro, ticks, against } of cases) {
      const page = await open(`?example=${macro}&seed=${seed}&ticks=${ticks}&speed=64`);
      await pausedAt(page, ticks);
      const shown = await canvasPixels(page);
      await page.close();
      const expected = against === 'desktop' ? onDesktop(macro, ticks, folder) : await inModuleWithWholeFont(macro, ticks);
      const differing = expected.filter((pixel, i) => pixel !== shown[i]).length;
      const drawn = expected.filter((pixel) => pixel !== 0).length;
      if (expected.length !== shown.length || differing > 0 || drawn === 0) failures++;
      console.log(`${differing === 0 && drawn > 0 ? 'ok' : 'FAILED'} ${macro} after ${ticks} ticks against the ${against}: ` +
        `${differing} of ${expected.length} pixels differ, ${drawn} drawn`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return failures === 0;
});
