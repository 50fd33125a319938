// The picture and the mouse at every pixel ratio and zoom, in one engine: the picture fills the centred box, a click on the hotel lands on it and starts the ride; out of sight nothing is drawn and the game is held until the next key.
// Usage: node ratio_test.mjs SITE_DIR GAME_E2E_CHECK chromium|firefox|webkit
import { fail, poll, sleep, withSite } from './browser.mjs';
import { Game, expectInHotel, hotel } from './game.mjs';

const [site, checker, engine = 'chromium'] = process.argv.slice(2);
if (!site || !checker) fail('usage: node ratio_test.mjs SITE_DIR GAME_E2E_CHECK [ENGINE]');

// WebKitGTK takes its ratio from GDK_SCALE when it starts; the others change
// it while the game runs, as moving a window to another screen does.
// Browser zoom at 150 % is a 960x720 window seen as 640x480 CSS pixels at
// a ratio of 1.5.
const cases = engine === 'webkit'
  ? [{ width: 960, height: 720, deviceScaleFactor: 2 }]
  : [1, 1.25, 1.5, 2, 3].map((ratio) => ({ width: 960, height: 720, deviceScaleFactor: ratio }))
    .concat(engine === 'chromium' ? [{ width: 640, height: 480, deviceScaleFactor: 1.5, zoom: true }] : []);
const scale = cases[0].deviceScaleFactor;

await withSite(site, checker, async ({ driver, screen }) => {
  const game = new Game(driver, screen, site);
  await game.playStandin();
  await game.key('1');
  await game.toAnswerWindow();

  let hidden = false;
  for (const viewport of cases) {
    const what = viewport.zoom ? 'zoom 150 %' : `pixel ratio ${viewport.deviceScaleFactor}`;
    if (engine !== 'webkit') await driver.setViewport(viewport);
    const ratio = await driver.evaluate(() => window.devicePixelRatio);
    if (ratio !== viewport.deviceScaleFactor) fail(`${what}: the page sees a ratio of ${ratio}`);
    await poll(20, `the map at ${what}`, () => screen.picture(game.standin('MOLVERIK.EXE'), 0.95));
    // Sharp: the picture's canvas holds at least a device pixel for each of
    // the box's. Its own size is the page's to tell where a worker draws it.
    const backing = await driver.evaluate(() => {
      const rect = document.getElementById('picture').getBoundingClientRect();
      const { w, h } = window.molverikPage.view.backing;
      return { w, h, needW: rect.width * devicePixelRatio, needH: rect.height * devicePixelRatio };
    });
    if (backing.w < backing.needW - 1 || backing.h < backing.needH - 1) fail(`${what}: a canvas of ${backing.w}x${backing.h} for a box of ${backing.needW}x${backing.needH} device pixels`);
    const share = screen.lastSeen;
    const seen = await game.clickOnMap(hotel.x, hotel.y);
    expectInHotel(seen, what);
    console.log(`${what}: ${share}; a click on the hotel at mouse (${seen.x}, ${seen.y}) starts the ride`);

    // Once, in the ride scene (a new frame every frame): out of sight no
    // frame is drawn, and the game's clock and its sound stop; in sight
    // again the frame is drawn and the game waits for a key to go on.
    if (!hidden && engine !== 'webkit') {
      hidden = true;
      const counts = () => driver.evaluate(() => {
        const { module, view } = window.molverikPage;
        return { frames: module._molverik_frames(), shown: view.shown, mixed: module._molverik_mixed_frames() };
      });
      await driver.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const before = await counts();
      await sleep(1000);
      const after = await counts();
      if (after.shown !== before.shown) fail(`out of sight, ${after.shown - before.shown} frames were drawn`);
      if (after.frames - before.frames > 2) fail(`out of sight, the game ran ${after.frames - before.frames} frames in a second`);
      if (after.mixed - before.mixed > 4096) fail(`out of sight, ${after.mixed - before.mixed} sound frames were mixed`);
      await driver.evaluate(() => {
        delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await poll(10, 'the frame drawn again in sight', async () => (await counts()).shown > after.shown);
      if ((await counts()).frames - before.frames > 2) fail('in sight again, the game went on before a key');
      await driver.key('Shift');
      await poll(10, 'the game to go on after a key', async () => (await counts()).frames > after.frames + 35);
      console.log(`out of sight: ${after.frames - before.frames} frames and ${after.mixed - before.mixed} ` +
        'sound frames in a second, none drawn; drawn again in sight, and on at a key');
    }
    await game.toAnswerWindow();
  }
}, { engine, scale, viewport: { width: 960, height: 720, deviceScaleFactor: scale } });
