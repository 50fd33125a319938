// The browser's picture against the desktop program's at 1280x720 and 1920x1080 in Chromium: the intro, the title menu and the map look the same.
// Usage: node desktop_compare_test.mjs SITE_DIR GAME_E2E_CHECK DESKTOP_SHOTS_DIR   (the shots of desktop_shots.sh)
import { join } from 'node:path';
import { fail, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker, desktop] = process.argv.slice(2);
if (!site || !checker || !desktop) fail('usage: node desktop_compare_test.mjs SITE_DIR GAME_E2E_CHECK DESKTOP_SHOTS_DIR');

// Both scale with a smoothing filter of their own in the last pass, so the
// edges of the enlarged pixels may differ by a little more than the
// checker's tolerance: at most one pixel in a hundred may.
const sizes = [[1280, 720], [1920, 1080]];
const allowed = ([width, height]) => Math.floor(width * height / 100);

for (const size of sizes) {
  const [width, height] = size;
  await withSite(site, checker, async ({ driver, screen }) => {
    const game = new Game(driver, screen, site);
    const same = async (name) => {
      const shot = join(desktop, `${name}-${width}x${height}.png`);
      await poll(20, `the ${name} as on the desktop at ${width}x${height}`, () => screen.same(shot, allowed(size)));
      console.log(`${name} at ${width}x${height}: ${screen.lastSeen} of ${width * height}`);
    };
    await driver.click('#play-standin');
    await game.intro();
    await same('intro');
    await game.key(' ');
    await game.titleMenu();
    await same('menu');
    await game.key('1');
    await game.map();
    await same('map');
  }, { viewport: { width, height } });
}
