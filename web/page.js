// molverik's page: the start screen, the game sets, and one run of the program at a time.
import {
  forgetFiles, MissingFiles, pickedGame, rememberedGame, showRemembered, silentLines, standinFiles,
} from './files.js';
import {
  layoutView, newCanvas, showFrame, showHighlight, showNote, startFullscreen, startView,
} from './layout.js';
import { saveFailed, showFilesNote, showMessage, startSaveNote } from './messages.js';
import { startLevels } from './settings.js';
import { keepOffline } from './offline.js';
import { startPause } from './pause.js';
import { savedFiles } from './saved.js';
import { resumeOnInput, startSound } from './sound.js';
import { $, status } from './status.js';
import { startTouch } from './touch.js';
import { ZipError } from './unzip.js';

// The high-score tables, kept in IndexedDB (saved.js); the page says when
// the browser would not store one.
const saved = savedFiles({ failed: saveFailed });
// A table refused before is offered again when a game starts, after
// waiting for the lock as long as the program does.
const lockWaitMs = 3000;
// The parts of the page for fingers (touch.js) and for a player who steps
// away (pause.js), from the start screen on.
let touchPart = null;
let pausePart = null;
let levelsPart = null;

// F12's picture of the screen (src/web/picture_web.cpp), offered as a
// download; the browser keeps two of one name apart itself.
function offerPicture(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The player's keys (sound levels, mute, the picture) are the program's
// while it runs: the browser's own uses of them (the address bar, caret
// browsing, the menu bar, the developer tools) would take the game's focus.
const playerKeys = new Set(['F6', 'F7', 'F8', 'F9', 'F10', 'F12']);
window.addEventListener('keydown', (event) => {
  if (status.state === 'running' && playerKeys.has(event.key)) event.preventDefault();
}, true);

// --- One run of the program.
function showStart() {
  if (status.reloadAfterGame && status.reloadAfterGame()) {
    window.location.reload();
    return;
  }
  status.state = 'start';
  $('game').hidden = true;
  $('start').hidden = false;
  showRemembered();
  levelsPart.shown();
}

// The game's area from the click that starts a game: black, and a word of
// what is loading, until the program's first frame.
function showLoading() {
  const canvas = newCanvas();
  $('start').hidden = true;
  $('game').hidden = false;
  layoutView();
  canvas.focus();
  return canvas;
}

function loadingFailed(error) {
  status.state = 'start';
  status.loading = null;
  pausePart.ended();
  $('game').hidden = true;
  $('start').hidden = false;
  showMessage(ownWords(error) ? error.message : String(error), error.missing);
}

// index.html?seed=N plays the game whose draws start at N, as --seed does on
// the desktop; the program itself refuses a seed that is not a number.
// index.html?play=DEMO plays the demo at the address DEMO back instead, as
// --play does: the program refuses one of other game files than the set's.
const demoPath = '/demo.dem';
function seedArguments(demo) {
  if (demo) return ['--play', demoPath];
  const seed = new URLSearchParams(location.search).get('seed');
  return seed === null ? [] : ['--seed', seed];
}

async function fetchDemo(address) {
  const response = await fetch(address);
  if (!response.ok) throw new Error(`molverik: cannot read the demo ${address}`);
  return new Uint8Array(await response.arrayBuffer());
}

function startGame(set, files, demo, canvas) {
  status.runs += 1;
  status.exitStatus = null;
  status.loading = { done: 0, total: 0 };
  showMessage('');
  showFilesNote(silentLines(files));
  const sound = startSound();

  let startError = '';
  const errors = [];
  const saveDir = '/saved/' + set;
  const moduleArgs = {
    canvas,
    arguments: ['/game', ...seedArguments(demo)],
    saveDir,
    showFrame,
    showNote,
    showHighlight,
    offerPicture,
    // The program's sound device: the page's worklet (sound.js), held with
    // the program when the page holds it (pause.js).
    openSound: (rate) => sound.open(moduleArgs, rate),
    closeSound: () => sound.close(),
    pauseSound: (paused) => (paused ? sound.pause() : sound.resume()),
    print: (line) => console.log(line),
    printErr: (line) => { console.warn(line); errors.push(line); },
    onStartError: (text) => { startError = text; },
    preRun: [(module) => {
      module.FS.mkdir('/game');
      for (const file of files) module.FS.writeFile('/game/' + file.name, file.bytes);
      if (demo) module.FS.writeFile(demoPath, demo);
      // Each set keeps its high scores in a folder of its own, which the
      // page keeps in IndexedDB (saved.js). Until this set's first save, its
      // table is the one that came with it.
      module.FS.mkdir('/saved');
      module.FS.mkdir(saveDir);
      const table = files.find((file) => /^hiscore\.qrd$/i.test(file.name));
      if (table) module.FS.writeFile(saveDir + '/' + table.name, table.bytes);
      module.addRunDependency('saved files');
      saved.started(saveDir + '/', lockWaitMs)
        .catch((error) => console.warn('molverik: the refused scores were not offered again:', error))
        .finally(() => module.removeRunDependency('saved files'));
    }],
    onRuntimeInitialized: () => {
      status.state = 'running';
      pausePart.running();
      touchPart.started();
    },
    // The program's folder of saved files and the store (saved.js): its
    // lock, the store's files brought in under it, and each file it writes.
    lockSaved: (dir, exclusive, waitMs) => saved.lock(dir, exclusive, waitMs),
    unlockSaved: (handle) => saved.unlock(handle),
    bringSaved: (dir) => saved.bring(moduleArgs.FS, dir),
    // A demo played back saves in a folder of its own that goes away with
    // the program: only the set's own folder is kept then.
    keepSaved: (path) => (!demo || path.startsWith(saveDir + '/') ? saved.keep(moduleArgs.FS, path) : undefined),
    onExit: (code) => {
      touchPart.ended();
      pausePart.ended();
      saved.unlockAll();
      status.exitStatus = code;
      sound.end();
      if (code !== 0) showMessage(startError || errors.join('\n'));
      showStart();
    },
    // A fault of the program itself: say so, and offer the start again.
    onAbort: (what) => {
      touchPart.ended();
      pausePart.ended();
      saved.unlockAll();
      sound.end();
      showMessage(errors.concat(['molverik: ' + what]).join('\n'));
      showStart();
    },
  };
  status.module = moduleArgs;
  window.createMolverik(moduleArgs).catch((error) => {
    pausePart.ended();
    sound.end();
    showMessage(String(error));
    showStart();
  });
}

// The program, molverik.js, is a classic script loaded beside this page,
// before or after it: a start that comes first waits for it. The window's
// load waits for every script of the page, so a program still missing then
// could not be had.
class MissingProgram extends Error {
  constructor() {
    super('Ohjelmaa ei voitu ladata · The program could not be loaded');
  }
}
const programLoaded = () => new Promise((resolve, reject) => {
  const look = () => (typeof window.createMolverik === 'function' ? resolve() : reject(new MissingProgram()));
  if (typeof window.createMolverik === 'function' || document.readyState === 'complete') {
    look();
  } else {
    window.addEventListener('load', look, { once: true });
  }
});

// Failures the page says in its own words; any other is shown as it is.
const ownWords = (error) => error instanceof MissingFiles || error instanceof ZipError || error instanceof MissingProgram;

// One start at a time: a second click while the files load does nothing.
// getFiles(progress) reads the set, telling how far it has come.
async function start(set, getFiles) {
  if (status.state !== 'start') return;
  status.state = 'loading';
  status.loading = { done: 0, total: 0 };
  pausePart.loading();
  showMessage('');
  showFilesNote('');
  const canvas = showLoading();
  touchPart.loading();
  let files;
  let demo = null;
  try {
    files = await getFiles((done, total) => { status.loading = { done, total }; });
    const address = new URLSearchParams(location.search).get('play');
    if (address !== null) demo = await fetchDemo(address);
    await programLoaded();
  } catch (error) {
    loadingFailed(error);
    return;
  }
  startGame(set, files, demo, canvas);
}

// --- The page starts: its parts, then the start screen's buttons and keys.
startSaveNote();
startView();
// The files are read before the game starts. The click that asked for them
// lets the page play sound from then on; should the browser still hold the
// audio context back, the first touch, click or key in the game resumes it.
$('play-standin').addEventListener('click', () => start('standin', standinFiles));
for (const id of ['folder-input', 'files-input']) {
  $(id).addEventListener('change', (event) => start('mine', (progress) => pickedGame(event.target, progress)));
}
$('continue-mine').addEventListener('click', () => start('mine', rememberedGame));
$('forget-mine').addEventListener('click', async () => {
  try {
    await forgetFiles();
    showMessage('');
  } catch (error) {
    // The files stay, and the button with them: the player may try again.
    showMessage('Tiedostoja ei voitu unohtaa · The files could not be forgotten: ' + String(error));
  }
  showRemembered();
});
pausePart = startPause();
levelsPart = startLevels();
touchPart = startTouch({ goOn: pausePart.goOn });
resumeOnInput();
startFullscreen();
// The title menu's keys pick here too: 1, 2 and 3.
document.addEventListener('keydown', (event) => {
  if (status.state !== 'start' || event.altKey || event.ctrlKey || event.metaKey) return;
  const target = { 1: 'play-standin', 2: 'folder-input', 3: 'continue-mine' }[event.key];
  if (target && !$(target).closest('[hidden]')) {
    event.preventDefault();
    $(target).click();
  }
});

keepOffline();

showStart();
