// Plays the browser build in headless Chromium for the tests: serves the build on 127.0.0.1,
// opens it at a phone's portrait size with touch, and drives fingers through the DevTools
// protocol's touch events (real touchstart / touchmove / touchend on the canvas).
import { spawn } from 'node:child_process';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '../..');
// Where scripts/web.sh builds the page; WAYFARE_WEB_DIR points elsewhere.
export const buildDir = process.env.WAYFARE_WEB_DIR ?? join(sourceDir, 'build-web/src/app/web');
export const phone = { width: 390, height: 844 };

// Chromium from PATH (Debian's chromium), with WebGL 2 on SwiftShader and nothing of its own
// reaching the network.
function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH (scripts/bootstrap.sh installs it)');
}

// Serves the build folder (or a copy of it) on a free port of 127.0.0.1; resolves to { url, stop }.
// 127.0.0.1 is a secure context, as service workers need.
export async function serveBuild(dir = buildDir) {
  if (!existsSync(join(dir, 'wayfare.wasm'))) {
    throw new Error(`no browser build in ${dir} (scripts/web.sh --build-only makes it)`);
  }
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((done, fail) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) done(Number(found[1]));
    });
    server.on('exit', (code) => fail(new Error(`the web server stopped (${code})`)));
  });
  return { url: `http://127.0.0.1:${port}/index.html`, stop: () => server.kill() };
}

const launchOptions = () => ({
  executablePath: findChromium(),
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
// A phone: portrait, touch, one CSS pixel per device pixel (so screenshots are 390 x 844).
const phoneOptions = { viewport: phone, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

export async function launchBrowser() {
  return chromium.launch(launchOptions());
}

// The build served and a browser launched before a test file's tests, both gone after them: the
// returned object's server and browser are set once its tests run.
export function servedToBrowser() {
  const web = {};
  before(async () => {
    web.server = await serveBuild();
    web.browser = await launchBrowser();
  });
  after(async () => {
    await web.browser?.close();
    web.server?.stop();
  });
  return web;
}

// A phone's page in a fresh private context of the browser.
export async function newPhone(browser) {
  return watchPage(await browser.newContext(phoneOptions));
}

// A phone with a profile on disk in userDataDir, as a player's browser has: Chromium offers to
// install a web app only outside a private window. Closing the context closes this browser.
export async function launchPhoneWithProfile(userDataDir) {
  return watchPage(await chromium.launchPersistentContext(userDataDir, { ...launchOptions(), ...phoneOptions }));
}

// The context's page (a new one where it has none), with the game's errors collected.
async function watchPage(context) {
  const page = context.pages()[0] ?? await context.newPage();
  const errors = [];
  page.on('console', (line) => {
    if (line.text().startsWith('[E]')) errors.push(line.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  return { context, page, errors };
}

export function state(page) {
  return page.evaluate(() => JSON.parse(window.wayfareState()));
}

// Waits for n animation frames of the page (each runs one frame of the game).
export function frames(page, n) {
  return page.evaluate((count) => new Promise((done) => {
    const step = (left) => (left === 0 ? done() : requestAnimationFrame(() => step(left - 1)));
    step(count);
  }), n);
}

// Opens the game and waits for the map to be drawn and the launch's camera move to end (the view
// the same over 20 frames). Resolves to the milliseconds from navigation to the first drawn map.
export async function openGame(page, url) {
  await page.goto(url);
  return waitForMap(page);
}

// Waits for the map of a page being loaded (a navigation or a reload); throws what the page says
// when the game cannot start.
export async function waitForMap(page) {
  await page.waitForFunction(() => window.wayfareFirstMapMs !== undefined || window.wayfareFailure !== undefined,
                             null, { timeout: 60000 });
  const { firstMapMs, failure } = await page.evaluate(() => ({
    firstMapMs: window.wayfareFirstMapMs, failure: window.wayfareFailure,
  }));
  if (failure !== undefined) throw new Error(`the page says: ${failure}`);
  await settleCamera(page);
  return firstMapMs;
}

export async function settleCamera(page) {
  let last = '';
  for (let tries = 0; tries < 60; ++tries) {
    const view = JSON.stringify((await state(page)).CameraView);
    if (view === last) return;
    last = view;
    await frames(page, 20);
  }
  throw new Error('the camera never came to rest');
}

// Moves fingers through the steps, one game frame per step. Each step is a list of [x, y] in
// CSS pixels from the top-left, one per finger; the first step puts them down, the last lifts them.
export async function touchPath(page, steps) {
  const cdp = await page.context().newCDPSession(page);
  const points = (step) => step.map(([x, y], id) => ({ x, y, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(steps[0]) });
  await frames(page, 1);
  for (const step of steps.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(step) });
    await frames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 2);
  await cdp.detach();
}

// The straight line from a to b in n steps (both ends included).
export function line(a, b, n) {
  return Array.from({ length: n + 1 }, (_, i) => [a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n]);
}

// The price of the road between two cities, by the economy's formula on the content's numbers
// (32-bit floats, as the game computes it; the start area's tier raises nothing).
export function roadPrice(from, to) {
  const core = JSON.parse(readFileSync(join(sourceDir, 'content/config/CoreConfig.json')));
  const cities = JSON.parse(readFileSync(join(sourceDir, 'content/map/continent_0.json'))).Cities;
  const f = Math.fround;
  const [a, b] = [cities[from].Position.map(f), cities[to].Position.map(f)];
  const distance = f(Math.hypot(...a.map((v, i) => v - b[i])));
  return f(f(core.RoadCostPerUnit) * distance);
}

export function city(game, id) {
  return game.Cities.find((c) => c.Id === id);
}

// Where the page shows a city now (the middle of its tap area, in CSS pixels), from the game's UI
// query: the launch frames the start area for the phone's screen.
export async function cityOnScreen(page, id) {
  const ui = await page.evaluate(() => JSON.parse(window.wayfareUi()));
  const found = ui.find((e) => e.name === `city ${id}`);
  if (!found) throw new Error(`city ${id} is not on the screen`);
  const [x, y, w, h] = found.rect;
  return [x + w / 2, y + h / 2];
}

// One finger drags from city 6 to city 5, the tutorial's first road (tools/playtest/road.jsonl):
// it is built and paid for.
export async function buildTutorialRoad(page) {
  const [city6, city5] = [await cityOnScreen(page, 6), await cityOnScreen(page, 5)];
  await touchPath(page, line(city6, city5, 26).map((point) => [point]));
  await frames(page, 10);
}

// Checks a screenshot's colours with the smoke script's checker; throws with its words when off.
export function checkColours(png, ...colours) {
  execFileSync('python3', [join(sourceDir, 'scripts/check_screenshot.py'), png, ...colours], { stdio: 'pipe' });
}
