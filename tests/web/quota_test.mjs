// A browser store that refuses the table (the origin's quota made tiny through the DevTools protocol): the page says so in Finnish and English, the table stays for the visit, and the next save, or the next start, stores it.
// Usage: node quota_test.mjs SITE_DIR GAME_E2E_CHECK
import { Buffer } from 'node:buffer';
import { fail, highScores, poll, saw, seedFor, serveSite, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [siteDir, checker] = process.argv.slice(2);
if (!siteDir || !checker) fail('usage: node quota_test.mjs SITE_DIR GAME_E2E_CHECK');

// Names of letters only, none a key of the title menu, each used once.
const names = ['Tuula', 'Taisto', 'Tenho', 'Tiina', 'Toivo', 'Sakari', 'Sini', 'Sulo'];
const nextName = () => names.shift() || fail('every name is used');
const show = (table) => table.map(({ name, score }) => `${name} ${score}`).join(', ');
const placeOf = (table, name) => table.findIndex((entry) => entry.name === name) + 1;

await withSite(siteDir, checker, async ({ driver, screen, site }) => {
  const game = new Game(driver, screen, siteDir);
  const devtools = await driver.page.createCDPSession();
  // Chromium keeps the room it found left in an origin's store for a while
  // after a write, so the quota is made tiny before the origin's first one.
  // Without a size the origin's own quota comes back.
  const setQuota = (url, quotaSize) => {
    const { origin } = new URL(url);
    return devtools.send('Storage.overrideQuotaForOrigin', quotaSize === undefined ? { origin } : { origin, quotaSize });
  };
  // What the page says of the save, over the game or on the start screen.
  const note = (id = 'save-note-game') => driver.evaluate((noteId) => {
    const element = document.getElementById(noteId);
    return element && !element.hidden ? element.textContent : null;
  }, id);
  const noNote = async () => !await note('save-note-game') && !await note('save-note');
  const expectNote = async (id) => {
    const text = await poll(20, 'the page\'s word on the refused save', () => note(id));
    if (!/ei voitu tallentaa tähän selaimeen/.test(text) || !/could not be saved in this browser/.test(text)) {
      fail(`the page says "${text}"`);
    }
  };
  const storedHas = async (...wanted) => {
    const table = await game.storedTable();
    saw(table ? JSON.stringify(table.toString('latin1')) : 'nothing stored');
    return Boolean(table) && wanted.every((name) => table.includes(Buffer.from(name, 'latin1')));
  };
  const shownTable = async () => {
    await poll(40, 'the table', () => screen.colours(...highScores));
    await game.ready('key');
    return game.tableOnScreen();
  };
  const leave = async () => {
    await game.key(' ');
    await game.titleMenu();
  };
  // A game into the table under the name; the table it shows.
  const save = async (name) => {
    await game.toNamePrompt();
    await driver.type(name);
    await driver.key('Enter');
    return shownTable();
  };
  const quit = async (runs) => {
    await game.key('q');
    await game.farewell();
    await game.startScreen(runs);
  };

  // A full store and the game this origin's seed keeps out of the table:
  // nothing to save, and nothing said. (The seed plays that game, then one
  // entered above the sixth place, then one entered anywhere.)
  await setQuota(site.url, 1);
  await game.playStandin();
  await game.keptOutGame();
  if (!await noNote()) fail('the page says that a score could not be saved after the game seeded to be kept out');
  if (await game.storedTable()) fail('a table is stored after the game seeded to be kept out of it');
  console.log('store full, the game seeded to be kept out of the table: nothing stored, nothing said');

  // The save is refused, the page says so, and the table with the entry is
  // shown all the same. The entry is above the sixth place, which the next
  // save would drop by the game's rule.
  const refusedName = nextName();
  const refused = await save(refusedName);
  const refusedPlace = placeOf(refused, refusedName);
  if (!refusedPlace || refusedPlace === 6) fail(`the table after a refused save is [${show(refused)}], without ${refusedName} above the sixth place`);
  await expectNote();
  if (await storedHas(refusedName)) fail(`${refusedName} is in the store that refused it`);
  console.log(`store full: [${show(refused)}] shown, and the page says so`);
  await leave();

  // Room again: the next save stores the refused entry with its own.
  await setQuota(site.url);
  const laterName = nextName();
  const later = await save(laterName);
  if (!placeOf(later, refusedName) || !placeOf(later, laterName)) fail(`the next table is [${show(later)}]`);
  if (!await storedHas(refusedName, laterName)) fail(`${refusedName} and ${laterName} are not both in the store`);
  if (!await noNote()) fail('the page still says that the score could not be saved');
  console.log(`room again: [${show(later)}] stored at the next save`);
  await leave();
  await quit(1);

  // The same site at another origin, its store full from the start: a
  // refused table outlives the game within the visit, and the start of a
  // game with room again stores it.
  const other = await serveSite(siteDir);
  try {
    await driver.goto(`${other.url}?seed=${await seedFor(checker, 'e+')}`);
    await setQuota(other.url, 1);
    await game.playStandin();
    const startName = nextName();
    const kept = await save(startName);
    await expectNote();
    await leave();
    await quit(1);
    await expectNote('save-note');
    // The start tries the store again and is refused: the word is over the
    // intro until its key.
    await driver.click('#play-standin');
    await expectNote();
    await game.key(' ');
    await game.titleMenu();
    await game.key('3');
    const again = await shownTable();
    if (show(again) !== show(kept)) fail(`the next game, the store still full, shows [${show(again)}], not [${show(kept)}]`);
    console.log(`store still full at the next start: [${show(again)}] shown from this visit`);
    await leave();
    await quit(2);
    await setQuota(other.url);
    await game.playStandin();
    await poll(20, `${startName} in the store after the start`, () => storedHas(startName));
    if (!await noNote()) fail('the page still says that the score could not be saved after the start stored it');
    await game.key('3');
    const stored = await shownTable();
    if (show(stored) !== show(kept)) fail(`after the start the table is [${show(stored)}], not [${show(kept)}]`);
    console.log(`room again: the next start stored [${show(stored)}]`);
    await leave();
  } finally {
    await other.stop();
  }
}, { query: `?seed=${await seedFor(checker, 'e-', 'e+12345', 'e+')}` });
