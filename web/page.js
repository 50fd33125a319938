// molverik's page: the start screen, the game sets, and one run of the program at a time.
'use strict';

(function () {
  // The device rate the game asks for: the PC timer clock over the whole
  // divisor of its default 22000 Hz, as the program's own audio start does.
  const timerClock = 1193182;
  const deviceRate = Math.floor(timerClock / Math.floor(timerClock / 22000));

  // The files of a set are looked up in any letter case by the program; the
  // page only needs to know which names belong to the game.
  const gameFile = /\.(exe|qrd|puh)$/i;
  const testFiles = ['MOLVERIK.EXE', 'SAVELMA.QRD'];
  const neededFiles = ['MOLVERIK.EXE', 'ZOPPA_#1.EXE', 'ZOPPA_#2.EXE', 'SAVELMA.QRD'];

  const $ = (id) => document.getElementById(id);
  const status = {
    state: 'start',        // 'start', 'loading', 'running'
    runs: 0,               // games started since the page loaded
    exitStatus: null,      // the program's exit status of the last run
    module: null,
    audioContext: null,
  };
  window.molverikPage = status;

  // --- The player's own files, kept in IndexedDB when they hold the game.
  const storeName = 'files';
  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('molverik-files', 1);
      request.onupgradeneeded = () => request.result.createObjectStore(storeName);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function storeTransaction(mode, work) {
    const db = await openStore();
    try {
      return await new Promise((resolve, reject) => {
        const transaction = db.transaction(storeName, mode);
        const result = work(transaction.objectStore(storeName));
        transaction.oncomplete = () => resolve(result && result.result);
        transaction.onerror = () => reject(transaction.error);
      });
    } finally {
      db.close();
    }
  }
  const rememberFiles = (files) => storeTransaction('readwrite', (store) => {
    store.clear();
    store.put(files, 'set');
  });
  const rememberedFiles = () => storeTransaction('readonly', (store) => store.get('set'));
  const forgetFiles = () => storeTransaction('readwrite', (store) => store.clear());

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
  // the game one level down); the first of two equal names wins.
  async function pickedFiles(fileList) {
    const seen = new Set();
    const files = [];
    for (const file of fileList) {
      const key = file.name.toUpperCase();
      if (!gameFile.test(file.name) || seen.has(key)) continue;
      seen.add(key);
      files.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
    }
    return files;
  }

  function missingFiles(files) {
    const names = new Set(files.map((file) => file.name.toUpperCase()));
    return neededFiles.filter((name) => !names.has(name));
  }

  // --- Messages on the start screen in place of the desktop's message box.
  function showMessage(text, missing) {
    $('message-text').textContent = text;
    $('message-missing').textContent = missing && missing.length
      ? 'Puuttuu · Missing: ' + missing.join(', ') : '';
    $('message').hidden = !text;
  }

  // --- One run of the program.
  // SDL may have closed the context already when the program ends.
  function closeAudio(audioContext) {
    if (audioContext.state !== 'closed') audioContext.close().catch(() => {});
  }

  function showStart() {
    status.state = 'start';
    $('game').hidden = true;
    $('start').hidden = false;
    showRemembered();
  }

  // At the game's own rate, so that nothing resamples its sound; a browser
  // that cannot make that rate gets its own, and SDL converts.
  function makeAudioContext() {
    try {
      return new AudioContext({ sampleRate: deviceRate });
    } catch (error) {
      console.warn('molverik: no audio context at ' + deviceRate + ' Hz:', error);
      return new AudioContext();
    }
  }

  function startGame(set, files) {
    status.runs += 1;
    status.exitStatus = null;
    showMessage('');
    const audioContext = makeAudioContext();
    status.audioContext = audioContext;

    const old = $('canvas');
    if (old) old.remove();
    const canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.tabIndex = -1;
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    $('game').prepend(canvas);
    $('start').hidden = true;
    $('game').hidden = false;
    canvas.focus();

    let startError = '';
    const errors = [];
    const saveDir = '/saved/' + set;
    const moduleArgs = {
      canvas,
      arguments: ['/game'],
      SDL2: { audioContext },
      saveDir,
      print: (line) => console.log(line),
      printErr: (line) => { console.warn(line); errors.push(line); },
      onStartError: (text) => { startError = text; },
      preRun: [(module) => {
        module.ENV.SDL_RENDER_DRIVER = 'software';
        module.FS.mkdir('/game');
        for (const file of files) module.FS.writeFile('/game/' + file.name, file.bytes);
        // Each set keeps its high scores in its own database.
        module.FS.mkdir('/saved');
        module.FS.mkdir(saveDir);
        module.FS.mount(module.FS.filesystems.IDBFS, {}, saveDir);
        module.addRunDependency('saved files');
        module.FS.syncfs(true, (error) => {
          if (error) console.warn('molverik: saved files not read:', error);
          // Until this set's first save, its table is the one that came with it.
          const isTable = (name) => /^hiscore\.qrd$/i.test(name);
          const table = files.find((file) => isTable(file.name));
          if (table && !module.FS.readdir(saveDir).some(isTable)) {
            module.FS.writeFile(saveDir + '/' + table.name, table.bytes);
          }
          module.removeRunDependency('saved files');
        });
      }],
      onRuntimeInitialized: () => { status.state = 'running'; },
      // The program calls this after it has written a file under saveDir.
      syncSaved: () => new Promise((resolve) => {
        moduleArgs.FS.syncfs(false, (error) => {
          if (error) console.warn('molverik: saved files not stored:', error);
          resolve();
        });
      }),
      onExit: (code) => {
        status.exitStatus = code;
        closeAudio(audioContext);
        if (code !== 0) showMessage(startError || errors.join('\n'), set === 'mine' ? missingFiles(files) : []);
        showStart();
      },
      // A fault of the program itself: say so, and offer the start again.
      onAbort: (what) => {
        closeAudio(audioContext);
        showMessage(errors.concat(['molverik: ' + what]).join('\n'));
        showStart();
      },
    };
    status.module = moduleArgs;
    createMolverik(moduleArgs).catch((error) => {
      closeAudio(audioContext);
      showMessage(String(error));
      showStart();
    });
  }

  // One start at a time: a second click while the files load does nothing.
  async function start(set, getFiles) {
    if (status.state !== 'start') return;
    status.state = 'loading';
    let files;
    try {
      files = await getFiles();
    } catch (error) {
      showMessage(String(error));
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
      const files = await pickedFiles(event.target.files);
      event.target.value = '';
      const names = new Set(files.map((file) => file.name.toUpperCase()));
      if (testFiles.every((name) => names.has(name))) {
        try {
          await rememberFiles(files);
        } catch (error) {
          console.warn('molverik: files not remembered:', error);
        }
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
  $('fullscreen').addEventListener('click', () => {
    const canvas = $('canvas');
    if (canvas) canvas.requestFullscreen().catch(() => {});
    if (canvas) canvas.focus();
  });
  // The title menu's keys pick here too: 1, 2 and 3.
  document.addEventListener('keydown', (event) => {
    if (status.state !== 'start' || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = { 1: 'play-standin', 2: 'folder-input', 3: 'continue-mine' }[event.key];
    if (target && !$(target).closest('[hidden]')) {
      event.preventDefault();
      $(target).click();
    }
  });

  showStart();
})();
