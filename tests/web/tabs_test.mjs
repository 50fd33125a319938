// Two tabs play the stand-in set at once and each saves a name, one after the other in both orders and both at the same moment; a third tab, open all along, shows every entry that the game's rule keeps.
// Usage: node tabs_test.mjs SITE_DIR GAME_E2E_CHECK
import { Screen, fail, highScores, poll, withSite } from './browser.mjs';
import { Game } from './game.mjs';

const [siteDir, checker] = process.argv.slice(2);
if (!siteDir || !checker) fail('usage: node tabs_test.mjs SITE_DIR GAME_E2E_CHECK');

// Names of letters only, none a key of the title menu, each used once.
const names = {
  A: ['Aapo', 'Aino', 'Alma', 'Anni', 'Arvo', 'Aura', 'Atte', 'Alli', 'Asta', 'Aaro', 'Aada', 'Akse'],
  B: ['Bea', 'Berit', 'Bruno', 'Boris', 'Bella', 'Benja', 'Bertta', 'Brita', 'Birgit', 'Bror', 'Benita', 'Bo'],
};
const nameList = (table) => table.map((entry) => entry.name);
const placeOf = (table, name) => nameList(table).indexOf(name) + 1;
const show = (table) => table.map(({ name, score }) => `${name} ${score}`).join(', ');

await withSite(siteDir, checker, async ({ driver, screen, site }) => {
  const tab = (name, tabDriver, tabScreen) => ({ name, driver: tabDriver, game: new Game(tabDriver, tabScreen, siteDir) });
  const a = tab('A', driver, screen);
  const others = [];
  for (const name of ['B', 'C']) {
    const tabDriver = await driver.newWindow(site.url);
    others.push(tab(name, tabDriver, new Screen(tabDriver, checker)));
  }
  const [b, c] = others;
  try {
    await Promise.all([a, b, c].map((t) => t.game.playStandin()));
    console.log('three tabs in the title menu');

    const nextName = (t) => names[t.name].shift() || fail(`tab ${t.name} has used every name`);
    const shownTable = async (t) => {
      await poll(40, `the table in tab ${t.name}`, () => t.game.screen.colours(...highScores));
      await t.game.ready('key');
      return t.game.tableOnScreen();
    };
    const enter = async (t, name) => {
      await t.driver.type(name);
      await t.driver.key('Enter');
      return shownTable(t);
    };
    const leave = async (t) => {
      await t.game.key(' ');
      await t.game.titleMenu();
    };
    // The table the third tab shows from its title menu.
    const thirdTable = async () => {
      await c.game.key('3');
      const table = await shownTable(c);
      await leave(c);
      return table;
    };
    // The game's rule: a save keeps the first five entries of the table it
    // read, in their order, with the new one at its drawn place.
    const expectSavedAfter = (later, laterName, earlier, what) => {
      const kept = nameList(later).filter((name) => name !== laterName);
      if (placeOf(later, laterName) === 0 || kept.join('|') !== nameList(earlier).slice(0, 5).join('|')) {
        fail(`${what}: the table after the second save is [${show(later)}], not the first five of [${show(earlier)}] with ${laterName}`);
      }
    };
    const expectThird = (third, expected, what) => {
      if (show(third) !== show(expected)) fail(`${what}: the third tab shows [${show(third)}], not [${show(expected)}]`);
    };

    // The table the third tab showed last.
    let previous = null;

    // One tab saves, then the other. Both games run before either saves. An
    // entry drawn for the sixth place is dropped by the next save whatever
    // happens, so the first tab enters again until its entry is above it.
    for (const [first, second] of [[a, b], [b, a]]) {
      const what = `${first.name} then ${second.name}`;
      await Promise.all([first.game.toNamePrompt(), second.game.toNamePrompt()]);
      let firstName = nextName(first);
      let firstTable = await enter(first, firstName);
      while (placeOf(firstTable, firstName) === 6) {
        console.log(`${what}: ${firstName} drawn sixth, tab ${first.name} plays again`);
        await leave(first);
        await first.game.toNamePrompt();
        firstName = nextName(first);
        firstTable = await enter(first, firstName);
      }
      const secondName = nextName(second);
      const secondTable = await enter(second, secondName);
      expectSavedAfter(secondTable, secondName, firstTable, what);
      await Promise.all([leave(first), leave(second)]);
      previous = await thirdTable();
      expectThird(previous, secondTable, what);
      console.log(`${what}: [${show(secondTable)}] in the third tab`);
    }

    // Both press Enter at once. The lock lets one save first; the other's
    // save keeps its entry, and each tab shows the table as it is stored
    // when it comes to show it.
    for (let attempt = 1; ; ++attempt) {
      const what = `both at once (${attempt})`;
      await Promise.all([a.game.toNamePrompt(), b.game.toNamePrompt()]);
      const entries = [[a, nextName(a)], [b, nextName(b)]];
      await Promise.all(entries.map(([t, name]) => t.driver.type(name)));
      await Promise.all(entries.map(([t]) => t.driver.key('Enter')));
      const tables = await Promise.all(entries.map(([t]) => shownTable(t)));
      await Promise.all([leave(a), leave(b)]);
      const third = await thirdTable();
      const before = previous;
      previous = third;
      if (!tables.some((table) => show(table) === show(third))) {
        fail(`${what}: the third tab shows [${show(third)}], which neither tab showed: [${tables.map(show).join('] [')}]`);
      }
      const missing = entries.filter(([, name]) => placeOf(third, name) === 0);
      if (missing.length === 0) {
        const old = nameList(third).filter((name) => !entries.some(([, entered]) => entered === name));
        if (old.join('|') !== nameList(before).slice(0, old.length).join('|')) {
          fail(`${what}: the older entries of [${show(third)}] are not the first ones of [${show(before)}]`);
        }
        console.log(`${what}: both entries in the third tab: [${show(third)}]`);
        break;
      }
      // An entry is missing. The game's rule drops an entry drawn sixth at
      // the next save, so it is lost only when its tab showed it higher up;
      // a tab whose table came after the other's save does not tell, and
      // the round is played again, as after a sixth place.
      const [[t, name]] = missing;
      const own = tables[entries.findIndex(([other]) => other === t)];
      const place = placeOf(own, name);
      if (missing.length > 1 || (place > 0 && place < 6)) {
        fail(`${what}: ${missing.map(([, lost]) => lost).join(' and ')} lost: tab ${t.name} showed [${show(own)}], the third tab shows [${show(third)}]`);
      }
      if (attempt === 5) fail(`${what}: ${name} was not in the table five times`);
      console.log(`${what}: ${name} ${place ? 'drawn sixth' : 'not seen in its own table'}, both enter again`);
    }
    for (const t of others) {
      if (t.driver.errors.length) fail(`errors in tab ${t.name}: ${t.driver.errors.join('; ')}`);
    }
  } finally {
    for (const t of others) t.game.screen.close();
  }
});
