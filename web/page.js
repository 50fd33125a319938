// molverik's page: the start screen, the game sets, and one run of the program at a time.
import { layoutView, newCanvas, showFrame, startFullscreen, startView } from './layout.js';
import { savedFiles } from './saved.js';
import { closeAudio, makeAudioContext, resumeOnInput, watchSound } from './sound.js';
import { $, status } from './status.js';
import { startTouch } from './touch.js';
import { transact } from './transact.js';
import { unzip, ZipError } from './unzip.js';

// The files of a set are looked up in any letter case by the program; the
// page only needs to know which names belong to the game.
const gameFile = /\.(exe|qrd|puh)$/i;
const neededFiles = ['MOLVERIK.EXE', 'ZOPPA_#1.EXE', 'ZOPPA_#2.EXE', 'SAVELMA.QRD'];

// --- The player's own files, kept in IndexedDB when they hold the game.
const onFiles = (mode, work) => transact({
  name: 'molverik-files', objects: 'files', mode, version: 1,
  upgrade: (request) => request.result.createObjectStore('files'),
}, work);
const rememberFiles = (files) => onFiles('readwrite', (store) => {
  store.clear();
  store.put(files, 'set');
});
const rememberedFiles = async () => (await onFiles('readonly', (store) => store.get('set'))).result;
const forgetFiles = () => onFiles('readwrite', (store) => store.clear());

async function showRemembered() {
  let files = null;
  try {
    files = await rememberedFiles();
  } catch (error) {
    console.warn('molverik: no stored files:', error);
  }
  $('continue-mine').hidden = !files;
  $('forget-mine').hidden = !files;
}

// --- The stand-in set, served beside the page.
async function standinFiles() {
  const list = await (await fetch('standin/files.json')).json();
  return Promise.all(list.map(async (name) => {
    const response = await fetch('standin/' + encodeURIComponent(name));
    if (!response.ok) throw new Error('standin/' + name + ': ' + response.status);
    return { name, bytes: new Uint8Array(await response.arrayBuffer()) };
  }));
}

// Picked files: the game's own, by their names alone (a folder may hold
// the game one level down), and those in any zip among them (phones have
// no folder picker; old DOS games are kept as zips); the first of two
// equal names wins.
async function pickedFiles(fileList) {
  const seen = new Set();
  const files = [];
  const add = (name, bytes) => {
    const key = name.toUpperCase();
    if (!gameFile.test(name) || seen.has(key)) return;
    seen.add(key);
    files.push({ name, bytes });
  };
  for (const file of fileList) {
    if (/\.zip$/i.test(file.name)) {
      for (const entry of await unzip(file, gameFile)) add(entry.name, entry.bytes);
    } else if (gameFile.test(file.name)) {
      add(file.name, new Uint8Array(await file.arrayBuffer()));
    }
  }
  return files;
}

function missingFiles(files) {
  const names = new Set(files.map((file) => file.name.toUpperCase()));
  return neededFiles.filter((name) => !names.has(name));
}

// Files picked without the game: what is missing and what to pick, in the
// page's own words (the program's message speaks of a desktop's folders).
class MissingFiles extends Error {
  constructor(missing) {
    super('Pelin tiedostoja ei löytynyt. Valitse kansio tai tiedostot, joissa ovat DOS-pelin '
      + 'tiedostot: ' + neededFiles.join(', ') + ' ja puheet 1.PUH–24.PUH.\n'
      + 'The game\'s files were not found. Pick the folder or the files that hold the DOS game\'s '
      + 'files: ' + neededFiles.join(', ') + ' and the speech files 1.PUH to 24.PUH.');
    this.missing = missing;
  }
}

// --- Messages on the start screen in place of the desktop's message box.
function showMessage(text, missing) {
  $('message-text').textContent = text;
  $('message-missing').textContent = missing && missing.length
    ? 'Puuttuu · Missing: ' + missing.join(', ') : '';
  $('message').hidden = !text;
}

// --- The high-score tables, kept in IndexedDB. A table the browser would
// not store stays in this visit's memory, and the page says so until a
// later save or start stores it.
// In the game, the word goes over the picture until the player's next key
// or tap, which leaves the table.
const saved = savedFiles({
  failed: (failing) => {
    $('save-note').hidden = !failing;
    $('save-note-game').textContent = $('save-note').textContent;
    $('save-note-game').hidden = !failing || $('game').hidden;
  },
});
for (const type of ['keydown', 'pointerdown']) {
  window.addEventListener(type, () => { $('save-note-game').hidden = true; }, true);
}
startView();
// A table refused before is offered again when a game starts, after
// waiting for the lock as long as the program does.
const lockWaitMs = 3000;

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
}

function startGame(set, files) {
  status.runs += 1;
  status.exitStatus = null;
  showMessage('');
  const audioContext = makeAudioContext();
  status.audioContext = audioContext;

  const canvas = newCanvas();
  $('start').hidden = true;
  $('game').hidden = false;
  layoutView();
  canvas.focus();
  watchSound(audioContext);
  touchPart.started();

  let startError = '';
  const errors = [];
  const saveDir = '/saved/' + set;
  const moduleArgs = {
    canvas,
    arguments: ['/game'],
    SDL2: { audioContext },
    saveDir,
    showFrame,
    print: (line) => console.log(line),
    printErr: (line) => { console.warn(line); errors.push(line); },
    onStartError: (text) => { startError = text; },
    preRun: [(module) => {
      module.FS.mkdir('/game');
      for (const file of files) module.FS.writeFile('/game/' + file.name, file.bytes);
      // Each set keeps its high scores in a folder of its own, which the
      // page keeps in IndexedDB (saved.js). Until this set's first save, its
      // table is the one that came with it.
      module.FS.mkdir('/saved');
      module.FS.mkdir(saveDir);
      const table = files.find((file) => /^hiscore\.qrd$/i.test(file.name));
      if (table) module.FS.writeFile(saveDir + '/' + table.name, table.bytes);
      module.addRunDependency('saved files');
      saved.started(saveDir + '/', lockWaitMs).finally(() => module.removeRunDependency('saved files'));
    }],
    onRuntimeInitialized: () => { status.state = 'running'; },
    // The program's folder of saved files and the store (saved.js): its
    // lock, the store's files brought in under it, and each file it writes.
    lockSaved: (dir, exclusive, waitMs) => saved.lock(dir, exclusive, waitMs),
    unlockSaved: (handle) => saved.unlock(handle),
    bringSaved: (dir) => saved.bring(moduleArgs.FS, dir),
    keepSaved: (path) => saved.keep(moduleArgs.FS, path),
    onExit: (code) => {
      touchPart.ended();
      saved.unlockAll();
      status.exitStatus = code;
      closeAudio(audioContext);
      if (code !== 0) showMessage(startError || errors.join('\n'));
      showStart();
    },
    // A fault of the program itself: say so, and offer the start again.
    onAbort: (what) => {
      touchPart.ended();
      saved.unlockAll();
      closeAudio(audioContext);
      showMessage(errors.concat(['molverik: ' + what]).join('\n'));
      showStart();
    },
  };
  status.module = moduleArgs;
  window.createMolverik(moduleArgs).catch((error) => {
    closeAudio(audioContext);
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
async function start(set, getFiles) {
  if (status.state !== 'start') return;
  status.state = 'loading';
  showMessage('');
  let files;
  try {
    files = await getFiles();
    await programLoaded();
  } catch (error) {
    showMessage(ownWords(error) ? error.message : String(error), error.missing);
    status.state = 'start';
    return;
  }
  startGame(set, files);
}

// The files are read before the game starts. The click that asked for them
// lets the page play sound from then on; should the browser still hold the
// audio context back, SDL resumes it at the first click or key in the game.
$('play-standin').addEventListener('click', () => start('standin', standinFiles));
for (const id of ['folder-input', 'files-input']) {
  $(id).addEventListener('change', (event) => start('mine', async () => {
    let files;
    try {
      files = await pickedFiles(event.target.files);
    } finally {
      event.target.value = '';
    }
    const missing = missingFiles(files);
    if (missing.length) throw new MissingFiles(missing);
    try {
      await rememberFiles(files);
      // Kept files are the player's own: ask the browser not to evict them.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    } catch (error) {
      console.warn('molverik: files not remembered:', error);
    }
    return files;
  }));
}
$('continue-mine').addEventListener('click', () => start('mine', async () => {
  const files = await rememberedFiles();
  if (!files) throw new Error('Tallennettuja tiedostoja ei ole · No files are stored');
  return files;
}));
$('forget-mine').addEventListener('click', async () => {
  await forgetFiles();
  showRemembered();
});
const touchPart = startTouch();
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

// --- Offline: the service worker keeps the site. A version installed
// during an earlier visit takes over at this start, before any game runs,
// and the page loads again whole from it; one installed during this visit
// is announced and waits for the next start.
let reloadAfterGame = false;
if ('serviceWorker' in navigator && window.isSecureContext) {
  let reloading = false;
  // The first worker of a first visit takes the page over too; only a
  // change from one version to another asks for the page anew.
  let controlled = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    if (reloading) return;
    if (status.state === 'start') {
      reloading = true;
      window.location.reload();
    } else {
      reloadAfterGame = true;
    }
  });
  navigator.serviceWorker.register('sw.js').then((registration) => {
    // Versions installed during this visit wait for the next one and are
    // announced; a version found waiting that this visit did not install
    // was installed by an earlier one, and takes over now. The
    // registration may learn of its waiting worker a moment after it is
    // handed over, so it is looked at again.
    const installedNow = new Set();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (!worker) return;
      installedNow.add(worker);
      worker.addEventListener('statechange', consider);
    });
    let asked = 0;
    function consider() {
      const waiting = registration.waiting;
      if (!waiting || !navigator.serviceWorker.controller) return;
      if (installedNow.has(waiting)) {
        $('update-note').hidden = false;
      } else if (status.state === 'start' && asked < 10) {
        // Asked again while it waits: a worker woken only to take a
        // message may be stopped before it acts on it.
        asked += 1;
        status.takeOverAsked = asked;
        waiting.postMessage('take-over');
        setTimeout(consider, 1000);
      }
    }
    consider();
    for (const ms of [300, 1500]) setTimeout(consider, ms);
  }).catch((error) => console.warn('molverik: no offline play:', error.message));
}
status.reloadAfterGame = () => reloadAfterGame;

showStart();
