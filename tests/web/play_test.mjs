// The browser build played on the stand-in set in one engine: start screen, intro, sound, title menu, fullscreen, a ride (in Chromium; the other engines' clicks are ratio_test's), a high-score entry that outlives a reload, and the way back to the start screen.
// Usage: node play_test.mjs SITE_DIR GAME_E2E_CHECK chromium|firefox|webkit
import { Buffer } from 'node:buffer';
import { fail, highScores, poll, saw, seedFor, withSite } from './browser.mjs';
import { Game, expectInHotel, hotel } from './game.mjs';

const [site, checker, engine = 'chromium'] = process.argv.slice(2);
if (!site || !checker) fail('usage: node play_test.mjs SITE_DIR GAME_E2E_CHECK [ENGINE]');
// Typed into the high-score prompt, "ä" on the key where a Finnish keyboard
// has it: the code page 437 byte 132 in the file. No key of the name is a
// key of the title menu.
const playerNameBytes = Buffer.from([...'Kuski '].map((c) => c.charCodeAt(0)).concat([132]));

await withSite(site, checker, async ({ driver, screen }) => {
  const game = new Game(driver, screen, site);

  // The start screen with its two choices.
  const choices = await driver.evaluate(() => [...document.querySelectorAll('#start button:not([hidden]), #start label.button')]
    .map((node) => node.textContent.trim()));
  if (!choices.some((text) => text.includes('Play the stand-in set'))
      || !choices.some((text) => text.includes('Use my game files'))) {
    fail(`the start screen offers ${JSON.stringify(choices)}`);
  }
  console.log('start screen');

  await driver.click('#play-standin');
  await game.intro();

  // The sound plays: the page's audio context runs, at the game's device
  // rate where the browser makes it, and the program mixes frames as fast as
  // that context plays them.
  const measureAudio = () => driver.evaluate(async () => {
    const { audioContext, module } = window.molverikPage;
    const frames0 = module._molverik_mixed_frames();
    const time0 = audioContext.currentTime;
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return {
      state: audioContext.state,
      rate: audioContext.sampleRate,
      frames: module._molverik_mixed_frames() - frames0,
      seconds: audioContext.currentTime - time0,
      note: !document.getElementById('sound-note').hidden,
    };
  });
  // A loaded machine may starve the page's audio now and then, and the
  // frames of a starved stretch are never asked for; a program that mixes
  // at another rate misses it in every stretch.
  const keepsPace = ({ frames, seconds }) => seconds > 1 && Math.abs(frames / seconds - 22095) <= 22095 * 0.15;
  let audio = null;
  for (let stretch = 1; stretch <= 4 && !(audio && keepsPace(audio)); ++stretch) {
    audio = await measureAudio();
    console.log(`audio: ${audio.state} at ${audio.rate} Hz, ${audio.frames} frames mixed in ` +
      `${audio.seconds.toFixed(3)} s of audio time (${Math.round(audio.frames / audio.seconds)} a second)`);
    if (audio.state !== 'running') fail(`the audio context is ${audio.state}`);
    if (audio.note) fail('the page says that it has no sound while it plays');
  }
  if (engine !== 'webkit' && audio.rate !== 22095) fail(`the audio context runs at ${audio.rate} Hz, not the device's 22095`);
  if (!keepsPace(audio)) fail('the program does not mix at the device rate');

  await game.key(' ');
  await game.titleMenu();
  console.log('title menu');

  // F11 and Alt+Enter ask for fullscreen and leave it. Chromium grants it;
  // Firefox under automation refuses, WebKitGTK may do either. Whatever the
  // answer, the picture stays in the centred 4:3 box of the window, and no
  // refusal reaches the page as an error.
  const fullscreen = () => driver.evaluate(() => (document.fullscreenElement || document.webkitFullscreenElement || { id: 'none' }).id);
  const boxFits = async () => {
    const { box, width, height } = await driver.evaluate(() => {
      const rect = document.getElementById('canvas').getBoundingClientRect();
      return { box: [rect.left, rect.top, rect.width, rect.height], width: innerWidth, height: innerHeight };
    });
    const w = Math.min(width, height * 4 / 3);
    const h = w * 3 / 4;
    const fits = Math.abs(box[2] - w) <= 1 && Math.abs(box[3] - h) <= 1
      && Math.abs(box[0] - (width - w) / 2) <= 1 && Math.abs(box[1] - (height - h) / 2) <= 1;
    saw(`box ${box.map(Math.round).join(',')} in ${width}x${height}`);
    return fits;
  };
  await driver.key('F11');
  let granted = false;
  try {
    await poll(engine === 'chromium' ? 10 : 3, 'fullscreen after F11', async () => (await fullscreen()) === 'game');
    granted = true;
  } catch (error) {
    if (engine === 'chromium') throw error;
  }
  await poll(10, 'the picture in its box', boxFits);
  await game.titleMenu(10);
  if (granted) {
    await driver.keyDown('Alt');
    await driver.key('Enter');
    await driver.keyUp('Alt');
    await poll(10, 'a window again after Alt+Enter', async () => (await fullscreen()) === 'none');
    await poll(10, 'the picture in its box after fullscreen', boxFits);
  }
  await game.titleMenu();
  console.log(granted ? 'fullscreen and back' : 'fullscreen refused: the picture stays in its box');

  // The built-in table before any game, to tell it from the one after.
  await game.key('3');
  await poll(20, 'the high-score table', () => screen.colours(...highScores));
  const defaultTable = await screen.keep('default-table');
  await game.key(' ');
  await game.titleMenu();

  // One ride, in the first engine: a click on the hotel starts the ride
  // scene at once. The other engines' clicks land at every pixel ratio in
  // ratio_test, and their game here is ended at its first answer window.
  await game.key('1');
  await game.map();
  if (engine === 'chromium') {
    const seen = await game.clickOnMap(hotel.x, hotel.y);
    expectInHotel(seen, 'the click');
    console.log(`ride scene after a click at mouse (${seen.x}, ${seen.y})`);
    await game.endRide();
    console.log('verdict, and back on the map');
  }

  // Esc ends the game; the page's seed lets its score into the table.
  await game.toNamePrompt({ fromMap: true });
  console.log('Esc: the score, and the name prompt');
  await driver.type('Kuski ä');
  await driver.key('Enter');
  await poll(40, 'the table', () => screen.colours(...highScores));
  if (await screen.same(defaultTable, 100)) fail(`the table after the entry looks like the built-in one (${screen.lastSeen})`);
  const enteredTable = await screen.keep('entered-table');
  await game.key(' ');
  await game.titleMenu();

  // The table is in the browser's store once the program has written it,
  // with "ä" as code page 437.
  const stored = await poll(20, 'the high-score file in IndexedDB', async () => {
    const file = await game.storedTable();
    if (!file) return false;
    if (file.includes(playerNameBytes)) return file;
    saw(JSON.stringify(file.toString('latin1')));
    return false;
  });
  console.log(`high-score file stored: ${stored.length} bytes`);

  // The page reloaded and the stand-in set played again: its table, from
  // the title menu, is the one with the entry.
  const expectEnteredAfterReload = async (what) => {
    await driver.reload();
    await game.playStandin();
    await game.key('3');
    await poll(20, what, async () => (await screen.colours(...highScores)) && screen.same(enteredTable));
    console.log(`${what}: shown`);
    await game.key(' ');
    await game.titleMenu();
  };
  await expectEnteredAfterReload('the table with the entry after a reload');

  // A table kept by an earlier build, in its own database in Emscripten's
  // layout, is the one the next start shows.
  await driver.evaluate((bytes) => new Promise((resolve, reject) => {
    const gone = indexedDB.deleteDatabase('molverik-saved');
    gone.onerror = () => reject(gone.error);
    gone.onsuccess = () => {
      const request = indexedDB.open('/saved/standin', 21);
      request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const db = request.result;
        const files = db.transaction('FILE_DATA', 'readwrite');
        files.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o40777 }, '/saved/standin');
        files.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) },
          '/saved/standin/HISCORE.QRD');
        files.oncomplete = () => { db.close(); resolve(); };
        files.onerror = () => reject(files.error);
      };
    };
  }), Array.from(stored));
  await expectEnteredAfterReload('the table an earlier build kept');

  // The phone's keyboard opens only for a focus made within a tap or click
  // (WebKit on iOS opens it for no other): on the cheat page, which reads a
  // line, the page in its touch layout offers the button that opens it, and
  // the field is focused inside the button's own click. What is typed there
  // reaches the program.
  await game.key('9');
  await game.ready('line');
  await driver.evaluate(() => window.dispatchEvent(new Event('touchstart')));
  await game.watchFocus();
  await poll(10, 'the button to type a name', () => driver.evaluate(() => !document.getElementById('name-button').hidden
    && document.getElementById('name-button').getClientRects().length > 0));
  await driver.click('#name-button');
  await poll(10, 'the keyboard\'s field focused', () => driver.evaluate(() => document.activeElement.id === 'keyboard-field'));
  const focusCalls = await game.focusCalls();
  if (focusCalls.join() !== 'click') fail(`the field was focused in ${JSON.stringify(focusCalls)}, not in the button's click`);
  await driver.type('x');
  await driver.key('Enter');
  // The touch layout keeps room beside the picture: the screens are told
  // by their text from here on.
  const shows = (words) => poll(20, `"${words}" on the screen`, async () => (await game.textRows()).some((row) => row.includes(words)));
  await shows('ALOITA PELI');
  console.log('the cheat page: the field focused within the button\'s click, the line typed there');

  // "q": the farewell, then the page's start screen again.
  await game.key('q');
  await shows('Quombix on maailman paras!');
  await game.startScreen(1);
  const exitStatus = await driver.evaluate(() => window.molverikPage.exitStatus);
  if (exitStatus !== 0) fail(`the program ended with status ${exitStatus}`);
  console.log('back on the start screen, status 0');
}, { engine, query: `?seed=${await seedFor(checker, engine === 'chromium' ? 'he+' : 'e+')}` });
