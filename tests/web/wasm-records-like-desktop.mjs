// zelmora.wasm's GIF recording against the desktop program's --record: the same macro, seed, size
// and ticks must give the very same bytes. Macros without text, whose glyphs the module draws
// with another rasteriser. Exit 77 (skipped) when the module has not been built.
// Usage: node wasm-records-like-desktop.mjs ZELMORA_WASM ZELMORA_PROGRAM EXAMPLES_FOLDER
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadModule, runOnDesktop, startPlayground } from './zelmora-module.mjs';

const [wasmPath, program, examples] = process.argv.slice(2);
const width = 320;
const height = 240;
const seed = 7;
const cases = [
  { macro: 'zelmora.m3d', ticks: 500 },
  { macro: 'cube.m3d', ticks: 200 },
  { macro: 'colours.m3d', ticks: 400 },
];

function recordInModule(zelmora, macro, ticks) {
  const playground = startPlayground(zelmora, examples, macro, width, height, seed);
  if (!playground.startRecording()) throw new Error('the recording did not start');
  playground.run(ticks);
  const bytes = Buffer.from(playground.finishRecording() ?? []);
  playground.close();
  return bytes;
}

function recordOnDesktop(macro, ticks, folder) {
  const gif = path.join(folder, `${macro}.gif`);
  runOnDesktop(program, examples, macro, { width, height, seed, ticks }, ['--record', gif]);
  return fs.readFileSync(gif);
}

const zelmora = await loadModule(wasmPath);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-web-'));
let failures = 0;
try {
  for (const { macro, ticks } of cases) {
    const desktop = recordOnDesktop(macro, ticks, folder);
    const module = recordInModule(zelmora, macro, ticks);
    const same = module.length > 0 && Buffer.compare(desktop, module) === 0;
    if (!same) failures++;
    console.log(`${same ? 'ok' : 'FAILED'} ${macro} after ${ticks} ticks: module ${module.length} bytes, desktop ${desktop.length}`);
  }
} finally {
  fs.rmSync(folder, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
