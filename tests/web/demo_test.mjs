// A demo played back in the page (index.html?play=DEMO): at the game's pace, through its screens, to the game's end.
// Usage: node demo_test.mjs SITE_DIR GAME_E2E_CHECK RECORD_DEMO
// RECORD_DEMO (tests/demos/record_demo.cpp) records the story demo on the
// site's own stand-in set, which the page plays.
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { colour, fail, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker, recorder] = process.argv.slice(2);
if (!site || !checker || !recorder) fail('usage: node demo_test.mjs SITE_DIR GAME_E2E_CHECK RECORD_DEMO');

const demo = join(site, 'demo-test.dem');
execFileSync(recorder, [join(site, 'standin'), 'story', '1', demo], { stdio: ['ignore', 'inherit', 'ignore'] });
try {
  await withSite(site, checker, async ({ driver, screen, site: served }) => {
    const game = new Game(driver, screen, site);
    await driver.goto(`${served.url}index.html?play=demo-test.dem`);
    await driver.click('#play-standin');
    await game.intro();
    // No key is given: the demo's own ends the intro and picks the story.
    await game.titleMenu();
    await poll(30, 'the story', () => screen.colours(`${colour.lightBlue}:3000`, `${colour.magenta}:-50`));
    console.log('  the story, from the demo');
    const ended = await poll(60, 'the demo to end', () => driver.evaluate(() => {
      const page = window.molverikPage;
      return page.state === 'start' && page.exitStatus !== null && { status: page.exitStatus };
    }));
    if (ended.status !== 0) fail(`the playback ended with status ${ended.status}`);
    console.log('played back to the game\'s end: status 0');
  });
} finally {
  rmSync(demo, { force: true });
}
