// The macro editor: CodeMirror with the macro language, and the checker's and the run's
// messages marked at their line and column.
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { bracketMatching, defaultHighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { lintGutter, setDiagnostics } from '@codemirror/lint';
import { EditorState } from '@codemirror/state';
import { EditorView, drawSelection, highlightActiveLine, keymap, lineNumbers } from '@codemirror/view';
import { macroLanguage } from './macro-language.js';

// A message at a line and column (both 1-based) as CodeMirror's diagnostic: the character there,
// or the line's end when the column lies past it.
function diagnosticAt(doc, { line, column, severity, message, source }) {
  const lineInfo = doc.line(Math.min(Math.max(line, 1), doc.lines));
  const from = Math.min(lineInfo.from + Math.max(column, 1) - 1, lineInfo.to);
  return { from, to: Math.min(from + 1, lineInfo.to), severity, message, source };
}

export class MacroEditor {
  // onChange(text) after each edit; onRun() on Ctrl-Enter.
  constructor(parent, { onChange, onRun }) {
    this.view = new EditorView({
      parent,
      state: EditorState.create({
        extensions: [
          lineNumbers(),
          history(),
          drawSelection(),
          highlightActiveLine(),
          bracketMatching(),
          EditorView.lineWrapping,
          macroLanguage,
          syntaxHighlighting(defaultHighlightStyle),
          lintGutter(),
          keymap.of([{ key: 'Mod-Enter', run: () => (onRun(), true) }, ...defaultKeymap, ...historyKeymap]),
          EditorView.updateListener.of((update) => update.docChanged && onChange(this.text())),
        ],
      }),
    });
  }

  text() {
    return this.view.state.doc.toString();
  }

  setText(text) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text } });
  }

  // Replaces the marks with these messages, each { line, column, severity, message, source }.
  mark(messages) {
    const doc = this.view.state.doc;
    this.view.dispatch(setDiagnostics(this.view.state, messages.map((m) => diagnosticAt(doc, m))));
  }

  moveTo(line, column) {
    const { from } = diagnosticAt(this.view.state.doc, { line, column });
    this.view.dispatch({ selection: { anchor: from }, scrollIntoView: true });
    this.view.focus();
  }
}
