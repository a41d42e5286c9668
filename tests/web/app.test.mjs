// The browser build as a web app: after one visit it plays with the network off, a new build's
// service worker replaces the kept copy whole without touching the save, the manifest passes
// Chromium's installability check, and the page's install button hands the browser's offer on.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  buildDir, buildTutorialRoad, city, launchBrowser, launchPhoneWithProfile, newPhone, openGame, serveBuild, state,
  waitForMap,
} from './WebGame.mjs';

let browser;
const servers = [];
const copies = [];

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  for (const server of servers) server.stop();
  for (const dir of copies) rmSync(dir, { recursive: true, force: true });
});

async function serve(dir) {
  const server = await serveBuild(dir);
  servers.push(server);
  return server;
}

// A copy of the build to change as a new build would, served on a port of its own.
async function serveCopy() {
  const dir = mkdtempSync(join(tmpdir(), 'wayfare-web-app-'));
  copies.push(dir);
  cpSync(buildDir, dir, { recursive: true });
  return { dir, server: await serve(dir) };
}

function stampOf(dir) {
  return /const stamp = '([0-9a-f]{64})'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
}

// Waits until the service worker controls the page with its copy of the build kept; resolves to
// the names of the page's caches.
function offlineCopyKept(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 50));
    return caches.keys();
  });
}

// The page's caches once the service worker has finished installing and taking over.
function cachesWhenSettled(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.installing || registration.waiting || registration.active.state !== 'activated') await new Promise((done) => setTimeout(done, 50));
    return caches.keys();
  });
}

// Reloads the page with the network off; the navigation must be answered by the service worker.
async function reloadOffline(context, page) {
  await context.setOffline(true);
  const response = await page.reload();
  assert.ok(response.fromServiceWorker(), 'the page came from the kept copy');
  await waitForMap(page);
}

test('after one visit a reload with the network off draws the map and keeps the save', async () => {
  const server = await serve(buildDir);
  const { context, page, errors } = await newPhone(browser);
  await openGame(page, server.url);
  assert.deepEqual(await offlineCopyKept(page), [`wayfare-${stampOf(buildDir)}`]);
  await buildTutorialRoad(page);
  const saved = await state(page);
  assert.deepEqual(city(saved, 6).Connections, [5], 'the road to keep');

  await reloadOffline(context, page);
  const offline = await state(page);
  assert.deepEqual(city(offline, 6).Connections, [5]);
  assert.ok(offline.Money >= saved.Money - 1e-3, `money ${offline.Money} offline, ${saved.Money} before`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a new build\'s service worker replaces the kept copy whole and the save stays', async () => {
  const { dir, server } = await serveCopy();
  const { context, page, errors } = await newPhone(browser);
  await openGame(page, server.url);
  const first = stampOf(dir);
  assert.deepEqual(await offlineCopyKept(page), [`wayfare-${first}`]);
  await buildTutorialRoad(page);

  // The next build on the server: another stamp in its worker, and a page that says which it is.
  const second = first.replace(/^./, (c) => (c === 'a' ? 'b' : 'a'));
  writeFileSync(join(dir, 'sw.js'), readFileSync(join(dir, 'sw.js'), 'utf8').replace(first, second));
  writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8')
    .replace('<head>', '<head>\n<meta name="wayfare-test-build" content="second">'));
  // A reload finds the new worker. Chromium defers the check a navigation makes while the page is
  // busy (about a minute here); DevTools' "update on reload" makes it at once, by the same update.
  const cdp = await context.newCDPSession(page);
  await cdp.send('ServiceWorker.enable');
  await cdp.send('ServiceWorker.setForceUpdateOnPageLoad', { forceUpdateOnPageLoad: true });
  await page.reload();
  await waitForMap(page);
  await cdp.send('ServiceWorker.setForceUpdateOnPageLoad', { forceUpdateOnPageLoad: false });
  assert.deepEqual(await cachesWhenSettled(page), [`wayfare-${second}`], 'the old copy is gone, the new one kept');

  // With the network off, everything comes from the new copy: the new page, and the same save.
  await reloadOffline(context, page);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name="wayfare-test-build"]')?.content),
               'second');
  const updated = await state(page);
  assert.deepEqual(city(updated, 6).Connections, [5], 'the save outlives the update');
  assert.deepEqual(errors, []);
  await context.close();
});

function pngSize(file) {
  const bytes = readFileSync(file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the manifest passes Chromium\'s installability check', async () => {
  const manifest = JSON.parse(readFileSync(join(buildDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    assert.deepEqual(pngSize(join(buildDir, icon.src)).join('x'), icon.sizes, icon.src);
  }
  const server = await serve(buildDir);
  const profile = mkdtempSync(join(tmpdir(), 'wayfare-web-profile-'));
  copies.push(profile);
  const { context, page, errors } = await launchPhoneWithProfile(profile);
  await openGame(page, server.url);
  await offlineCopyKept(page);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content),
               manifest.theme_color, 'the page and the manifest have one theme colour');
  const cdp = await context.newCDPSession(page);
  const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, []);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the install button shows only when the browser offers, and hands the offer on when tapped', async () => {
  const server = await serve(buildDir);
  const { context, page, errors } = await newPhone(browser);
  await openGame(page, server.url);
  for (const { tap, prompted } of [{ tap: '#install-no', prompted: false }, { tap: '#install-yes', prompted: true }]) {
    assert.equal(await page.isVisible('#install'), false, `no button before an offer (${tap})`);
    // The offer as Chromium makes it where the app can be installed (headless Chromium makes none).
    const kept = await page.evaluate(() => {
      window.promptedToInstall = false;
      const offer = new Event('beforeinstallprompt', { cancelable: true });
      offer.prompt = () => { window.promptedToInstall = true; return Promise.resolve(); };
      window.dispatchEvent(offer);
      return offer.defaultPrevented;
    });
    assert.ok(kept, 'the page keeps the offer rather than letting the browser show its own bar');
    assert.equal(await page.isVisible('#install'), true);
    await page.tap(tap);
    assert.equal(await page.evaluate(() => window.promptedToInstall), prompted, tap);
    assert.equal(await page.isVisible('#install'), false, `the button goes after ${tap}`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});
