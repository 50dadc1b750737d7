// zelmora.wasm against the desktop program: the same macro, the same seed and the same number
// of ticks must leave the same pixels. Exit 77 (skipped) when the module has not been built.
// Usage: node wasm-matches-desktop.mjs ZELMORA_WASM ZELMORA_PROGRAM EXAMPLES_FOLDER
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { readPng } from './read-png.mjs';
import { loadModule, runOnDesktop, startPlayground } from './zelmora-module.mjs';

const [wasmPath, program, examples] = process.argv.slice(2);
const width = 320;
const height = 240;
const seed = 7;

// Macro, ticks, and how many pixels may differ: text is drawn by stb_truetype in the module
// and by FreeType on the desktop, so a macro with text is allowed its glyphs' difference.
const cases = [
  { macro: 'zelmora.m3d', ticks: 300, differing: 0 },
  { macro: 'cube.m3d', ticks: 200, differing: 0 },
  { macro: 'colours.m3d', ticks: 400, differing: 0 },
  { macro: 'functions.m3d', ticks: 400, differing: 500 },
];

function runInModule(zelmora, macro, ticks) {
  const playground = startPlayground(zelmora, examples, macro, width, height, seed);
  playground.run(ticks);
  const pixels = playground.pixels().slice();
  playground.close();
  return pixels;
}

function pixelsOnDesktop(macro, ticks, folder) {
  const png = path.join(folder, `${macro}.png`);
  runOnDesktop(program, examples, macro, { width, height, seed, ticks }, ['--png', png]);
  return readPng(png).pixels;
}

const zelmora = await loadModule(wasmPath);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-web-'));
let failures = 0;
try {
  for (const { macro, ticks, differing } of cases) {
    const desktop = pixelsOnDesktop(macro, ticks, folder);
    const module = runInModule(zelmora, macro, ticks);
    let count = 0;
    let drawn = 0;
    for (let i = 0; i < desktop.length; i++) {
      if (desktop[i] !== module[i]) count++;
      if (desktop[i] !== 0) drawn++;
    }
    const verdict = count <= differing ? 'ok' : 'FAILED';
    if (count > differing) failures++;
    console.log(`${verdict} ${macro} after ${ticks} ticks: ${count} pixels differ (allowed ${differing}), ${drawn} drawn`);
  }
} finally {
  fs.rmSync(folder, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
