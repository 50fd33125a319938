// The page and the program load in either order in Chromium: a start clicked before molverik.js has run waits for it and then plays, and a program that cannot be loaded gets the page's message, not a start that hangs.
// Usage: node load_order_test.mjs SITE_DIR GAME_E2E_CHECK
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fail, poll, saw, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node load_order_test.mjs SITE_DIR GAME_E2E_CHECK');
const standinCount = JSON.parse(readFileSync(join(site, 'standin', 'files.json'), 'utf8')).length;

await withSite(site, checker, async ({ driver, screen }) => {
  const { page } = driver;
  const game = new Game(driver, screen, site);
  const status = () => page.evaluate(() => {
    const { state, runs } = window.molverikPage || {};
    return { state, runs, program: typeof window.createMolverik };
  });
  const message = () => page.$eval('#message', (node) => (node.hidden ? '' : node.textContent));

  // molverik.js as the test wants it: held back until released, or missing.
  // The requests go to the server, not to the site's service worker.
  let program = 'held';
  let held = null;
  let standinLoaded = 0;
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.isInterceptResolutionHandled()) return;
    if (new URL(request.url()).pathname.endsWith('/molverik.js')) {
      if (program === 'held') {
        held = request;
        return;
      }
      if (program === 'missing') {
        request.respond({ status: 404, body: '' });
        return;
      }
    }
    request.continue();
  });
  page.on('requestfinished', (request) => {
    if (new URL(request.url()).pathname.includes('/standin/')) standinLoaded += 1;
  });

  // The program held back: the page's module has run, the click is taken
  // and the stand-in set read, and the page waits.
  await page.reload({ waitUntil: 'domcontentloaded' });
  await poll(30, 'molverik.js to be asked for', () => held);
  await poll(30, 'the click to be taken', async () => {
    const now = await status();
    saw(JSON.stringify(now));
    if (now.state === 'start') await driver.click('#play-standin');
    return now.state === 'loading';
  });
  await poll(30, 'the stand-in set to be read', () => standinLoaded >= standinCount + 1);
  const waiting = await status();
  if (waiting.state !== 'loading' || waiting.runs !== 0 || waiting.program !== 'undefined') {
    fail(`before the program came the page was ${JSON.stringify(waiting)}`);
  }
  if (await message()) fail(`the page said "${await message()}" while it waited for the program`);
  console.log('a start before the program: the page waits');

  program = 'served';
  held.continue();
  await poll(120, 'the game to run', async () => {
    const now = await status();
    saw(JSON.stringify(now));
    return now.state === 'running' && now.runs === 1;
  });
  await game.intro();
  console.log('the program came: the game plays');

  // The program missing: the window's load comes without it, and a start
  // says so and leaves the start screen as it was.
  program = 'missing';
  await driver.reload();
  const said = await poll(30, 'the message of the missing program', async () => {
    const now = await status();
    const text = await message();
    saw(`${JSON.stringify(now)} "${text}"`);
    if (!text && now.state === 'start') await driver.click('#play-standin');
    return text;
  });
  for (const words of ['Ohjelmaa ei voitu ladata', 'The program could not be loaded']) {
    if (!said.includes(words)) fail(`the message "${said}" does not say "${words}"`);
  }
  const after = await status();
  if (after.state !== 'start' || after.runs !== 0) fail(`after the message the page was ${JSON.stringify(after)}`);
  if (await page.$eval('#start', (node) => node.hidden)) fail('the start screen is hidden');
  console.log('no program: the page says so and stays on the start screen');
});
