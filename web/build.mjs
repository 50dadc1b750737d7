// Bundles the page's scripts with esbuild and lays the page's own files beside them.
// Usage: node build.mjs OUTPUT_FOLDER   (scripts/web adds the module, the font and the examples)
import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const output = path.resolve(process.argv[2] ?? path.join(here, '..', 'web-dist'));

await esbuild.build({
  entryPoints: { playground: path.join(here, 'src/main.js'), bench: path.join(here, 'src/bench.js') },
  outdir: output,
  bundle: true,
  minify: true,
  format: 'esm',
  target: 'es2022',
  legalComments: 'none',
  logLevel: 'warning',
});
for (const file of ['index.html', 'bench.html', 'playground.css']) {
  fs.copyFileSync(path.join(here, file), path.join(output, file));
}
