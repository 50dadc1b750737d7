// A share link made by the playground opens, in a fresh page, the same macro with the same seed,
// and so the same pixels after the same ticks; characters beyond ASCII come through.
// Usage: node page-share-link.mjs SOURCE_ROOT WEB_DIST
import { canvasPixels, editorText, pausedAt, withPlayground } from './browser-session.mjs';

const [root, webDist] = process.argv.slice(2);
const ticks = 120;

await withPlayground(root, webDist, async ({ open }) => {
  const first = await open(`?example=colours.m3d&seed=4242&ticks=${ticks}&speed=64`);
  await pausedAt(first, ticks);
  // A note in Windows-1252 beyond ASCII at the end, typed as a user would.
  await first.click('#editor .cm-content');
  await first.keyboard.down('Control');
  await first.keyboard.press('End');
  await first.keyboard.up('Control');
  await first.keyboard.type('\n\\ Grüße, déjà vu – 50 €');
  const macro = await editorText(first);
  await first.click('#share');
  await first.waitForFunction(() => !document.getElementById('share-link').hidden);
  const link = await first.$eval('#share-link', (input) => input.value);
  const shown = await canvasPixels(first);
  await first.close();

  const fragment = new URL(link).hash;
  const second = await open(`?ticks=${ticks}&speed=64`, fragment);
  await pausedAt(second, ticks);
  const reopened = await editorText(second);
  const status = await second.$eval('#status', (element) => element.textContent);
  const again = await canvasPixels(second);
  const sameMacro = reopened === macro;
  const sameSeed = status.includes('seed 4242');
  const samePixels = shown.length === again.length && shown.every((pixel, i) => pixel === again[i]);
  console.log(`link: ${link.slice(0, 100)}…`);
  console.log(`${sameMacro ? 'ok' : 'FAILED'} the link reopens the macro (${macro.length} characters)`);
  console.log(`${sameSeed ? 'ok' : 'FAILED'} and its seed (${status})`);
  console.log(`${samePixels ? 'ok' : 'FAILED'} and the same pixels after ${ticks} ticks`);
  return sameMacro && sameSeed && samePixels;
});
