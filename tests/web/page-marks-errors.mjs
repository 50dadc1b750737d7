// A macro typed into the playground with a bad axis: the checker's message is marked before the
// run and the run's error as it happens, both at the line and column of the axis, and listed.
// Usage: node page-marks-errors.mjs SOURCE_ROOT WEB_DIST
import { withPlayground } from './browser-session.mjs';

const [root, webDist] = process.argv.slice(2);
const macro = 'E1 lcube\n#14 P\n  rQ30 P';
const expected = { line: 3, column: 3 }; // the 'r' of rQ30, as `zelmora check` and a run say

// Each error mark in the editor: its line and column (1-based) and its text.
function errorMarks() {
  const lines = [...document.querySelectorAll('#editor .cm-line')];
  return [...document.querySelectorAll('#editor .cm-lintRange-error')].map((mark) => {
    const line = mark.closest('.cm-line');
    const before = document.createRange();
    before.setStart(line, 0);
    before.setEnd(mark, 0);
    return { line: lines.indexOf(line) + 1, column: before.toString().length + 1, text: mark.textContent };
  });
}

await withPlayground(root, webDist, async ({ open }) => {
  const page = await open('?example=cube.m3d&seed=1');
  await page.click('#editor .cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(macro);
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  // Both messages listed: the checker's at once, the run's once its tick comes.
  await page.waitForFunction(() => {
    const items = [...document.querySelectorAll('#messages li')].map((item) => item.textContent);
    return items.some((item) => item.includes('check:')) && items.some((item) => item.includes('run: Bad Axis found'));
  });
  const messages = await page.$$eval('#messages li', (items) => items.map((item) => item.textContent));
  const marks = await page.evaluate(errorMarks);
  console.log(`messages: ${JSON.stringify(messages)}\nmarks: ${JSON.stringify(marks)}`);
  const at = `${expected.line}:${expected.column} `;
  const listedRight = messages.length === 2 && messages.every((message) => message.startsWith(at)) &&
    messages.some((message) => message.endsWith('[axis-unknown]'));
  const markedRight = marks.length > 0 &&
    marks.every((mark) => mark.line === expected.line && mark.column === expected.column && mark.text === 'r');
  console.log(`${listedRight ? 'ok' : 'FAILED'} the messages name ${at.trim()}`);
  console.log(`${markedRight ? 'ok' : 'FAILED'} the editor marks the 'r' of line ${expected.line}, column ${expected.column}`);
  return listedRight && markedRight;
});
