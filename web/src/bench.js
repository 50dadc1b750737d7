// The benchmark page: the demo's ticks run back to back in the module, as `zelmora --display
// none` runs them, and the steps per second of the fastest of a few runs. Query options:
// ticks=N (3000), runs=R (3), seed=S (1). bench/run reads the figures from the body's data.
import { loadGallery } from './gallery.js';
import { loadZelmora, macroText } from './zelmora-module.js';

const options = new URLSearchParams(location.search);
const ticks = Number(options.get('ticks') ?? 3000);
const runs = Number(options.get('runs') ?? 3);
const seed = Number(options.get('seed') ?? 1);

async function main() {
  const [wasm, font, gallery] = await Promise.all([fetch('zelmora.wasm'), fetch('DejaVuSans-Bold.ttf'), loadGallery()]);
  const zelmora = await loadZelmora(wasm, new Uint8Array(await font.arrayBuffer()));
  const playground = zelmora.newPlayground();
  for (const [name, bytes] of gallery.files) playground.addFile(name, bytes);
  const demo = macroText(await gallery.macroBytes('zelmora.m3d'));
  let fastest = Infinity;
  for (let run = 0; run < runs; run++) {
    playground.start(demo, 640, 480, seed);
    const started = performance.now();
    const ran = playground.run(ticks);
    fastest = Math.min(fastest, performance.now() - started);
    if (ran !== ticks) throw new Error(`the demo ended after ${ran} ticks`);
  }
  const stepsPerSecond = Math.round(ticks / (fastest / 1000));
  document.body.dataset.stepsPerSecond = String(stepsPerSecond);
  document.getElementById('result').textContent =
    `${ticks} ticks of zelmora.m3d in ${fastest.toFixed(1)} ms: ${stepsPerSecond} steps per second`;
}

main().catch((error) => {
  document.body.dataset.failed = error.message;
  document.getElementById('result').textContent = `failed: ${error.message}`;
});
