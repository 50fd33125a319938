// The site as an installed app in Chromium: installable, played once and then without a network, a new build taken whole at the next start, and fullscreen refused inside a frame without the picture leaving its box.
// Usage: node offline_test.mjs SITE_DIR GAME_E2E_CHECK MAKE_ICON
import { execFile } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { PuppeteerDriver, Screen, fail, poll, saw, sleep, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker, makeIcon] = process.argv.slice(2);
if (!site || !checker || !makeIcon) fail('usage: node offline_test.mjs SITE_DIR GAME_E2E_CHECK MAKE_ICON');
const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// A build after this one: the same site with a mark in the page's script
// and in the program's, and its own service worker.
const work = mkdtempSync(join(tmpdir(), 'molverik-offline-'));
const newSite = join(work, 'site');
cpSync(site, newSite, { recursive: true });
appendFileSync(join(newSite, 'page.js'), '\nwindow.molverikPageBuild = "new";\n');
appendFileSync(join(newSite, 'molverik.js'), '\nwindow.molverikProgramBuild = "new";\n');
await promisify(execFile)(join(root, 'tools', 'web-offline.sh'), [newSite, makeIcon]);

const builds = (page) => page.evaluate(() => [window.molverikPageBuild || 'old', window.molverikProgramBuild || 'old']);
const offlineReady = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.ready;
  return Boolean(registration.active) && navigator.serviceWorker.controller !== null;
});

try {
  await withSite(site, checker, async ({ driver, screen, site: served }) => {
    const { page, browser } = driver;

    // Installable: a manifest with its icons, and a service worker.
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    if (!manifest.url.endsWith('manifest.webmanifest') || (manifest.errors || []).length) {
      fail(`the manifest: ${JSON.stringify(manifest)}`);
    }
    await poll(30, 'the service worker', () => offlineReady(page).catch(() => false));

    // Played once, then the server is gone: a new tab plays the stand-in set.
    const game = new Game(driver, screen, site);
    await driver.reload();
    await game.playStandin();
    await game.key('q');
    await game.startScreen(1);
    await served.stop();
    const offline = new PuppeteerDriver('chromium', browser, await browser.newPage());
    const offlineScreen = new Screen(offline, checker);
    try {
      await offline.open(served.url, { width: 960, height: 720 });
      const offlineGame = new Game(offline, offlineScreen, site);
      await offlineGame.playStandin();
      await offlineGame.key('q');
      await offlineGame.startScreen(1);
    } finally {
      offlineScreen.close();
    }
    await offline.page.close();
    console.log('without a network a new tab plays the stand-in set');

    // A new build on the server: the visit that finds it keeps the old one
    // whole and says that a new one is ready; the next start runs the new one whole.
    served.site = newSite;
    await served.start();
    await driver.reload();
    await poll(30, 'the note of a new version', () => page.evaluate(() => !document.getElementById('update-note').hidden));
    const during = await builds(page);
    if (during.join() !== 'old,old') fail(`the visit that found the new build runs ${during}`);
    console.log('a new version is announced; this visit stays on the old one');
    await driver.reload();
    await poll(60, 'the new build', async () => {
      const state = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return [window.molverikPageBuild, window.molverikProgramBuild, registration && registration.active && registration.active.state,
          registration && registration.waiting && registration.waiting.state, Boolean(navigator.serviceWorker.controller), window.molverikPage.takeOverAsked].join();
      }).catch((error) => String(error));
      saw(state);
      return state.startsWith('new,new');
    });
    await driver.click('#play-standin');
    await game.intro();
    if ((await builds(page)).join() !== 'new,new') fail('the new page runs with an old part');
    console.log('the next start runs the new build whole');

    // Asked last: Chromium's check of installability sends the active worker
    // an event of its own that keeps it busy for half a minute, and a new
    // version waits that long to take over.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
    console.log('installable: no installability errors');
  });

  // Fullscreen refused: the site in a frame of another site that does not
  // allow it. The page offers no button there, F11 asks for nothing, and
  // the picture stays in its box.
  await withSite(site, checker, async ({ driver, site: served }) => {
    const { page } = driver;
    const host = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(`<!DOCTYPE html><body style="margin:0;background:#333"><iframe src="${served.url}" `
        + 'style="border:0;width:960px;height:720px"></iframe></body>');
    });
    await new Promise((resolve) => host.listen(0, '127.0.0.1', resolve));
    try {
      await page.goto(`http://127.0.0.1:${host.address().port}/`, { waitUntil: 'load' });
      const frame = await poll(20, 'the frame', async () => {
        for (const f of page.frames()) {
          if (f !== page.mainFrame() && await f.evaluate(() => Boolean(document.getElementById('play-standin'))).catch(() => false)) return f;
        }
        return null;
      });
      await frame.click('#play-standin');
      await poll(60, 'the game in the frame', () => frame.evaluate(() => window.molverikPage.state === 'running'
        && window.molverikPage.view.shown > 0));
      const box = () => frame.evaluate(() => {
        const rect = document.getElementById('canvas').getBoundingClientRect();
        return [rect.left, rect.top, rect.width, rect.height].map(Math.round).join();
      });
      const before = await box();
      await frame.click('#canvas');
      await page.keyboard.press('F11');
      await sleep(500);
      const after = await box();
      if (before !== '0,0,960,720' || after !== before) fail(`the box was ${before} and is ${after}`);
      if (await frame.evaluate(() => !document.getElementById('fullscreen').hidden)) fail('a fullscreen button where none can work');
      console.log(`fullscreen not allowed in a frame: no button, and the picture stays at ${after}`);
    } finally {
      host.close();
    }
  });
} finally {
  rmSync(work, { recursive: true, force: true });
}
