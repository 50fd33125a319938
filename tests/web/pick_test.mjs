// The player's own files in Chromium: a folder without the game gets the program's message on the page; a stand-in set on disk, picked as a folder with its names in lower case and two spoken lines missing, plays with its own high-score table, names the lines that stay silent, and is offered again after the game.
// Usage: node pick_test.mjs SITE_DIR GAME_E2E_CHECK
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { Buffer } from 'node:buffer';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { colour, fail, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node pick_test.mjs SITE_DIR GAME_E2E_CHECK');

// Two folders on disk: the stand-in set under lower-case names, and one that
// holds only the music and a file that is no part of the game.
const work = mkdtempSync(join(tmpdir(), 'molverik-pick-'));
const mine = join(work, 'peli');
const wrong = join(work, 'vaara');
mkdirSync(mine);
mkdirSync(wrong);
// Without the late ride's line and a destination's: the game plays without them.
const silent = ['7.PUH', '12.PUH'];
for (const name of readdirSync(join(site, 'standin'))) {
  if (name !== 'files.json' && !silent.includes(name)) copyFileSync(join(site, 'standin', name), join(mine, name.toLowerCase()));
}
// The set's own table, whose names are rows of full blocks (code page 437
// byte 219): in light blue they cover far more of the screen than any name
// of the built-in table can.
const blocks = '\xdb'.repeat(20);
writeFileSync(join(mine, 'hiscore.qrd'), Buffer.from(
  [600, 500, 400, 300, 200, 100].map((score) => `${blocks}\r\n${score}\r\n`).join(''), 'latin1'));
copyFileSync(join(mine, 'savelma.qrd'), join(wrong, 'SAVELMA.QRD'));
writeFileSync(join(wrong, 'muistio.txt'), 'ei peli\n');

try {
  await withSite(site, checker, async ({ driver, screen }) => {
    const { page } = driver;
    const game = new Game(driver, screen, site);
    const pickFolder = async (dir) => {
      const input = await page.$('#folder-input');
      await input.uploadFile(dir);
    };

    if (await page.$eval('#continue-mine', (node) => !node.hidden)) fail('a fresh browser offers files to continue with');

    // The wrong folder: the page's own message, in Finnish and English, of
    // the files that are missing and what to pick; no program is started.
    await pickFolder(wrong);
    const message = await poll(30, 'the message', () => page.$eval('#message', (node) => (node.hidden ? '' : node.textContent)));
    for (const words of ['Valitse kansio tai tiedostot', 'Pick the folder or the files', 'MOLVERIK.EXE']) {
      if (!message.includes(words)) fail(`the message "${message}" does not say "${words}"`);
    }
    for (const words of ['/home', '.local', 'argument']) {
      if (message.includes(words)) fail(`the message "${message}" speaks of "${words}"`);
    }
    const missing = await page.$eval('#message-missing', (node) => node.textContent);
    if (!missing.endsWith('Missing: MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE')) fail(`the page says "${missing}"`);
    if (await page.evaluate(() => window.molverikPage.runs !== 0 || window.molverikPage.state !== 'start')) {
      fail('the program was started without the game');
    }
    if (await page.$eval('#continue-mine', (node) => !node.hidden)) fail('files without the game were remembered');
    console.log('a folder without the game: the message on the page');

    // The stand-in set as the player's own files. Over the game the page
    // names the two spoken lines that are missing, until the player's first
    // click (which the intro ignores) or key.
    const silentNote = async () => {
      const note = await poll(30, 'the note on missing lines', () => page.$eval('#files-note', (node) => (node.hidden ? '' : node.textContent)));
      for (const words of [...silent.map((name) => `${name} (`), 'peli on niissä hiljaa', 'the game is silent there', 'a destination']) {
        if (!note.includes(words)) fail(`the note on missing lines "${note}" does not say "${words}"`);
      }
      if (/\b(1|8|11|24)\.PUH/.test(note)) fail(`the note "${note}" names a line that is there`);
      await poll(30, 'the program to run', () => page.evaluate(() => window.molverikPage.state === 'running'));
      await page.mouse.click(5, 5);
      if (await page.$eval('#files-note', (node) => !node.hidden)) fail('the note on missing lines stays after a click');
      return note;
    };
    await pickFolder(mine);
    console.log(`missing lines: "${await silentNote()}"`);
    await game.intro(join(mine, 'zoppa_#1.exe'));
    if (await page.$eval('#message', (node) => !node.hidden)) fail('the old message still shows');
    await game.key(' ');
    await game.titleMenu();
    // "3": the table that came with the set.
    await game.key('3');
    await poll(20, 'the set\'s own table', () => screen.colours(`${colour.lightBlue}:15000`, `${colour.magenta}:-50`));
    await game.key(' ');
    await game.titleMenu();
    await game.key('q');
    await game.farewell();
    await game.startScreen(1);

    // Remembered: "Continue with my game files" plays them again; "Forget my
    // files" takes the offer away.
    await poll(10, 'the offer to continue', () => page.$eval('#continue-mine', (node) => !node.hidden));
    await page.reload({ waitUntil: 'load' });
    await poll(10, 'the offer to continue after a reload', () => page.$eval('#continue-mine', (node) => !node.hidden));
    await page.click('#continue-mine');
    await silentNote();
    await game.intro(join(mine, 'zoppa_#1.exe'));
    console.log('continued with the remembered files, and the missing lines named again');
    await game.key(' ');
    await game.titleMenu();
    await game.key('q');
    await game.startScreen(1);
    await page.click('#forget-mine');
    await poll(10, 'the offer gone', () => page.$eval('#continue-mine', (node) => node.hidden));
    await page.reload({ waitUntil: 'load' });
    if (await page.$eval('#continue-mine', (node) => !node.hidden)) fail('forgotten files are offered after a reload');
    console.log('forgotten');
  });
} finally {
  rmSync(work, { recursive: true, force: true });
}
