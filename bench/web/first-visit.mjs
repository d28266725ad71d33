// A phone's first and repeat visit of the page, served by tools/web-server.py as a
// host serves it (compressed copies, cache rules), in headless chromium at the
// browser test's phone size. Each run is a fresh browser profile.
//
//   node bench/web/first-visit.mjs --site build-web/site --modules build-web/browser-test/node_modules --runs 3
//
// Prints per run, then the medians:
//   - bytes on the wire of the first visit until the offline cache is filled
//     (every response's encoded length: headers and compressed bodies);
//   - the first frame of the first visit at full speed and at 4 Mbit/s with 150 ms
//     latency (DevTools network throttling), in ms from the navigation's start;
//   - the first frame of a repeat visit from the offline cache: the page opened in a
//     browser started anew on the same profile (as a player opens the app again),
//     twice: the first time the worker's cache serves every file, the second may also
//     reuse what the browser kept of the first (the compiled program); and, as
//     before, a reload in the first visit's tab (its renderer process may still hold
//     the compiled program in memory);
//   - where the time of the second repeat visit goes: the page's start steps
//     (performance marks "tumbleline:STEP", medians over the runs, in ms from the
//     navigation's start);
//   - the installability errors chromium reports.
// --cached-only: only the visits at full speed (the throttled one takes longest).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(option('--site', join(repo, 'build-web/site')));
const modules = resolve(option('--modules', join(repo, 'build-web/browser-test/node_modules')));
const runs = Number(option('--runs', '3'));
const cachedOnly = args.includes('--cached-only');
const { chromium } = createRequire(join(modules, 'noop.js'))('playwright-core');
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();

const server = spawn('python3', [join(repo, 'tools/web-server.py'), '--root', site, '--port', '0', '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((ok) => server.stdout.once('data', (d) => ok(/(http:\/\/\S+?)\/?$/m.exec(d.toString())[1])));
const SLOW = { offline: false, latency: 150, downloadThroughput: 4e6 / 8, uploadThroughput: 4e6 / 8 };

const firstFrame = (page) => page.waitForFunction(() => window.tumbleline && window.tumbleline.firstFrameMs >= 0, null,
  { timeout: 180000, polling: 20 }).then(() => page.evaluate(() => window.tumbleline.firstFrameMs));

function launch(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath, headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
}

// The page opened again in a browser started anew on the same profile, as a player
// opens the app again: a new renderer process, which keeps nothing of the last run in
// memory (a reload in the same tab may reuse the program V8 compiled for the last page).
async function reopen(profile) {
  const context = await launch(profile);
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(origin + '/');
    const ms = await firstFrame(page);
    const steps = await page.evaluate(startSteps);
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    if (!controlled) throw new Error('the reopened page is not served by the offline cache');
    // Time for what the browser keeps of this run (compiled code) to be written.
    await page.waitForFunction(() => window.tumbleline.frames >= 30, null, { timeout: 180000 });
    await page.waitForTimeout(1500);
    return { ms, steps };
  } finally {
    await context.close();
  }
}

async function visit(throttled) {
  const profile = mkdtempSync(join(tmpdir(), 'tumbleline-visit-'));
  const context = await launch(profile);
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    if (throttled) await cdp.send('Network.emulateNetworkConditions', SLOW);
    await page.goto(origin + '/');
    const first = await firstFrame(page);
    if (throttled) return { first };
    await page.waitForFunction(() => window.tumbleline.offline.state === 'ready', null, { timeout: 180000 });
    await page.evaluate(async (name) => {
      while (!(await caches.has(name))) await new Promise((ok) => setTimeout(ok, 50));
    }, `tumbleline-${await page.evaluate(() => window.tumbleline.build)}`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    await page.reload();
    const reload = await firstFrame(page);
    // The app opened again while the browser still runs (a new tab: its own page and
    // program, the browser's GPU side already up), as a phone usually opens it.
    const tab = await context.newPage();
    await tab.goto(origin + '/');
    const newTab = await firstFrame(tab);
    if (!(await tab.evaluate(() => !!navigator.serviceWorker.controller))) throw new Error('the new tab is not served by the offline cache');
    await context.close();
    const reopened = await reopen(profile);
    const again = await reopen(profile);
    return { bytes, first, reload, newTab, cached: reopened.ms, again: again.ms, steps: again.steps,
             errors: installabilityErrors.map((e) => e.errorId) };
  } finally {
    await context.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  }
}

// In the page: the start's steps, in ms from the navigation's start.
function startSteps() {
  const steps = {};
  const navigation = performance.getEntriesByType('navigation')[0];
  if (navigation) {
    if (navigation.workerStart > 0) steps['(worker started)'] = navigation.workerStart;
    steps['(page received)'] = navigation.responseEnd;
  }
  for (const m of performance.getEntriesByType('mark')) if (m.name.startsWith('tumbleline:')) steps[m.name.slice(11)] = m.startTime;
  for (const r of performance.getEntriesByType('resource')) {
    const name = /tumbleline\.[0-9a-f]+\.(js|wasm|data)$/.exec(r.name);
    if (name) steps[`(${name[1]} received)`] = r.responseEnd;
  }
  return steps;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const full = [], slow = [];
for (let i = 0; i < runs; ++i) {
  const f = await visit(false);
  full.push(f);
  const s = cachedOnly ? null : await visit(true);
  if (s) slow.push(s);
  console.log(`run ${i + 1}: first visit ${f.bytes} bytes on the wire; first frame ${f.first.toFixed(0)} ms at full speed, ` +
              `${s ? s.first.toFixed(0) : '-'} ms at 4 Mbit/s + 150 ms; from the cache: reloaded ${f.reload.toFixed(0)} ms, new tab ${f.newTab.toFixed(0)} ms, ` +
              `reopened ${f.cached.toFixed(0)} ms, then ${f.again.toFixed(0)} ms; ` +
              `installability errors: ${f.errors.length ? f.errors.join(', ') : 'none'}`);
}
const errors = [...new Set(full.flatMap((r) => r.errors))];
console.log(`first visit: ${median(full.map((r) => r.bytes))} bytes on the wire (${(median(full.map((r) => r.bytes)) / 1e6).toFixed(2)} MB, goal 1.3 MB)`);
console.log(`first frame, first visit at full speed: median ${median(full.map((r) => r.first)).toFixed(0)} ms`);
if (slow.length) console.log(`first frame, first visit at 4 Mbit/s + 150 ms: median ${median(slow.map((r) => r.first)).toFixed(0)} ms (goal 4000 ms)`);
console.log(`first frame, repeat visit from the offline cache: median ${median(full.map((r) => r.again)).toFixed(0)} ms (goal 500 ms); ` +
            `the first time reopened ${median(full.map((r) => r.cached)).toFixed(0)} ms; ` +
            `a reload in the tab of the first visit ${median(full.map((r) => r.reload)).toFixed(0)} ms; ` +
            `a new tab of the running browser ${median(full.map((r) => r.newTab)).toFixed(0)} ms`);
console.log('where the repeat visit\'s time goes (median ms from the navigation\'s start, and since the step before):');
const names = [...new Set(full.flatMap((r) => Object.keys(r.steps)))];
const at = names.map((name) => ({ name, ms: median(full.map((r) => r.steps[name]).filter((v) => v !== undefined)) }))
  .sort((a, b) => a.ms - b.ms);
at.forEach((step, i) => console.log(`  ${step.name.padEnd(22)} ${step.ms.toFixed(0).padStart(6)}  ` +
                                    `(+${(i ? step.ms - at[i - 1].ms : step.ms).toFixed(0)})`));
console.log(`installability errors: ${errors.length ? errors.join(', ') : 'none'}`);
server.kill();
process.exit(0);
