// zelmora.wasm in node for the web tests, through the page's own wrapper of the module: the font
// as the desktop program reads it, and a playground holding the example folder's files.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fontFolder, fontName, loadZelmora, macroText } from '../../web/src/zelmora-module.js';

// Exits 77 (skipped) when the module has not been built.
export async function loadModule(wasmPath) {
  if (!fs.existsSync(wasmPath)) {
    console.log(`skipped: ${wasmPath} not built (scripts/web)`);
    process.exit(77);
  }
  return loadZelmora(fs.readFileSync(wasmPath), fs.readFileSync(path.join(fontFolder, fontName)));
}

// A playground with every file of `examples` in its Windows directory, started on `macro`.
export function startPlayground(zelmora, examples, macro, width, height, seed) {
  const playground = zelmora.newPlayground();
  for (const name of fs.readdirSync(examples)) {
    const file = path.join(examples, name);
    if (fs.statSync(file).isFile()) playground.addFile(name, fs.readFileSync(file));
  }
  playground.start(macroText(fs.readFileSync(path.join(examples, macro))), width, height, seed);
  return playground;
}

// The desktop program, headless, on the same macro, size, seed and ticks, writing `output`
// (['--png', file] or ['--record', file]).
export function runOnDesktop(program, examples, macro, { width, height, seed, ticks }, output) {
  execFileSync(program, ['--display', 'none', '--quiet', '--size', `${width}x${height}`, '--ticks', String(ticks),
    '--seed', String(seed), ...output, path.join(examples, macro)], { stdio: ['ignore', 'ignore', 'inherit'] });
}
