// Figures of browser builds side by side in headless Chromium: site size, time to the first intro frame, frames and CPU in 10 s of the title menu at three window sizes, the picture and a click at five pixel ratios, frames and sound on an emulated phone at three CPU throttling rates, and on an emulated phone the time from a tap to the car stopping in the ride scene.
// Usage: [MEASURE=size,speed,ratio,phone,taps] [PHONE_RATES=1,4,6] [SHOTS=DIR] node measure.mjs GAME_E2E_CHECK NAME=SITE_DIR...
// (not a test: it prints what it measured; SHOTS keeps the phone's screens with their hint, portrait and landscape)
import { mkdirSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Screen, fail, launch, pictureBox, pixelAt, poll, serveSite, sleep } from './browser.mjs';
import { Game, hotel, waits } from './game.mjs';

const parts = (process.env.MEASURE || 'size,speed,ratio,phone').split(',');
const [checker, ...builds] = process.argv.slice(2);
if (!checker || !builds.length) fail('usage: node measure.mjs GAME_E2E_CHECK NAME=SITE_DIR...');
const sites = builds.map((arg) => {
  const [name, dir] = arg.split('=');
  return { name, dir };
});

// CPU seconds of a process and all its descendants, from /proc.
function cpuSeconds(rootPid) {
  const children = new Map();
  const times = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let ticks = 0;
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    ticks += times.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return ticks / 100;  // USER_HZ
}

function siteSize(dir) {
  let plain = 0;
  let gzip = 0;
  const walk = (path) => {
    for (const name of readdirSync(path)) {
      const file = join(path, name);
      if (statSync(file).isDirectory()) {
        walk(file);
      } else {
        const bytes = readFileSync(file);
        plain += bytes.length;
        gzip += gzipSync(bytes, { level: 9 }).length;
      }
    }
  };
  walk(dir);
  return { plain, gzip };
}

// The first intro frame is the first frame put into a canvas with colour in
// the middle of the screen (the text screen before it is black but for the
// cursor). The older build puts every frame; the newer one only new ones,
// and tells its frame count itself.
function watchFrames() {
  window.frameTimes = [];
  window.firstIntroFrame = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const now = performance.now();
    window.frameTimes.push(now);
    if (window.firstIntroFrame === null) {
      let lit = 0;
      for (let i = 1; i <= 5; ++i) {
        for (let j = 1; j <= 5; ++j) {
          const x = Math.floor(image.width * (0.25 + i / 12));
          const y = Math.floor(image.height * (0.25 + j / 12));
          const p = (y * image.width + x) * 4;
          if (image.data[p] + image.data[p + 1] + image.data[p + 2] > 0) ++lit;
        }
      }
      if (lit >= 3) window.firstIntroFrame = now;
    }
    return put.call(this, image, ...rest);
  };
}

const frames = (driver) => driver.evaluate(() => {
  const module = window.molverikPage.module;
  return module._molverik_frames ? module._molverik_frames() : window.frameTimes.length;
});

async function toTitleMenu(driver) {
  await poll(60, 'the intro', () => driver.evaluate(() => window.firstIntroFrame));
  // The intro speaks for about 6.3 s; a key then leads to the title menu.
  await sleep(7000);
  await driver.key(' ');
  await sleep(2000);
}

async function speed(site, width, height) {
  const served = await serveSite(site.dir);
  const { driver, close } = await launch('chromium', 'about:blank', { viewport: { width, height } });
  try {
    await driver.page.evaluateOnNewDocument(watchFrames);
    await driver.goto(served.url);
    const loaded = await driver.evaluate(() => performance.now());
    await driver.click('#play-standin');
    const clicked = await driver.evaluate(() => performance.now());
    await toTitleMenu(driver);
    const intro = await driver.evaluate(() => window.firstIntroFrame);
    const pid = driver.browser.process().pid;
    const cpu0 = cpuSeconds(pid);
    const frames0 = await frames(driver);
    const start = await driver.evaluate(() => performance.now());
    await sleep(10000);
    const frames1 = await frames(driver);
    const end = await driver.evaluate(() => performance.now());
    const cpu1 = cpuSeconds(pid);
    const seconds = (end - start) / 1000;
    return { loaded, intro: intro - clicked, frames: (frames1 - frames0) * 10 / seconds, cpu: (cpu1 - cpu0) / seconds * 100 };
  } finally {
    await close();
    await served.stop();
  }
}

// At a pixel ratio: how much of the intro picture is on the screen, and
// whether the game's pointer comes to the hotel where the mouse is and a
// press there starts the ride at once.
async function pixelRatio(site, ratio) {
  const served = await serveSite(site.dir);
  const { driver, close } = await launch('chromium', served.url, { viewport: { width: 960, height: 720, deviceScaleFactor: ratio } });
  const screen = new Screen(driver, checker);
  try {
    await driver.evaluate(watchFrames);
    await driver.click('#play-standin');
    await poll(60, 'the intro', () => driver.evaluate(() => window.firstIntroFrame));
    await sleep(1000);
    await screen.picture(join(site.dir, 'standin', 'ZOPPA_#1.EXE'), 0.97);
    const share = Number.parseFloat(screen.lastSeen);
    await sleep(6000);
    await driver.key(' ');
    await sleep(2000);
    await driver.key('1');
    // About as much of the map as there was of the intro.
    await poll(30, 'the map', () => screen.picture(join(site.dir, 'standin', 'MOLVERIK.EXE'), share * 0.5));
    const box = await pictureBox(driver);
    const point = pixelAt(box, hotel.x, hotel.y);
    const arrow = pixelAt(box, hotel.x + 2, hotel.y + 5);
    let lands = false;
    try {
      let jiggle = 0;
      await poll(15, 'the pointer over the hotel', async () => {
        jiggle = 1 - jiggle;
        await driver.mouseMove(point.x + jiggle, point.y);
        return screen.pixel(Math.round(arrow.x * ratio), Math.round(arrow.y * ratio), 'FFFFFF');
      });
      // The answer window opens after the voices; a held press counts there.
      await driver.mouseDown();
      await poll(20, 'the ride scene', () => screen.picture(join(site.dir, 'standin', 'ZOPPA_#2.EXE'), 0.85));
      lands = true;
    } catch {
      lands = false;
    }
    return { share, lands };
  } finally {
    screen.close();
    await close();
    await served.stop();
  }
}

// On a phone in portrait: rides whose scene is tapped 0.15 s in (twice) and
// 1 s in, each timed from the tap to the car's last move, in frames of the
// game's clock and in milliseconds. A tap the build does not take is made
// again 1 s later, as a player taps again when nothing happens.
async function rideTaps(site) {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const served = await serveSite(site.dir);
  const { driver, close } = await launch('chromium', served.url, { viewport: phone });
  const { page } = driver;
  const call = (name) => page.evaluate((n) => window.molverikPage.module[n](), name);
  const wait = () => call('_molverik_input_wait');
  const box = () => pictureBox(driver);
  // The frame's width as the page keeps it: a record now, a canvas in
  // builds from before the picture worker.
  const frameWidth = () => page.evaluate(() => {
    const { frame } = window.molverikPage.view;
    return frame.w ?? frame.width;
  });
  const tapAt = async (x, y) => {
    await page.touchscreen.tap(x, y);
    return page.evaluate(() => ({ frame: window.molverikPage.module._molverik_frames(), time: performance.now() }));
  };
  const tapMiddle = async () => {
    const b = await box();
    return tapAt(b.x + b.w / 2, b.y + b.h / 2);
  };
  const shot = async (name) => {
    if (!process.env.SHOTS) return;
    mkdirSync(process.env.SHOTS, { recursive: true });
    await driver.screenshot(join(process.env.SHOTS, `${site.name}-${name}.png`));
  };
  const results = [];
  try {
    const play = await page.$eval('#play-standin', (node) => {
      const rect = node.getBoundingClientRect();
      return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
    });
    await page.touchscreen.tap(play.x, play.y);
    await poll(60, 'the program', () => page.evaluate(() => window.molverikPage.state === 'running'));
    await poll(60, 'the intro to wait for a key', async () => (await wait()) === waits.key);
    await tapMiddle();
    await poll(20, 'the title menu', async () => (await wait()) === waits.key && (await frameWidth()) === 720);
    const b = await box();
    await page.touchscreen.tap(b.x + b.w / 2, b.y + 7.6 * b.h / 25);
    for (const [ride, tapAfter] of [[1, 10], [2, 10], [3, 70]]) {
      if (ride === 1) {
        await poll(20, 'the map', async () => (await frameWidth()) === 320);
        await sleep(1500);
        await shot('portrait-voices');
        await driver.setViewport({ ...phone, width: phone.height, height: phone.width });
        await sleep(500);
        await shot('landscape-voices');
      }
      await poll(30, 'the answer window', async () => (await wait()) === waits.mouse);
      if (ride === 1) {
        await shot('landscape-answer');
        await driver.setViewport(phone);
        await sleep(300);
        await shot('portrait-answer');
      }
      const map = await box();
      const click = await tapAt(map.x + (hotel.x + 0.5) * map.w / 320, map.y + (hotel.y + 0.5) * map.h / 200);
      await page.evaluate(() => {
        const { module } = window.molverikPage;
        window.lastShown = null;
        const show = module.molverikShow || module.showFrame;
        module.molverikShow = show;
        // Builds that gave the page every frame, changed or not, are timed
        // by the last frame that differed from the one before.
        let last = null;
        module.showFrame = (...args) => {
          const [bytes] = args;
          const pixels = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
          let changed = !last || last.length !== pixels.length;
          for (let i = 0; !changed && i < pixels.length; i++) changed = last[i] !== pixels[i];
          if (changed) {
            last = pixels.slice();
            window.lastShown = { frame: module._molverik_frames(), time: performance.now() };
          }
          return show(...args);
        };
      });
      await poll(5, 'the ride scene to run', async () => (await call('_molverik_frames')) >= click.frame + tapAfter);
      const first = await tapMiddle();
      let again = null;
      // The car has stopped when no frame has changed for 20 of the game's frames.
      const stop = await poll(10, 'the car to stop', async () => {
        const now = await page.evaluate(() => ({ frame: window.molverikPage.module._molverik_frames(), time: performance.now(), shown: window.lastShown }));
        if (!again && now.time - first.time > 1000 && now.shown.frame > first.frame + 5 && now.frame - now.shown.frame < 20) {
          again = await tapMiddle();
        }
        return now.shown && now.frame - now.shown.frame >= 20 && now.shown;
      });
      results.push({ ride, into: first.frame - click.frame, frames: stop.frame - first.frame, ms: stop.time - first.time, again: again && again.time - first.time });
    }
  } finally {
    await close();
    await served.stop();
  }
  return results;
}

// --- A phone: Chromium's phone emulation with its CPU slowed down as
// Lighthouse does for phones (4x a mid-range one, 6x a low-end one). In each
// of three scenes, 10 s at each rate: the game's frames, and how the sound
// kept up.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneRates = (process.env.PHONE_RATES || '1,4,6').split(',').map(Number);
const scenes = ['title menu', 'map, voices playing', 'ride scene'];

// Builds that play through SDL's ScriptProcessorNode: the time of each of
// its callbacks, whose gaps are the sound's dropouts.
function watchSoundCallbacks() {
  window.soundCallbacks = [];
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', { get: () => handler, set: (fn) => { handler = fn; } });
    node.addEventListener('audioprocess', (event) => {
      window.soundCallbacks.push(performance.now());
      if (handler) handler.call(node, event);
    });
    return node;
  };
}

// What the sound did since the last call: builds with the page's own sound
// device tell it themselves (status.sound, from the AudioWorklet); older
// builds by the gaps between SDL's callbacks.
const soundSince = (driver, mark) => driver.evaluate((since) => {
  const { sound } = window.molverikPage;
  if (sound && sound.counts) {
    const now = sound.counts();
    sound.resetLongest();
    return { worklet: true, ...now };
  }
  const times = window.soundCallbacks.filter((t) => t >= since);
  let gap = 0;
  for (let i = 1; i < times.length; ++i) gap = Math.max(gap, times[i] - times[i - 1]);
  if (times.length) gap = Math.max(gap, performance.now() - times[times.length - 1]);
  return { worklet: false, gap, callbacks: times.length };
}, mark);

// 10 s at a CPU throttling rate: frames per 10 s and the sound's figures.
async function throttled(driver, session, rate) {
  const frameCount = () => driver.evaluate(() => ({ frames: window.molverikPage.module._molverik_frames(), time: performance.now() }));
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  try {
    const start = await frameCount();
    const before = await soundSince(driver, start.time);
    await sleep(10000);
    const end = await frameCount();
    const after = await soundSince(driver, start.time);
    const figures = { frames: (end.frames - start.frames) * 10000 / (end.time - start.time) };
    if (after.worklet) {
      figures.sound = { gapMs: after.longestGapMs, dryMs: (after.missing - before.missing) / after.outputRate * 1000,
        longestDryMs: after.longestDryMs };
    } else {
      figures.sound = { gapMs: after.gap };
    }
    return figures;
  } finally {
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
}

// One game at one rate: the title menu, the map while the voices speak
// (the answer window lets its time run out), then the next ride's answer
// window, a click on the hotel and its ride scene, 10 s each. Everything
// between the scenes runs at full speed.
async function phoneScenes(site, rate) {
  const served = await serveSite(site.dir);
  const { driver, close } = await launch('chromium', 'about:blank', { viewport: phone });
  const screen = new Screen(driver, checker);
  try {
    await driver.page.evaluateOnNewDocument(watchSoundCallbacks);
    await driver.goto(served.url);
    const session = await driver.page.createCDPSession();
    const game = new Game(driver, screen, site.dir, { boxed: true });
    await game.playStandin();
    const figures = { 'title menu': await throttled(driver, session, rate) };
    await game.key('1');
    await game.map();
    figures['map, voices playing'] = await throttled(driver, session, rate);
    await game.toAnswerWindow();
    await game.clickOnMap(hotel.x, hotel.y);
    figures['ride scene'] = await throttled(driver, session, rate);
    return figures;
  } finally {
    screen.close();
    await close();
    await served.stop();
  }
}

function soundText({ gapMs, dryMs, longestDryMs }) {
  if (dryMs === undefined) return `longest callback gap ${gapMs.toFixed(0)} ms`;
  return `longest delivery gap ${gapMs.toFixed(0)} ms, dry ${dryMs.toFixed(0)} ms (longest ${longestDryMs.toFixed(0)} ms)`;
}

for (const site of parts.includes('size') ? sites : []) {
  const { plain, gzip } = siteSize(site.dir);
  console.log(`${site.name}: site ${(plain / 1024).toFixed(0)} KiB, gzip ${(gzip / 1024).toFixed(0)} KiB`);
}
for (const [width, height] of parts.includes('speed') ? [[1280, 720], [1920, 1080], [3840, 2160]] : []) {
  for (const site of sites) {
    const figures = await speed(site, width, height);
    console.log(`${site.name} ${width}x${height}: ${figures.frames.toFixed(0)} frames in 10 s, ` +
      `CPU ${figures.cpu.toFixed(0)}% of a core, first intro frame ${figures.intro.toFixed(0)} ms after the click`);
  }
}
for (const ratio of parts.includes('ratio') ? [1, 1.25, 1.5, 2, 3] : []) {
  for (const site of sites) {
    const { share, lands } = await pixelRatio(site, ratio);
    console.log(`${site.name} DPR ${ratio}: ${share.toFixed(3)} of the picture on screen, click ${lands ? 'lands' : 'does not land'}`);
  }
}
for (const site of parts.includes('taps') ? sites : []) {
  for (const { ride, into, frames: count, ms, again } of await rideTaps(site)) {
    console.log(`${site.name} ride ${ride}: a tap ${into} frames into the ride scene, the car stopped ${count} frames ` +
      `(${Math.round(ms)} ms) after it${again ? `, the first tap lost and tapped again ${Math.round(again)} ms after it` : ''}`);
  }
}
if (parts.includes('phone')) {
  const table = new Map();
  for (const rate of phoneRates) {
    for (const site of sites) {
      const figures = await phoneScenes(site, rate);
      for (const scene of scenes) table.set(`${site.name} ${scene} ${rate}`, figures[scene]);
      console.log(`${site.name} at ${rate}x: ` + scenes.map((scene) => `${scene} ${figures[scene].frames.toFixed(0)}`).join(', '));
    }
  }
  console.log(`\nphone ${phone.width}x${phone.height} at ratio ${phone.deviceScaleFactor}, 10 s in each scene: frames (701 is full speed); the sound`);
  const width = Math.max(...sites.map((site) => site.name.length));
  for (const scene of scenes) {
    for (const rate of phoneRates) {
      for (const site of sites) {
        const { frames, sound } = table.get(`${site.name} ${scene} ${rate}`);
        console.log(`${scene.padEnd(20)} ${`${rate}x`.padStart(3)}  ${site.name.padEnd(width)}  ${frames.toFixed(0).padStart(4)} frames  ${soundText(sound)}`);
      }
    }
  }
}
