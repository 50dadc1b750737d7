// zelmora.wasm in node for the web tests: the module with the font folder preopened, bytes copied
// into its memory, and a playground holding the example folder's files.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { WASI } from 'node:wasi';

const fontFolder = '/usr/share/fonts/truetype/dejavu';

// Exits 77 (skipped) when the module has not been built.
export async function loadModule(wasmPath) {
  if (!fs.existsSync(wasmPath)) {
    console.log(`skipped: ${wasmPath} not built (scripts/web)`);
    process.exit(77);
  }
  const wasi = new WASI({ version: 'preview1', preopens: { [fontFolder]: fontFolder } });
  const { instance } = await WebAssembly.instantiate(fs.readFileSync(wasmPath), wasi.getImportObject());
  wasi.initialize(instance);
  return instance.exports;
}

export function copyIn(zel, bytes) {
  const at = zel.zel_alloc(bytes.length + 1);
  new Uint8Array(zel.memory.buffer, at, bytes.length + 1).set([...bytes, 0]);
  return at;
}

// A playground with every file of `examples` in its Windows directory, started on `macro`.
export function startPlayground(zel, examples, macro, width, height, seed) {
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
  return playground;
}

// The desktop program, headless, on the same macro, size, seed and ticks, writing `output`
// (['--png', file] or ['--record', file]).
export function runOnDesktop(program, examples, macro, { width, height, seed, ticks }, output) {
  execFileSync(program, ['--display', 'none', '--quiet', '--size', `${width}x${height}`, '--ticks', String(ticks),
    '--seed', String(seed), ...output, path.join(examples, macro)], { stdio: ['ignore', 'ignore', 'inherit'] });
}
