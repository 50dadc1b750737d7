// The playground: wires the editor, the player, the gallery, the files, the share link and the
// recorder to one zelmora.wasm playground. Query options, for links and the browser tests:
// example=NAME opens a gallery macro, seed=S fixes the seed, speed=F (1/16 to 64) the speed,
// ticks=N pauses at tick N, record=1 records a GIF from the start up to that pause.
import { MacroEditor } from './editor.js';
import { acceptFiles } from './dropped-files.js';
import { loadGallery } from './gallery.js';
import { Player, speedText } from './player.js';
import { fragmentOf, sharedOf } from './share-link.js';
import { loadZelmora, macroText } from './zelmora-module.js';

const desktopWidth = 640;
const desktopHeight = 480;
const options = new URLSearchParams(location.search);
const element = (id) => document.getElementById(id);

function randomSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

function optionalNumber(name) {
  const value = Number(options.get(name));
  return options.has(name) && Number.isFinite(value) ? value : null;
}

async function loadModule() {
  const [wasm, font] = await Promise.all([fetch('zelmora.wasm'), fetch('DejaVuSans-Bold.ttf')]);
  return loadZelmora(wasm, new Uint8Array(await font.arrayBuffer()));
}

class Playground {
  constructor(zelmora, gallery) {
    this.zelmora = zelmora;
    this.gallery = gallery;
    this.session = zelmora.newPlayground();
    this.seed = optionalNumber('seed') ?? randomSeed();
    this.checked = [];
    this.errorsShown = 0;
    this.runErrors = [];
    this.windowsFiles = new Set();
    this.recording = false;
    this.editor = new MacroEditor(element('editor'), {
      onChange: (text) => this.checkSoon(text),
      onRun: () => this.restart(),
    });
    this.player = new Player(element('desktop'), { onFrame: () => this.afterFrame() });
    const speed = optionalNumber('speed');
    if (speed !== null && speed > 0) this.player.setSpeed(speed);
    this.player.stopAt = optionalNumber('ticks');
    for (const [name, bytes] of gallery.files) this.addFile(name, bytes);
  }

  addFile(name, bytes) {
    this.session.addFile(name, bytes);
    this.windowsFiles.add(name);
    element('files').textContent = [...this.windowsFiles].sort().join('  ');
  }

  // The checker's messages now, and the run's as they come; marks in the editor, lines below it.
  showMessages() {
    const messages = [...this.checked, ...this.runErrors];
    this.editor.mark(messages);
    const list = element('messages');
    list.replaceChildren(
      ...messages.map((message) => {
        const item = document.createElement('li');
        item.className = message.severity;
        item.textContent = `${message.line}:${message.column} ${message.source}: ${message.message}`;
        item.addEventListener('click', () => this.editor.moveTo(message.line, message.column));
        return item;
      }),
    );
  }

  check(text) {
    this.checked = this.session.check(text).map((d) => ({ ...d, message: `${d.message} [${d.rule}]`, source: 'check' }));
  }

  checkSoon(text) {
    clearTimeout(this.checkTimer);
    this.checkTimer = setTimeout(() => {
      this.check(text);
      this.showMessages();
    }, 300);
  }

  restart() {
    if (this.recording) this.finishRecording(); // a recording holds one run
    const text = this.editor.text();
    this.check(text);
    this.session.start(text, desktopWidth, desktopHeight, this.seed);
    this.errorsShown = 0;
    this.runErrors = [];
    this.showMessages();
    this.player.play(this.session);
    if (options.get('record') === '1' && this.zelmora.canRecord()) this.startRecording();
    this.afterFrame();
  }

  open(text) {
    this.editor.setText(text);
    this.restart();
  }

  // The run's new errors, each place marked once: a loop repeats its errors every pass.
  collectErrors() {
    const count = this.session.errorCount();
    if (count === this.errorsShown) return;
    const known = new Set(this.runErrors.map((e) => `${e.line}:${e.column}:${e.message}`));
    for (const error of this.session.errors(this.errorsShown)) {
      const key = `${error.line}:${error.column}:${error.message}`;
      if (known.has(key)) continue;
      known.add(key);
      this.runErrors.push({ ...error, severity: 'error', source: 'run' });
    }
    this.errorsShown = count;
    this.showMessages();
  }

  afterFrame() {
    this.collectErrors();
    const exit = this.session.exit();
    const state = exit ? 'ended' : this.player.paused ? 'paused' : 'running';
    const stopped = this.player.stopAt !== null && this.player.tick >= this.player.stopAt;
    if (this.recording && (exit || stopped)) this.finishRecording();
    document.body.dataset.state = state;
    element('desktop').dataset.tick = String(this.player.tick);
    element('pause').textContent = this.player.paused ? 'Resume' : 'Pause';
    element('speed').textContent = speedText(this.player.speedExponent);
    const ending = exit ? `ended (${exit.code}${exit.message ? `: ${exit.message}` : ''})` : state;
    element('status').textContent = `tick ${this.player.tick} · seed ${this.seed} · ${ending}`;
  }

  startRecording() {
    this.recording = this.session.startRecording();
    element('record').textContent = this.recording ? 'Stop recording' : 'Record GIF';
  }

  finishRecording() {
    this.recording = false;
    element('record').textContent = 'Record GIF';
    const gif = this.session.finishRecording();
    const link = element('download');
    if (link.href) URL.revokeObjectURL(link.href);
    if (!gif) {
      link.hidden = true;
      return;
    }
    link.href = URL.createObjectURL(new Blob([gif], { type: 'image/gif' }));
    link.textContent = `Download GIF (${Math.ceil(gif.length / 1024)} KiB)`;
    link.hidden = false;
  }

  async share() {
    const fragment = await fragmentOf({ macro: this.editor.text(), seed: this.seed });
    history.replaceState(null, '', fragment);
    const link = `${location.origin}${location.pathname}${fragment}`; // without the query's options
    element('share-link').value = link;
    element('share-link').hidden = false;
    element('share-link').select();
    navigator.clipboard?.writeText(link).catch(() => {});
  }
}

// The window's keys, on the canvas once it has the focus: Space, Right or '.', '+' or '=', '-',
// R, S (the picture as PNG) and G (recording on and off).
function wireKeys(playground) {
  const click = (id) => () => element(id).hidden || element(id).click();
  const commands = {
    ' ': click('pause'),
    ArrowRight: click('step'),
    '.': click('step'),
    '+': click('faster'),
    '=': click('faster'),
    '-': click('slower'),
    r: click('restart'),
    s: () => savePicture(element('desktop')),
    g: click('record'),
  };
  element('desktop').addEventListener('keydown', (event) => {
    const command = commands[event.key.length === 1 ? event.key.toLowerCase() : event.key];
    if (!command || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    command();
  });
}

function savePicture(canvas) {
  canvas.toBlob((png) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(png);
    link.download = 'zelmora.png';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }, 'image/png');
}

function wireControls(playground) {
  const player = playground.player;
  const after = (action) => () => {
    action();
    playground.afterFrame();
  };
  element('pause').addEventListener('click', after(() => player.pauseOrResume()));
  element('step').addEventListener('click', after(() => player.step()));
  element('slower').addEventListener('click', after(() => player.slower()));
  element('faster').addEventListener('click', after(() => player.faster()));
  element('restart').addEventListener('click', () => playground.restart());
  element('share').addEventListener('click', () => playground.share());
  const record = element('record');
  record.hidden = !playground.zelmora.canRecord();
  record.addEventListener('click', () => (playground.recording ? playground.finishRecording() : playground.startRecording()));

  const menu = element('examples');
  for (const name of playground.gallery.macros) menu.add(new Option(name, name));
  menu.addEventListener('change', async () => {
    if (menu.value) playground.open(macroText(await playground.gallery.macroBytes(menu.value)));
  });

  acceptFiles(element('file-picker'), document.body, {
    onObject: (name, bytes) => playground.addFile(name, bytes),
    onMacro: (name, bytes) => playground.open(macroText(bytes)),
    onRefused: (name) => (element('status').textContent = `${name}: not an object file (.3d2, .3ds) nor a macro (.m3d)`),
  });
  addEventListener('hashchange', async () => {
    const shared = await sharedOf(location.hash);
    if (!shared || shared.macro === playground.editor.text()) return;
    if (shared.seed !== null) playground.seed = shared.seed;
    playground.open(shared.macro);
  });
}

async function firstMacro(gallery) {
  const shared = await sharedOf(location.hash);
  if (shared) return shared;
  const wanted = options.get('example');
  const name = gallery.macros.includes(wanted) ? wanted : 'zelmora.m3d';
  element('examples').value = name;
  return { macro: macroText(await gallery.macroBytes(name)), seed: null };
}

async function main() {
  const [zelmora, gallery] = await Promise.all([loadModule(), loadGallery()]);
  const playground = new Playground(zelmora, gallery);
  wireControls(playground);
  wireKeys(playground);
  const { macro, seed } = await firstMacro(gallery);
  if (seed !== null) playground.seed = seed;
  playground.open(macro);
  document.body.dataset.interactiveMilliseconds = String(Math.round(performance.now()));
}

main().catch((error) => {
  document.body.dataset.state = 'failed';
  element('status').textContent = `The playground could not start: ${error.message}`;
  throw error;
});
