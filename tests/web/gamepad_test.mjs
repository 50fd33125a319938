// The whole game with a gamepad alone in a browser: the page's Gamepad API, as Emscripten's SDL reads it, given a pad of the test's own.
// Usage: node gamepad_test.mjs SITE_DIR GAME_E2E_CHECK [ENGINE]
import { fail, poll, saw, seedFor, titleMenu, withSite } from './browser.mjs';
import { Game, hotel, inHotel, waits } from './game.mjs';

const [site, checker, engine = 'chromium'] = process.argv.slice(2);
if (!site || !checker) fail('usage: node gamepad_test.mjs SITE_DIR GAME_E2E_CHECK [ENGINE]');

// A standard-mapping pad: buttons 0 A, 1 B, 2 X, 9 Start, 12..15 the d-pad;
// axes 0 and 1 the left stick. The browser's own pads are put aside for it.
function installPad() {
  const pad = {
    id: 'molverik test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.testPad = pad;
  window.setPad = ({ axes = [0, 0], buttons = [] }) => {
    pad.axes = [axes[0], axes[1], 0, 0];
    pad.buttons = pad.buttons.map((_, i) => {
      const down = buttons.includes(i);
      return { pressed: down, touched: down, value: down ? 1 : 0 };
    });
    pad.timestamp += 1;
  };
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad] });
}

const button = { a: 0, b: 1, x: 2, start: 9, up: 12, down: 13, left: 14, right: 15 };

await withSite(site, checker, async ({ driver, screen }) => {
  const game = new Game(driver, screen, site);
  await driver.evaluate(installPad);
  const setPad = (state) => driver.evaluate((s) => window.setPad(s), state);
  // A press and its release, each held until the game has gone three frames
  // on, reading the pad in each: a stalled page loses neither.
  const frames = () => driver.evaluate(() => window.molverikPage.module._molverik_frames());
  const holdForFrames = async () => {
    const from = await frames();
    await poll(10, 'the game to read the pad', async () => await frames() >= from + 3);
  };
  const press = async (name) => {
    await setPad({ buttons: [button[name]] });
    await holdForFrames();
    await setPad({});
    await holdForFrames();
  };
  const mouse = async () => {
    const seen = await driver.evaluate(() => window.molverikPage.module._molverik_mouse_position());
    return { x: Math.floor(seen / 1000), y: seen % 1000 };
  };
  const highlightShown = () => driver.evaluate(() => {
    const frame = document.getElementById('highlight');
    return Boolean(frame && !frame.hidden);
  });

  await poll(120, 'the stand-in set to run', async () => {
    const state = await driver.evaluate(() => window.molverikPage.state);
    if (state === 'start') await driver.click('#play-standin');
    return state === 'running';
  });
  await game.intro();
  await game.ready('key');
  await press('a');
  await game.titleMenu();
  await game.ready('key');
  await poll(10, 'the framed menu line', highlightShown);
  console.log('title menu, its first line framed');
  await press('a');
  await game.map();

  // The stick to the hotel: fully while far, gently near it, then A.
  await game.ready('mouse');
  const started = Date.now();
  await poll(20, 'the pointer on the hotel', async () => {
    const at = await mouse();
    saw(`pointer at (${at.x}, ${at.y})`);
    if (inHotel(at) && Math.abs(at.x - 2 * hotel.x) < 8 && Math.abs(at.y - hotel.y) < 4) {
      await setPad({});
      return true;
    }
    const push = (d, near) => (d === 0 ? 0 : Math.sign(d) * (Math.abs(d) > near ? 1 : 0.45));
    await setPad({ axes: [push(2 * hotel.x - at.x, 24), push(hotel.y - at.y, 8)] });
    return false;
  });
  console.log(`pointer on the hotel ${((Date.now() - started) / 1000).toFixed(2)} s after the answer window opened`);
  await setPad({ buttons: [button.a] });
  await game.rideScene();
  await setPad({});
  console.log('A clicked the hotel: the ride scene');

  // The ride scene ends at A; at the next answer window B is Esc.
  await poll(60, 'the next answer window', async () => {
    const { wait } = await game.state();
    if (wait === waits.key) await press('a');
    return wait === waits.mouse;
  });
  // B is Esc: the game ends, and the page's seed lets its score into the
  // table.
  const toTitleMenu = () => poll(30, 'the title menu', async () => {
    const { wait } = await game.state();
    if (wait !== waits.key) return false;
    if (await screen.colours(...titleMenu)) return true;
    await press('a');
    return false;
  });
  await game.ready('mouse');
  await press('b');
  await poll(40, 'the name prompt', async () => {
    const { wait } = await game.state();
    const rows = await game.textRows();
    if (wait === waits.key && rows.some((line) => line.includes('Valitettavasti'))) {
      fail('the seeded game was kept out of the table');
    }
    return wait === waits.line && rows.some((line) => line.includes('Annapa nimesi'));
  });
  console.log('B ended the game, which entered the table');
  // The letter picker: A types the picked "A", the d-pad right picks "B",
  // X erases it, and Start ends the name.
  await poll(10, 'the letter picker', () => driver.evaluate(() => {
    const note = document.getElementById('note');
    return Boolean(note && !note.hidden);
  }));
  for (const name of ['a', 'right', 'a', 'a', 'x', 'start']) await press(name);
  await poll(20, 'the table with the name', async () => (await game.tableOnScreen()).some((row) => row.name === 'AB'));
  console.log('the picker spelt "AB" into the table');
  await toTitleMenu();
  // Down to "4   QUIT" and A.
  for (let i = 0; i < 3; ++i) await press('down');
  await press('a');
  await game.farewell();
  await game.startScreen(1);
  console.log('the d-pad and A quit: the farewell and the start screen');
}, { engine, query: `?seed=${await seedFor(checker, 'he+')}` });
