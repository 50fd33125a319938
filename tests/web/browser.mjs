// What the browser tests share: the site on 127.0.0.1, the three engines behind one driver, polling, and screenshots checked by our own checker.
import { execFile, spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createNetServer } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

const run = promisify(execFile);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
};

// A static server for the site folder on a free port of 127.0.0.1. The
// folder it serves can be changed (a new build) and the server stopped and
// started again on the same port (the network gone and back); delay(path),
// when set, holds the answer for that many milliseconds (a slow network).
export async function serveSite(site) {
  const served = { site, delay: null };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const ms = served.delay ? served.delay(path) : 0;
    if (ms > 0) setTimeout(() => answer(path, response), ms);
    else answer(path, response);
  });
  const answer = (path, response) => {
    let file = join(served.site, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  };
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  served.server = server;
  served.url = `http://127.0.0.1:${port}/`;
  served.stop = () => new Promise((resolve) => {
    server.close(() => resolve());
    server.closeAllConnections();
  });
  served.start = () => new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return served;
}

export function fail(message) {
  throw new Error(message);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the last check saw, for the message of a poll that times out.
let lastSeen = '';
export function saw(text) {
  lastSeen = text;
}

// poll(seconds, what, check): check() until it returns a true value, which
// poll returns. A slow machine gets more time, never a different check.
const slowness = Number(process.env.MOLVERIK_WEB_SLOWNESS || 1);
export async function poll(seconds, what, check) {
  const deadline = Date.now() + seconds * 1000 * slowness;
  lastSeen = '';
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) fail(`timed out waiting for ${what} (last seen: ${lastSeen || 'nothing'})`);
    await sleep(100);
  }
}

const freePort = () => new Promise((resolve) => {
  const server = createNetServer();
  server.listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

// A process of ours, ended with the test.
function start(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
  let stderr = '';
  child.stderr.on('data', (data) => { stderr += data; });
  child.output = () => stderr;
  return child;
}

async function stop(child) {
  if (!child || child.exitCode !== null) return;
  child.kill('SIGTERM');
  await Promise.race([new Promise((resolve) => child.once('exit', resolve)), sleep(3000)]);
  if (child.exitCode === null) child.kill('SIGKILL');
}

// An X server of our own for WebKitGTK, on a display number it picks.
async function startXvfb() {
  const dir = mkdtempSync(join(tmpdir(), 'molverik-x-'));
  const file = join(dir, 'display');
  writeFileSync(file, '');
  const child = spawn('/bin/sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"${file}"`],
    { stdio: 'ignore' });
  const display = await poll(20, 'Xvfb', () => readFileSync(file, 'utf8').trim());
  return { display: `:${display}`, close: async () => { await stop(child); rmSync(dir, { recursive: true, force: true }); } };
}

// A PulseAudio server with one null sink, so that Firefox and WebKitGTK
// have a sound device to start their audio with on a machine without one.
export async function startPulse() {
  const dir = mkdtempSync(join(tmpdir(), 'molverik-pulse-'));
  const socket = join(dir, 'native');
  const child = start('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '--disallow-exit', '-n',
    '--use-pid-file=no', '--system=no', '--disable-shm',
    '--load=module-null-sink sink_name=molverik rate=44100',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir } });
  await poll(20, 'PulseAudio', () => {
    if (child.exitCode !== null) fail(`PulseAudio ended: ${child.output()}`);
    try {
      return statSync(socket).isSocket();
    } catch {
      return false;
    }
  });
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    close: async () => { await stop(child); rmSync(dir, { recursive: true, force: true }); },
  };
}

// --- The engines. Each gives a driver with the same few operations.
const chromiumArgs = ['--no-sandbox', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader'];

// Puppeteer's page, in Chromium (CDP) or Firefox (WebDriver BiDi).
export class PuppeteerDriver {
  constructor(engine, browser, page) {
    this.engine = engine;
    this.browser = browser;
    this.page = page;
    this.errors = [];
  }

  async open(url, viewport) {
    const page = this.page;
    page.on('console', (message) => console.log(`  ${this.engine}:`, message.text()));
    page.on('pageerror', (error) => {
      console.log(`  ${this.engine} page error:`, error.message, error.stack || '');
      this.errors.push(error.message);
    });
    await page.setViewport(viewport);
    await page.goto(url, { waitUntil: 'load' });
  }

  // The site in another window of the same browser, with its own driver:
  // a window's page stays in sight where a second tab would hide the first.
  async newWindow(url, viewport = { width: 960, height: 720, deviceScaleFactor: 1 }) {
    const driver = new PuppeteerDriver(this.engine, this.browser, await this.browser.newPage({ type: 'window' }));
    await driver.open(url, viewport);
    return driver;
  }

  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  reload() { return this.page.reload({ waitUntil: 'load' }); }
  goto(url) { return this.page.goto(url, { waitUntil: 'load' }); }
  click(selector) { return this.page.click(selector); }
  screenshot(path) { return this.page.screenshot({ path }); }
  setViewport(viewport) { return this.page.setViewport(viewport); }

  // Key names as puppeteer's: ' ' for the space bar (BiDi knows no "Space").
  key(name) { return this.page.keyboard.press(name); }
  keyDown(name) { return this.page.keyboard.down(name); }
  keyUp(name) { return this.page.keyboard.up(name); }
  // Text, "ä" included, as a keyboard with that key types it.
  async type(text) {
    for (const char of text) {
      if (this.engine === 'chromium' && char === 'ä') {
        await this.page.keyboard.down('Quote', { text: 'ä' });
        await this.page.keyboard.up('Quote');
      } else {
        await this.page.keyboard.press(char);
      }
      await sleep(40);
    }
  }

  mouseMove(x, y) { return this.page.mouse.move(x, y); }
  mouseDown() { return this.page.mouse.down(); }
  mouseUp() { return this.page.mouse.up(); }
}

// selenium-webdriver's WebDriver classic, for WebKitGTK's MiniBrowser.
class SeleniumDriver {
  constructor(webdriver, driver) {
    this.engine = 'webkit';
    this.webdriver = webdriver;
    this.driver = driver;
    this.errors = [];
    this.pointer = { x: 0, y: 0 };
  }

  async open(url, viewport) {
    await this.setViewport(viewport);
    await this.goto(url);
  }

  // The page's errors are gathered by the page itself (WebDriver classic
  // has no event for them) and collected at every script call.
  async goto(url) {
    await this.driver.get(url);
    await this.driver.executeScript(() => {
      window.molverikErrors = [];
      window.addEventListener('error', (event) => window.molverikErrors.push(event.message));
      window.addEventListener('unhandledrejection', (event) => window.molverikErrors.push(String(event.reason)));
    });
  }

  async reload() {
    await this.goto(await this.driver.getCurrentUrl());
  }

  async evaluate(fn, ...args) {
    const result = await this.driver.executeScript(`return (async () => (${fn}).apply(null, arguments[0]))()`, args);
    const errors = await this.driver.executeScript('return (window.molverikErrors || []).splice(0)');
    for (const error of errors) {
      console.log('  webkit page error:', error);
      this.errors.push(error);
    }
    return result;
  }

  async click(selector) {
    await (await this.driver.findElement(this.webdriver.By.css(selector))).click();
  }

  // A screenshot shows the page only after it has painted.
  async screenshot(path) {
    await this.driver.executeScript('return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
    writeFileSync(path, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }

  // The window, sized so that its viewport has the CSS size asked for.
  async setViewport({ width, height }) {
    const window = this.driver.manage().window();
    await window.setRect({ width, height });
    const inner = await this.driver.executeScript('return [innerWidth, innerHeight]');
    const rect = await window.getRect();
    await window.setRect({ width: width + rect.width - inner[0], height: height + rect.height - inner[1] });
  }

  keyValue(name) {
    const { Key } = this.webdriver;
    return {
      ' ': ' ', Escape: Key.ESCAPE, Enter: Key.ENTER, F6: Key.F6, F9: Key.F9, F11: Key.F11, F12: Key.F12, Alt: Key.ALT,
    }[name] || name;
  }

  async key(name) {
    const value = this.keyValue(name);
    await this.driver.actions().keyDown(value).keyUp(value).perform();
  }

  async keyDown(name) { await this.driver.actions().keyDown(this.keyValue(name)).perform(); }
  async keyUp(name) { await this.driver.actions().keyUp(this.keyValue(name)).perform(); }

  async type(text) {
    for (const char of text) {
      await this.key(char);
      await sleep(40);
    }
  }

  async mouseMove(x, y) {
    this.pointer = { x: Math.round(x), y: Math.round(y) };
    await this.driver.actions().move({ x: this.pointer.x, y: this.pointer.y, origin: 'viewport' }).perform();
  }

  async mouseDown() { await this.driver.actions().press().perform(); }
  async mouseUp() { await this.driver.actions().release().perform(); }
}

// launch(engine, url, { viewport, scale, sound }): a fresh browser of the
// engine with one page open at the URL; Firefox without a sound device when
// sound is false. Everything it started is ended by close().
export async function launch(engine, url, { viewport = { width: 960, height: 720 }, scale = 1, sound = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), `molverik-${engine}-`));
  const cleanups = [() => rmSync(profile, { recursive: true, force: true })];
  const close = async () => {
    for (const cleanup of cleanups.reverse()) await cleanup();
  };
  try {
    let driver;
    if (engine === 'chromium' || engine === 'firefox') {
      let env = process.env;
      if (engine === 'firefox' && sound) {
        const pulse = await startPulse();
        cleanups.push(pulse.close);
        env = { ...process.env, ...pulse.env };
      } else if (engine === 'firefox') {
        env = { ...process.env, PULSE_SERVER: `unix:${join(profile, 'no-sound-device')}` };
      }
      const browser = await puppeteer.launch(engine === 'chromium'
        ? { executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
          args: [...chromiumArgs, '--window-size=960,720'] }
        : { browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
          userDataDir: profile, env,
          extraPrefsFirefox: { 'media.autoplay.default': 0, 'browser.shell.checkDefaultBrowser': false,
            // Touch events as a phone's Firefox has them, for the touch tests.
            'dom.w3c_touch_events.enabled': 1 } });
      cleanups.push(() => browser.close().catch(() => {}));
      const page = (await browser.pages())[0] || await browser.newPage();
      driver = new PuppeteerDriver(engine, browser, page);
    } else if (engine === 'webkit') {
      const webdriver = await import('selenium-webdriver');
      const x = await startXvfb();
      cleanups.push(x.close);
      const pulse = await startPulse();
      cleanups.push(pulse.close);
      const port = await freePort();
      const server = start('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
        env: { ...process.env, ...pulse.env, DISPLAY: x.display, GDK_SCALE: String(scale), HOME: profile },
      });
      cleanups.push(() => stop(server));
      const browserPath = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
      const session = await poll(30, 'WebKitWebDriver', async () => {
        try {
          return await new webdriver.Builder().usingServer(`http://127.0.0.1:${port}`)
            .withCapabilities({ browserName: 'MiniBrowser',
              'webkitgtk:browserOptions': { binary: browserPath, args: ['--automation'] } })
            .build();
        } catch (error) {
          saw(String(error));
          return null;
        }
      });
      cleanups.push(() => session.quit().catch(() => {}));
      driver = new SeleniumDriver(webdriver, session);
    } else {
      fail(`no engine "${engine}"`);
    }
    await driver.open(url, { ...viewport, deviceScaleFactor: viewport.deviceScaleFactor || 1 });
    return { driver, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// Screenshots and the checks of tests/e2e/game_e2e_check.cpp on them.
export class Screen {
  constructor(driver, checker) {
    this.driver = driver;
    this.checker = checker;
    this.dir = mkdtempSync(join(tmpdir(), 'molverik-shots-'));
    this.path = join(this.dir, 'shot.png');
    this.lastSeen = '';
  }

  async snap() {
    await this.driver.screenshot(this.path);
    return this.path;
  }

  async run(args) {
    try {
      const { stdout } = await run(this.checker, args);
      this.lastSeen = stdout.trim();
      saw(this.lastSeen);
      return true;
    } catch (error) {
      this.lastSeen = (error.stdout || String(error)).trim();
      saw(this.lastSeen);
      return false;
    }
  }

  async check(...args) {
    const shot = await this.snap();
    return this.run([args[0], shot, ...args.slice(1)]);
  }

  // The executable's picture fills at least `share` of the letterboxed screenshot.
  picture(exe, share) {
    return this.check('picture', exe, String(share));
  }

  // colours('FF55FF:1500', 'FFFF55:-50'): at least, or at most, so many
  // pixels; the least counts are those of a 960x720 picture, in proportion
  // to the picture's size in the screenshot.
  async colours(...specs) {
    const shot = await this.snap();
    const png = readFileSync(shot);
    const width = png.readUInt32BE(16);
    const height = png.readUInt32BE(20);
    const area = Math.min(width, Math.floor(height * 4 / 3)) * Math.min(height, Math.floor(width * 3 / 4));
    for (const spec of specs) {
      const [colour, count] = spec.split(':');
      const least = String(Math.ceil(Number(count) * Math.min(1, area / (960 * 720))));
      const ok = count.startsWith('-')
        ? await this.run(['nocolour', shot, colour, count.slice(1)])
        : await this.run(['colour', shot, colour, least]);
      if (!ok) return false;
    }
    return true;
  }

  pixel(x, y, colour) {
    return this.check('pixel', String(x), String(y), colour);
  }

  // The screen as it is now, kept under a name to compare later screens with.
  async keep(name) {
    const path = join(this.dir, `${name}.png`);
    copyFileSync(await this.snap(), path);
    return path;
  }

  // The screen looks as the kept one did: at most `differing` pixels differ.
  same(kept, differing = 20) {
    return this.check('same', kept, String(differing));
  }

  close() {
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// The seed under which one run of the program plays its games as planned,
// each as game-e2e-check seed reads it ("e+": Esc in the first answer
// window, and the score enters the table), for the page's ?seed=.
export async function seedFor(checker, ...games) {
  const { stdout } = await run(checker, ['seed', ...games]);
  return Number(stdout.trim());
}

// Serves the site, opens it in a fresh browser of the engine and runs
// body({ driver, screen, site }); everything is closed again however body ends.
// The page is opened with the query given (e.g. '?seed=5').
export async function withSite(siteDir, checker, body, { engine = 'chromium', viewport, scale, sound, query = '' } = {}) {
  const site = await serveSite(siteDir);
  let screen = null;
  let browser = null;
  try {
    browser = await launch(engine, site.url + query, { viewport, scale, sound });
    screen = new Screen(browser.driver, checker);
    await body({ driver: browser.driver, screen, site });
    if (browser.driver.errors.length) fail(`errors on the page: ${browser.driver.errors.join('; ')}`);
  } finally {
    if (screen) screen.close();
    if (browser) await browser.close();
    await site.stop();
  }
}

// The text-mode colours of the game's screens.
export const colour = {
  magenta: 'FF55FF', yellow: 'FFFF55', lightBlue: '5555FF', lightGreen: '55FF55', lightGrey: 'AAAAAA',
};
export const titleMenu = [`${colour.magenta}:1500`, `${colour.yellow}:200`];
export const highScores = [`${colour.lightBlue}:1000`, `${colour.magenta}:-50`, `${colour.yellow}:-50`];

// Where the page shows the picture, in CSS pixels of the viewport.
export function pictureBox(driver) {
  return driver.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.left, y: rect.top, w: rect.width, h: rect.height };
  });
}

// CSS position of the middle of a picture pixel (x 0..319, y 0..199).
export const pixelAt = (box, x, y) => ({ x: box.x + (x + 0.5) * box.w / 320, y: box.y + (y + 0.5) * box.h / 200 });
