// The browser build played in Chromium on the stand-in set: start screen, intro, sound, title menu, a ride, a high-score entry that outlives a reload, and the way back to the start screen.
// Usage: node play_test.mjs SITE_DIR GAME_E2E_CHECK
import { Buffer } from 'node:buffer';
import { join } from 'node:path';
import { canvasX, canvasY, colour, fail, highScores, poll, saw, titleMenu, withSite } from './browser.mjs';

const [site, checker] = process.argv.slice(2);
if (!site || !checker) fail('usage: node play_test.mjs SITE_DIR GAME_E2E_CHECK');
const standin = (name) => join(site, 'standin', name);
// Typed into the high-score prompt, "ä" on the key where a Finnish keyboard
// has it: the code page 437 byte 132 in the file. No key of the name is a
// key of the title menu.
const playerNameBytes = Buffer.from([...'Kuski '].map((c) => c.charCodeAt(0)).concat([132]));

await withSite(site, checker, async ({ page, screen }) => {
  const key = (name) => page.keyboard.press(name);

  // The start screen with its two choices.
  const choices = await page.$$eval('#start button:not([hidden]), #start label.button', (nodes) =>
    nodes.map((node) => node.textContent.trim()));
  if (!choices.some((text) => text.includes('Play the stand-in set'))
      || !choices.some((text) => text.includes('Use my game files'))) {
    fail(`the start screen offers ${JSON.stringify(choices)}`);
  }
  console.log('start screen');

  const intro = async () => {
    await poll(60, 'the intro picture', () => screen.picture(standin('ZOPPA_#1.EXE'), 0.97));
    console.log(`intro: ${screen.lastSeen}`);
  };
  const toTitleMenu = async () => {
    await key('Space');
    await poll(30, 'the title menu', () => screen.colours(...titleMenu));
  };

  await page.click('#play-standin');
  await intro();

  // The sound plays: the page's audio context runs at the game's device rate,
  // and the program mixes frames as fast as that context plays them.
  const audio = await page.evaluate(async () => {
    const { audioContext, module } = window.molverikPage;
    const frames0 = module._molverik_mixed_frames();
    const time0 = audioContext.currentTime;
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return {
      state: audioContext.state,
      rate: audioContext.sampleRate,
      frames: module._molverik_mixed_frames() - frames0,
      seconds: audioContext.currentTime - time0,
    };
  });
  const mixRate = audio.frames / audio.seconds;
  console.log(`audio: ${audio.state} at ${audio.rate} Hz, ${audio.frames} frames mixed in ` +
    `${audio.seconds.toFixed(3)} s of audio time (${Math.round(mixRate)} a second)`);
  if (audio.state !== 'running') fail(`the audio context is ${audio.state}`);
  if (audio.rate !== 22095) fail(`the audio context runs at ${audio.rate} Hz, not the device's 22095`);
  // A loaded machine may drop a buffer or two of the page's audio now and then.
  if (!(audio.seconds > 1) || Math.abs(mixRate - 22095) > 22095 * 0.15) {
    fail('the program does not mix at the device rate');
  }

  await toTitleMenu();
  console.log('title menu');

  // F11 and Alt+Enter switch the canvas to fullscreen and back. A browser
  // grants fullscreen only inside an input event, and the game takes the key
  // at its next frame, so the request waits for the key's release: keys are
  // held as a person holds them.
  const hold = async (name) => {
    await page.keyboard.down(name);
    await new Promise((resolve) => setTimeout(resolve, 150));
    await page.keyboard.up(name);
  };
  const fullscreen = (expected) => () => page.evaluate((id) =>
    (document.fullscreenElement ? document.fullscreenElement.id : 'none') === id, expected);
  await hold('F11');
  await poll(10, 'fullscreen after F11', fullscreen('canvas'));
  await page.keyboard.down('Alt');
  await hold('Enter');
  await page.keyboard.up('Alt');
  await poll(10, 'a window again after Alt+Enter', fullscreen('none'));
  await poll(20, 'the title menu after fullscreen', () => screen.colours(...titleMenu));
  console.log('fullscreen and back');

  // The built-in table before any game, to tell it from the one after.
  await key('3');
  await poll(20, 'the high-score table', () => screen.colours(...highScores));
  const defaultTable = await screen.bytes();
  await key('Space');
  await poll(20, 'the title menu after the table', () => screen.colours(...titleMenu));

  // One ride: the map with the pointer, a click on the hotel, the scene.
  await key('1');
  await poll(30, 'the map', () => screen.picture(standin('MOLVERIK.EXE'), 0.95));
  console.log(`map: ${screen.lastSeen}`);
  // The hotel's region: mouse x 506..622, y 8..62; its middle is pixel
  // (282, 35). The game puts the pointer at (0, 0) when the ride starts, so
  // the pointer moves by a pixel to and fro until it shows over the hotel:
  // the white inside of the arrow at (284, 40).
  let jiggle = 0;
  await poll(20, 'the pointer over the hotel', async () => {
    jiggle = 1 - jiggle;
    await page.mouse.move(canvasX(282) + jiggle, canvasY(35));
    return screen.pixel(canvasX(284), canvasY(40), 'FFFFFF');
  });
  // Held down: the answer window takes a held button as a click.
  await page.mouse.down();
  await poll(40, 'the ride scene', () => screen.picture(standin('ZOPPA_#2.EXE'), 0.85));
  console.log(`ride scene: ${screen.lastSeen}`);
  await page.mouse.up();
  await key('Space');
  await poll(40, 'the map after the verdict', () => screen.picture(standin('MOLVERIK.EXE'), 0.95));
  console.log('verdict, and back on the map');

  // Esc ends the game. Whether the score enters the table is the game's
  // draw: play again until it does. A game that does not take the name
  // shows the table at its first key and the title menu at the next.
  let entered = false;
  let enteredTable = null;
  for (let game = 1; game <= 12 && !entered; ++game) {
    if (game > 1) {
      await key('1');
      await poll(30, 'the map', () => screen.picture(standin('MOLVERIK.EXE'), 0.95));
    }
    await key('Escape');
    await poll(40, 'the score screen', () => screen.colours(`${colour.lightGreen}:100`));
    await page.keyboard.type('Kuski ', { delay: 40 });
    await page.keyboard.down('Quote', { text: 'ä' });
    await page.keyboard.up('Quote');
    await key('Enter');
    const next = await poll(40, 'the table or the title menu', async () => {
      if (await screen.colours(...titleMenu)) return 'menu';
      if (await screen.colours(...highScores)) return 'table';
      return false;
    });
    entered = next === 'table';
    console.log(`game ${game}: ${entered ? 'the name entered the table' : 'not in the table'}`);
    if (!entered) continue;
    enteredTable = await screen.bytes();
    if (enteredTable.equals(defaultTable)) fail('the table after the entry looks like the built-in one');
    await key('Space');
    await poll(20, 'the title menu after the table', () => screen.colours(...titleMenu));
  }
  if (!entered) fail('no game in twelve entered the table');

  // The table is in the set's own IndexedDB database once the program has
  // written it, with "ä" as code page 437.
  const stored = await poll(20, 'the high-score file in IndexedDB', async () => {
    const file = await page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open('/saved/standin');
      request.onerror = () => resolve(null);
      request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
        const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
        all.onsuccess = () => {
          const entry = all.result.find((value) => value.contents && value.contents.length);
          resolve(entry ? Array.from(entry.contents) : null);
        };
        all.onerror = () => resolve(null);
      };
    }));
    if (!file) return false;
    if (Buffer.from(file).includes(playerNameBytes)) return file;
    saw(JSON.stringify(Buffer.from(file).toString('latin1')));
    return false;
  });
  console.log(`high-score file stored: ${stored.length} bytes`);

  // After a reload the stand-in's table still holds the entry.
  await page.reload({ waitUntil: 'load' });
  await page.click('#play-standin');
  await intro();
  await toTitleMenu();
  await key('3');
  await poll(20, 'the table after the reload', async () =>
    (await screen.colours(...highScores)) && (await screen.bytes()).equals(enteredTable));
  console.log('the table holds the entry after a reload');
  await key('Space');
  await poll(20, 'the title menu', () => screen.colours(...titleMenu));

  // "q": the farewell, then the page's start screen again.
  await key('q');
  await poll(20, 'the farewell', () => screen.colours(`${colour.lightGrey}:300`, `${colour.magenta}:-50`));
  await poll(30, 'the start screen after the farewell', () => page.evaluate(() =>
    window.molverikPage.state === 'start' && !document.getElementById('start').hidden));
  const exitStatus = await page.evaluate(() => window.molverikPage.exitStatus);
  if (exitStatus !== 0) fail(`the program ended with status ${exitStatus}`);
  console.log('back on the start screen, status 0');
});
