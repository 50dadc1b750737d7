// The page's font is DejaVu Sans Bold cut to the characters of Windows-1252 (scripts/web); every
// character a macro can draw must come out of the module in the same pixels as with the whole font.
// Usage: node font-cut-keeps-glyphs.mjs SOURCE_ROOT WEB_DIST
import fs from 'node:fs';
import path from 'node:path';

const [root, webDist] = process.argv.slice(2);
const cutFont = path.join(webDist, 'DejaVuSans-Bold.ttf');
const wholeFont = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf';
if (!fs.existsSync(cutFont)) {
  console.log(`SKIPPED: ${cutFont} not built (scripts/web)`);
  process.exit(77);
}
const { loadZelmora, macroText } = await import(path.join(root, 'web/src/zelmora-module.js'));

// Every byte from the blank on, 16 to a line in a string of its own; the quotes stand alone, each
// in the other kind.
function everyCharacterMacro() {
  const lines = [];
  const show = (text, row) => {
    const quote = text === '"' ? "'" : '"';
    lines.push(`!GOTOXY(4, ${row * 24}) !TEXTOUT(${quote}${text}${quote})`);
  };
  for (let first = 0x20; first < 0x100; first += 16) {
    const characters = macroText(Uint8Array.from({ length: 16 }, (_, i) => first + i));
    show(characters.replace(/["']/g, ''), lines.length);
  }
  show('"', lines.length);
  show("'", lines.length);
  return `#15\n${lines.join('\n')}\n`;
}

async function pixelsWith(font, macro) {
  const zelmora = await loadZelmora(fs.readFileSync(path.join(webDist, 'zelmora.wasm')), fs.readFileSync(font));
  const playground = zelmora.newPlayground();
  playground.start(macro, 640, 480, 1);
  playground.run(macro.length + 10);
  return { pixels: playground.pixels().slice(), errors: playground.errors() };
}

const macro = everyCharacterMacro();
const whole = await pixelsWith(wholeFont, macro);
const cut = await pixelsWith(cutFont, macro);
const differing = whole.pixels.filter((pixel, i) => pixel !== cut.pixels[i]).length;
const drawn = whole.pixels.filter((pixel) => pixel !== 0).length;
const ok = differing === 0 && drawn > 0 && whole.errors.length === 0;
console.log(`${ok ? 'ok' : 'FAILED'}: ${differing} pixels differ, ${drawn} drawn, ${whole.errors.length} errors ${JSON.stringify(whole.errors.slice(0, 3))}`);
process.exit(ok ? 0 : 1);
