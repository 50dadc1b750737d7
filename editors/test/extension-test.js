#!/usr/bin/env node
// The extension's manifest as VS Code reads it: the language, its grammar file and comment
// character, and the problem matcher zelmora-check applied to lines in the checker's form
// FILE:LINE:COL: SEVERITY: MESSAGE [rule-name] (VS Code runs the pattern as a JavaScript RegExp).
'use strict';
const fs = require('fs');
const path = require('path');

const extension = path.resolve(__dirname, '..', 'vscode');
const readJson = (name) => JSON.parse(fs.readFileSync(path.join(extension, name), 'utf8'));
const failures = [];
function expect(holds, what) {
  if (!holds) failures.push(what);
  return Boolean(holds);
}

const manifest = readJson('package.json');
const contributes = manifest.contributes;
const language = contributes.languages.find((entry) => entry.id === 'm3d');
expect(language && language.extensions.includes('.m3d'), 'language m3d with extension .m3d');

const grammarEntry = contributes.grammars.find((entry) => entry.language === 'm3d');
expect(grammarEntry, 'a grammar for m3d');
if (grammarEntry) {
  const grammar = readJson(grammarEntry.path);
  expect(grammar.scopeName === grammarEntry.scopeName && grammar.scopeName === 'source.m3d',
         `scopeName source.m3d in the manifest and the grammar (${grammar.scopeName})`);
}
if (language) {
  const configuration = readJson(language.configuration);
  expect(configuration.comments.lineComment === '\\', 'line comments start with a backslash');
}

const matcher = contributes.problemMatchers.find((entry) => entry.name === 'zelmora-check');
expect(matcher, 'a problem matcher named zelmora-check');

// [line, file, line number, column, severity, message, rule]; null: the line is no problem.
const cases = [
  ['examples/cube.m3d:7:3: error: Bad Axis found - q [bad-axis]', 'examples/cube.m3d', '7', '3', 'error',
   'Bad Axis found - q', 'bad-axis'],
  ['/home/me/show.m3d:12:40: warning: a blank must stand before [ [condition-spacing]', '/home/me/show.m3d', '12',
   '40', 'warning', 'a blank must stand before [', 'condition-spacing'],
  ['C:\\macros\\a.m3d:1:1: error: , expected: G needs its commas [place-commas]', 'C:\\macros\\a.m3d', '1', '1',
   'error', ', expected: G needs its commas', 'place-commas'],
  ['a.m3d:2:5: warning: no rule named', 'a.m3d', '2', '5', 'warning', 'no rule named', undefined],
  ['zelmora check: 2 errors, 1 warning', null],
  ['', null],
];

if (matcher) {
  const pattern = new RegExp(matcher.pattern.regexp);
  const fields = ['file', 'line', 'column', 'severity', 'message', 'code'];
  for (const [line, ...expected] of cases) {
    const match = pattern.exec(line);
    if (expected[0] === null) {
      expect(!match, `${JSON.stringify(line)} is no problem`);
      continue;
    }
    if (!expect(match, `${JSON.stringify(line)} matches`)) continue;
    fields.forEach((field, i) => {
      const got = match[matcher.pattern[field]];
      expect(got === expected[i], `${JSON.stringify(line)}: ${field} ${JSON.stringify(got)}, not ${JSON.stringify(expected[i])}`);
    });
  }
}

for (const failure of failures) console.log(`FAIL ${failure}`);
console.log(`extension: ${cases.length} checker lines; ${failures.length} failures`);
process.exit(failures.length === 0 ? 0 : 1);
