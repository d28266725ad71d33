// Page open to first frame in headless chromium, as the browser test's phone
// (390x844 CSS pixels, pixel ratio 3, touch). Prints one line per run and the median.
//
//   node bench/web/first-frame.mjs --site build-web/site --modules build-web/browser-test/node_modules --runs 5
//
// "Open" is the navigation's start; the first frame is the page's own mark when
// the game's first frame is out (window.tumbleline.firstFrameMs, from
// performance.now(), whose zero is the navigation's start). Every run is a fresh
// browser context: nothing cached.
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { join, extname, resolve } from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = resolve(option('--site', 'build-web/site'));
const modules = resolve(option('--modules', 'build-web/browser-test/node_modules'));
const runs = Number(option('--runs', '5'));
const { chromium } = createRequire(join(modules, 'noop.js'))('playwright-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = join(site, path === '/' ? 'index.html' : path);
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const browser = await chromium.launch({
  executablePath, headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const times = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tumbleline && window.tumbleline.firstFrameMs >= 0, null, { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => window.tumbleline.firstFrameMs);
  times.push(ms);
  console.log(`run ${i + 1}: first frame ${ms.toFixed(0)} ms after opening the page`);
  await context.close();
}
times.sort((a, b) => a - b);
console.log(`page open to first frame: median ${times[Math.floor(times.length / 2)].toFixed(0)} ms over ${runs} runs (goal 1500 ms)`);
await browser.close();
server.close();
