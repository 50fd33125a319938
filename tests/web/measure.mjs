// Figures of the browser build in headless Chromium: time to the first intro frame, frames and CPU in 10 s of the title menu.
// Usage: node measure.mjs SITE_DIR [RENDERER]   (not a test: it prints what it measured)
// RENDERER is an SDL render driver to try instead of the page's "software",
// such as "opengles2" (WebGL).
import { readFileSync, readdirSync } from 'node:fs';
import { fail, launchBrowser, poll, serveSite } from './browser.mjs';

const [site, renderer] = process.argv.slice(2);
if (!site) fail('usage: node measure.mjs SITE_DIR');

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

const { server, url } = await serveSite(site);
const { browser, close } = await launchBrowser();
try {
  const page = await browser.newPage();
  page.on("console", (message) => console.log("  page:", message.text()));
  page.on("pageerror", (error) => console.log("  page error:", error.message));
  await page.setViewport({ width: 960, height: 720 });
  // Every presented frame of SDL's software renderer is one putImageData.
  // The first intro frame is the first with colour in the middle of the
  // screen (the text screen before it is black but for the cursor).
  await page.evaluateOnNewDocument(() => {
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
    // With WebGL each frame starts with one clear (the letterbox bars).
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
      const clear = context.prototype.clear;
      context.prototype.clear = function (...args) {
        window.frameTimes.push(performance.now());
        window.webglFrames = (window.webglFrames || 0) + 1;
        if (window.firstIntroFrame === null) window.firstIntroFrame = performance.now();  // the first frame of any kind
        return clear.apply(this, args);
      };
    }
  });
  if (renderer) {
    // Emscripten runs the preRun list from its end: this one, put first, runs
    // after the page's own set-up and changes the driver.
    await page.evaluateOnNewDocument((driver) => {
      let factory;
      Object.defineProperty(window, 'createMolverik', {
        get: () => (args) => {
          args.preRun.unshift((module) => { module.ENV.SDL_RENDER_DRIVER = driver; });
          return factory(args);
        },
        set: (value) => { factory = value; },
      });
    }, renderer);
  }
  await page.goto(url, { waitUntil: 'load' });
  const loaded = await page.evaluate(() => performance.now());
  await page.click('#play-standin');
  const clicked = await page.evaluate(() => performance.now());
  const intro = await poll(60, 'the intro', () => page.evaluate(() => window.firstIntroFrame));
  console.log(`navigation to load: ${loaded.toFixed(0)} ms, to the click: ${clicked.toFixed(0)} ms, ` +
    `to the first intro frame: ${intro.toFixed(0)} ms (${(intro - clicked).toFixed(0)} ms after the click)`);

  // The intro speaks for about 6.3 s; a key then leads to the title menu.
  await new Promise((resolve) => setTimeout(resolve, 7000));
  await page.keyboard.press('Space');
  await new Promise((resolve) => setTimeout(resolve, 2000));

  const pid = browser.process().pid;
  const cpu0 = cpuSeconds(pid);
  const start = await page.evaluate(() => { window.frameTimes = []; return performance.now(); });
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const { times, end, webgl } = await page.evaluate(() =>
    ({ times: window.frameTimes, end: performance.now(), webgl: window.webglFrames || 0 }));
  if (webgl) console.log(`(drawn through WebGL: ${webgl} frames since the start)`);
  const cpu1 = cpuSeconds(pid);
  const seconds = (end - start) / 1000;
  const periods = times.slice(1).map((t, i) => t - times[i]);
  const mean = periods.reduce((a, b) => a + b, 0) / periods.length;
  const sd = Math.sqrt(periods.reduce((a, b) => a + (b - mean) ** 2, 0) / periods.length);
  console.log(`title menu: ${times.length} frames in ${seconds.toFixed(2)} s ` +
    `(${(times.length / seconds).toFixed(2)} a second), mean period ${mean.toFixed(3)} ms, sd ${sd.toFixed(3)} ms, ` +
    `longest ${Math.max(...periods).toFixed(1)} ms`);
  console.log(`browser CPU (all its processes): ${((cpu1 - cpu0) / seconds * 100).toFixed(0)}% of one core`);
} finally {
  await close();
  server.close();
}
