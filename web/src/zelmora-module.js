// zelmora.wasm as JavaScript objects: a Playground holds the Windows directory's files and one
// animation, runs its ticks and hands out its pixels, errors, the checker's diagnostics and a
// GIF recording (where the module has the recorder).
import { createWasi } from './wasi-shim.js';

// Where the module reads DejaVu Sans Bold, as the desktop program does.
export const fontFolder = '/usr/share/fonts/truetype/dejavu';
export const fontName = 'DejaVuSans-Bold.ttf';

// Macros are Windows-1252 text, one byte a character, so columns count alike on both sides.
const windows1252 = new TextDecoder('windows-1252');
const byteOfCharacter = new Map(
  Array.from({ length: 256 }, (_, byte) => [windows1252.decode(new Uint8Array([byte])), byte]),
);

export function macroBytes(text) {
  return Uint8Array.from(text, (character) => byteOfCharacter.get(character) ?? 0x3f); // '?'
}

export function macroText(bytes) {
  return windows1252.decode(bytes);
}

export async function loadZelmora(wasmResponseOrBytes, fontBytes) {
  const wasi = createWasi({ [fontFolder]: { [fontName]: fontBytes } });
  const { instance } = await instantiate(wasmResponseOrBytes, wasi.imports);
  wasi.initialize(instance);
  return new Zelmora(instance.exports);
}

// Compiled while it downloads where the server sends application/wasm; from its bytes where not,
// as some static hosts send another type.
async function instantiate(wasm, imports) {
  if (!(wasm instanceof Response)) return WebAssembly.instantiate(wasm, imports);
  try {
    return await WebAssembly.instantiateStreaming(wasm.clone(), imports);
  } catch (error) {
    if (wasm.headers.get('Content-Type') === 'application/wasm') throw error;
    return WebAssembly.instantiate(await wasm.arrayBuffer(), imports);
  }
}

class Zelmora {
  constructor(exports) {
    this.exports = exports;
  }

  canRecord() {
    return ['zel_record_start', 'zel_record_finish', 'zel_record_bytes'].every(
      (name) => typeof this.exports[name] === 'function',
    );
  }

  newPlayground() {
    return new Playground(this.exports);
  }
}

class Playground {
  constructor(exports) {
    this.zel = exports;
    this.handle = exports.zel_new();
  }

  // Calls `use` with the bytes copied into the module's memory (NUL after them), then frees them.
  withBytes(bytes, use) {
    const at = this.zel.zel_alloc(bytes.length + 1);
    const room = new Uint8Array(this.zel.memory.buffer, at, bytes.length + 1);
    room.set(bytes);
    room[bytes.length] = 0;
    try {
      return use(at, bytes.length);
    } finally {
      this.zel.zel_free(at);
    }
  }

  string(at) {
    const memory = new Uint8Array(this.zel.memory.buffer);
    let end = at;
    while (memory[end] !== 0) end++;
    return macroText(memory.subarray(at, end));
  }

  addFile(name, bytes) {
    this.withBytes(new TextEncoder().encode(name), (nameAt) =>
      this.withBytes(bytes, (bytesAt, size) => this.zel.zel_add_file(this.handle, nameAt, bytesAt, size)),
    );
  }

  start(text, width, height, seed) {
    const result = this.withBytes(macroBytes(text), (at, size) =>
      this.zel.zel_start(this.handle, at, size, width, height, BigInt(seed)),
    );
    if (result !== 0) throw new Error(`the desktop cannot be ${width}x${height}`);
  }

  // The ticks run; fewer than asked once the macro has exited.
  run(ticks) {
    return this.zel.zel_run(this.handle, ticks);
  }

  exit() {
    const code = this.zel.zel_exit_code(this.handle);
    return code < 0 ? null : { code, message: this.string(this.zel.zel_exit_message(this.handle)) };
  }

  // The desktop's pixels, 0x00RRGGBB, a view into the module's memory: copy before the next run.
  pixels() {
    const width = this.zel.zel_width(this.handle);
    const height = this.zel.zel_height(this.handle);
    return new Uint32Array(this.zel.memory.buffer, this.zel.zel_pixels(this.handle), width * height);
  }

  errorCount() {
    return this.zel.zel_error_count(this.handle);
  }

  // The run's errors from `first` on, each { line, column, message }.
  errors(first = 0) {
    const errors = [];
    for (let i = first; i < this.errorCount(); i++) {
      errors.push({
        line: this.zel.zel_error_line(this.handle, i),
        column: this.zel.zel_error_column(this.handle, i),
        message: this.string(this.zel.zel_error_message(this.handle, i)),
      });
    }
    return errors;
  }

  // The checker's diagnostics of `text`, each { line, column, severity, message, rule }.
  check(text) {
    const count = this.withBytes(macroBytes(text), (at, size) => this.zel.zel_check(this.handle, at, size));
    return Array.from({ length: count }, (_, i) => ({
      line: this.zel.zel_diagnostic_line(this.handle, i),
      column: this.zel.zel_diagnostic_column(this.handle, i),
      severity: this.zel.zel_diagnostic_severity(this.handle, i) === 1 ? 'warning' : 'error',
      message: this.string(this.zel.zel_diagnostic_message(this.handle, i)),
      rule: this.string(this.zel.zel_diagnostic_rule(this.handle, i)),
    }));
  }

  // From this tick on, each tick run goes into a GIF. The module keeps one recording, of the
  // playground started last.
  startRecording() {
    return this.zel.zel_record_start() === 0;
  }

  // The GIF's bytes, or null when the recorder failed.
  finishRecording() {
    const size = this.zel.zel_record_finish();
    if (size <= 0) return null;
    return new Uint8Array(this.zel.memory.buffer, this.zel.zel_record_bytes(), size).slice();
  }

  // Gives the playground's memory back to the module; the object is unusable after.
  close() {
    this.zel.zel_delete(this.handle);
  }
}
