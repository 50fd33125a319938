// Firefox on a machine without a sound device: the game plays, and the page says that it is silent.
// Usage: node silent_test.mjs SITE_DIR GAME_E2E_CHECK
import { fail, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node silent_test.mjs SITE_DIR GAME_E2E_CHECK');

await withSite(site, checker, async ({ driver, screen }) => {
  const game = new Game(driver, screen, site);
  await driver.click('#play-standin');
  await game.intro();
  const note = await poll(20, 'the note of no sound', () => driver.evaluate(() => {
    const node = document.getElementById('sound-note');
    return !node.hidden && node.textContent;
  }));
  const state = await driver.evaluate(() => window.molverikPage.audioContext.state);
  if (state === 'running') fail('the note shows while the sound runs');
  console.log(`audio ${state}: "${note}"`);
  await game.key(' ');
  await game.titleMenu();
  console.log('the game plays on without sound');
}, { engine: 'firefox', sound: false });
