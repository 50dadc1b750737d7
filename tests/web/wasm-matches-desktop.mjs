// zelmora.wasm against the desktop program: the same macro, the same seed and the same number
// of ticks must leave the same pixels. Exit 77 (skipped) when the module has not been built.
// Usage: node wasm-matches-desktop.mjs ZELMORA_WASM ZELMORA_PROGRAM EXAMPLES_FOLDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { WASI } from 'node:wasi';
import { readPng } from './read-png.mjs';

const [wasmPath, program, examples] = process.argv.slice(2);
const fontFolder = '/usr/share/fonts/truetype/dejavu';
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

if (!fs.existsSync(wasmPath)) {
  console.log(`skipped: ${wasmPath} not built (scripts/web)`);
  process.exit(77);
}

async function loadModule() {
  const wasi = new WASI({ version: 'preview1', preopens: { [fontFolder]: fontFolder } });
  const { instance } = await WebAssembly.instantiate(fs.readFileSync(wasmPath), wasi.getImportObject());
  wasi.initialize(instance);
  return instance.exports;
}

function copyIn(zel, bytes) {
  const at = zel.zel_alloc(bytes.length + 1);
  new Uint8Array(zel.memory.buffer, at, bytes.length + 1).set([...bytes, 0]);
  return at;
}

function runInModule(zel, macro, ticks) {
  const playground = zel.zel_new();
  for (const name of fs.readdirSync(examples)) {
    const file = path.join(examples, name);
    if (!fs.statSync(file).isFile()) continue;
    const nameAt = copyIn(zel, Buffer.from(name, 'latin1'));
    const bytes = fs.readFileSync(file);
    const bytesAt = copyIn(zel, bytes);
    zel.zel_add_file(playground, nameAt, bytesAt, bytes.length);
    zel.zel_free(nameAt);
    zel.zel_free(bytesAt);
  }
  const text = fs.readFileSync(path.join(examples, macro));
  const textAt = copyIn(zel, text);
  if (zel.zel_start(playground, textAt, text.length, width, height, BigInt(seed)) !== 0) throw new Error('zel_start failed');
  zel.zel_free(textAt);
  zel.zel_run(playground, ticks);
  const pixels = new Uint32Array(zel.memory.buffer, zel.zel_pixels(playground), width * height).slice();
  zel.zel_delete(playground);
  return pixels;
}

function runOnDesktop(macro, ticks, folder) {
  const png = path.join(folder, `${macro}.png`);
  execFileSync(program, ['--display', 'none', '--quiet', '--size', `${width}x${height}`, '--ticks', String(ticks),
    '--seed', String(seed), '--png', png, path.join(examples, macro)], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readPng(png).pixels;
}

const zel = await loadModule();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-web-'));
let failures = 0;
try {
  for (const { macro, ticks, differing } of cases) {
    const desktop = runOnDesktop(macro, ticks, folder);
    const module = runInModule(zel, macro, ticks);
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
