// The macro language for CodeMirror, token by token as the editors' TextMate grammar sees it:
// comments after '\', strings, host calls, commands, numbers, functions, variables, operators.
import { StreamLanguage } from '@codemirror/language';

const wordEnd = /(?=[ %()*+,\-/;=\\^]|$)/.source;
const builtinFunction = new RegExp(`@(?:SIN|COS|TAN|COTAN|ARCTAN|ARCCOS|SQR|LN|LOG10|LOG2|EXP|ABS|RANDOM)${wordEnd}`, 'i');
const constant = new RegExp(`@(?:PI|E)${wordEnd}`, 'i');
const number = new RegExp(`[0-9]+(?:\\.[0-9]*)?(?:[Ee][0-9]+)?${wordEnd}`);
const hostName = /(?:GOTOXY|TEXTOUT|LINE|RECTANGLE|ELLIPSE)\b/i;

// After these commands an axis letter follows; after R and S, their child's number first.
const axisCommands = new Set(['r', 's', 'm']);
const childAxisCommands = new Set(['R', 'S']);

function token(stream, state) {
  if (stream.eatSpace()) return null;
  if (stream.match('\\')) {
    stream.skipToEnd();
    return 'comment';
  }
  if (stream.match(/"[^"]*"?|'[^']*'?/)) return 'string';
  if (stream.match(builtinFunction)) return 'variableName.function';
  if (stream.match(constant)) return 'atom';
  if (stream.match(/@[^ %()*+,\-/;=\\^]*/)) return 'invalid';
  if (stream.match(number)) {
    state.axisNext = state.childNext;
    state.childNext = false;
    return 'number';
  }
  if (stream.match(/[0-9.][^ %()*+,\-/;=\\^]*/)) return 'invalid';
  if (stream.match(/[Vv] *[0-9]/)) return 'variableName';
  if (stream.match('!')) {
    stream.eatSpace();
    if (stream.match(hostName)) return 'variableName.function';
    stream.match(/[^ (\\]*/);
    return 'invalid';
  }
  if (stream.match(/[lL] *[^ (\\]*/)) return 'keyword';
  if (state.axisNext) {
    state.axisNext = false;
    if (stream.match(/[xyzXYZ]/)) return 'atom';
    stream.next();
    return 'invalid';
  }
  const character = stream.next();
  if (axisCommands.has(character) || childAxisCommands.has(character)) {
    state.axisNext = axisCommands.has(character);
    state.childNext = childAxisCommands.has(character);
    return 'keyword';
  }
  if ('RSMGgEe#OoPpWwBbZz'.includes(character)) return 'keyword';
  if ('?><|[]'.includes(character)) return 'controlKeyword';
  if ('=<>!'.includes(character)) return 'compareOperator';
  if ('+-*/%^'.includes(character)) return 'arithmeticOperator';
  if ('(),'.includes(character)) return 'punctuation';
  return 'invalid';
}

export const macroLanguage = StreamLanguage.define({
  name: 'zelmora-macro',
  startState: () => ({ axisNext: false, childNext: false }),
  token(stream, state) {
    if (stream.sol()) Object.assign(state, { axisNext: false, childNext: false });
    return token(stream, state);
  },
  languageData: { commentTokens: { line: '\\' } },
});
