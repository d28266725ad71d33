// The page as an installed phone app, in Debian's chromium (headless), served by
// tools/web-server.py from a copy of build-web/site that the test "deploys" to:
//
//   node tests/web/app-test.mjs --build build-web --out build-web/browser-test/out
//
// - served right: compressed copies by Accept-Encoding, content types, cache rules;
// - installable: no installability errors (in a persistent profile: chromium calls
//   every throwaway context not installable), the manifest's icons load;
// - offline: the page loads, the network goes, a reload still plays stage 1 by touch,
//   with the screen wake lock held during the attempt and let go on the win panel;
// - updates: a half-deployed build (its page, not its files) changes nothing; a
//   whole one runs after two reloads, and only its cache is left;
// - the HUD and the win panel keep their size when the phone turns (screenshots at
//   390x844 and 844x390), and the HUD stays clear of a notch (the browser's safe-area
//   insets, emulated);
// - with the page's storage full, the stored progress is played and the game says
//   that it cannot save; with room again the next save lands.
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, mkdirSync, appendFileSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { gunzipSync, brotliDecompressSync } from 'node:zlib';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const buildDir = resolve(option('--build', join(repo, 'build-web')));
const out = resolve(option('--out', join(buildDir, 'browser-test/out')));
const modules = resolve(option('--modules', join(buildDir, 'browser-test/node_modules')));
const timeoutMs = Number(option('--timeout', '90000'));
mkdirSync(out, { recursive: true });
const { chromium } = createRequire(join(modules, 'noop.js'))('playwright-core');

const EVENT_FILE = '/home/web_user/.local/share/tumbleline/sdk-events.jsonl';
// The stroke of the browser test: a circle that wins stage 1.
const STROKE = Array.from({ length: 48 }, (_, k) => {
  const t = (k / 47) * 0.97 * 2 * Math.PI;
  return { x: 0.5 + 0.26 * Math.cos(t), y: 0.62 - 0.13 * Math.sin(t) };
});

const pageLog = [];
let cleanup = () => {};
function fail(message) {
  console.error(`app test: FAIL: ${message}`);
  if (pageLog.length) console.error(`the page's last lines:\n  ${pageLog.slice(-15).join('\n  ')}`);
  cleanup();
  process.exit(1);
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// --- the site, deployed to a folder of the test's own -------------------------------------------------------

const work = mkdtempSync(join(tmpdir(), 'tumbleline-app-test-'));
const deployed = join(work, 'deployed');
cpSync(join(buildDir, 'site'), deployed, { recursive: true });
const buildOf = (site) => JSON.parse(/window\.tumblelineBuild = (\{.*?\});<\/script>/.exec(readFileSync(join(site, 'index.html'), 'utf8'))[1]);
const firstBuild = buildOf(deployed);

// A changed build, as the next release would be: the same program with one more line.
function makeChangedSite() {
  const program = join(work, 'program');
  cpSync(join(buildDir, 'program'), program, { recursive: true });
  appendFileSync(join(program, 'tumbleline.js'), '\n// the next build\n');
  execFileSync('python3', [join(repo, 'tools/web-site.py'), '--program', program, '--web', join(repo, 'app/web'),
    '--icons', join(buildDir, '_deps/icons'), '--assets', join(repo, 'assets'), '--out', join(work, 'next')]);
  return join(work, 'next');
}
const isPageFile = (name) => /^(index\.html|sw\.js)(\.gz|\.br)?$/.test(name);
// Copies a site over the deployed one: only its page (a deploy cut short), or all of it.
function deploy(site, onlyThePage) {
  for (const name of readdirSync(site)) {
    if (onlyThePage && !isPageFile(name)) continue;
    cpSync(join(site, name), join(deployed, name), { recursive: true });
  }
  if (onlyThePage) return;
  const keep = new Set(readdirSync(site));
  for (const name of readdirSync(deployed)) if (!keep.has(name)) rmSync(join(deployed, name), { recursive: true });
}

const server = spawn('python3', [join(repo, 'tools/web-server.py'), '--root', deployed, '--port', '0', ...(process.env.APP_TEST_SERVER_LOG ? [] : ['--quiet'])],
  { stdio: ['ignore', 'pipe', 'inherit'] });
let browserContext = null;
cleanup = () => {
  server.kill();
  rmSync(work, { recursive: true, force: true });
};
const origin = await new Promise((ok) => {
  const timer = setTimeout(() => fail('the server did not start'), 10000);
  server.stdout.once('data', (d) => {
    clearTimeout(timer);
    ok(/(http:\/\/\S+?)\/?$/m.exec(d.toString())[1]);
  });
});

// --- served right --------------------------------------------------------------------------------------------

function request(path, headers = {}) {
  return new Promise((ok, ko) => {
    get(origin + path, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', ko);
  });
}
const decode = (r) => (r.headers['content-encoding'] === 'br' ? brotliDecompressSync(r.body)
  : r.headers['content-encoding'] === 'gzip' ? gunzipSync(r.body) : r.body);
const file = (name) => readFileSync(join(deployed, name));
const wasm = firstBuild.files['tumbleline.wasm'].url;
const YEAR = 'public, max-age=31536000, immutable';
const hasBrotli = readdirSync(deployed).some((n) => n.endsWith('.br'));
for (const c of [
  { path: '/', accept: 'gzip', encoding: 'gzip', type: 'text/html', cache: 'no-cache', same: 'index.html' },
  { path: '/', accept: '', encoding: undefined, type: 'text/html', cache: 'no-cache', same: 'index.html' },
  { path: `/${wasm}`, accept: 'gzip, deflate', encoding: 'gzip', type: 'application/wasm', cache: YEAR, same: wasm },
  { path: `/${wasm}`, accept: 'gzip, deflate, br', encoding: hasBrotli ? 'br' : 'gzip', type: 'application/wasm', cache: YEAR, same: wasm },
  { path: `/${wasm}`, accept: 'br;q=0, gzip', encoding: 'gzip', type: 'application/wasm', cache: YEAR, same: wasm },
  { path: `/${wasm}`, accept: 'identity', encoding: undefined, type: 'application/wasm', cache: YEAR, same: wasm },
  { path: '/sw.js', accept: 'gzip', encoding: 'gzip', type: 'text/javascript', cache: 'no-cache', same: 'sw.js' },
  { path: '/manifest.webmanifest', accept: 'gzip', encoding: undefined, type: 'application/manifest+json', cache: 'no-cache', same: 'manifest.webmanifest' },
]) {
  const r = await request(c.path, c.accept ? { 'Accept-Encoding': c.accept } : {});
  const what = `${c.path} with Accept-Encoding "${c.accept}"`;
  if (r.status !== 200) fail(`${what}: HTTP ${r.status}`);
  if (r.headers['content-encoding'] !== c.encoding) fail(`${what}: Content-Encoding ${r.headers['content-encoding']}, expected ${c.encoding}`);
  if (!(r.headers['content-type'] || '').startsWith(c.type)) fail(`${what}: Content-Type ${r.headers['content-type']}`);
  if (r.headers['cache-control'] !== c.cache) fail(`${what}: Cache-Control ${r.headers['cache-control']}, expected ${c.cache}`);
  if (!decode(r).equals(file(c.same))) fail(`${what}: the body is not ${c.same}`);
}
{
  const first = await request('/', { 'Accept-Encoding': 'gzip' });
  const again = await request('/', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
  if (again.status !== 304) fail(`an unchanged index.html is sent again (HTTP ${again.status}), not a 304`);
  for (const path of ['/../README.md', '/%2e%2e/README.md', '/missing.js']) {
    const r = await request(path);
    if (r.status !== 404) fail(`${path}: HTTP ${r.status}, expected 404`);
  }
}

// --- the page in a persistent profile ------------------------------------------------------------------------

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  fail('no chromium on PATH');
}
browserContext = await chromium.launchPersistentContext(join(work, 'profile'), {
  executablePath: chromiumPath(),
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
});
const context = browserContext;
const oldCleanup = cleanup;
cleanup = () => {
  context.close().catch(() => {});
  oldCleanup();
};
const page = context.pages()[0] || await context.newPage();
page.on('console', (m) => pageLog.push(m.text()));
page.on('pageerror', (e) => pageLog.push(`page error: ${e.message}`));
const cdp = await context.newCDPSession(page);
await cdp.send('Browser.grantPermissions', { origin, permissions: ['wakeLockScreen'] }).catch(() => {});

async function waitFor(what, predicate, arg) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: timeoutMs, polling: 50 });
  } catch (e) {
    fail(`timed out waiting for ${what}`);
  }
}
// The same for a predicate that answers with a promise (waitForFunction takes a promise for a yes).
async function until(what, predicate, arg) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await page.evaluate(predicate, arg).catch(() => false)) return;
    await sleep(100);
  }
  fail(`timed out waiting for ${what}`);
}
async function open(how) {
  if (how === 'reload') await page.reload();
  else await page.goto(origin + '/');
  await waitFor(`the first frame (${how})`, () => window.tumbleline && window.tumbleline.frames >= 1);
}
const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
});
async function nextFrame() {
  const n = await page.evaluate(() => window.tumbleline.frames);
  await waitFor('a frame', (m) => window.tumbleline.frames > m, n);
}
async function drawTheStroke() {
  const { width, height } = page.viewportSize();
  const pts = STROKE.map((p) => ({ x: p.x * width, y: p.y * height }));
  await touch('touchStart', [pts[0]]);
  await nextFrame();
  for (const p of pts.slice(1)) {
    await touch('touchMove', [p]);
    await nextFrame();
  }
  await touch('touchEnd', []);
}
const eventsInclude = (text) => waitFor(`the event ${text}`, ({ file, text }) => {
  try {
    return FS.readFile(file, { encoding: 'utf8' }).includes(text);
  } catch (e) {
    return false;
  }
}, { file: EVENT_FILE, text });
// The service worker's state and the caches, once any install under way has ended.
async function offlineState() {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration) return { keys: await caches.keys() };
    await registration.update().catch(() => {});
    for (let i = 0; i < 200 && registration.installing; ++i) await new Promise((ok) => setTimeout(ok, 50));
    return { waiting: !!registration.waiting, installing: !!registration.installing, keys: (await caches.keys()).sort() };
  });
}

await open('goto');
await waitFor('the offline cache', () => window.tumbleline.offline && window.tumbleline.offline.state === 'ready');
await until('the build in the cache', (name) => caches.has(name), `tumbleline-${firstBuild.hash}`);

// Installable, with icons that load.
const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
if (installabilityErrors.length) fail(`installability errors: ${JSON.stringify(installabilityErrors)}`);
const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
if (!manifest.icons.some((i) => i.purpose === 'maskable')) fail('the manifest has no maskable icon');
for (const icon of manifest.icons) {
  const r = await request(`/${icon.src}`);
  const [w, h] = [r.body.readUInt32BE(16), r.body.readUInt32BE(20)];  // the PNG header's size
  if (r.status !== 200 || r.headers['content-type'] !== 'image/png') fail(`icon ${icon.src}: HTTP ${r.status} ${r.headers['content-type']}`);
  if (`${w}x${h}` !== icon.sizes) fail(`icon ${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
}

// Offline: the reload comes from the cache and plays stage 1 by touch.
await context.setOffline(true);
await open('reload');
await sleep(1500);  // the in-game panel's entrance
if (await page.evaluate(() => window.tumbleline.wakeLock.wanted)) fail('the screen is kept on before the attempt');
await drawTheStroke();
await waitFor('the wake lock during the attempt', () => window.tumbleline.wakeLock.held);
await eventsInclude('"status":"complete","level":"1"');
await waitFor('the wake lock let go on the win panel', () => !window.tumbleline.wakeLock.held && !window.tumbleline.wakeLock.wanted);
const feel = await page.evaluate(() => ({ vibrate: typeof navigator.vibrate === 'function', vibrations: window.tumbleline.vibrations }));
if (feel.vibrate && !feel.vibrations.includes(60)) fail(`the win did not vibrate: ${JSON.stringify(feel.vibrations)}`);
await sleep(2000);
await page.screenshot({ path: join(out, 'offline-win.png') });
await context.setOffline(false);

// An update cut short (its page is there, its files are not) leaves the installed build in use.
const next = makeChangedSite();
const nextBuild = buildOf(next);
if (nextBuild.hash === firstBuild.hash) fail('the changed build has the same hash');
deploy(next, true);
for (let i = 0; i < 2; ++i) await open('reload');
let state = await offlineState();
if (state.waiting || state.keys.join() !== `tumbleline-${firstBuild.hash}`) fail(`after a half deploy: ${JSON.stringify(state)}`);
if (await page.evaluate(() => window.tumbleline.build) !== firstBuild.hash) fail('a half-deployed build runs');
// The whole update: the first reload installs it, the second runs it, and its cache is the only one left.
deploy(next, false);
await open('reload');
// The page's worker serves the new build, has finished activating, and only its cache is left.
await until('the new build to take over', (hash) => new Promise((ok) => {
  const worker = navigator.serviceWorker.controller;
  if (!worker || worker.state !== 'activated') return ok(false);
  const timer = setTimeout(() => ok(false), 500);
  navigator.serviceWorker.addEventListener('message', (e) => {
    clearTimeout(timer);
    ok(e.data && e.data.build === hash);
  }, { once: true });
  worker.postMessage('build');
}).then((served) => served && caches.keys().then((k) => k.length === 1 && k[0] === `tumbleline-${hash}`)), nextBuild.hash);
await open('reload');
const running = await page.evaluate(() => ({ build: window.tumbleline.build, program: window.tumblelineBuild.files['tumbleline.js'].url }));
if (running.build !== nextBuild.hash || running.program !== nextBuild.files['tumbleline.js'].url) {
  const seen = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    const sw = (w) => w && { url: w.scriptURL, state: w.state };
    return { keys: await caches.keys(), active: sw(r.active), waiting: sw(r.waiting), installing: sw(r.installing),
             controller: sw(navigator.serviceWorker.controller),
             meta: document.querySelector('meta[name=tumbleline-build]').content };
  });
  fail(`after the update and two reloads the page runs ${JSON.stringify(running)}, not build ${nextBuild.hash}: ${JSON.stringify(seen)}`);
}
await context.setOffline(true);
await open('reload');
if (await page.evaluate(() => window.tumbleline.build) !== nextBuild.hash) fail('offline, the page is not the new build');
await context.setOffline(false);

// The HUD and a result panel at both orientations, measured on screen by their template
// colours: the HUD's restart button, and the win panel's NEXT button.
const template = (name) => JSON.parse(readFileSync(join(repo, `assets/Resources/Prefabs/GUI/${name}.json`), 'utf8'));
const findNode = (node, name) => {
  if (node.name === name) return node;
  for (const child of node.children || []) {
    const found = findNode(child, name);
    if (found) return found;
  }
  return null;
};
const colourOf = (node) => node.components.find((c) => c.type === 'Image').color.slice(0, 3).map((v) => Math.round(v * 255));
const smallestTextOf = (root) => {
  const texts = [];
  (function collect(node) {
    for (const c of node.components || []) if (c.type === 'Text') texts.push(c.fontSize);
    for (const child of node.children || []) collect(child);
  })(root);
  return Math.min(...texts);
};
const hud = template('UIMainGame');
const reset = findNode(hud, 'ResetButton');
const winPanel = template('UIWin');
const nextButton = findNode(winPanel, 'NextButton');
// The box (CSS px) of the pixels of `rgb` in `region` (fractions of the screen: x0, y0, x1, y1):
// the columns and rows that are mostly its colour (a few stray pixels of the same colour do not count).
async function colourBox(png, rgb, region) {
  return page.evaluate(async ({ b64, rgb, region }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context2d = canvas.getContext('2d');
    context2d.drawImage(image, 0, 0);
    const { data } = context2d.getImageData(0, 0, image.width, image.height);
    const columns = new Array(image.width).fill(0), rows = new Array(image.height).fill(0);
    for (let y = Math.floor(region[1] * image.height); y < region[3] * image.height; ++y)
      for (let x = Math.floor(region[0] * image.width); x < region[2] * image.width; ++x) {
        const i = (y * image.width + x) * 4;
        if (Math.abs(data[i] - rgb[0]) < 6 && Math.abs(data[i + 1] - rgb[1]) < 6 && Math.abs(data[i + 2] - rgb[2]) < 6) {
          ++columns[x];
          ++rows[y];
        }
      }
    const extent = (counts) => {
      const most = Math.max(...counts);
      return most < 20 ? 0 : counts.filter((n) => n >= most / 2).length;
    };
    const first = (counts) => counts.findIndex((n) => n >= Math.max(...counts) / 2);
    const scale = image.width / window.innerWidth;
    const width = extent(columns), height = extent(rows);
    return width && height ? { width: width / scale, height: height / scale, top: first(rows) / scale, left: first(columns) / scale } : null;
  }, { b64: png.toString('base64'), rgb, region });
}
// The restart button sits in the top right quarter (the track's white edges are lower).
const buttonBox = (png) => colourBox(png, colourOf(reset), [0.5, 0, 1, 0.25]);
// Checks a button's box and, in proportion to it, the smallest text of its panel.
function checkSizes(what, box, button, smallestText) {
  const text = (smallestText * box.height) / button.rectTransform.sizeDelta[1];
  sizes.push(`${what}: button ${box.width.toFixed(0)}x${box.height.toFixed(0)} px, text ${text.toFixed(1)} px`);
  if (box.width < 44 || box.height < 44) fail(`${what}: the button is ${box.width}x${box.height} CSS px (< 44)`);
  if (text < 12) fail(`${what}: the smallest text is ${text.toFixed(1)} CSS px (< 12)`);
}
const sizes = [];
for (const [w, h] of [[390, 844], [844, 390]]) {
  await page.setViewportSize({ width: w, height: h });
  await open('reload');
  await sleep(1500);
  const box = await buttonBox(await page.screenshot({ path: join(out, `hud-${w}x${h}.png`) }));
  if (!box) fail(`no restart button at ${w}x${h} (see hud-${w}x${h}.png)`);
  checkSizes(`HUD ${w}x${h}`, box, reset, smallestTextOf(hud));
}
// The win panel of stage 1, won in portrait, then with the phone turned: it lays out
// again in landscape (its buttons side by side) at the same size.
await page.setViewportSize({ width: 390, height: 844 });
await page.evaluate(() => localStorage.setItem('PlayerData', '{"currentStage":1,"numberOfCoins":0}'));
await open('reload');
await sleep(1500);
{
  const wins = await page.evaluate((file) => {
    try {
      return FS.readFile(file, { encoding: 'utf8' }).split('"status":"complete","level":"1"').length - 1;
    } catch (e) {
      return 0;
    }
  }, EVENT_FILE);
  await drawTheStroke();
  await waitFor('another win of stage 1', ({ file, wins }) => {
    try {
      return FS.readFile(file, { encoding: 'utf8' }).split('"status":"complete","level":"1"').length - 1 > wins;
    } catch (e) {
      return false;
    }
  }, { file: EVENT_FILE, wins });
}
await sleep(2500);  // the panel's entrance
for (const [w, h] of [[390, 844], [844, 390]]) {
  await page.setViewportSize({ width: w, height: h });
  await nextFrame();
  await sleep(1000);  // the NEXT button's pulse is back to rest often enough within it
  const shot = await page.screenshot({ path: join(out, `win-${w}x${h}.png`) });
  const box = await colourBox(shot, colourOf(findNode(nextButton, 'Face')), [0, 0, 1, 1]);
  if (!box) fail(`no NEXT button on the win panel at ${w}x${h} (see win-${w}x${h}.png)`);
  checkSizes(`win panel ${w}x${h}`, box, nextButton, smallestTextOf(winPanel));
}
await page.setViewportSize({ width: 390, height: 844 });

// A phone with a notch and a home bar (the browser's safe-area insets, emulated): the
// HUD moves down by the top inset; the game still draws over the whole screen.
{
  await open('reload');
  await sleep(1500);
  const clear = await buttonBox(await page.screenshot());
  const NOTCH = 44;  // CSS px: 132 device pixels at ratio 3
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: NOTCH, bottom: 34 } });
  await nextFrame();
  await nextFrame();
  const shot = await page.screenshot({ path: join(out, 'hud-safe-area.png') });
  const notched = await buttonBox(shot);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  if (!clear || !notched) fail('no restart button with or without the safe area (see hud-safe-area.png)');
  const moved = notched.top - clear.top;
  if (Math.abs(moved - NOTCH) > 1.5) fail(`with a ${NOTCH} px top inset the restart button moved ${moved.toFixed(1)} px down (see hud-safe-area.png)`);
  if (Math.abs(notched.left - clear.left) > 1.5) fail(`with no side insets the restart button moved sideways by ${(notched.left - clear.left).toFixed(1)} px`);
  sizes.push(`a ${NOTCH} px notch moves the HUD ${moved.toFixed(1)} px down`);
  await nextFrame();
}

// A full page storage: the stored progress is played, the game says it cannot save,
// and once there is room again the next save lands.
await context.addInitScript(() => {
  const setItem = Storage.prototype.setItem;
  window.testStorageFull = localStorage.getItem('test-storage-full') === '1';
  Storage.prototype.setItem = function (key, value) {
    if (window.testStorageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
});
// The share of white pixels (the notice's letters) in the strip at the bottom of the screen.
async function noticeShare() {
  const png = await page.screenshot();
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context2d = canvas.getContext('2d');
    context2d.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    const x0 = Math.round(image.width * 0.2), width = Math.round(image.width * 0.6), height = Math.round(60 * scale);
    const { data } = context2d.getImageData(x0, image.height - height, width, height);
    let white = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 235 && data[i + 1] > 235 && data[i + 2] > 235) ++white;
    return white / (data.length / 4);
  }, png.toString('base64'));
}
const shareBefore = await noticeShare();
await page.evaluate(() => {
  localStorage.setItem('PlayerData', '{"currentStage":3,"numberOfCoins":0}');
  localStorage.setItem('test-storage-full', '1');
});
await open('reload');
await sleep(1500);
await page.screenshot({ path: join(out, 'storage-full.png') });
const shareFull = await noticeShare();
await eventsInclude('"status":"start","level":"3"');
if (!(shareFull > 0.02 && shareFull > 4 * shareBefore)) {
  fail(`no notice at the bottom with the storage full (white share ${shareFull.toFixed(3)}, ${shareBefore.toFixed(3)} before; see storage-full.png)`);
}
await page.evaluate(() => {
  window.testStorageFull = false;
  localStorage.removeItem('test-storage-full');
});
await drawTheStroke();  // the circle wins stage 3 too
await eventsInclude('"status":"complete","level":"3"');
const saved = await page.evaluate(() => localStorage.getItem('PlayerData'));
if (saved !== '{"currentStage":4,"numberOfCoins":0}') fail(`with room again the win saved ${saved}`);
await open('reload');
await sleep(1500);
const shareAfter = await noticeShare();
if (shareAfter > shareFull / 4) fail(`the notice stays with room in the storage (white share ${shareAfter.toFixed(3)})`);

const errors = pageLog.filter((l) => /\[error\]|page error/i.test(l));
if (errors.length) fail(`the page logged errors:\n  ${errors.join('\n  ')}`);
console.log(`app test: passed (installable, offline stage 1 won by touch with the screen kept on, storage-full notice, update ` +
            `${firstBuild.hash} -> ${nextBuild.hash} after a half deploy was refused; ${sizes.join('; ')})`);
cleanup();
process.exit(0);
