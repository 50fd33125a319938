// Chromium made a browser without AudioWorklet and without OffscreenCanvas: the page says that the game is silent, draws the picture itself, and what it drew after a ride scene of changed parts is the program's frame, enlarged pixel for pixel.
// Usage: node fallback_test.mjs SITE_DIR GAME_E2E_CHECK
import { fail, poll, sleep, withSite } from './browser.mjs';
import { Game, hotel } from './game.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node fallback_test.mjs SITE_DIR GAME_E2E_CHECK');

await withSite(site, checker, async ({ driver, screen }) => {
  const { page } = driver;
  await page.evaluateOnNewDocument(() => {
    delete BaseAudioContext.prototype.audioWorklet;
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  });
  await driver.reload();
  const game = new Game(driver, screen, site);
  // The note of no sound, over the foot of the picture, may come before the
  // intro is seen: most of the picture is enough.
  await driver.click('#play-standin');
  await poll(60, 'the intro picture', () => game.picture(game.standin('ZOPPA_#1.EXE'), 0.9));
  await game.key(' ');
  await game.titleMenu();

  const note = await poll(10, 'the note of no sound', () => driver.evaluate(() => {
    const node = document.getElementById('sound-note');
    return !node.hidden && node.textContent;
  }));
  const sound = await driver.evaluate(() => window.molverikPage.module._molverik_mixed_frames());
  if (sound !== 0) fail(`${sound} sound frames mixed with nothing to play them`);
  console.log(`no AudioWorklet: "${note}", and nothing mixed`);
  if (await driver.evaluate(() => window.molverikPage.view.worker !== null)) fail('a worker draws without OffscreenCanvas');

  // The ride scene's car moves a few pixels a frame: a second of it is
  // dozens of frames each put and drawn only where it changed.
  await game.key('1');
  await game.map();
  await game.clickOnMap(hotel.x, hotel.y);
  const shown = () => driver.evaluate(() => window.molverikPage.view.shown);
  const before = await shown();
  await sleep(1000);
  const drawn = await shown() - before;
  if (drawn < 30) fail(`only ${drawn} frames of the ride scene drawn in a second`);

  // Out of sight the program sends nothing more: what the page holds is
  // then compared with the frame the program sent last.
  const differences = await driver.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
    const { module, view } = window.molverikPage;
    const { w: width, h: height } = view.frame;
    const sent = new Uint8Array(module.HEAPU8.buffer, module._molverik_shown_frame(), width * height * 4);
    const frame = view.drawing.frame.getContext('2d').getImageData(0, 0, width, height).data;
    const { width: w, height: h } = view.picture;
    const picture = view.picture.getContext('2d').getImageData(0, 0, w, h).data;
    let inFrame = 0;
    for (let i = 0; i < sent.length; ++i) if (frame[i] !== sent[i]) ++inFrame;
    // Each picture pixel is the frame pixel it lies in, the frame enlarged
    // by whole multiples.
    let inPicture = 0;
    const sx = w / width;
    const sy = h / height;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const from = (Math.floor(y / sy) * width + Math.floor(x / sx)) * 4;
        const to = (y * w + x) * 4;
        for (let c = 0; c < 4; ++c) if (picture[to + c] !== sent[from + c]) ++inPicture;
      }
    }
    return { width, height, w, h, inFrame, inPicture, whole: Number.isInteger(sx) && Number.isInteger(sy) };
  });
  const { width, height, w, h, inFrame, inPicture, whole } = differences;
  if (!whole) fail(`a picture of ${w}x${h} is no whole multiple of the frame's ${width}x${height}`);
  if (inFrame || inPicture) fail(`${inFrame} bytes of the frame and ${inPicture} of the picture differ from the program's`);
  console.log(`the page draws: after ${drawn} frames of the ride scene in a second, its ${width}x${height} frame and ` +
    `${w}x${h} picture are the program's, byte for byte`);
});
