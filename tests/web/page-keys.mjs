// The window's keys on the playground's canvas: Space pauses, Right steps one tick, '+' and '-'
// change the speed, R restarts from the first tick.
// Usage: node page-keys.mjs SOURCE_ROOT WEB_DIST
import { withPlayground } from './browser-session.mjs';

const [root, webDist] = process.argv.slice(2);
// lowestTick: the least tick shown since the last key, which a restart brings back to 0.
const facts = () => ({
  state: document.body.dataset.state,
  tick: Number(document.getElementById('desktop').dataset.tick),
  speed: document.getElementById('speed').textContent,
  lowestTick: window.lowestTick,
});

function watchTicks() {
  const canvas = document.getElementById('desktop');
  window.lowestTick = Number(canvas.dataset.tick);
  window.tickWatch?.disconnect();
  window.tickWatch = new MutationObserver(() => {
    window.lowestTick = Math.min(window.lowestTick, Number(canvas.dataset.tick));
  });
  window.tickWatch.observe(canvas, { attributeFilter: ['data-tick'] });
}

await withPlayground(root, webDist, async ({ open }) => {
  const page = await open('?example=cube.m3d&seed=1');
  await page.focus('#desktop');
  const steps = [
    { key: 'Space', wanted: (now) => now.state === 'paused', says: 'Space pauses' },
    { key: 'ArrowRight', wanted: (now, before) => now.tick === before.tick + 1 && now.state === 'paused', says: 'Right steps one tick' },
    { key: 'Equal', wanted: (now) => now.speed === '2×', says: "'=' (the '+' key) doubles the speed" },
    { key: 'Minus', wanted: (now) => now.speed === '1×', says: "'-' halves it" },
    { key: 'Minus', wanted: (now) => now.speed === '1/2×', says: "'-' again, below real time" },
    { key: 'KeyR', wanted: (now) => now.state === 'running' && now.lowestTick === 0, says: 'R restarts and plays' },
  ];
  let passed = true;
  for (const { key, wanted, says } of steps) {
    await page.evaluate(watchTicks);
    const before = await page.evaluate(facts);
    await page.keyboard.press(key);
    const ok = await page
      .waitForFunction(`(${wanted})((${facts})(), ${JSON.stringify(before)})`, { timeout: 10_000 })
      .then(() => true, () => false);
    console.log(`${ok ? 'ok' : 'FAILED'} ${says}: ${JSON.stringify(before)} -> ${JSON.stringify(await page.evaluate(facts))}`);
    passed &&= ok;
  }
  return passed;
});
