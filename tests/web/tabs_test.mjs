// Two tabs play the stand-in set at once and each saves a name, one after the other in both orders and both at the same moment; a third tab, open all along, shows every entry that the game's rule keeps.
// Usage: node tabs_test.mjs SITE_DIR GAME_E2E_CHECK
import { Screen, fail, highScores, poll, seedFor, withSite } from './browser.mjs';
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
// Each tab's program seeded for its three games, each ended by Esc at its
// first answer window: an entry the other tab's later save is to keep is
// drawn above the sixth place, which the game's rule drops at the next save.
// A saves first, then B; B first, then A; both at once.
const seeds = {
  A: await seedFor(checker, 'e+12345', 'e+', 'e+12345'),
  B: await seedFor(checker, 'e+', 'e+12345', 'e+12345'),
};

await withSite(siteDir, checker, async ({ driver, screen, site }) => {
  const tab = (name, tabDriver, tabScreen) => ({ name, driver: tabDriver, game: new Game(tabDriver, tabScreen, siteDir) });
  const a = tab('A', driver, screen);
  const others = [];
  for (const name of ['B', 'C']) {
    // The third tab plays no game.
    const tabDriver = await driver.newWindow(name === 'B' ? `${site.url}?seed=${seeds.B}` : site.url);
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

    // One tab saves, then the other. Both games run before either saves.
    for (const [first, second] of [[a, b], [b, a]]) {
      const what = `${first.name} then ${second.name}`;
      await Promise.all([first.game.toNamePrompt(), second.game.toNamePrompt()]);
      const firstName = nextName(first);
      const firstTable = await enter(first, firstName);
      const firstPlace = placeOf(firstTable, firstName);
      if (!firstPlace || firstPlace === 6) fail(`${what}: ${firstName} is not above the sixth place in [${show(firstTable)}]`);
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
    const what = 'both at once';
    await Promise.all([a.game.toNamePrompt(), b.game.toNamePrompt()]);
    const entries = [[a, nextName(a)], [b, nextName(b)]];
    await Promise.all(entries.map(([t, name]) => t.driver.type(name)));
    await Promise.all(entries.map(([t]) => t.driver.key('Enter')));
    const tables = await Promise.all(entries.map(([t]) => shownTable(t)));
    await Promise.all([leave(a), leave(b)]);
    const third = await thirdTable();
    if (!tables.some((table) => show(table) === show(third))) {
      fail(`${what}: the third tab shows [${show(third)}], which neither tab showed: [${tables.map(show).join('] [')}]`);
    }
    const missing = entries.filter(([, name]) => placeOf(third, name) === 0);
    if (missing.length) {
      fail(`${what}: ${missing.map(([, lost]) => lost).join(' and ')} lost: the tabs showed [${tables.map(show).join('] [')}], the third tab shows [${show(third)}]`);
    }
    const old = nameList(third).filter((name) => !entries.some(([, entered]) => entered === name));
    if (old.join('|') !== nameList(previous).slice(0, old.length).join('|')) {
      fail(`${what}: the older entries of [${show(third)}] are not the first ones of [${show(previous)}]`);
    }
    console.log(`${what}: both entries in the third tab: [${show(third)}]`);
    for (const t of others) {
      if (t.driver.errors.length) fail(`errors in tab ${t.name}: ${t.driver.errors.join('; ')}`);
    }
  } finally {
    for (const t of others) t.game.screen.close();
  }
}, { query: `?seed=${seeds.A}` });
