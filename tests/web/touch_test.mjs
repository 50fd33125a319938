// The whole game with fingers alone on an emulated phone (portrait, turned to landscape mid-game) or tablet: taps and the phone keyboard's input events, never a key or a mouse.
// Usage: node touch_test.mjs SITE_DIR GAME_E2E_CHECK phone|tablet [chromium|firefox]
import { Buffer } from 'node:buffer';
import { colour, fail, highScores, poll, saw, sleep, titleMenu, withSite } from './browser.mjs';
import { Game, hotel } from './game.mjs';

const [site, checker, device = 'phone', engine = 'chromium'] = process.argv.slice(2);
if (!site || !checker) fail('usage: node touch_test.mjs SITE_DIR GAME_E2E_CHECK phone|tablet [ENGINE]');
const touchDevice = { isMobile: true, hasTouch: true };
const portrait = device === 'phone'
  ? { width: 390, height: 844, deviceScaleFactor: 3, ...touchDevice }
  : { width: 1024, height: 1366, deviceScaleFactor: 2, ...touchDevice };
const landscape = { ...portrait, width: portrait.height, height: portrait.width };
const playerNameBytes = Buffer.from([...'Kuski '].map((c) => c.charCodeAt(0)).concat([132]));
// What a tap does now, as molverik_tap_hint tells.
const hints = { nothing: 0, click: 1, key: 2, menu: 3, line: 4 };

await withSite(site, checker, async ({ driver, screen }) => {
  const { page } = driver;
  const game = new Game(driver, screen, site, { boxed: true });
  const tap = (x, y) => page.touchscreen.tap(x, y);
  const tapOn = async (selector) => {
    const box = await page.$eval(selector, (node) => {
      const rect = node.getBoundingClientRect();
      return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2, h: rect.height };
    });
    if (box.h < 44) fail(`${selector} is ${box.h} CSS pixels high, under a finger's 44`);
    await tap(box.x, box.y);
  };
  const layout = () => page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.left, y: rect.top, w: rect.width, h: rect.height, width: innerWidth, height: innerHeight, ratio: devicePixelRatio };
  });
  const hint = () => page.evaluate(() => {
    const { state, module } = window.molverikPage;
    return state === 'running' ? module._molverik_tap_hint() : -1;
  });
  const waitHint = async (want) => poll(60, `a tap to ${Object.keys(hints).find((k) => hints[k] === want)}`, async () => {
    const now = await hint();
    saw(`hint ${now}`);
    return now === want;
  });

  // The picture fills the width at the top (portrait) or the height
  // (landscape) within 2 CSS pixels, none of it off the screen, and it is
  // the picture: checked in the box where the page shows it.
  const fits = async (what, exe, share) => {
    const box = await poll(10, `${what} laid out`, async () => {
      const now = await layout();
      const across = now.height > now.width ? now.w : now.h;
      const full = now.height > now.width ? now.width : now.height;
      saw(JSON.stringify(now));
      const inside = now.x > -0.5 && now.y > -0.5 && now.x + now.w < now.width + 0.5 && now.y + now.h < now.height + 0.5;
      const top = now.height <= now.width || now.y < 0.5;
      return Math.abs(across - full) <= 2 && inside && top ? now : false;
    });
    const device = [box.x, box.y, box.w, box.h].map((v) => String(Math.round(v * box.ratio)));
    await poll(20, `${what} in its box`, () => screen.check('picture', exe, String(share), ...device));
    console.log(`${what}: a picture of ${Math.round(box.w)}x${Math.round(box.h)} CSS pixels at (${Math.round(box.x)}, ` +
      `${Math.round(box.y)}) in ${box.width}x${box.height}, a screenshot of ${box.width * box.ratio}x${box.height * box.ratio}; ` +
      `${screen.lastSeen}`);
  };
  // Where a text row (1-based) of the text screen is, in CSS pixels.
  const rowAt = async (row, column = 40) => {
    const box = await layout();
    return { x: box.x + (column - 0.5) * box.w / 80, y: box.y + (row - 0.5) * box.h / 25 };
  };
  const tapRow = async (row, column) => {
    const { x, y } = await rowAt(row, column);
    await tap(x, y);
  };
  const tapPicture = async () => {
    const box = await layout();
    await tap(box.x + box.w / 2, box.y + box.h / 2);
  };

  // The start screen: no sideways scrolling on the narrowest phone, and
  // buttons a finger high.
  await page.setViewport({ ...portrait, width: 320, height: 568 });
  const narrow = await page.evaluate(() => document.documentElement.scrollWidth);
  if (narrow > 320) fail(`the start screen is ${narrow} CSS pixels wide on a 320 one`);
  await page.setViewport(portrait);
  const coarse = await page.evaluate(() => document.body.classList.contains('touch'));
  console.log(`start screen: fits 320 CSS pixels (${narrow}); ${coarse ? 'a coarse pointer' : 'no coarse pointer before a touch'}`);

  await tapOn('#play-standin');
  if (!await page.evaluate(() => document.body.classList.contains('touch'))) fail('no touch layout after a touch');
  await game.intro();
  await fits('the intro', game.standin('ZOPPA_#1.EXE'), 0.97);
  await waitHint(hints.key);
  await tapPicture();
  await game.titleMenu();
  const frames = await game.driver.evaluate(async () => {
    const { module } = window.molverikPage;
    const start = module._molverik_frames();
    const time = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 10000));
    return (module._molverik_frames() - start) * 10000 / (performance.now() - time);
  });
  console.log(`title menu: ${frames.toFixed(0)} frames in 10 s`);

  // The built-in table: "3   SEE HISCORES", then a tap anywhere.
  await waitHint(hints.menu);
  await tapRow(12);
  await poll(20, 'the high-score table', () => screen.colours(...highScores));
  const builtIn = await screen.keep('built-in-table');
  await waitHint(hints.key);
  await tapPicture();
  await game.titleMenu();

  // Games by taps until one enters the table: "1" tapped on its line (low in
  // the row), the hotel in every answer window, the ride scene and the
  // score's pages tapped on; turned to landscape in the first game and back.
  // Each game enters by an even draw, so twenty games all kept out are a
  // chance of one in a million; each that is kept out must say so.
  let entered = false;
  let rides = 0;
  for (let round = 1; round <= 20 && !entered; ++round) {
    let keptOut = false;
    await waitHint(hints.menu);
    const { x, y } = await rowAt(8, 35);
    await tap(x, y + 4);
    await game.map();
    for (;;) {
      const now = await poll(90, 'the next thing to tap', async () => {
        const value = await hint();
        saw(`hint ${value}`);
        return value > 0 ? value : false;
      });
      if (now === hints.click) {
        const box = await layout();
        await tap(box.x + (hotel.x + 0.5) * box.w / 320, box.y + (hotel.y + 0.5) * box.h / 200);
        await game.rideScene();
        rides += 1;
        if (device !== 'phone') {
          // A tablet stays upright.
        } else if (rides === 1) {
          await page.setViewport(landscape);
          await fits('the ride scene in landscape', game.standin('ZOPPA_#2.EXE'), 0.85);
        } else if (rides === 2) {
          await page.setViewport(portrait);
          await fits('the ride scene in portrait again', game.standin('ZOPPA_#2.EXE'), 0.85);
        }
        // The ride scene waits for nothing until its first look at the keyboard.
        // Its end is waited for, so that the pages after the game are the
        // only text that a key to tap stands for below.
        await waitHint(hints.key);
        await tapPicture();
        await poll(30, 'the ride scene to take the tap', async () => (await hint()) !== hints.key);
      } else if (now === hints.line) {
        // The phone's keyboard: the field is focused, and letters come as
        // input events after a keydown of 229, as a phone keyboard sends them.
        await poll(10, 'the keyboard open', () => page.evaluate(() => document.activeElement.id === 'keyboard-field'));
        await page.evaluate(async (text) => {
          const field = document.getElementById('keyboard-field');
          for (const char of text) {
            field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Unidentified', keyCode: 229, bubbles: true }));
            field.value += char;
            field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: char, bubbles: true }));
            await new Promise((resolve) => setTimeout(resolve, 30));
          }
          field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 13, bubbles: true }));
        }, 'Kuski ä');
        await poll(20, 'the table', () => screen.colours(...highScores));
        if (await screen.same(builtIn, 100)) fail('the table after the entry looks like the built-in one');
        await poll(10, 'the keyboard closed', () => page.evaluate(() => document.activeElement.id !== 'keyboard-field'));
        entered = true;
        console.log(`game ${round}: the name entered the table, and the keyboard closed`);
        await waitHint(hints.key);
        await tapPicture();
        break;
      } else if (now === hints.key) {
        // Text pages after a game that did not enter the table.
        keptOut ||= await game.keptOut();
        await tapPicture();
        await sleep(300);
      } else if (now === hints.menu && await screen.colours(...titleMenu)) {
        if (!keptOut) fail(`game ${round}: back in the title menu without the name prompt or the verdict that keeps a game out of the table`);
        console.log(`game ${round}: not in the table`);
        break;
      }
    }
  }
  if (!entered) fail('no game in twenty entered the table');
  await game.titleMenu();

  // Stored as the program wrote it, "ä" as code page 437.
  await poll(20, 'the name in the stored table', async () => {
    const file = await game.storedTable();
    return file && file.includes(playerNameBytes);
  });

  // "2   TAUSTATARINA" tapped right of its text, the story, back by a tap.
  await waitHint(hints.menu);
  await tapRow(10, 60);
  await poll(20, 'the story', () => screen.colours(`${colour.lightBlue}:3000`, `${colour.magenta}:-50`));
  await waitHint(hints.key);
  await tapPicture();
  await game.titleMenu();
  console.log('the story, and back');

  // "4   QUIT": the farewell, then the start screen.
  await waitHint(hints.menu);
  await tapRow(14);
  await game.farewell();
  await game.startScreen(1);
  console.log('quit by a tap: the start screen again');
}, { engine, viewport: portrait });
