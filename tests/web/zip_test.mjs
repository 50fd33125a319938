// The player's own files as a phone gives them, in Chromium: all 28 of the game picked at once, a zip of the game's folder (in a sub-folder, in lower case), and a damaged and an oversized zip refused with nothing kept.
// Usage: node zip_test.mjs SITE_DIR GAME_E2E_CHECK
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fail, poll, saw, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node zip_test.mjs SITE_DIR GAME_E2E_CHECK');

// The stand-in set's files, and zips of them made by Python's zipfile.
const work = mkdtempSync(join(tmpdir(), 'molverik-zip-'));
const names = readdirSync(join(site, 'standin')).filter((name) => /\.(EXE|QRD|PUH)$/.test(name));
const folder = join(work, 'Molverik');
mkdirSync(folder);
for (const name of names) copyFileSync(join(site, 'standin', name), join(folder, name.toLowerCase()));
writeFileSync(join(folder, 'lueminut.txt'), 'ei pelin tiedosto\n');
const zip = (out, script) => {
  execFileSync('python3', ['-c', `import sys, zipfile, os\n${script}`, out, folder]);
  return out;
};
// The folder itself inside the zip, deflated, as an archiver makes it.
const good = zip(join(work, 'molverik.zip'), `
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(sys.argv[2])):
        z.write(os.path.join(sys.argv[2], name), 'games/molverik/' + name)`);
// Bytes in the middle of the music changed: its checksum no longer holds.
const damaged = join(work, 'vioittunut.zip');
{
  const bytes = readFileSync(good);
  const at = bytes.indexOf(Buffer.from('games/molverik/savelma.qrd')) + 40;
  for (let i = 0; i < 64; ++i) bytes[at + i] ^= 0x5A;
  writeFileSync(damaged, bytes);
}
// A "module" of 5 MB: more than any module the program reads.
const large = zip(join(work, 'suuri.zip'), `
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(sys.argv[2])):
        data = bytes(5 << 20) if name == 'savelma.qrd' else open(os.path.join(sys.argv[2], name), 'rb').read()
        z.writestr(name, data)`);

try {
  await withSite(site, checker, async ({ driver, screen }) => {
    const { page } = driver;
    const game = new Game(driver, screen, site);
    const pick = async (...paths) => (await page.$('#files-input')).uploadFile(...paths);
    const offered = () => page.$eval('#continue-mine', (node) => !node.hidden);

    for (const [zipFile, words] of [[damaged, 'damaged'], [large, 'too large']]) {
      await pick(zipFile);
      const message = await poll(30, `the message of the ${words} zip`, async () => {
        const text = await page.$eval('#message', (node) => (node.hidden ? '' : node.textContent));
        saw(text.trim());
        return text.includes(`The zip file is ${words}`) && text;
      });
      if (await offered()) fail(`the ${words} zip was kept`);
      if (await page.evaluate(() => window.molverikPage.runs) !== 0) fail(`the ${words} zip started the program`);
      console.log(`a ${words} zip: "${message.trim()}", nothing kept`);
    }

    // All 28 files at once in the multiple-file picker.
    await pick(...names.map((name) => join(site, 'standin', name)));
    await game.intro();
    if (await page.$eval('#message', (node) => !node.hidden)) fail('the message of the last zip still shows');
    await game.key(' ');
    await game.titleMenu();
    await game.key('q');
    await game.startScreen(1);
    console.log(`the ${names.length} files picked at once play`);

    // The zip of the folder: the game's files found in the sub-folder, in
    // lower case; the other file left out. Kept, and offered again.
    await pick(good);
    await game.intro(join(folder, 'zoppa_#1.exe'));
    await game.key(' ');
    await game.titleMenu();
    await game.key('q');
    await game.startScreen(2);
    const kept = await page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open('molverik-files', 1);
      request.onsuccess = () => {
        const get = request.result.transaction('files').objectStore('files').get('set');
        get.onsuccess = () => resolve(get.result.map((file) => file.name).sort());
      };
    }));
    if (kept.length !== names.length || kept.some((name) => !/\.(exe|qrd|puh)$/.test(name))) fail(`kept ${kept.join(', ')}`);
    if (!await offered()) fail('the zip\'s files are not offered again');
    console.log(`a zip of the folder plays; its ${kept.length} game files are kept`);
  });
} finally {
  rmSync(work, { recursive: true, force: true });
}
