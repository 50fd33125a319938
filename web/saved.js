// The files the game saves in the browser (its high-score tables): kept in IndexedDB, one save at a time across the site's tabs, and never lost without a word.
import { transact } from './transact.js';

// savedFiles({ failed }): the page's part. The program's folder of saved
// files is only a copy: each time the program takes the folder's lock (to
// show a table or to save one) the page brings in what the store holds,
// and each file the program writes is put into the store before the lock is
// given back. failed(true) is called while a file of this visit is not in
// the store, failed(false) once every one is.
export function savedFiles({ failed }) {
  const dbName = 'molverik-saved';
  const storeName = 'files';
  // Files the store refused in this visit, by path: the program's folder
  // keeps them, each game of this visit starts with them, and they are
  // offered to the store again at every save and every start.
  const unsaved = new Map();
  // The locks the program holds, by the handle it was given.
  const held = new Map();
  let lastHandle = 0;

  // The program looks names up with only A-Z folded, as on DOS.
  const fold = (name) => name.replace(/[a-z]/g, (c) => c.toUpperCase());
  const inFolder = (path, dir) => path.startsWith(dir) && !path.slice(dir.length).includes('/');

  const onStore = (mode, work) => transact({
    name: dbName, objects: storeName, mode, version: 1,
    upgrade: (request) => request.result.createObjectStore(storeName),
  }, work);

  // The files of the folder `dir` (ending in "/") in the store, as [name, bytes].
  async function storedFiles(dir) {
    const range = IDBKeyRange.bound(dir, dir + '\uffff');
    const found = await onStore('readonly', (store) => ({ keys: store.getAllKeys(range), values: store.getAll(range) }));
    return found.keys.result.map((key, i) => [key, found.values.result[i]])
      .filter(([path]) => inFolder(path, dir))
      .map(([path, bytes]) => [path.slice(dir.length), bytes]);
  }

  // Earlier builds kept each folder in a database of its own, named after
  // it, in Emscripten's IDBFS layout; a folder not yet saved in the store
  // starts from there. Opening a database that is not there makes none.
  async function earlierFiles(dir) {
    const name = dir.replace(/\/$/, '');
    let found;
    try {
      found = await transact({ name, objects: 'FILE_DATA', mode: 'readonly', upgrade: (request) => request.transaction.abort() },
        (store) => ({ keys: store.getAllKeys(), values: store.getAll() }));
    } catch {
      return [];
    }
    return found.keys.result.map((key, i) => [key, found.values.result[i]])
      .filter(([path, entry]) => typeof path === 'string' && inFolder(path, dir) && entry && entry.contents)
      .map(([path, entry]) => [path.slice(dir.length), new Uint8Array(entry.contents)]);
  }

  // The file `name` of the folder, and no other of that name in another
  // letter case that the program could find first.
  function put(FS, dir, name, bytes) {
    for (const other of FS.readdir(dir)) {
      if (other !== name && fold(other) === fold(name)) FS.unlink(dir + other);
    }
    FS.writeFile(dir + name, bytes);
  }

  // Into the store: the file at `path` (if any) and every file of its
  // folder that the store refused before, in one transaction.
  async function store(dir, path, bytes) {
    const files = [...unsaved].filter(([other]) => inFolder(other, dir) && other !== path);
    if (path) files.push([path, bytes]);
    if (!files.length) return;
    try {
      await onStore('readwrite', (objects) => {
        for (const [key, value] of files) objects.put(value, key);
      });
      for (const [key] of files) unsaved.delete(key);
    } catch (error) {
      console.warn('molverik: the score could not be stored:', error);
      for (const [key, value] of files) unsaved.set(key, value);
    }
    failed(unsaved.size > 0);
  }

  return {
    // The program's lock of the folder `dir`, shared or exclusive, across
    // the tabs of the site: a handle, or 0 when it could not be had within
    // waitMs (or the browser has no such locks) and the program goes on
    // without it.
    lock(dir, exclusive, waitMs) {
      if (!navigator.locks) return Promise.resolve(0);
      return new Promise((resolve) => {
        const giveUp = new AbortController();
        const timer = setTimeout(() => giveUp.abort(), waitMs);
        navigator.locks.request('molverik-saved ' + dir, { mode: exclusive ? 'exclusive' : 'shared', signal: giveUp.signal },
          () => {
            clearTimeout(timer);
            lastHandle += 1;
            const handle = lastHandle;
            resolve(handle);
            return new Promise((release) => held.set(handle, release));
          }).catch((error) => {
          clearTimeout(timer);
          console.warn('molverik: going on without the lock of the saved files:', error.message);
          resolve(0);
        });
      });
    },

    unlock(handle) {
      const release = held.get(handle);
      held.delete(handle);
      if (release) release();
    },

    // A game that ends, however it ends, holds no lock afterwards.
    unlockAll() {
      for (const handle of [...held.keys()]) this.unlock(handle);
    },

    // The store's files into the program's folder `dir`; those the store
    // refused in this visit stay as the program wrote them.
    async bring(FS, dir) {
      let files = [];
      try {
        files = await storedFiles(dir);
        if (!files.length) files = await earlierFiles(dir);
      } catch (error) {
        console.warn('molverik: the saved files could not be read:', error);
      }
      for (const [name, bytes] of files) {
        if (!unsaved.has(dir + name)) put(FS, dir, name, bytes);
      }
      for (const [path, bytes] of unsaved) {
        if (inFolder(path, dir)) put(FS, dir, path.slice(dir.length), bytes);
      }
    },

    // The file the program has just written at `path`, into the store.
    keep(FS, path) {
      return store(path.slice(0, path.lastIndexOf('/') + 1), path, FS.readFile(path));
    },

    // A game starts: what the store refused before is tried again, under
    // the lock, before the program runs.
    async started(dir, waitMs) {
      if (![...unsaved.keys()].some((path) => inFolder(path, dir))) return;
      const handle = await this.lock(dir, true, waitMs);
      try {
        await store(dir, null, null);
      } finally {
        this.unlock(handle);
      }
    },
  };
}
