// The whole game with fingers alone on an emulated phone (portrait, turned to landscape mid-game) or tablet: taps, gestures that are no taps, Back, the page out of sight, and the phone keyboard's input events, never a key or a mouse.
// Usage: node touch_test.mjs SITE_DIR GAME_E2E_CHECK phone|tablet [chromium|firefox]
import { Buffer } from 'node:buffer';
import { colour, fail, highScores, poll, saw, seedFor, sleep, titleMenu, withSite } from './browser.mjs';
import { Game, hotel, waits } from './game.mjs';

const [site, checker, device = 'phone', engine = 'chromium'] = process.argv.slice(2);
if (!site || !checker) fail('usage: node touch_test.mjs SITE_DIR GAME_E2E_CHECK phone|tablet [ENGINE]');
const touchDevice = { isMobile: true, hasTouch: true };
const portrait = device === 'phone'
  ? { width: 390, height: 844, deviceScaleFactor: 3, ...touchDevice }
  : { width: 1024, height: 1366, deviceScaleFactor: 2, ...touchDevice };
const landscape = { ...portrait, width: portrait.height, height: portrait.width };
const playerNameBytes = Buffer.from([...'Kuski '].map((c) => c.charCodeAt(0)).concat([132]));
// What a tap does now, as molverik_tap_hint tells.
const hints = { nothing: 0, click: 1, key: 2, menu: 3, line: 4, listen: 5, wait: 6 };
const hintName = (value) => Object.keys(hints).find((k) => hints[k] === value);
// The ride scene looks at the keys every 49 frames (0.7 s).
const rideLook = 49;
// The game by taps, the hotel tapped in every answer window, seeded for its
// rides and the score into the table. On the phone five rides, two of them
// to the hotel: the first two turn the phone, the ride scenes from the
// third on have three tries at a tap in their first 0.7 s (the first try has
// come 4 to 6 frames in, of the 47 it may take). The tablet, whose page is
// the same, plays three, none to the hotel.
const rides = device === 'phone' ? 5 : 3;
const seed = await seedFor(checker, `${'h'.repeat(rides)}+`);

// Relative luminance and contrast of CSS colours, as the accessibility guideline reckons them.
function contrastsInPage() {
  const channels = (css) => (css.match(/[\d.]+/g) || []).map(Number);
  const luminance = ([r, g, b]) => {
    const linear = (c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const background = (element) => {
    for (let node = element; node; node = node.parentElement) {
      const value = channels(getComputedStyle(node).backgroundColor);
      if (value.length === 3 || (value.length === 4 && value[3] > 0)) return value.slice(0, 3);
    }
    return [0, 0, 0];
  };
  const found = [];
  const walker = document.createTreeWalker(document.getElementById('start'), NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    const element = text.parentElement;
    if (!text.textContent.trim() || !element.getClientRects().length) continue;
    const fore = luminance(channels(getComputedStyle(element).color));
    const back = luminance(background(element));
    const ratio = (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
    found.push({ text: text.textContent.trim().slice(0, 30), ratio: Math.round(ratio * 100) / 100 });
  }
  return found;
}

await withSite(site, checker, async ({ driver, screen, site: served }) => {
  const { page } = driver;
  const game = new Game(driver, screen, site, { boxed: true });
  const tap = (x, y) => page.touchscreen.tap(x, y);
  const centreOf = (selector) => page.$eval(selector, (node) => {
    const rect = node.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2, h: rect.height };
  });
  const tapOn = async (selector) => {
    const box = await centreOf(selector);
    if (box.h < 44) fail(`${selector} is ${box.h} CSS pixels high, under a finger's 44`);
    await tap(box.x, box.y);
  };
  const layout = () => page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.left, y: rect.top, w: rect.width, h: rect.height, width: innerWidth, height: innerHeight, ratio: devicePixelRatio };
  });
  const program = (name) => page.evaluate((call) => {
    const { state, module } = window.molverikPage;
    return state === 'running' ? module[call]() : -1;
  }, name);
  const hint = () => program('_molverik_tap_hint');
  const frames = () => program('_molverik_frames');
  const waitHint = async (want) => poll(60, `a tap to ${hintName(want)}`, async () => {
    const now = await hint();
    saw(`hint ${now}`);
    return now === want;
  });

  // Everything the hint under the picture says, every call the page makes
  // to focus the keyboard's field (and inside which event), and the frame
  // and time of every touch's end: the tap counts there.
  await game.watchFocus();
  await page.evaluate(() => {
    window.hintsSeen = [];
    const hintText = document.getElementById('tap-hint');
    new MutationObserver(() => {
      if (!window.hintsSeen.includes(hintText.textContent)) window.hintsSeen.push(hintText.textContent);
    }).observe(hintText, { childList: true, characterData: true, subtree: true });
    window.lastTouchEnd = null;
    window.addEventListener('touchend', () => {
      const { state, module } = window.molverikPage;
      if (state === 'running') window.lastTouchEnd = { frame: module._molverik_frames(), time: performance.now() };
    }, true);
  });
  const lastTouchEnd = () => page.evaluate(() => window.lastTouchEnd);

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
  // The hint says something, all of it on the screen and none of it on the picture.
  const hintInSight = async (what) => {
    const seen = await poll(10, `the hint ${what}`, async () => {
      const now = await page.evaluate(() => {
        const rect = document.getElementById('tap-hint').getBoundingClientRect();
        const picture = document.getElementById('canvas').getBoundingClientRect();
        const overlaps = rect.left < picture.right && rect.right > picture.left && rect.top < picture.bottom && rect.bottom > picture.top;
        return { text: document.getElementById('tap-hint').textContent, rect: [rect.left, rect.top, rect.right, rect.bottom].map(Math.round), overlaps, width: innerWidth, height: innerHeight };
      });
      saw(JSON.stringify(now));
      const [left, top, right, bottom] = now.rect;
      return now.text && right > left && bottom > top && left >= 0 && top >= 0 && right <= now.width && bottom <= now.height && !now.overlaps && now;
    });
    console.log(`the hint ${what}: "${seen.text}" at ${JSON.stringify(seen.rect)} in ${seen.width}x${seen.height}`);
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

  // A gesture of one or two fingers, each a path of points moved along step
  // by step: in Chromium through one DevTools session (a new session answers
  // a move with "Must send a TouchStart first"), in Firefox as WebDriver
  // BiDi touch actions.
  const gesture = async (...paths) => {
    const steps = paths[0].length;
    if (engine === 'chromium') {
      const session = await page.createCDPSession();
      const points = (step, count) => paths.slice(0, count).map((path, id) => ({ x: path[step][0], y: path[step][1], id }));
      const send = (type, touchPoints) => session.send('Input.dispatchTouchEvent', { type, touchPoints });
      for (let count = 1; count <= paths.length; ++count) await send('touchStart', points(0, count));
      for (let step = 1; step < steps; ++step) await send('touchMove', points(step, paths.length));
      for (let count = paths.length - 1; count >= 0; --count) await send('touchEnd', points(steps - 1, count));
      await session.detach();
    } else {
      const fingers = [];
      for (const path of paths) fingers.push(await page.touchscreen.touchStart(...path[0]));
      for (let step = 1; step < steps; ++step) {
        for (const [i, finger] of fingers.entries()) await finger.move(...paths[i][step]);
      }
      for (const finger of fingers.reverse()) await finger.end();
    }
  };
  const line = (from, to, steps = 6) => Array.from({ length: steps + 1 }, (_, i) =>
    [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]);

  // The start screen: no sideways scrolling on the narrowest phone, no file
  // name broken inside, buttons a finger high, all its text readable.
  await page.setViewport({ ...portrait, width: 320, height: 568 });
  const narrow = await page.evaluate(() => document.documentElement.scrollWidth);
  if (narrow > 320) fail(`the start screen is ${narrow} CSS pixels wide on a 320 one`);
  const broken = await page.evaluate(() => [...document.querySelectorAll('#start code')]
    .filter((node) => node.getClientRects().length > 1).map((node) => node.textContent));
  if (broken.length) fail(`file names broken across lines: ${broken.join(', ')}`);
  await page.setViewport(portrait);
  const contrasts = await page.evaluate(contrastsInPage);
  const faint = contrasts.filter((c) => c.ratio < 4.5);
  if (faint.length) fail(`text under a contrast of 4.5:1 on the start screen: ${JSON.stringify(faint)}`);
  const coarse = await page.evaluate(() => document.body.classList.contains('touch'));
  console.log(`start screen: fits 320 CSS pixels (${narrow}), no name broken, ${contrasts.length} texts of contrast ` +
    `${Math.min(...contrasts.map((c) => c.ratio))}:1 or more; ${coarse ? 'a coarse pointer' : 'no coarse pointer before a touch'}`);

  // The stand-in set comes over a slow network, so that its loading lasts
  // three times as long as the page takes to look at what to say (0.1 s).
  served.delay = (path) => (path.startsWith('/standin/') ? 300 : 0);
  await tapOn('#play-standin');
  if (!await page.evaluate(() => document.body.classList.contains('touch'))) fail('no touch layout after a touch');

  // A tap while the intro speaks (6.3 s) is kept, as a key would be: the
  // title menu follows the voices with no other tap. The intro's first
  // frame is looked for in the page, not in a screenshot, to be in time.
  await poll(60, 'the intro\'s first frame', () => page.evaluate(() => {
    const { state, view } = window.molverikPage;
    return state === 'running' && view.frame.w === 320;
  }));
  const introWait = await game.state();
  if (introWait.wait !== waits.none) fail(`the intro waits for ${introWait.wait} before its voices end`);
  if (await hint() !== hints.key) fail(`the intro's hint is ${hintName(await hint())}, not a tap to go on`);
  await tapPicture();
  await waitHint(hints.wait);
  await game.titleMenu();
  console.log('a tap during the intro\'s voices: kept, and the title menu followed');

  const frameRate = await game.driver.evaluate(async () => {
    const { module } = window.molverikPage;
    const start = module._molverik_frames();
    const time = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 10000));
    return (module._molverik_frames() - start) * 10000 / (performance.now() - time);
  });
  console.log(`title menu: ${frameRate.toFixed(0)} frames in 10 s`);

  // Gestures on the title menu choose nothing: a swipe down from "1   ALOITA
  // PELI", two fingers spread on "3   SEE HISCORES" and pinched on "2
  // TAUSTATARINA". The page does not zoom, and the menu still waits 35
  // frames on.
  await waitHint(hints.menu);
  for (const [what, paths] of [
    ['a swipe down', async () => { const a = await rowAt(8); return [line([a.x, a.y], [a.x, a.y + 120])]; }],
    ['a spread', async () => { const a = await rowAt(12); return [line([a.x - 10, a.y], [a.x - 90, a.y]), line([a.x + 10, a.y], [a.x + 90, a.y])]; }],
    ['a pinch', async () => { const a = await rowAt(10); return [line([a.x - 90, a.y], [a.x - 10, a.y]), line([a.x + 90, a.y], [a.x + 10, a.y])]; }],
  ]) {
    await gesture(...await paths());
    const after = await frames();
    await poll(10, `35 frames after ${what}`, async () => (await frames()) >= after + 35);
    if (!await screen.colours(...titleMenu) || (await game.state()).wait !== waits.key) fail(`${what} chose something on the title menu`);
    const scale = await page.evaluate(() => (window.visualViewport ? visualViewport.scale : 1));
    if (scale !== 1) fail(`${what} zoomed the page to ${scale}`);
  }
  console.log('a swipe, a spread and a pinch on the title menu: nothing chosen, no zoom');

  // The Esc button (the menu takes no Esc) is not left highlighted, nor focused.
  const escLooks = () => page.$eval('#escape-button', (node) => {
    const style = getComputedStyle(node);
    return [style.backgroundColor, style.color, style.opacity, document.activeElement === node].join(' ');
  });
  const escBefore = await escLooks();
  await tapOn('#escape-button');
  await sleep(200);
  const escAfter = await escLooks();
  if (escAfter !== escBefore) fail(`the Esc button looks "${escAfter}" after its tap, "${escBefore}" before`);
  console.log('the Esc button looks as before after its tap');

  // The built-in table: "3   SEE HISCORES", then a tap anywhere.
  await waitHint(hints.menu);
  await tapRow(12);
  await poll(20, 'the high-score table', () => screen.colours(...highScores));
  const builtIn = await screen.keep('built-in-table');
  await waitHint(hints.key);
  await tapPicture();
  await game.titleMenu();

  // Back during a game keeps the player on the site: the page asks, the
  // game is held meanwhile, and "Keep playing" goes on.
  const backInGame = async () => {
    const url = page.url();
    await page.goBack();
    await poll(10, 'the question after Back', () => page.evaluate(() => !document.getElementById('leave-ask').hidden));
    if (page.url() !== url) fail(`Back went to ${page.url()}`);
    if (await program('_molverik_held') !== 1) fail('the game goes on while the page asks');
  };

  // The game by taps: "1" tapped on its line (low in the row), the hotel in
  // every answer window, the ride scene and the score's pages tapped on;
  // turned to landscape in the first ride and back in the second.
  let entered = false;
  let ridden = 0;
  let earlyTap = false;
  let lateTaps = 0;
  await waitHint(hints.menu);
  const { x, y } = await rowAt(8, 35);
  await tap(x, y + 4);
  await game.map();
  await fits('the map', game.standin('MOLVERIK.EXE'), 0.95);
  await backInGame();
  const held = await frames();
  await sleep(500);
  if (await frames() > held + 2) fail('the frames run on while the page asks');
  await tapOn('#keep-playing');
  await poll(10, 'the game to go on', async () => (await frames()) > held + 10);
  if (!await page.evaluate(() => history.state && history.state.molverik === 'game')) fail('no history entry for the next Back');
  console.log('Back during a game: the page asks, the game waits, and goes on');
  for (;;) {
    const now = await poll(90, 'the next thing to tap', async () => {
      const value = await hint();
      saw(`hint ${value}`);
      return [hints.click, hints.key, hints.menu, hints.line].includes(value) && value;
    });
    if (now === hints.click) {
      if (ridden === 0 && device === 'phone') {
        // Out of sight for 10 s in the answer window: the clock and the
        // sound stop; back in sight the same window waits for a tap to go
        // on, with the time it had left. (A phone's test is enough: the
        // tablet's page is the same.)
        await page.evaluate(() => {
          document.addEventListener('visibilitychange', () => {
            const { module } = window.molverikPage;
            window.whenHidden = { frames: module._molverik_frames(), mixed: module._molverik_mixed_frames() };
          }, { once: true });
        });
        const other = await driver.browser.newPage();
        await other.bringToFront();
        await poll(10, 'the page out of sight', () => page.evaluate(() => document.hidden));
        await sleep(10000);
        const before = await page.evaluate(() => window.whenHidden);
        const away = await page.evaluate(() => {
          const { module } = window.molverikPage;
          return { frames: module._molverik_frames(), mixed: module._molverik_mixed_frames() };
        });
        await page.bringToFront();
        await other.close();
        await poll(10, 'the page in sight', () => page.evaluate(() => !document.hidden));
        await poll(10, 'the word to tap to go on', () => page.evaluate(() => document.getElementById('tap-hint').textContent.startsWith('Napauta jatkaaksesi')));
        const shown = await frames();
        if (away.frames - before.frames > 2 || shown - before.frames > 2) {
          fail(`the clock ran on out of sight: frames ${before.frames}, ${away.frames} after 10 s, ${shown} back in sight`);
        }
        if (away.mixed - before.mixed > 4096) fail(`the sound played on out of sight: ${away.mixed - before.mixed} frames mixed`);
        if ((await game.state()).wait !== waits.mouse) fail('the answer window is gone after the page was out of sight');
        await tap(5, 5);
        await poll(10, 'the game to go on', async () => (await frames()) > shown + 5);
        if ((await game.state()).wait !== waits.mouse) fail('the tap that went on did more than go on');
        await poll(10, 'the sound to go on', () => page.evaluate((mixed) => window.molverikPage.module._molverik_mixed_frames() > mixed + 2205, away.mixed));
        console.log(`out of sight for 10 s in the answer window: frames ${before.frames} -> ${away.frames}, ` +
          `${away.mixed - before.mixed} sound frames mixed; back, a tap went on in the same window`);
      }
      const box = await layout();
      await tap(box.x + (hotel.x + 0.5) * box.w / 320, box.y + (hotel.y + 0.5) * box.h / 200);
      const click = await lastTouchEnd();
      ridden += 1;
      if (ridden >= 3 && !earlyTap && device === 'phone') {
        // A tap in the ride scene's first 0.7 s is kept, and the car stops
        // at the scene's first look at the keys, 49 frames in. (A tap that
        // a loaded machine makes too late is tried again at the next ride.)
        await page.evaluate(() => {
          const { module } = window.molverikPage;
          window.rideFrames = { waits: [], lastShown: null };
          const show = module.showFrame;
          module.showFrame = (...args) => {
            if (window.rideFrames) window.rideFrames.lastShown = { frame: module._molverik_frames(), time: performance.now() };
            return show(...args);
          };
          (function sample() {
            if (!window.rideFrames) return;
            window.rideFrames.waits.push(module._molverik_input_wait());
            requestAnimationFrame(sample);
          })();
        });
        await page.evaluate(() => new Promise((resolve, reject) => {
          const { module } = window.molverikPage;
          const until = performance.now() + 5000;
          (function look() {
            if (module._molverik_input_wait() === 0) {
              resolve();
            } else if (performance.now() > until) {
              reject(new Error('the ride scene never waited for nothing'));
            } else {
              setTimeout(look, 5);
            }
          })();
        }));
        await tapPicture();
        const early = await lastTouchEnd();
        await poll(30, 'the ride scene to take the tap', async () => ![hints.key, hints.wait].includes(await hint()));
        const ride = await page.evaluate(() => {
          const seen = window.rideFrames;
          window.rideFrames = null;
          return seen;
        });
        if (early.frame - click.frame >= rideLook - 2) {
          if (++lateTaps > 2) fail(`every tap came too late into the ride scene, the last ${early.frame - click.frame} frames in`);
          console.log(`a tap came ${early.frame - click.frame} frames into the ride scene: again at the next ride`);
          continue;
        }
        earlyTap = true;
        if (ride.waits.includes(waits.key)) fail('the ride scene waited for a key after an early tap');
        const stopped = ride.lastShown.frame - click.frame;
        if (stopped > rideLook + 3) fail(`the car stopped ${stopped} frames after the click, not at the first look`);
        console.log(`a tap ${early.frame - click.frame} frames into the ride scene: the car stopped ${stopped} frames ` +
          `after the click, ${ride.lastShown.frame - early.frame} frames and ${Math.round(ride.lastShown.time - early.time)} ms after the tap`);
        continue;
      }
      await game.rideScene();
      if (device !== 'phone') {
        // A tablet stays upright.
        if (ridden === 1) await hintInSight('in portrait');
      } else if (ridden === 1) {
        await page.setViewport(landscape);
        await fits('the ride scene in landscape', game.standin('ZOPPA_#2.EXE'), 0.85);
        await hintInSight('in landscape');
      } else if (ridden === 2) {
        await page.setViewport(portrait);
        await fits('the ride scene in portrait again', game.standin('ZOPPA_#2.EXE'), 0.85);
        await hintInSight('in portrait');
      }
      // The ride scene's end is waited for, so that the pages after the
      // game are the only text that a key to tap stands for below.
      await waitHint(hints.key);
      await tapPicture();
      await poll(30, 'the ride scene to take the tap', async () => ![hints.key, hints.wait].includes(await hint()));
    } else if (now === hints.line) {
      // The phone's keyboard opens only within a tap: its button at the
      // name prompt, whose tap focuses the field inside its own event.
      // Letters then come as input events after a keydown of 229, as a
      // phone keyboard sends them.
      if (await page.evaluate(() => document.activeElement.id === 'keyboard-field')) fail('the keyboard opened without a tap');
      await poll(10, 'the name button', () => page.evaluate(() => !document.getElementById('name-button').hidden));
      await tapOn('#name-button');
      await poll(10, 'the keyboard open', () => page.evaluate(() => document.activeElement.id === 'keyboard-field'));
      const calls = await game.focusCalls();
      if (!calls.length || calls.some((type) => !['click', 'touchend'].includes(type))) {
        fail(`the field was focused in ${JSON.stringify(calls)}, not only inside a tap's event`);
      }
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
      console.log(`${ridden} rides: the name entered the table (the field focused in ${calls.join(', ')}), and the keyboard closed`);
      await waitHint(hints.key);
      await tapPicture();
      break;
    } else {
      // Between the rides and the name prompt the game asks for nothing.
      fail(`after ${ridden} rides: ${await game.keptOut() ? 'the game was kept out of the table' : `a tap asked for (hint ${hintName(now)})`}, not the name prompt`);
    }
  }
  if (!entered) fail('the game did not enter the table');
  if (ridden !== rides) fail(`the game ended after ${ridden} rides, not ${rides}`);
  if (!earlyTap && device === 'phone') fail('no ride scene was tapped in its first 0.7 s');
  await game.titleMenu();

  // Stored as the program wrote it, "ä" as code page 437.
  await poll(20, 'the name in the stored table', async () => {
    const file = await game.storedTable();
    return file && file.includes(playerNameBytes);
  });

  // Each word the page gave beside the picture.
  const said = await page.evaluate(() => window.hintsSeen);
  for (const words of ['Ladataan… · Loading…', 'Kuuntele… · Listen…', 'Odota… · Wait…', 'Napauta jatkaaksesi · Tap to go on']) {
    if (!said.some((text) => text.startsWith(words))) fail(`the hint never said "${words}": ${JSON.stringify(said)}`);
  }

  // "2   TAUSTATARINA" tapped right of its text, the story, back by a tap.
  await waitHint(hints.menu);
  await tapRow(10, 60);
  await poll(20, 'the story', () => screen.colours(`${colour.lightBlue}:3000`, `${colour.magenta}:-50`));
  await waitHint(hints.key);
  await tapPicture();
  await game.titleMenu();
  console.log('the story, and back');

  if (engine === 'firefox') {
    // Back, and "Leave the game": the start screen, on the site.
    await backInGame();
    await tapOn('#leave-game');
    await game.startScreen(1);
    console.log('Back and "Leave the game": the start screen again');
  } else {
    // "4   QUIT": the farewell, then the start screen.
    await waitHint(hints.menu);
    await tapRow(14);
    await game.farewell();
    await game.startScreen(1);
    console.log('quit by a tap: the start screen again');
  }
}, { engine, viewport: portrait, query: `?seed=${seed}` });
