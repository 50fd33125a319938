// What the browser tests share: the site on 127.0.0.1, Debian's Chromium, polling, and screenshots checked by our own checker.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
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
  '.wasm': 'application/wasm',
};

// A static server for the site folder on a free port of 127.0.0.1.
export async function serveSite(site) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    let file = join(site, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Debian's Chromium, headless, with a profile of its own (a reload in the same
// browser keeps its IndexedDB). The network is closed here, so every
// background fetch of the browser is switched off.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'molverik-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic', '--disable-dev-shm-usage',
      // WebGL in software, for comparing SDL's renderers.
      '--enable-unsafe-swiftshader',
      '--window-size=960,720'],
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A page of 960x720, the desktop window's size, whose console goes to ours.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 720 });
  page.on('console', (message) => console.log('  page:', message.text()));
  page.on('pageerror', (error) => console.log('  page error:', error.message));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

export function fail(message) {
  throw new Error(message);
}

// What the last check saw, for the message of a poll that times out.
let lastSeen = '';
export function saw(text) {
  lastSeen = text;
}

// poll(seconds, what, check): check() until it returns a true value, which
// poll returns.
export async function poll(seconds, what, check) {
  const deadline = Date.now() + seconds * 1000;
  lastSeen = '';
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) fail(`timed out waiting for ${what} (last seen: ${lastSeen || 'nothing'})`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Screenshots and the checks of tests/e2e/game_e2e_check.cpp on them.
export class Screen {
  constructor(page, checker) {
    this.page = page;
    this.checker = checker;
    this.dir = mkdtempSync(join(tmpdir(), 'molverik-shots-'));
    this.lastSeen = '';
  }

  async snap() {
    const path = join(this.dir, 'shot.png');
    await this.page.screenshot({ path });
    return path;
  }

  async check(...args) {
    const shot = await this.snap();
    try {
      const { stdout } = await run(this.checker, [args[0], shot, ...args.slice(1)]);
      this.lastSeen = stdout.trim();
      saw(this.lastSeen);
      return true;
    } catch (error) {
      this.lastSeen = (error.stdout || String(error)).trim();
      saw(this.lastSeen);
      return false;
    }
  }

  // The executable's picture fills at least `share` of the letterboxed canvas.
  picture(exe, share) {
    return this.check('picture', exe, String(share));
  }

  // colours('FF55FF:1500', 'FFFF55:-50'): at least, or at most, so many pixels.
  async colours(...specs) {
    for (const spec of specs) {
      const [colour, count] = spec.split(':');
      const ok = count.startsWith('-')
        ? await this.check('nocolour', colour, count.slice(1))
        : await this.check('colour', colour, count);
      if (!ok) return false;
    }
    return true;
  }

  pixel(x, y, colour) {
    return this.check('pixel', String(x), String(y), colour);
  }

  // The screenshot's bytes, to compare two screens.
  async bytes() {
    return this.page.screenshot({ encoding: 'binary' });
  }

  close() {
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// Serves the site, opens it in a fresh browser and runs body({ browser,
// page, screen }); everything is closed again however body ends.
export async function withSite(site, checker, body) {
  const { server, url } = await serveSite(site);
  const { browser, close } = await launchBrowser();
  let screen = null;
  try {
    const page = await openPage(browser, url);
    screen = new Screen(page, checker);
    await body({ browser, page, screen });
  } finally {
    if (screen) screen.close();
    await close();
    server.close();
  }
}

// The text-mode colours of the game's screens.
export const colour = {
  magenta: 'FF55FF', yellow: 'FFFF55', lightBlue: '5555FF', lightGreen: '55FF55', lightGrey: 'AAAAAA',
};
export const titleMenu = [`${colour.magenta}:1500`, `${colour.yellow}:200`];
export const highScores = [`${colour.lightBlue}:1000`, `${colour.magenta}:-50`, `${colour.yellow}:-50`];

// Canvas coordinates of the middle of a picture column or row at 960x720.
export const canvasX = (column) => column * 3 + 1;
export const canvasY = (row) => Math.floor((row * 36 + 18) / 10);
