// The game's files for a run: the stand-in set served beside the page, the player's picked files and zips, and those files remembered in IndexedDB.
import { $ } from './status.js';
import { transact } from './transact.js';
import { unzip } from './unzip.js';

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
export const forgetFiles = () => onFiles('readwrite', (store) => store.clear());

// The start screen offers the remembered files only while there are some.
export async function showRemembered() {
  let files = null;
  try {
    files = await rememberedFiles();
  } catch (error) {
    console.warn('molverik: no stored files:', error);
  }
  $('continue-mine').hidden = !files;
  $('forget-mine').hidden = !files;
}

// --- The stand-in set, served beside the page. progress(done, total)
// follows the files read.
export async function standinFiles(progress = () => {}) {
  const list = await (await fetch('standin/files.json')).json();
  let done = 0;
  progress(done, list.length);
  return Promise.all(list.map(async (name) => {
    const response = await fetch('standin/' + encodeURIComponent(name));
    if (!response.ok) throw new Error('standin/' + name + ': ' + response.status);
    const bytes = new Uint8Array(await response.arrayBuffer());
    progress(++done, list.length);
    return { name, bytes };
  }));
}

// Picked files: the game's own, by their names alone (a folder may hold
// the game one level down), and those in any zip among them (phones have
// no folder picker; old DOS games are kept as zips); the first of two
// equal names wins.
async function pickedFiles(fileList, progress) {
  const seen = new Set();
  const files = [];
  const add = (name, bytes) => {
    const key = name.toUpperCase();
    if (!gameFile.test(name) || seen.has(key)) return;
    seen.add(key);
    files.push({ name, bytes });
  };
  const list = [...fileList];
  for (const [done, file] of list.entries()) {
    progress(done, list.length);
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
export class MissingFiles extends Error {
  constructor(missing) {
    super('Pelin tiedostoja ei löytynyt. Valitse kansio tai tiedostot, joissa ovat DOS-pelin '
      + 'tiedostot: ' + neededFiles.join(', ') + ' ja puheet 1.PUH–24.PUH.\n'
      + 'The game\'s files were not found. Pick the folder or the files that hold the DOS game\'s '
      + 'files: ' + neededFiles.join(', ') + ' and the speech files 1.PUH to 24.PUH.');
    this.missing = missing;
  }
}

// The game from the files picked in `input`, which is emptied for the next
// pick; files that hold it are remembered for the next visit.
export async function pickedGame(input, progress = () => {}) {
  let files;
  try {
    files = await pickedFiles(input.files, progress);
  } finally {
    input.value = '';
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
}

export async function rememberedGame() {
  const files = await rememberedFiles();
  if (!files) throw new Error('Tallennettuja tiedostoja ei ole · No files are stored');
  return files;
}

// The spoken lines a set lacks, which the game then plays silently (it
// starts without them, as the DOS game did): what each says, or '' for a
// set with all 24.
const lineRoles = {
  1: 'alku · the intro', 3: 'alku · the intro',
  2: 'tervehdys · a greeting', 5: 'tervehdys · a greeting', 6: 'tervehdys · a greeting',
  7: 'myöhästyminen · too late', 8: 'oikein · right', 11: 'väärin · wrong',
};
export function silentLines(files) {
  const names = new Set(files.map((file) => file.name.toUpperCase()));
  const missing = [];
  for (let n = 1; n <= 24; ++n) {
    if (!names.has(n + '.PUH')) missing.push(`${n}.PUH (${lineRoles[n] || 'määränpää · a destination'})`);
  }
  if (!missing.length) return '';
  return 'Näistä puheista puuttuu tiedosto, joten peli on niissä hiljaa · These spoken lines are missing, '
    + 'so the game is silent there: ' + missing.join(', ');
}
