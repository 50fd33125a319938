// The game without sound: Firefox on a machine without a sound device, and Chromium with a sound worklet whose node cannot be made; each time the game plays, and the page says that it is silent.
// Usage: node silent_test.mjs SITE_DIR GAME_E2E_CHECK
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fail, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node silent_test.mjs SITE_DIR GAME_E2E_CHECK');

// From the intro on: the note, then the title menu. Returns the note and
// what the page knows of its sound.
async function playSilent(siteDir, options) {
  let seen = null;
  await withSite(siteDir, checker, async ({ driver, screen }) => {
    const game = new Game(driver, screen, siteDir);
    await driver.click('#play-standin');
    await game.intro();
    const note = await poll(20, 'the note of no sound', () => driver.evaluate(() => {
      const node = document.getElementById('sound-note');
      return !node.hidden && node.textContent;
    }));
    const sound = await driver.evaluate(() => ({
      state: window.molverikPage.audioContext.state, failed: window.molverikPage.sound.failed,
    }));
    await game.key(' ');
    await game.titleMenu();
    seen = { note, ...sound };
  }, options);
  return seen;
}

const noDevice = await playSilent(site, { engine: 'firefox', sound: false });
if (noDevice.state === 'running') fail('the note shows while the sound runs');
console.log(`no sound device: audio ${noDevice.state}, "${noDevice.note}"; the game plays on`);

// The worklet loads, but registers its processor under another name: the
// page cannot make its node, which a browser may refuse just the same.
const broken = mkdtempSync(join(tmpdir(), 'molverik-silent-'));
try {
  cpSync(site, broken, { recursive: true });
  const worklet = join(broken, 'sound-worklet.js');
  const source = readFileSync(worklet, 'utf8');
  const renamed = source.replace("registerProcessor('molverik-sound'", "registerProcessor('another-sound'");
  if (renamed === source) fail('the worklet registers no processor named molverik-sound');
  writeFileSync(worklet, renamed);
  const noNode = await playSilent(broken, { engine: 'chromium' });
  if (!noNode.failed) fail(`the note shows, but the sound is not taken as failed (audio ${noNode.state})`);
  console.log(`no worklet node: "${noNode.note}"; the game plays on`);
} finally {
  rmSync(broken, { recursive: true, force: true });
}
