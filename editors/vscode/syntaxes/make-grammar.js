#!/usr/bin/env node
// Writes m3d.tmLanguage.json beside this file. The expression pattern recurs in every command
// that takes arguments, so the grammar is built here rather than kept by hand; the test checks
// that the JSON is what this script makes.
'use strict';
const fs = require('fs');
const path = require('path');

// A word (number, function name) ends at a blank or one of % ( ) * + , - / ; = \ ^.
const wordChar = String.raw`[^ %()*+,\-/;=\\^]`;
const wordEnd = String.raw`(?=[ %()*+,\-/;=\\^]|$)`;

// One expression as the evaluator reads it: operands joined by operators, blanks allowed around
// both. Recursion (\g<expr>) covers parentheses and function arguments; callers name the group.
function expression(name) {
  const primary =
    String.raw`(?:\( *\g<${name}>? *\)|[Vv] *[0-9]|[0-9]${wordChar}*|@${wordChar}*(?:\( *\g<${name}>? *\))?)`;
  const operand = String.raw`(?:(?:[-+] *)?${primary}|[-+])`;
  return String.raw`(?<${name}>${operand}(?: *[-+*/%^] *${operand}?)*)`;
}

// Every slot of an expression capture gets the expression's own tokens.
const exprCapture = {patterns: [{include: '#expression'}]};
const axis = String.raw`(?:([xyzXYZ])|([^ \\]))`;
const axisCaptures = (letter, bad) => ({
  [letter]: {name: 'constant.language.axis.m3d'},
  [bad]: {name: 'invalid.illegal.axis.m3d'},
});
const command = (what) => ({name: `keyword.other.command.${what}.m3d`});

// A word read up to a blank, '(' or '\'; a '\' right after it is no comment: the step passes
// over it and runs the text behind it as commands.
const backslashAfterWord = String.raw`(\\)?`;
const backslashAfterWordScope = {name: 'invalid.illegal.backslash-after-word.m3d'};

const comparison = String.raw`[^ ][=>]?`;
// Patterns of a capture see the line cut at the capture's end, so (?!.) means "ends the capture".

const grammar = {
  name: 'Zelmora macro',
  scopeName: 'source.m3d',
  fileTypes: ['m3d'],
  patterns: [{include: '#commands'}],
  repository: {
    commands: {
      patterns: [
        {include: '#comment'},
        {include: '#condition'},
        {include: '#loop'},
        {include: '#host-call'},
        {include: '#load'},
        {include: '#select'},
        {include: '#transform'},
        {include: '#transform-child'},
        {include: '#move-child'},
        {include: '#place'},
        {include: '#colour'},
        {include: '#projection'},
        {include: '#statement'},
        {include: '#simple'},
        {include: '#terminator'},
        {include: '#stray-bracket'},
      ],
    },
    comment: {
      match: String.raw`(\\).*$`,
      name: 'comment.line.backslash.m3d',
      captures: {1: {name: 'punctuation.definition.comment.m3d'}},
    },
    // ?A op B [ branch | resume ]: the blanks before the operator and before '[' are required;
    // without them the pass ends, so such a head shows as invalid.
    condition: {
      patterns: [
        {
          name: 'meta.condition.m3d',
          begin: String.raw`(\?)( *)${expression('left')}( +)(${comparison})( *)${expression('right')}?( +)(\[)`,
          beginCaptures: {
            1: {name: 'keyword.control.conditional.m3d'},
            3: exprCapture,
            5: {patterns: [{include: '#comparison'}]},
            7: exprCapture,
            9: {name: 'punctuation.section.condition.begin.m3d'},
          },
          end: String.raw`(\])|$`,
          endCaptures: {1: {name: 'punctuation.section.condition.end.m3d'}},
          contentName: 'meta.condition.branch.m3d',
          patterns: [{include: '#resume'}, {include: '#bracket-group'}, {include: '#commands'}],
        },
        {
          match: String.raw`(\?)([^\\]*)`,
          captures: {
            1: {name: 'keyword.control.conditional.m3d'},
            2: {name: 'invalid.illegal.condition.m3d'},
          },
        },
      ],
    },
    comparison: {
      patterns: [
        {match: String.raw`(?:<>|!=|<=|>=|[=<>])(?!.)`, name: 'keyword.operator.comparison.m3d'},
        {match: '.+', name: 'invalid.illegal.operator.m3d'},
      ],
    },
    // After '|' the rest of the branch runs whether or not the comparison held.
    resume: {
      name: 'meta.condition.resume.m3d',
      begin: String.raw`\|`,
      beginCaptures: {0: {name: 'keyword.control.terminator.m3d'}},
      end: String.raw`(?=\])|$`,
      patterns: [{include: '#bracket-group'}, {include: '#commands'}],
    },
    // The skip of a false condition counts brackets in pairs.
    'bracket-group': {
      begin: String.raw`\[`,
      beginCaptures: {0: {name: 'punctuation.section.brackets.begin.m3d'}},
      end: String.raw`(\])|$`,
      endCaptures: {1: {name: 'punctuation.section.brackets.end.m3d'}},
      patterns: [{include: '#bracket-group'}, {include: '#commands'}],
    },
    loop: {
      patterns: [
        {
          match: String.raw`(>)( *)${expression('count')}?`,
          captures: {
            1: {name: 'keyword.control.loop.m3d punctuation.section.loop.begin.m3d'},
            3: exprCapture,
          },
        },
        {match: '<', name: 'keyword.control.loop.m3d punctuation.section.loop.end.m3d'},
      ],
    },
    'host-call': {
      patterns: [
        {
          name: 'meta.function-call.host.m3d',
          begin: String.raw`(!)( *)([^ (\\]*)( *)(\()`,
          beginCaptures: {
            1: {name: 'punctuation.definition.host-call.m3d'},
            3: {patterns: [{include: '#host-name'}]},
            5: {name: 'punctuation.section.arguments.begin.m3d'},
          },
          end: String.raw`(\))|$`,
          endCaptures: {1: {name: 'punctuation.section.arguments.end.m3d'}},
          patterns: [
            {include: '#string'},
            {match: ',', name: 'punctuation.separator.arguments.m3d'},
            {include: '#expression'},
          ],
        },
        {
          name: 'meta.function-call.host.m3d',
          match: String.raw`(!)( *)([^ (\\]*)${backslashAfterWord}`,
          captures: {
            1: {name: 'punctuation.definition.host-call.m3d'},
            3: {patterns: [{include: '#host-name'}]},
            4: backslashAfterWordScope,
          },
        },
      ],
    },
    'host-name': {
      patterns: [
        {
          match: String.raw`(?i:GOTOXY|TEXTOUT|LINE|RECTANGLE|ELLIPSE)(?!.)`,
          name: 'support.function.host.m3d',
        },
        {match: '.+', name: 'variable.function.host.m3d'},
      ],
    },
    string: {
      patterns: [
        {
          name: 'string.quoted.double.m3d',
          begin: '"',
          beginCaptures: {0: {name: 'punctuation.definition.string.begin.m3d'}},
          end: '(")|$',
          endCaptures: {1: {name: 'punctuation.definition.string.end.m3d'}},
        },
        {
          name: 'string.quoted.single.m3d',
          begin: "'",
          beginCaptures: {0: {name: 'punctuation.definition.string.begin.m3d'}},
          end: "(')|$",
          endCaptures: {1: {name: 'punctuation.definition.string.end.m3d'}},
        },
      ],
    },
    load: {
      match: String.raw`([lL])( *)([^ (\\]*)${backslashAfterWord}`,
      captures: {
        1: command('load'),
        3: {name: 'string.unquoted.filename.m3d'},
        4: backslashAfterWordScope,
      },
    },
    select: {
      match: String.raw`([Ee])( *)([^ (\\]*)${backslashAfterWord}`,
      captures: {1: command('select'), 3: {patterns: [{include: '#number'}]}, 4: backslashAfterWordScope},
    },
    transform: {
      match: String.raw`([rsm])( *)${axis}?( *)${expression('amount')}?`,
      captures: {
        1: {
          patterns: [
            {match: 'r', ...command('rotate')},
            {match: 's', ...command('scale')},
            {match: 'm', ...command('move')},
          ],
        },
        ...axisCaptures(3, 4),
        6: exprCapture,
      },
    },
    'transform-child': {
      match: String.raw`([RS])( *)${expression('child')}?( *)${axis}?( *)${expression('amount')}?`,
      captures: {
        1: {
          patterns: [
            {match: 'R', ...command('rotate-child')},
            {match: 'S', ...command('scale-child')},
          ],
        },
        3: exprCapture,
        ...axisCaptures(5, 6),
        8: exprCapture,
      },
    },
    'move-child': {
      match: String.raw`(M)( *)${expression('child')}?( *)${expression('distance')}?`,
      captures: {1: command('move-child'), 3: exprCapture, 5: exprCapture},
    },
    place: {
      match: String.raw`([Gg])( *)${expression('x')}?( *)(,)?( *)${expression('y')}?( *)(,)?( *)${expression('z')}?`,
      captures: {
        1: command('place'),
        3: exprCapture,
        5: {name: 'punctuation.separator.comma.m3d'},
        7: exprCapture,
        9: {name: 'punctuation.separator.comma.m3d'},
        11: exprCapture,
      },
    },
    colour: {
      match: String.raw`(#)( *)${expression('colour')}?`,
      captures: {1: command('colour'), 3: exprCapture},
    },
    projection: {
      match: String.raw`([Oo])( *)(?:([01])|([^ \\]))?`,
      captures: {
        1: command('projection'),
        3: {name: 'constant.numeric.m3d'},
        4: {name: 'invalid.illegal.projection.m3d'},
      },
    },
    // V is a command whose statement begins with the V itself: V1=V1+1 assigns, V1+1 only computes.
    statement: {
      patterns: [
        {
          match: String.raw`([Vv] *[0-9])( *)(=)( *)${expression('value')}?`,
          captures: {
            1: {name: 'variable.other.m3d'},
            3: {name: 'keyword.operator.assignment.m3d'},
            5: exprCapture,
          },
        },
        {match: String.raw`(?=[Vv])${expression('value')}`, captures: {1: exprCapture}},
        {match: '[Vv]', name: 'variable.other.m3d'},
      ],
    },
    simple: {
      patterns: [
        {match: '[Pp]', ...command('paint')},
        {match: '[WwBb]', ...command('colour')},
        {match: '[Zz]', ...command('origin')},
      ],
    },
    // A '|' met as a command does nothing; what follows runs as usual.
    terminator: {match: String.raw`\|`, name: 'keyword.control.terminator.m3d'},
    'stray-bracket': {match: String.raw`\]`, name: 'punctuation.section.condition.end.m3d'},
    expression: {
      patterns: [
        {include: '#function'},
        {include: '#number'},
        {match: '[Vv] *[0-9]', name: 'variable.other.m3d'},
        {match: String.raw`[-+*/%^]`, name: 'keyword.operator.arithmetic.m3d'},
        {
          begin: String.raw`\(`,
          beginCaptures: {0: {name: 'punctuation.section.parens.begin.m3d'}},
          end: String.raw`(\))|$`,
          endCaptures: {1: {name: 'punctuation.section.parens.end.m3d'}},
          patterns: [{include: '#expression'}],
        },
      ],
    },
    number: {
      patterns: [
        {match: String.raw`[0-9]+(?:\.[0-9]*)?(?:[Ee][0-9]+)?${wordEnd}`, name: 'constant.numeric.m3d'},
        // 30P, 1x30, 1.5.2: a word that is no number counts as 0.
        {match: String.raw`[0-9.]${wordChar}*`, name: 'invalid.illegal.number.m3d'},
      ],
    },
    function: {
      patterns: [
        {
          match: String.raw`(@)(?i:SIN|COS|TAN|COTAN|ARCTAN|ARCCOS|SQR|LN|LOG10|LOG2|EXP|ABS|RANDOM)${wordEnd}`,
          name: 'support.function.builtin.m3d',
          captures: {1: {name: 'punctuation.definition.function.m3d'}},
        },
        {
          match: String.raw`(@)(?i:PI|E)${wordEnd}`,
          name: 'constant.language.m3d',
          captures: {1: {name: 'punctuation.definition.function.m3d'}},
        },
        {match: String.raw`@${wordChar}*`, name: 'invalid.illegal.function.m3d'},
      ],
    },
  },
};

const target = path.join(__dirname, 'm3d.tmLanguage.json');
const text = JSON.stringify(grammar, null, 2) + '\n';
if (process.argv.includes('--check')) {
  const current = fs.existsSync(target) ? fs.readFileSync(target, 'utf8') : '';
  if (current !== text) {
    console.error(`${target} is out of date: run node ${path.relative(process.cwd(), __filename)}`);
    process.exit(1);
  }
} else {
  fs.writeFileSync(target, text);
}
