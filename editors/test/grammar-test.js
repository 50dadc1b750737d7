#!/usr/bin/env node
// Tokenises macros with the editor grammar as VS Code does (vscode-textmate on Oniguruma):
// every macro of the gallery without an invalid token, and a table of lines with the scopes
// each part must carry. Exits 77 (skipped) when the npm packages are not installed.
// Usage: grammar-test.js [--dump FILE.m3d]
'use strict';
const fs = require('fs');
const path = require('path');

const skipped = 77;
const editors = path.resolve(__dirname, '..');
const repository = path.resolve(editors, '..');
const grammarFile = path.join(editors, 'vscode', 'syntaxes', 'm3d.tmLanguage.json');

function loadPackages() {
  try {
    return {textmate: require('vscode-textmate'), oniguruma: require('vscode-oniguruma')};
  } catch (error) {
    console.log(`SKIPPED: the npm packages vscode-textmate and vscode-oniguruma are missing ` +
                `(${error.code}); run scripts/setup, or npm ci in editors/test`);
    process.exit(skipped);
  }
}

async function loadGrammar({textmate, oniguruma}) {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.m3d'
        ? textmate.parseRawGrammar(fs.readFileSync(grammarFile, 'utf8'), grammarFile)
        : null,
  });
  return registry.loadGrammar('source.m3d');
}

// Each token of each line: its text and its scopes, outermost first.
function tokenise(grammar, textmate, text) {
  let state = textmate.INITIAL;
  return text.split(/\r?\n/).map((line) => {
    const result = grammar.tokenizeLine(line, state, 1000);
    if (result.stoppedEarly) throw new Error(`tokenising stopped early in: ${line}`);
    state = result.ruleStack;
    return result.tokens.map((token) => ({
      text: line.slice(token.startIndex, token.endIndex),
      scopes: token.scopes,
    }));
  });
}

// [line, [piece, scope...]...]: the first token whose text starts with piece, after the previous
// piece's token, carries every scope listed (each a prefix of one of its scopes).
const expectations = [
  ['rx30', [['r', 'keyword.other.command.rotate'], ['x', 'constant.language.axis'], ['30', 'constant.numeric']]],
  ['s y 1.5', [['s', 'keyword.other.command.scale'], ['y', 'constant.language.axis'], ['1.5', 'constant.numeric']]],
  ['m x V3*2', [['m', 'keyword.other.command.move'], ['V3', 'variable.other'], ['*', 'keyword.operator.arithmetic'], ['2', 'constant.numeric']]],
  ['rq 5', [['r', 'keyword.other.command.rotate'], ['q', 'invalid.illegal.axis']]],
  ['rx 30P', [['30P', 'invalid.illegal.number']]],
  ['R1 z 6', [['R', 'keyword.other.command.rotate-child'], ['1', 'constant.numeric'], ['z', 'constant.language.axis'], ['6', 'constant.numeric']]],
  ['R1x30', [['R', 'keyword.other.command.rotate-child'], ['1x30', 'invalid.illegal.number']]],
  ['S2 y 1.05', [['S', 'keyword.other.command.scale-child'], ['2', 'constant.numeric'], ['y', 'constant.language.axis'], ['1.05', 'constant.numeric']]],
  ['M1 -15', [['M', 'keyword.other.command.move-child'], ['1', 'constant.numeric'], ['-', 'keyword.operator.arithmetic'], ['15', 'constant.numeric']]],
  ['\\ comment', [['\\', 'comment.line.backslash', 'punctuation.definition.comment'], [' comment', 'comment.line.backslash']]],
  ['P \\ paint E1 lcube', [['P', 'keyword.other.command.paint'], [' paint E1 lcube', 'comment.line.backslash']]],
  ['E1 lcube', [['E', 'keyword.other.command.select'], ['1', 'constant.numeric'], ['l', 'keyword.other.command.load'], ['cube', 'string.unquoted.filename']]],
  ['E2 Lorbit.3ds', [['L', 'keyword.other.command.load'], ['orbit.3ds', 'string.unquoted.filename']]],
  ['E1\\note', [['E', 'keyword.other.command.select'], ['\\', 'invalid.illegal.backslash-after-word']]],
  ['W P B p w b Z z', [['W', 'keyword.other.command.colour'], ['P', 'keyword.other.command.paint'], ['B', 'keyword.other.command.colour'], ['p', 'keyword.other.command.paint'], ['Z', 'keyword.other.command.origin']]],
  ['#14 P', [['#', 'keyword.other.command.colour'], ['14', 'constant.numeric'], ['P', 'keyword.other.command.paint']]],
  ['#@RANDOM(16)', [['@', 'support.function.builtin', 'punctuation.definition.function'], ['RANDOM', 'support.function.builtin'], ['(', 'punctuation.section.parens.begin'], ['16', 'constant.numeric'], [')', 'punctuation.section.parens.end']]],
  ['V1=V1+@PI/6', [['V1', 'variable.other'], ['=', 'keyword.operator.assignment'], ['V1', 'variable.other'], ['+', 'keyword.operator.arithmetic'], ['@', 'constant.language'], ['/', 'keyword.operator.arithmetic'], ['6', 'constant.numeric']]],
  ['V1=(V1+1)%16', [['V1', 'variable.other'], ['(', 'punctuation.section.parens.begin'], ['V1', 'variable.other'], [')', 'punctuation.section.parens.end'], ['%', 'keyword.operator.arithmetic']]],
  ['v6=1E3 V7=@abs(-2.5)', [['v6', 'variable.other'], ['1E3', 'constant.numeric'], ['V7', 'variable.other'], ['@', 'support.function.builtin'], ['2.5', 'constant.numeric']]],
  ['#@FOO(3)', [['@', 'invalid.illegal.function']]],
  ['G 0, 0, V1', [['G', 'keyword.other.command.place'], ['0', 'constant.numeric'], [',', 'punctuation.separator.comma'], ['0', 'constant.numeric'], [',', 'punctuation.separator.comma'], ['V1', 'variable.other']]],
  ['O1 o0 O2', [['O', 'keyword.other.command.projection'], ['1', 'constant.numeric'], ['o', 'keyword.other.command.projection'], ['0', 'constant.numeric'], ['O', 'keyword.other.command.projection'], ['2', 'invalid.illegal.projection']]],
  ['!TEXTOUT(10,10,"hi")', [['!', 'punctuation.definition.host-call'], ['TEXTOUT', 'support.function.host'], ['(', 'punctuation.section.arguments.begin'], ['10', 'constant.numeric'], [',', 'punctuation.separator.arguments'], ['"', 'string.quoted.double'], ['hi', 'string.quoted.double'], ['"', 'punctuation.definition.string.end'], [')', 'punctuation.section.arguments.end']]],
  ["!textout('3') P", [['textout', 'support.function.host'], ['3', 'string.quoted.single'], ['P', 'keyword.other.command.paint']]],
  ['!LINE(1, @SIN(V1), 3, 4) P', [['LINE', 'support.function.host'], ['SIN', 'support.function.builtin'], ['V1', 'variable.other'], [')', 'punctuation.section.parens.end'], ['3', 'constant.numeric'], [')', 'punctuation.section.arguments.end'], ['P', 'keyword.other.command.paint']]],
  ['!FOO(1,2)', [['!', 'meta.function-call.host'], ['FOO', 'variable.function.host']]],
  ['?V1 < 3 [ P ]', [['?', 'keyword.control.conditional'], ['V1', 'variable.other'], ['<', 'keyword.operator.comparison'], ['3', 'constant.numeric'], ['[', 'punctuation.section.condition.begin'], ['P', 'keyword.other.command.paint'], [']', 'punctuation.section.condition.end']]],
  ['?V1 < 3 [', [['?', 'keyword.control.conditional'], ['V1', 'variable.other'], ['<', 'keyword.operator.comparison'], ['3', 'constant.numeric'], ['[', 'punctuation.section.condition.begin']]],
  ['?V1 <> 3 [ P ] rx 5', [['<>', 'keyword.operator.comparison'], [']', 'punctuation.section.condition.end'], ['r', 'keyword.other.command.rotate']]],
  ['?1 == 1 [ P ]', [['?', 'keyword.control.conditional'], ['==', 'invalid.illegal.operator']]],
  ['?V1>5[ P ]', [['?', 'keyword.control.conditional'], ['V1>5[ P ]', 'invalid.illegal.condition']]],
  ['?1 = 2 [ P | rx 5 ]', [['P', 'meta.condition.branch'], ['|', 'keyword.control.terminator'], ['r', 'meta.condition.resume', 'keyword.other.command.rotate'], [']', 'punctuation.section.condition.end']]],
  ['?2 < 1 [ [ P ] rx 5 ]', [['[', 'punctuation.section.condition.begin'], ['[', 'punctuation.section.brackets.begin'], [']', 'punctuation.section.brackets.end'], ['r', 'keyword.other.command.rotate'], [']', 'punctuation.section.condition.end']]],
  ['>5 P <', [['>', 'keyword.control.loop', 'punctuation.section.loop.begin'], ['5', 'constant.numeric'], ['P', 'keyword.other.command.paint'], ['<', 'keyword.control.loop', 'punctuation.section.loop.end']]],
  ['>V1*2 ry 9 <', [['V1', 'variable.other'], ['*', 'keyword.operator.arithmetic'], ['r', 'keyword.other.command.rotate'], ['<', 'punctuation.section.loop.end']]],
  ['| P', [['|', 'keyword.control.terminator'], ['P', 'keyword.other.command.paint']]],
];

function checkExpectations(grammar, textmate) {
  const failures = [];
  for (const [line, pieces] of expectations) {
    const tokens = tokenise(grammar, textmate, line)[0];
    let next = 0;
    for (const [piece, ...scopes] of pieces) {
      const index = tokens.findIndex((token, i) => i >= next && token.text.startsWith(piece));
      const token = tokens[index];
      if (!token) {
        failures.push(`${JSON.stringify(line)}: no token starts with ${JSON.stringify(piece)}`);
        break;
      }
      for (const scope of scopes.filter((s) => !token.scopes.some((name) => name.startsWith(s + '.')))) {
        failures.push(`${JSON.stringify(line)}: ${JSON.stringify(token.text)} has ${token.scopes.join(' ')}, ` +
                      `not ${scope}`);
      }
      next = index + 1;
    }
  }
  return failures;
}

function checkGallery(grammar, textmate) {
  const examples = path.join(repository, 'examples');
  const macros = fs.readdirSync(examples).filter((name) => name.endsWith('.m3d')).sort();
  const failures = [];
  for (const name of macros) {
    const lines = tokenise(grammar, textmate, fs.readFileSync(path.join(examples, name), 'utf8'));
    lines.forEach((tokens, index) => {
      for (const token of tokens.filter((t) => t.scopes.some((s) => s.startsWith('invalid.')))) {
        failures.push(`examples/${name}:${index + 1}: ${JSON.stringify(token.text)} is ${token.scopes.join(' ')}`);
      }
    });
  }
  if (macros.length === 0) failures.push('no macros in examples/');
  return {failures, count: macros.length};
}

function dump(grammar, textmate, file) {
  tokenise(grammar, textmate, fs.readFileSync(file, 'utf8')).forEach((tokens, index) => {
    for (const token of tokens) {
      console.log(`${index + 1}: ${JSON.stringify(token.text)} ${token.scopes.slice(1).join(' ')}`);
    }
  });
}

async function main() {
  const packages = loadPackages();
  const grammar = await loadGrammar(packages);
  const dumpAt = process.argv.indexOf('--dump');
  if (dumpAt > 0) return dump(grammar, packages.textmate, process.argv[dumpAt + 1]);

  const gallery = checkGallery(grammar, packages.textmate);
  const failures = [...gallery.failures, ...checkExpectations(grammar, packages.textmate)];
  for (const failure of failures) console.log(`FAIL ${failure}`);
  console.log(`grammar: ${gallery.count} gallery macros, ${expectations.length} lines of the table; ` +
              `${failures.length} failures`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL ${error.stack}`);
  process.exit(1);
});
