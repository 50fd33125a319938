// The game's screens as the browser tests meet them, and input sent only when the program waits for it.
import { Buffer } from 'node:buffer';
import { join } from 'node:path';
import { colour, fail, highScores, pictureBox, pixelAt, poll, saw, titleMenu } from './browser.mjs';

// What the program waits for, as molverik_input_wait reports it.
export const waits = { none: 0, mouse: 1, key: 2, line: 3 };
const waitNames = Object.keys(waits);

export class Game {
  // boxed: pictures are looked for where the page shows them (a phone's
  // portrait layout puts them at the top), not in the screenshot's centre.
  constructor(driver, screen, site, { boxed = false } = {}) {
    this.driver = driver;
    this.screen = screen;
    this.site = site;
    this.boxed = boxed;
  }

  async picture(exe, share) {
    if (!this.boxed) return this.screen.picture(exe, share);
    const box = await this.driver.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas && canvas.getBoundingClientRect();
      return rect ? [rect.left, rect.top, rect.width, rect.height].map((v) => Math.round(v * devicePixelRatio)) : null;
    });
    if (!box) return false;
    return this.screen.check('picture', exe, String(share), ...box.map(String));
  }

  standin(name) {
    return join(this.site, 'standin', name);
  }

  state() {
    return this.driver.evaluate(() => {
      const { state, module } = window.molverikPage;
      return { state, wait: state === 'running' && module._molverik_input_wait ? module._molverik_input_wait() : 0 };
    });
  }

  // Until the program waits for `kind` (a key, the mouse, a line).
  async ready(kind, seconds = 60) {
    await poll(seconds, `the program to wait for ${kind}`, async () => {
      const { wait } = await this.state();
      saw(`waits for ${waitNames[wait]}`);
      return wait === waits[kind];
    });
  }

  // A key once the program waits for one.
  async key(name) {
    await this.ready('key');
    await this.driver.key(name);
  }

  async intro(exe = this.standin('ZOPPA_#1.EXE')) {
    await poll(60, 'the intro picture', () => this.picture(exe, 0.97));
    console.log(`  intro: ${this.screen.lastSeen}`);
  }

  // From the start screen: the stand-in set, its intro, a key, the title menu.
  // The program runs once its files are read and compiled, which a loaded
  // machine may take long over; a click that a just loaded page did not
  // take is made again.
  async playStandin() {
    await poll(120, 'the stand-in set to run', async () => {
      const state = await this.driver.evaluate(() => window.molverikPage && window.molverikPage.state);
      saw(`the page ${state}`);
      if (state === 'start') await this.driver.click('#play-standin');
      return state === 'running';
    });
    await this.intro();
    await this.key(' ');
    await this.titleMenu();
  }

  async titleMenu(seconds = 30) {
    await poll(seconds, 'the title menu', () => this.screen.colours(...titleMenu));
  }

  async map() {
    await poll(30, 'the map', () => this.picture(this.standin('MOLVERIK.EXE'), 0.95));
  }

  async rideScene() {
    await poll(40, 'the ride scene', () => this.picture(this.standin('ZOPPA_#2.EXE'), 0.85));
  }

  async startScreen(runs) {
    await poll(30, 'the start screen', () => this.driver.evaluate((n) => {
      const status = window.molverikPage;
      return status.runs === n && status.state === 'start' && !document.getElementById('start').hidden;
    }, runs));
  }

  async farewell() {
    await poll(20, 'the farewell', () => this.screen.colours(`${colour.lightGrey}:300`, `${colour.magenta}:-50`));
  }

  // A click on the picture's pixel (x, y) in the answer window: the mouse
  // moves there, the button is held until the ride scene shows (the answer
  // window takes a held button as a click), and the emulated mouse is where
  // the click was meant to land. Returns the mouse position the game saw.
  async clickOnMap(x, y) {
    await this.ready('mouse');
    const box = await pictureBox(this.driver);
    const point = pixelAt(box, x, y);
    await this.driver.mouseMove(point.x, point.y);
    await this.driver.mouseDown();
    await this.rideScene();
    const seen = await this.driver.evaluate(() => window.molverikPage.module._molverik_mouse_position());
    await this.driver.mouseUp();
    return { x: Math.floor(seen / 1000), y: seen % 1000 };
  }

  // The ride scene ends at a key; the verdict follows and the map comes back.
  async endRide() {
    await this.key(' ');
    await this.map();
  }

  // From the title menu (or a game's map) a game ended at its answer window
  // (Esc), to its score: returns 'line' when the program then asks for a
  // name (the game entered the table), 'key' when it waits for a key.
  async escapeToScore({ fromMap = false } = {}) {
    if (!fromMap) {
      await this.key('1');
      await this.map();
    }
    await this.ready('mouse');
    await this.driver.key('Escape');
    await poll(40, 'the score screen', () => this.screen.colours(`${colour.lightGreen}:100`));
    return poll(40, 'the name prompt or the verdict', async () => {
      const { wait } = await this.state();
      return { 3: 'line', 2: 'key' }[wait];
    });
  }

  // To the name prompt of a game that the page's seed lets into the table.
  async toNamePrompt({ fromMap = false } = {}) {
    if (await this.escapeToScore({ fromMap }) !== 'line') fail('the game, seeded to enter the table, was kept out');
  }

  // A game that the page's seed keeps out of the table: it says so, shows
  // the table at its first key and the title menu at the next.
  async keptOutGame() {
    if (await this.escapeToScore() !== 'key') fail('the game, seeded to be kept out of the table, asked for a name');
    if (!await this.keptOut()) fail('the score screen of the game seeded to be kept out does not say so');
    await this.key(' ');
    await poll(20, 'the table', () => this.screen.colours(...highScores));
    await this.key(' ');
    await this.titleMenu();
  }

  // From now on, every call the page makes to focus the phone keyboard's
  // field, by the type of the event it is made in ('none' outside any):
  // WebKit on iOS opens the keyboard only for a focus made inside the event
  // of a tap or click. focusCalls() returns them.
  watchFocus() {
    return this.driver.evaluate(() => {
      window.focusCalls = [];
      const field = document.getElementById('keyboard-field');
      const focus = field.focus;
      field.focus = function (...args) {
        window.focusCalls.push(window.event ? window.event.type : 'none');
        return focus.apply(this, args);
      };
    });
  }

  focusCalls() {
    return this.driver.evaluate(() => window.focusCalls);
  }

  // The text screen's rows as strings (one byte a character, code page 437).
  textRows() {
    return this.driver.evaluate(() => {
      const { module } = window.molverikPage;
      const at = module._molverik_text_screen();
      return Array.from({ length: 25 }, (_, row) => {
        let line = '';
        for (let column = 0; column < 80; ++column) line += String.fromCharCode(module.HEAPU8[at + 2 * (row * 80 + column)]);
        return line;
      });
    });
  }

  // The high-score table as the text screen shows it: six names and scores
  // (names of ASCII letters only).
  async tableOnScreen() {
    const rows = await this.textRows();
    return rows.slice(8, 14).map((line) => ({ name: line.slice(26, 52).trim(), score: Number(line.slice(52).trim()) }));
  }

  // The score screen of a game whose draw kept it out of the table.
  async keptOut() {
    return (await this.textRows()).some((line) => line.includes('Valitettavasti et'));
  }

  // The stand-in set's table as the browser's store holds it, or null.
  async storedTable() {
    const bytes = await this.driver.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open('molverik-saved');
      request.onupgradeneeded = () => request.transaction.abort();
      request.onerror = () => resolve(null);
      request.onsuccess = () => {
        const db = request.result;
        const get = db.transaction('files').objectStore('files').get('/saved/standin/hiscore.qrd');
        get.onsuccess = () => resolve(get.result ? Array.from(get.result) : null);
        get.onerror = () => resolve(null);
        db.close();
      };
    }));
    return bytes && Buffer.from(bytes);
  }

  // On to the next answer window, whatever comes first: the end of a ride
  // scene, or the game's end (an empty name, the table) and a new game.
  async toAnswerWindow() {
    await poll(120, 'the next answer window', async () => {
      const { wait } = await this.state();
      if (wait === waits.mouse) return this.picture(this.standin('MOLVERIK.EXE'), 0.9);
      if (wait === waits.line) {
        await this.driver.key('Enter');
      } else if (wait === waits.key) {
        await this.driver.key(await this.screen.colours(...titleMenu) ? '1' : ' ');
      }
      return false;
    });
  }
}

// The hotel's region of the map in mouse units: x 506..622, y 8..62; the
// middle of it is the picture's pixel (282, 35).
export const hotel = { x: 282, y: 35, region: { x0: 506, y0: 8, x1: 622, y1: 62 } };
export const inHotel = ({ x, y }) => x > hotel.region.x0 && x < hotel.region.x1 && y > hotel.region.y0 && y < hotel.region.y1;

export function expectInHotel(position, what) {
  if (!inHotel(position)) fail(`${what}: the mouse is at (${position.x}, ${position.y}), not on the hotel`);
}
