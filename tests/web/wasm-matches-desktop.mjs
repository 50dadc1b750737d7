// zelmora.wasm against the desktop program: the same macro, the same seed and the same number
// of ticks must leave the same pixels. Exit 77 (skipped) when the module has not been built.
// Usage: node wasm-matches-desktop.mjs ZELMORA_WASM ZELMORA_PROGRAM EXAMPLES_FOLDER
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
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

// The pixels of an 8-bit RGB or RGBA PNG as 0x00RRGGBB numbers.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  let offset = 8;
  let header;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9] };
    if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  if (header.depth !== 8 || (header.colour !== 2 && header.colour !== 6)) throw new Error(`${file}: not 8-bit RGB(A)`);
  const channels = header.colour === 2 ? 3 : 4;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const rows = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, paeth()][filter];
      rows[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const pixels = new Uint32Array(header.width * header.height);
  for (let i = 0; i < pixels.length; i++) {
    pixels[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
  }
  return { width: header.width, height: header.height, pixels };
}

function runInModule(zel, macro, ticks) {
  const playground = startPlayground(zel, examples, macro, width, height, seed);
  zel.zel_run(playground, ticks);
  const pixels = new Uint32Array(zel.memory.buffer, zel.zel_pixels(playground), width * height).slice();
  zel.zel_delete(playground);
  return pixels;
}

function pixelsOnDesktop(macro, ticks, folder) {
  const png = path.join(folder, `${macro}.png`);
  runOnDesktop(program, examples, macro, { width, height, seed, ticks }, ['--png', png]);
  return readPng(png).pixels;
}

const zel = await loadModule(wasmPath);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zelmora-web-'));
let failures = 0;
try {
  for (const { macro, ticks, differing } of cases) {
    const desktop = pixelsOnDesktop(macro, ticks, folder);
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
