// The browser build in headless Chromium: the page draws the map, a finger builds the tutorial's
// road and pays for it, a reload keeps what was saved (also in the middle of many saves), and a
// pinch zooms. Screenshots go to WAYFARE_WEB_SHOTS when it is set.
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  buildTutorialRoad, checkColours, city, frames, line, newPhone, openGame, phone, roadPrice, servedToBrowser,
  settleCamera, state, touchPath, waitForMap,
} from './WebGame.mjs';

const shots = process.env.WAYFARE_WEB_SHOTS ?? mkdtempSync(join(tmpdir(), 'wayfare-web-'));
const web = servedToBrowser();

test('the page draws the map: the start area green, the rest closed', async () => {
  const { context, page, errors } = await newPhone(web.browser);
  const firstMapMs = await openGame(page, web.server.url);
  const png = join(shots, 'launch.png');
  await page.screenshot({ path: png });
  console.log(`first drawn map ${firstMapMs.toFixed(0)} ms after navigation; screenshot ${png}`);
  checkColours(png, '#9CD67A:0.15', '#2E6F95:0:0.01', '#3A4654:0.03');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a drag between the tutorial cities builds the road at its price, and a reload keeps both', async () => {
  const { context, page, errors } = await newPhone(web.browser);
  await openGame(page, web.server.url);
  const start = await state(page);
  assert.deepEqual(city(start, 6).Connections, []);

  await buildTutorialRoad(page);
  const built = await state(page);
  assert.deepEqual(city(built, 6).Connections, [5]);
  assert.deepEqual(city(built, 5).Connections, [6]);
  assert.ok(Math.abs(start.Money - roadPrice(6, 5) - built.Money) < 1e-3,
            `money ${built.Money}, not ${start.Money} less the road's ${roadPrice(6, 5)}`);
  await frames(page, 90); // the road's build animation, and the first cars setting off
  const png = join(shots, 'road.png');
  await page.screenshot({ path: png });

  // The reload's page hide saves the game; no frame comes between the two.
  const beforeReload = await state(page);
  await page.reload();
  await waitForMap(page);
  const reloaded = await state(page);
  assert.deepEqual(city(reloaded, 6).Connections, [5]);
  assert.deepEqual(city(reloaded, 5).Connections, [6]);
  assert.ok(Math.abs(reloaded.Money - beforeReload.Money) < 1e-3,
            `money ${reloaded.Money} after the reload, ${beforeReload.Money} before`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a reload in the middle of many saves keeps a whole save', async () => {
  const { context, page, errors } = await newPhone(web.browser);
  await openGame(page, web.server.url);
  await buildTutorialRoad(page);
  const saved = await state(page);
  assert.deepEqual(city(saved, 6).Connections, [5], 'the road to save');

  // The page hidden and shown again at every turn of the page's loop: each hide saves the game
  // (its record, keys, play time) as one flush, while the cars keep earning in between.
  await page.evaluate(() => {
    const churn = () => {
      Module._wayfare_page_visibility(0);
      Module._wayfare_page_visibility(1);
      setTimeout(churn, 0);
    };
    churn();
  });
  await frames(page, 30);
  const lastSeen = await state(page);
  await page.reload();
  await waitForMap(page);
  const reloaded = await state(page);
  // With the content's rolling backups on, the page keeps the last four generations: the pointer's
  // and the three before it, nothing older.
  const current = Number(await page.evaluate(() => localStorage.getItem('wayfare.current')));
  const slots = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('wayfare.')).sort());
  const kept = [0, 1, 2, 3].map((back) => `wayfare.generation.${current - back}`);
  assert.deepEqual(slots, ['wayfare.current', ...kept].sort(), `the pointer and the last four generations, not ${slots}`);
  assert.deepEqual(city(reloaded, 6).Connections, [5]);
  // The cars only add money, and a save came after the last look: the reload has that save or a
  // later one, whole.
  assert.ok(reloaded.Money >= lastSeen.Money - 1e-3 && lastSeen.Money >= saved.Money - 1e-3,
            `money ${reloaded.Money} after the reload, ${lastSeen.Money} at the last look`);
  assert.deepEqual(errors, [], 'the saved store reads back whole');
  await context.close();
});

test('two fingers moving apart zoom the map in', async () => {
  const { context, page, errors } = await newPhone(web.browser);
  await openGame(page, web.server.url);
  const [x0, , x1] = (await state(page)).CameraView;
  const y = phone.height * 0.7; // over the map, below the cities
  const apart = line([phone.width * 0.4, y], [phone.width * 0.2, y], 22).map(([x]) => [[x, y], [phone.width - x, y]]);
  await touchPath(page, apart);
  await settleCamera(page);
  const [z0, , z1] = (await state(page)).CameraView;
  assert.ok(z1 - z0 < 0.8 * (x1 - x0), `the view is ${z1 - z0} wide after the pinch, ${x1 - x0} before`);
  assert.deepEqual(errors, []);
  await context.close();
});

// Changes the art the page keeps in IndexedDB, as a damaged disk or an update of the game would.
function changeStoredArt(page, change) {
  return page.evaluate((how) => new Promise((done, fail) => {
    const open = indexedDB.open('wayfare', 1);
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('art', 'readwrite').objectStore('art');
      const get = store.get('atlas');
      get.onsuccess = () => {
        const entry = get.result;
        if (how === 'flip a byte') entry.bytes[entry.bytes.length >> 1] ^= 0x40;
        if (how === 'another build') entry.build = 'an older build';
        store.put(entry, 'atlas').onsuccess = () => done();
      };
    };
  }), change);
}

test('the painted art is read on the next visit; a damaged one or another build\'s is painted again', async () => {
  const { context, page, errors } = await newPhone(web.browser);
  const atlasLines = [];
  page.on('console', (line) => {
    if (line.text().includes('[ArtAtlas]')) atlasLines.push(line.text());
  });
  await page.goto(web.server.url);
  await page.waitForFunction(() => window.wayfareArtStored); // painted on the first visit, then kept
  // Each case starts from what the one before left: a repaint is stored again for the next.
  const cases = [
    { change: null, painted: false },
    { change: 'flip a byte', painted: true },
    { change: 'another build', painted: true },
    { change: null, painted: false },
  ];
  for (const { change, painted } of cases) {
    if (change) await changeStoredArt(page, change);
    atlasLines.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.wayfareFirstMapMs !== undefined);
    assert.match(atlasLines.join('\n'), painted ? /painted \d+ sprites/ : /read \d+ sprites from the cache/,
                 `after "${change ?? 'nothing'}" the atlas is ${painted ? 'painted' : 'read'}`);
    if (painted) await page.waitForFunction(() => window.wayfareArtStored);
  }
  assert.deepEqual(errors, []);
  await context.close();
});
