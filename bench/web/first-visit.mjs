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
//   - the first frame of a repeat visit from the offline cache;
//   - the installability errors chromium reports.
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
const { chromium } = createRequire(join(modules, 'noop.js'))('playwright-core');
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();

const server = spawn('python3', [join(repo, 'tools/web-server.py'), '--root', site, '--port', '0', '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((ok) => server.stdout.once('data', (d) => ok(/(http:\/\/\S+?)\/?$/m.exec(d.toString())[1])));
const SLOW = { offline: false, latency: 150, downloadThroughput: 4e6 / 8, uploadThroughput: 4e6 / 8 };

async function visit(throttled) {
  const profile = mkdtempSync(join(tmpdir(), 'tumbleline-visit-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    if (throttled) await cdp.send('Network.emulateNetworkConditions', SLOW);
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.tumbleline && window.tumbleline.firstFrameMs >= 0, null, { timeout: 180000, polling: 20 });
    const first = await page.evaluate(() => window.tumbleline.firstFrameMs);
    await page.waitForFunction(() => window.tumbleline.offline.state === 'ready', null, { timeout: 180000 });
    await page.evaluate(async (name) => {
      while (!(await caches.has(name))) await new Promise((ok) => setTimeout(ok, 50));
    }, `tumbleline-${await page.evaluate(() => window.tumbleline.build)}`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    await page.reload();
    await page.waitForFunction(() => window.tumbleline && window.tumbleline.firstFrameMs >= 0, null, { timeout: 180000, polling: 20 });
    const cached = await page.evaluate(() => window.tumbleline.firstFrameMs);
    return { bytes, first, cached, errors: installabilityErrors.map((e) => e.errorId) };
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const full = [], slow = [];
for (let i = 0; i < runs; ++i) {
  const f = await visit(false);
  const s = await visit(true);
  full.push(f);
  slow.push(s);
  console.log(`run ${i + 1}: first visit ${f.bytes} bytes on the wire; first frame ${f.first.toFixed(0)} ms at full speed, ` +
              `${s.first.toFixed(0)} ms at 4 Mbit/s + 150 ms; from the cache ${f.cached.toFixed(0)} ms; ` +
              `installability errors: ${f.errors.length ? f.errors.join(', ') : 'none'}`);
}
const errors = [...new Set(full.flatMap((r) => r.errors))];
console.log(`first visit: ${median(full.map((r) => r.bytes))} bytes on the wire (${(median(full.map((r) => r.bytes)) / 1e6).toFixed(2)} MB, goal 1.3 MB)`);
console.log(`first frame, first visit at full speed: median ${median(full.map((r) => r.first)).toFixed(0)} ms`);
console.log(`first frame, first visit at 4 Mbit/s + 150 ms: median ${median(slow.map((r) => r.first)).toFixed(0)} ms (goal 4000 ms)`);
console.log(`first frame, repeat visit from the offline cache: median ${median(full.map((r) => r.cached)).toFixed(0)} ms (goal 500 ms)`);
console.log(`installability errors: ${errors.length ? errors.join(', ') : 'none'}`);
server.kill();
process.exit(0);
