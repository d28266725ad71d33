// The browser test: the page in Debian's chromium, headless, as a phone.
//
//   node tests/web/browser-test.mjs --site build-web/site --out build-web/browser-test/out
//
// Opens the page on a 390x844 CSS-pixel touch screen at device pixel ratio 3,
// waits for the first frame, draws a stroke that wins stage 1 with touch events
// sent faster than the page draws frames (checking that every move reached the
// stroke, that the touch resumed the sound and that hiding the tab pauses it
// and stops the drawing),
// waits for the win panel, presses SHARE (the page's share sheet is stubbed: it keeps
// the link it is given), opens the link in a fresh browser context and checks that
// the same run plays and ends alike and that the fresh context's stored stage stays
// 1; taps NEXT, checks that the page's storage holds stage 2;
// opens the stage map from the in-game panel, plays stage 1 again and comes back to
// stage 2 (the progress unmoved, stage 1's best result stored); reloads and checks
// that the game opens on stage 2 with both records as they were; as a player on
// stage 12, opens the map, replays stage 3 for three stars and is back on stage 12,
// through a reload; then stores an unreadable
// record and checks that the game starts over at stage 1, and that a browser without
// WebGL2 is told so. Screenshots of the first
// frame, the run and the win panel go to --out.
//
// What the game reports is read where a player's device keeps it: the progress
// record in localStorage ("PlayerData") and the analytics events the game appends
// to its event file (progression start / complete with the stage as the level).
import { createServer } from 'node:http';
import { readFileSync, mkdirSync, existsSync, statSync } from 'node:fs';
import { join, extname, resolve, dirname } from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(option('--site', 'build-web/site'));
const out = resolve(option('--out', 'build-web/browser-test/out'));
const modules = resolve(option('--modules', 'build-web/browser-test/node_modules'));
const timeoutMs = Number(option('--timeout', '90000'));
mkdirSync(out, { recursive: true });

const require = createRequire(join(modules, 'noop.js'));
const { chromium } = require('playwright-core');

const EVENT_FILE = '/home/web_user/.local/share/tumbleline/sdk-events.jsonl';
// The stroke: a circle in the drawing area, as fractions of the screen (x to the
// right, y down). It wins stage 1 (the level checker's "circle" shape).
const STROKE = Array.from({ length: 48 }, (_, k) => {
  const t = (k / 47) * 0.97 * 2 * Math.PI;
  return { x: 0.5 + 0.26 * Math.cos(t), y: 0.62 - 0.13 * Math.sin(t) };
});
// The win panel's NEXT button, found in the screenshot by the fill colour its
// template gives it (so the test follows the panel's layout and colours).
function nextButtonFill(button = 'NextButton') {
  const panel = JSON.parse(readFileSync(join(here, '../../assets/Resources/Prefabs/GUI/UIWin.json'), 'utf8'));
  const find = (node, name) => {
    if (!node || typeof node !== 'object') return null;
    if (node.name === name) return node;
    for (const child of node.children || []) {
      const found = find(child, name);
      if (found) return found;
    }
    return null;
  };
  const face = find(find(panel, button), 'Face');
  const image = face && (face.components || []).find((c) => c.type === 'Image');
  if (!image || !Array.isArray(image.color)) fail(`the win panel template has no ${button}/Face image colour`);
  return image.color.slice(0, 3).map((v) => Math.round(v * 255));
}

// Colours the templates give the in-game panel's map button and the map's cells.
function templateColour(file, name, component, field) {
  const panel = JSON.parse(readFileSync(join(here, `../../assets/Resources/Prefabs/GUI/${file}.json`), 'utf8'));
  const find = (node) => {
    if (!node || typeof node !== 'object') return null;
    if (node.name === name) return node;
    for (const child of node.children || []) {
      const found = find(child);
      if (found) return found;
    }
    return null;
  };
  const holder = name ? find(panel) : panel;
  const c = holder && (holder.components || []).find((x) => x.type === component);
  const colour = c && c[field];
  if (!Array.isArray(colour)) fail(`${file}.json: no ${component}.${field} on ${name || 'the root'}`);
  return colour.slice(0, 3).map((v) => Math.round(v * 255));
}

let pageLog = [];
function fail(message) {
  console.error(`browser test: FAIL: ${message}`);
  if (pageLog.length) console.error(`the page's last lines:\n  ${pageLog.slice(-15).join('\n  ')}`);
  process.exit(1);
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  fail('no chromium on PATH (tools/install-deps.sh --web installs Debian\'s)');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve(root) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = join(root, path === '/' ? 'index.html' : path);
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function waitFor(page, what, predicate, arg) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: timeoutMs, polling: 50 });
  } catch (e) {
    fail(`timed out waiting for ${what}`);
  }
}

async function events(page) {
  return page.evaluate((file) => {
    try {
      return FS.readFile(file, { encoding: 'utf8' }).split('\n').filter(Boolean).map((l) => JSON.parse(l));
    } catch (e) {
      return [];
    }
  }, EVENT_FILE);
}

async function lastProgression(page, status) {
  const list = (await events(page)).filter((e) => e.event === 'progression' && e.status === status);
  return list.length ? list[list.length - 1].level : null;
}

// Waits until the page has presented `count` more frames.
async function frames(page, count) {
  const start = await page.evaluate(() => window.tumbleline.frames);
  await waitFor(page, `${count} frames`, (n) => window.tumbleline.frames >= n, start + count);
}

// The centre (CSS pixels) of the pixels of `rgb` (within a small tolerance) in a
// screenshot; null when there are too few to be a button.
// `region` (fractions of the screen: x0, y0, x1, y1) limits the search.
async function findColour(page, png, rgb, region = [0, 0, 1, 1]) {
  return page.evaluate(async ({ b64, rgb, region }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    let count = 0, sx = 0, sy = 0;
    for (let y = Math.floor(region[1] * image.height); y < region[3] * image.height; y += 2)
      for (let x = Math.floor(region[0] * image.width); x < region[2] * image.width; x += 2) {
        const i = (y * image.width + x) * 4;
        if (Math.abs(data[i] - rgb[0]) < 8 && Math.abs(data[i + 1] - rgb[1]) < 8 && Math.abs(data[i + 2] - rgb[2]) < 8) {
          ++count; sx += x; sy += y;
        }
      }
    if (count < 500) return null;
    const scale = image.width / window.innerWidth;
    return { x: sx / count / scale, y: sy / count / scale };
  }, { b64: png.toString('base64'), rgb, region });
}

async function progressionCount(page, status, level) {
  return (await events(page)).filter((e) => e.event === 'progression' && e.status === status && e.level === level).length;
}

async function waitForProgression(page, status, level, count) {
  await waitFor(page, `progression ${status} of stage ${level} (${count})`, ({ file, status, level, count }) => {
    try {
      const lines = FS.readFile(file, { encoding: 'utf8' }).split('\n').filter(Boolean).map((l) => JSON.parse(l));
      return lines.filter((e) => e.event === 'progression' && e.status === status && e.level === level).length >= count;
    } catch (e) {
      return false;
    }
  }, { file: EVENT_FILE, status, level, count });
}

async function audioStates(page) {
  return page.evaluate(() => window.tumbleline.audioContexts.map((c) => c.state));
}

// In the page: the buffers queued on the one playing OpenAL source that streams
// (the music), by id, oldest first, as JSON; null unless exactly one such source
// plays with two or more buffers queued.
function musicQueue() {
  const playing = Object.values(AL.currentCtx ? AL.currentCtx.sources : {})
    .filter((src) => src.type === 0x1029 /* AL_STREAMING */ && src.state === 0x1012 /* AL_PLAYING */);
  return playing.length === 1 && playing[0].bufQueue.length >= 2
    ? JSON.stringify(playing[0].bufQueue.map((b) => b.id)) : null;
}

// What the browser does when the tab goes to the background or comes back.
async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (isHidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// One stroke, a move per frame (a finger that moves no faster than the page draws).
async function drawStroke(page, cdp, points) {
  await touch(cdp, 'touchStart', [points[0]]);
  await frames(page, 1);
  for (const p of points.slice(1)) {
    await touch(cdp, 'touchMove', [p]);
    await frames(page, 1);
  }
  await touch(cdp, 'touchEnd', []);
}

async function tap(cdp, point) {
  await touch(cdp, 'touchStart', [point]);
  await sleep(100);
  await touch(cdp, 'touchEnd', []);
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
let exitCode = 0;
// The phone's share sheet, stubbed: it keeps what it is handed and reports success.
const stubShareSheet = () => {
  window.sharedLinks = [];
  navigator.share = (data) => { window.sharedLinks.push(data.url); return Promise.resolve(); };
};
// "stage=1 result=win reason=goal time=7.32 coins=3": the game's own line at the end of an attempt.
const endLines = (lines) => lines.map((l) => (l.match(/the attempt ended: (stage=\S+ result=\S+ reason=\S+ time=\S+ coins=\d+)/) || [])[1])
  .filter(Boolean);
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  await context.addInitScript(stubShareSheet);
  const page = await context.newPage();
  const log = pageLog;
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) log.push(`HTTP ${r.status()} ${r.url()}`); });
  const cdp = await context.newCDPSession(page);
  const W = 390, H = 844;

  await page.goto(url);
  await waitFor(page, 'the first frame', () => window.tumbleline && window.tumbleline.frames >= 1);
  const firstFrameMs = await page.evaluate(() => window.tumbleline.firstFrameMs);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height };
  });
  if (canvas.w !== W * 3 || canvas.h !== H * 3) fail(`the canvas is ${canvas.w}x${canvas.h}, not ${W * 3}x${H * 3} device pixels`);
  await sleep(1500);  // the in-game panel's entrance
  await page.screenshot({ path: join(out, 'first-frame.png') });
  const soundAtStart = await audioStates(page);
  const startLevel = await lastProgression(page, 'start');
  if (startLevel !== '1') fail(`the first attempt is stage ${startLevel}, expected 1 (a fresh page storage)`);

  // One stroke as fast as a finger draws it, without waiting for frames: a
  // software-rendered phone screen draws only a few frames a second, and the
  // browser merges the moves of a frame into one event. The page must still take
  // every move (it logs "STROKE SAMPLES: n", the press, the moves and the lift).
  const pts = STROKE.map((p) => ({ x: p.x * W, y: p.y * H }));
  const strokeStart = await page.evaluate(() => [performance.now(), window.tumbleline.frames]);
  await touch(cdp, 'touchStart', [pts[0]]);
  await frames(page, 1);
  // Sent at once (the protocol keeps their order), not one after the other's acknowledgement.
  await Promise.all(pts.slice(1).map((p) => touch(cdp, 'touchMove', [p])));
  await touch(cdp, 'touchEnd', []);
  const strokeEnd = await page.evaluate(() => [performance.now(), window.tumbleline.frames]);
  const framesPerSecond = (1000 * (strokeEnd[1] - strokeStart[1])) / (strokeEnd[0] - strokeStart[0]);
  await frames(page, 2);
  const received = await page.evaluate(() => [window.tumbleline.fingerMoveEvents, window.tumbleline.fingerMoveSamples]);
  console.log(`finger moves: ${received[0]} events holding ${received[1]} samples`);
  const samplesLine = log.filter((line) => line.includes('STROKE SAMPLES: ')).pop();
  if (!samplesLine) fail('the page reported no stroke');
  const samples = Number(samplesLine.split('STROKE SAMPLES: ')[1]);
  const movesSent = pts.length - 1;
  if (!(samples >= 1 + movesSent))
    fail(`the stroke took ${samples} samples for the press and ${movesSent} moves sent over ${strokeEnd[1] - strokeStart[1]} frames`);
  await sleep(2500);
  await page.screenshot({ path: join(out, 'mid-run.png') });

  // The first touch has resumed the sound, which browsers start suspended.
  const soundAfterTouch = await audioStates(page);
  if (!soundAfterTouch.length) fail('the game made no audio context');
  if (soundAfterTouch.some((state) => state !== 'running')) fail(`after the first touch the sound is ${soundAfterTouch}`);
  // The music streams: a playing source with several buffers queued, taken back and
  // queued again as they play (a queue that stays the same has stopped refilling).
  // (Buffers are reused in no fixed order, so any change of the queue shows a refill.)
  // Waited for, not sampled: on a loaded machine a frame can outlast the queue, and
  // the source is stopped until the next frame refills and restarts it.
  await page.evaluate(`window.testMusicQueue = ${musicQueue}`);
  await waitFor(page, 'the music to stream (one playing source with buffers queued)', () => window.testMusicQueue() !== null);
  const firstQueue = await page.evaluate(() => window.testMusicQueue());
  await waitFor(page, `the music's queue to move on from ${firstQueue}`, (first) => {
    const now = window.testMusicQueue();
    return now !== null && now !== first;
  }, firstQueue);
  // A hidden tab pauses the game and its sound and draws nothing; showing it again resumes all.
  await setHidden(page, true);
  await sleep(400);  // the one frame that pauses the game
  const framesHidden = await page.evaluate(() => window.tumbleline.frames);
  await sleep(800);
  const framesStillHidden = await page.evaluate(() => window.tumbleline.frames);
  if (framesStillHidden !== framesHidden) fail(`a hidden page drew ${framesStillHidden - framesHidden} frames in 0.8 s`);
  const soundHidden = await audioStates(page);
  if (soundHidden.some((state) => state !== 'suspended')) fail(`with the tab hidden the sound is ${soundHidden}`);
  await setHidden(page, false);
  await frames(page, 5);
  const soundShown = await audioStates(page);
  if (soundShown.some((state) => state !== 'running')) fail(`with the tab shown again the sound is ${soundShown}`);

  await waitFor(page, 'the win of stage 1', (file) => {
    try {
      return FS.readFile(file, { encoding: 'utf8' }).includes('"status":"complete","level":"1"');
    } catch (e) {
      return false;
    }
  }, EVENT_FILE);
  await sleep(2500);  // the win panel's show transition
  const winShot = await page.screenshot({ path: join(out, 'win.png') });
  const next = await findColour(page, winShot, nextButtonFill());
  if (!next) fail('no NEXT button on the win panel (see win.png)');

  const stored = await page.evaluate(() => localStorage.getItem('PlayerData'));
  if (stored !== '{"currentStage":2,"numberOfCoins":0}') fail(`after the win localStorage holds ${stored}`);

  // SHARE: the link goes to the (stubbed) share sheet.
  const share = await findColour(page, winShot, nextButtonFill('ShareButton'));
  if (!share) fail('no SHARE button on the win panel (see win.png)');
  await touch(cdp, 'touchStart', [share]);
  await sleep(100);
  await touch(cdp, 'touchEnd', []);
  await waitFor(page, 'SHARE to hand a link to the share sheet', () => window.sharedLinks.length > 0);
  const link = (await page.evaluate(() => window.sharedLinks))[0];
  if (!link.startsWith(url) || !/#play=[A-Za-z0-9_-]+$/.test(link)) fail(`SHARE handed on "${link}"`);
  const original = endLines(log);
  if (original.length !== 1) fail(`the page logged ${original.length} attempt ends: ${original}`);

  // The link in a fresh context (no stored progress): the run draws itself and ends alike.
  const friend = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await friend.addInitScript(stubShareSheet);
  const watcher = await friend.newPage();
  const friendLog = [];
  watcher.on('console', (m) => friendLog.push(m.text()));
  watcher.on('pageerror', (e) => friendLog.push(`page error: ${e.message}`));
  const opened = Date.now();
  await watcher.goto(link);
  await waitFor(watcher, 'the shared run to start drawing', () => window.tumbleline && window.tumbleline.frames >= 1);
  for (let i = 0; i < 600 && !friendLog.some((l) => /watching a shared run of stage 1/.test(l)); ++i) await sleep(50);
  const replayStartMs = Date.now() - opened;
  const decodedLine = friendLog.find((l) => /shared link: stage/.test(l)) || '';
  if (!/watching a shared run of stage 1/.test(friendLog.join('\n'))) fail(`the link did not open a shared run:\n  ${friendLog.slice(-10).join('\n  ')}`);
  await sleep(600);
  await watcher.screenshot({ path: join(out, 'shared-drawing.png') });
  for (let i = 0; i < 1200 && !endLines(friendLog).length; ++i) await sleep(100);
  const replayed = endLines(friendLog);
  if (replayed.length !== 1 || replayed[0] !== original[0]) fail(`the shared run ended "${replayed}", the original "${original}"`);
  await sleep(2500);  // the panel's show transition
  await watcher.screenshot({ path: join(out, 'shared-result.png') });
  const friendStored = await watcher.evaluate(() => localStorage.getItem('PlayerData'));
  if (friendStored !== '{"currentStage":1,"numberOfCoins":0}') fail(`watching a shared win stored ${friendStored}`);
  const friendErrors = friendLog.filter((l) => /\[error\]|page error|no glyph/i.test(l));
  if (friendErrors.length) fail(`the shared run's page logged errors:\n  ${friendErrors.join('\n  ')}`);
  // A damaged link: the page says why over the game, which plays the stored stage.
  const damaged = await friend.newPage();
  await damaged.goto(link.slice(0, -4) + '!!!!');
  await damaged.waitForFunction(() => {
    const note = document.getElementById('tumble-notice');
    return note && /cannot be opened: stroke code: .*not URL-safe base64/.test(note.textContent);
  }, null, { timeout: timeoutMs }).catch(() => fail('a damaged shared link shows no message on the page'));
  await damaged.screenshot({ path: join(out, 'shared-link-refused.png') });
  await friend.close();
  console.log(`browser test: the shared link replays "${original[0]}"; replay started ${replayStartMs} ms after opening it ` +
              `(${decodedLine.replace(/^.*decoded in/, 'decoded in')})`);

  await touch(cdp, 'touchStart', [next]);
  await sleep(100);
  await touch(cdp, 'touchEnd', []);
  await waitFor(page, 'NEXT to start stage 2', (file) => {
    try {
      return FS.readFile(file, { encoding: 'utf8' }).includes('"status":"start","level":"2"');
    } catch (e) {
      return false;
    }
  }, EVENT_FILE);
  await sleep(1000);
  await page.screenshot({ path: join(out, 'after-next.png') });

  // The stage map, by touch: its button on the in-game panel (top right), then
  // stage 1, the one reached stage, to play again; its win brings the player back
  // to stage 2.
  const mapButtonFill = templateColour('UIMainGame', 'MapButton', 'Image', 'color');
  const reachedFill = templateColour('UIMainMenu', '', 'UIMainMenu', 'reachedColor');
  const currentFill = templateColour('UIMainMenu', '', 'UIMainMenu', 'currentColor');
  const openMap = async (shot) => {
    const hud = await page.screenshot();
    const button = await findColour(page, hud, mapButtonFill, [0.7, 0, 1, 0.25]);
    if (!button) fail('no map button on the in-game panel');
    await tap(cdp, button);
    await sleep(2000);  // the map's entrance
    return page.screenshot({ path: join(out, shot) });
  };
  const winAndNext = async (stage, shot) => {
    const before = await progressionCount(page, 'complete', stage);
    await drawStroke(page, cdp, pts);
    await waitForProgression(page, 'complete', stage, before + 1);
    await sleep(2500);
    const shown = await page.screenshot({ path: join(out, shot) });
    const button = await findColour(page, shown, nextButtonFill());
    if (!button) fail(`no NEXT button after the win of stage ${stage} (see ${shot})`);
    return button;
  };
  let mapShot = await openMap('map.png');
  const cells = [0, 0.1, 1, 0.92];  // below the title and its star, above the pager
  const stage1Cell = await findColour(page, mapShot, reachedFill, cells);
  const stage2Cell = await findColour(page, mapShot, currentFill, cells);
  if (!stage1Cell || !stage2Cell) fail('the map shows no reached stage 1 and current stage 2 (see map.png)');
  if (!(stage2Cell.x > stage1Cell.x + 20 && Math.abs(stage2Cell.y - stage1Cell.y) < 5))
    fail(`stage 2 is not right of stage 1 on the map: ${JSON.stringify(stage1Cell)} ${JSON.stringify(stage2Cell)}`);
  const replays = await progressionCount(page, 'start', '1');
  await tap(cdp, stage1Cell);
  await waitForProgression(page, 'start', '1', replays + 1);
  await sleep(1500);
  let next2 = await winAndNext('1', 'replay-win.png');
  const progressAfterReplay = await page.evaluate(() => localStorage.getItem('PlayerData'));
  if (progressAfterReplay !== '{"currentStage":2,"numberOfCoins":0}') fail(`the replay of stage 1 moved the progress: ${progressAfterReplay}`);
  const results = await page.evaluate(() => localStorage.getItem('StageResults'));
  if (!/^\{"stages":\[\{"stage":1,"stars":[123],"coins":\d+,"time":[\d.]+\}\]\}$/.test(results || ''))
    fail(`after the replay localStorage holds the results ${results}`);
  const stage2Starts = await progressionCount(page, 'start', '2');
  await tap(cdp, next2);
  await waitForProgression(page, 'start', '2', stage2Starts + 1);
  await sleep(1000);
  await page.screenshot({ path: join(out, 'back-on-stage-2.png') });

  await page.reload();
  await waitFor(page, 'the first frame after the reload', () => window.tumbleline && window.tumbleline.frames >= 1);
  await sleep(500);
  const reopened = await lastProgression(page, 'start');
  if (reopened !== '2') fail(`after the reload the game opened on stage ${reopened}, expected 2`);
  const resultsReloaded = await page.evaluate(() => localStorage.getItem('StageResults'));
  if (resultsReloaded !== results) fail(`after the reload the results are ${resultsReloaded}, not ${results}`);
  await page.screenshot({ path: join(out, 'reloaded.png') });

  // A player on stage 12 opens the map, replays stage 3 for three stars (the stroke
  // collects its every coin before the goal) and is back on stage 12; both records
  // stay through a reload. Stage 3's cell is two cells right of stage 1's, a cell
  // being the step from stage 1 to stage 2 on the first map.
  await page.evaluate(() => localStorage.setItem('PlayerData', '{"currentStage":12,"numberOfCoins":0}'));
  await page.reload();
  await waitFor(page, 'the first frame on stage 12', () => window.tumbleline && window.tumbleline.frames >= 1);
  await sleep(1500);
  if ((await lastProgression(page, 'start')) !== '12') fail('the stored stage 12 did not open');
  mapShot = await openMap('map-stage12.png');
  const stage12Cell = await findColour(page, mapShot, currentFill, cells);
  if (!stage12Cell || !(stage12Cell.y > stage1Cell.y + 20)) fail('the map of stage 12 highlights no stage below the first row (see map-stage12.png)');
  const stage3Cell = { x: stage1Cell.x + 2 * (stage2Cell.x - stage1Cell.x), y: stage1Cell.y };
  const stage3Starts = await progressionCount(page, 'start', '3');
  await tap(cdp, stage3Cell);
  await waitForProgression(page, 'start', '3', stage3Starts + 1);
  await sleep(1500);
  const next12 = await winAndNext('3', 'stage3-three-stars.png');
  const resultsStage3 = await page.evaluate(() => localStorage.getItem('StageResults'));
  if (!/\{"stage":3,"stars":3,/.test(resultsStage3 || '')) fail(`stage 3's replay did not store three stars: ${resultsStage3}`);
  const stage12Starts = await progressionCount(page, 'start', '12');
  await tap(cdp, next12);
  await waitForProgression(page, 'start', '12', stage12Starts + 1);
  await sleep(1000);
  await page.screenshot({ path: join(out, 'back-on-stage-12.png') });
  const progress12 = await page.evaluate(() => localStorage.getItem('PlayerData'));
  if (progress12 !== '{"currentStage":12,"numberOfCoins":0}') fail(`after the replay of stage 3 the progress is ${progress12}`);
  await page.reload();
  await waitFor(page, 'the first frame after the last reload', () => window.tumbleline && window.tumbleline.frames >= 1);
  await sleep(500);
  if ((await lastProgression(page, 'start')) !== '12') fail('after the reload the game did not open on stage 12');
  const records = await page.evaluate(() => [localStorage.getItem('PlayerData'), localStorage.getItem('StageResults')]);
  if (records[0] !== progress12 || records[1] !== resultsStage3) fail(`after the reload the records are ${records}`);

  // A bigger phone (or a rotated one): the drawing buffer follows the CSS size at the pixel ratio.
  await page.setViewportSize({ width: 430, height: 932 });
  await frames(page, 3);
  const resized = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height };
  });
  if (resized.w !== 430 * 3 || resized.h !== 932 * 3) fail(`after a resize the canvas is ${resized.w}x${resized.h}, not 1290x2796`);

  // An unreadable record in the page's storage: the game starts over at stage 1, says
  // so once, and stores a fresh record, as the desktop store does.
  await page.evaluate(() => localStorage.setItem('PlayerData', '{"currentStage":'));
  const linesBefore = log.length;
  await page.reload();
  await waitFor(page, 'the first frame after storing an unreadable record', () => window.tumbleline && window.tumbleline.frames >= 1);
  await sleep(500);
  const afterBadRecord = await lastProgression(page, 'start');
  if (afterBadRecord !== '1') fail(`with an unreadable record the game opened on stage ${afterBadRecord}, expected 1`);
  const rewritten = await page.evaluate(() => localStorage.getItem('PlayerData'));
  if (rewritten !== '{"currentStage":1,"numberOfCoins":0}') fail(`after an unreadable record localStorage holds ${rewritten}`);
  if (!log.slice(linesBefore).some((l) => /cannot be read/.test(l))) fail('the unreadable record was not reported');

  // Errors, and characters missing from the page's cut-down fonts.
  const errors = log.filter((l) => /\[error\]|page error|no glyph|^HTTP /i.test(l));
  if (errors.length) fail(`the page logged errors:\n  ${errors.join('\n  ')}`);
  // A browser without WebGL2 gets a sentence that says so instead of a blank page.
  const plain = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ['--no-sandbox', '--disable-3d-apis'] });
  try {
    const bare = await (await plain.newContext({ viewport: { width: W, height: H }, isMobile: true, hasTouch: true })).newPage();
    await bare.goto(url);
    await bare.waitForFunction(() => /WebGL2/.test(document.getElementById('message').textContent), null, { timeout: 20000 })
      .catch(() => fail('without WebGL2 the page does not say so'));
    const shown = await bare.evaluate(() => !document.getElementById('overlay').classList.contains('hidden'));
    if (!shown) fail('without WebGL2 the message is hidden');
  } finally {
    await plain.close();
  }

  console.log(`browser test: passed (first frame ${Math.round(firstFrameMs)} ms after opening the page, ` +
              `${framesPerSecond.toFixed(1)} frames/s while drawing, ${samples} stroke samples for the press, ${movesSent} touch moves ` +
              `and the lift over ${strokeEnd[1] - strokeStart[1]} frames, sound ${soundAtStart} before the first touch; ` +
              `screenshots in ${out})`);
} catch (e) {
  console.error(e);
  exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(exitCode);
