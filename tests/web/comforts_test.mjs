// The player's own keys and settings in a browser: the start screen's sliders, F9 and F6 with their note, F12's picture offered as a download, and the levels kept in the site's storage over a game and a reload.
// Usage: node comforts_test.mjs SITE_DIR GAME_E2E_CHECK [ENGINE]
import { fail, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [site, checker, engine = 'chromium'] = process.argv.slice(2);
if (!site || !checker) fail('usage: node comforts_test.mjs SITE_DIR GAME_E2E_CHECK [ENGINE]');

const kept = (driver) => driver.evaluate(() => window.localStorage.getItem('molverik-settings'));
const noteShown = (driver) => driver.evaluate(() => {
  const note = document.getElementById('note');
  return Boolean(note && !note.hidden);
});

await withSite(site, checker, async ({ driver, screen }) => {
  const game = new Game(driver, screen, site);
  await driver.evaluate(() => window.localStorage.removeItem('molverik-settings'));
  await driver.reload();

  // The music slider at 40 %: kept as the settings file's own line.
  await driver.evaluate(() => {
    const slider = document.getElementById('music-level');
    slider.value = '40';
    slider.dispatchEvent(new Event('change'));
  });
  if (!/^music = 40$/m.test(await kept(driver) || '')) fail(`the slider kept ${JSON.stringify(await kept(driver))}`);
  console.log('the music slider kept "music = 40"');

  // Pictures offered for download are taken aside with their bytes.
  await driver.evaluate(() => {
    window.offered = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) {
        window.offered.push(fetch(this.href).then((r) => r.arrayBuffer()).then((b) => ({ name: this.download, bytes: Array.from(new Uint8Array(b.slice(0, 24))), size: b.byteLength })));
        return undefined;
      }
      return click.call(this);
    };
  });

  await game.playStandin();
  await game.ready('key');
  await driver.key('F9');
  await poll(5, 'the note of the music level', () => noteShown(driver));
  await poll(5, 'the note to go', async () => !await noteShown(driver));
  console.log('F9: a note over the picture, gone after two seconds');
  await driver.key('F6');
  await driver.key('F6');
  await driver.key('F12');
  const picture = await poll(10, 'the picture offered', () => driver.evaluate(async () => (window.offered.length ? Promise.all(window.offered) : null)));
  const [{ name, bytes, size }] = picture;
  const width = (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
  const height = (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23];
  if (!/^molverik-\d{4}-\d\d-\d\d-\d{6}\.png$/.test(name)) fail(`the picture is offered as ${name}`);
  if (bytes[1] !== 0x50 || bytes[2] !== 0x4e || bytes[3] !== 0x47 || width !== 960 || height !== 720) {
    fail(`the picture is not a 960x720 PNG: ${bytes.join(',')}`);
  }
  console.log(`F12: ${name} offered, a ${width}x${height} PNG of ${size} bytes`);
  // The title menu still waits for its key: none of these reached it.
  await game.ready('key');
  if (!await screen.colours('FF55FF:1500')) fail('the title menu is gone after the player\'s keys');

  // Quit: the levels go to the site's storage, and the start screen shows them.
  await driver.key('4');
  await game.farewell();
  await game.startScreen(1);
  const text = await kept(driver);
  if (!/^music = 30$/m.test(text) || !/^mute = no$/m.test(text)) fail(`kept after the game: ${JSON.stringify(text)}`);
  await driver.reload();
  const slider = await driver.evaluate(() => document.getElementById('music-level').value);
  if (slider !== '30') fail(`after a reload the slider shows ${slider}`);
  console.log('after the game and a reload: "music = 30", the slider at 30');
}, { engine });
