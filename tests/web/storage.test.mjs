// The page's storage under two tabs and under a full storage, in headless Chromium: one tab plays
// at a time (a second waits and can take the game over, which stops the first), and a purchase the
// full storage refuses is told on the page, the last whole save kept and saved once there is room.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { buildTutorialRoad, frames, newPhone, openGame, servedToBrowser, state, waitForMap } from './WebGame.mjs';

const web = servedToBrowser();

function roadOf(game) {
  return game.Cities.find((c) => c.Id === 6).Connections;
}

// A page of the same browser profile (the same storage and locks) that finds the game open in
// another tab: it says so and plays nothing until told to play here.
async function openElsewhere(context) {
  const page = await context.newPage();
  await page.goto(web.server.url);
  await page.waitForFunction(() => window.wayfareElsewhere === true, null, { timeout: 30000 });
  assert.match(await page.textContent('#elsewhere-text'), /open in another tab/);
  assert.ok(await page.isVisible('#elsewhere-button'));
  assert.equal(await page.evaluate(() => window.wayfareFirstMapMs), undefined, 'the waiting tab plays nothing');
  return page;
}

test('one tab plays at a time: the second waits, closing it keeps the first tab\'s road, and taking over stops the first', async () => {
  const { context, page: first, errors } = await newPhone(web.browser);
  await openGame(first, web.server.url);

  const second = await openElsewhere(context);
  await first.bringToFront(); // a tab in the background gets few animation frames
  await buildTutorialRoad(first);
  assert.deepEqual(roadOf(await state(first)), [5]);
  // The second tab going away saves nothing of its own over the first tab's road.
  await second.evaluate(() => Module._wayfare_page_visibility(0));
  await second.close({ runBeforeUnload: true });

  const third = await openElsewhere(context);
  await third.bringToFront();
  await third.click('#elsewhere-button');
  await waitForMap(third);
  assert.deepEqual(roadOf(await state(third)), [5], 'the tab taking over plays on from the first tab\'s save');
  assert.ok(await third.isHidden('#elsewhere'));

  await first.bringToFront();
  await first.waitForFunction(() => window.wayfareTakenOver === true);
  assert.match(await first.textContent('#elsewhere-text'), /played in another tab.*saves nothing more/);
  const stoppedAt = (await state(first)).PlayTime;
  // A stopped tab's page hide, which saved the game before: the pointer stays where the playing
  // tab put it (read around the hide in one task, so no save of the other tab falls between).
  const [before, after] = await first.evaluate(() => {
    const pointer = () => localStorage.getItem('wayfare.current');
    const was = pointer();
    Module._wayfare_page_visibility(0);
    return [was, pointer()];
  });
  assert.equal(after, before, 'the stopped tab saved nothing');
  await frames(first, 30);
  assert.equal((await state(first)).PlayTime, stoppedAt, 'the stopped tab runs no frame');

  // The stopped tab takes the game back: it plays on from the save, and the third tab stops.
  await first.click('#elsewhere-button');
  await waitForMap(first);
  assert.deepEqual(roadOf(await state(first)), [5]);
  await third.waitForFunction(() => window.wayfareTakenOver === true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a full storage: the purchase is not saved and the page says so, the last save is kept, and a later save lands once there is room', async () => {
  const { context, page, errors } = await newPhone(web.browser);
  await openGame(page, web.server.url);
  assert.ok(await page.isHidden('#save-notice'));
  const lastSave = await page.evaluate(() => localStorage.getItem(`wayfare.generation.${localStorage.getItem('wayfare.current')}`));
  // Another part of the site filled its storage to the last byte.
  await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 20; size >= 1;) {
      try {
        localStorage.setItem(`filler.${n++}`, 'x'.repeat(size));
      } catch {
        size >>= 1;
      }
    }
  });

  await buildTutorialRoad(page);
  assert.deepEqual(roadOf(await state(page)), [5], 'the road is built in the game');
  await page.waitForSelector('#save-notice', { state: 'visible', timeout: 5000 });
  assert.match(await page.textContent('#save-notice'), /not being saved.*storage.*full.*last save is kept/);
  assert.equal(await page.evaluate(() => localStorage.getItem(`wayfare.generation.${localStorage.getItem('wayfare.current')}`)),
               lastSave, 'the pointer names the last whole save');

  await page.evaluate(() => {
    for (const key of Object.keys(localStorage).filter((k) => k.startsWith('filler.'))) localStorage.removeItem(key);
    Module._wayfare_page_visibility(0); // the next save: a page hide
    Module._wayfare_page_visibility(1);
  });
  await page.waitForSelector('#save-notice', { state: 'hidden', timeout: 5000 });
  await page.reload();
  await waitForMap(page);
  assert.deepEqual(roadOf(await state(page)), [5], 'the retried save holds the road');
  assert.ok(errors.length > 0 && errors.every((e) => /storage refused/.test(e)), `only the refusals: ${errors}`);
  await context.close();
});
