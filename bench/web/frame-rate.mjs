// Frames per second of the game page and of a trivial WebGL2 page (one textured
// full-screen quad a frame) in headless chromium on its software GPU, as a phone
// (390x844 CSS pixels) at each device pixel ratio, in one run, alternating: the
// ratio game / trivial is the figure (it cancels most of the machine's speed).
//
//   node bench/web/frame-rate.mjs --site build-web/site --modules build-web/browser-test/node_modules \
//        [--ratios 1,3] [--settle 6] [--seconds 5]
//
// The game is measured on its drawing screen after `--settle` seconds (the render
// scale has adapted by then), counting the frames the page presented
// (window.tumbleline.frames); then a one-second stroke of 63 touch moves is drawn on it
// and the moves the page received are counted. More figures per page: add an entry to MEASURES; each
// gets the page and returns {name: value} pairs, printed after the frame rates.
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
const ratios = option('--ratios', '1,3').split(',').map(Number);
const settleSeconds = Number(option('--settle', '6'));
const seconds = Number(option('--seconds', '5'));
const { chromium } = createRequire(join(modules, 'noop.js'))('playwright-core');

// One textured full-screen quad a frame, at the device's pixels: the least a game can draw.
const TRIVIAL = `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100vw;height:100vh}</style></head>
<body><canvas id="c"></canvas><script>
const canvas = document.getElementById('c');
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
const gl = canvas.getContext('webgl2', { antialias: false, alpha: false });
const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\nout vec2 uv;void main(){vec2 p=vec2(gl_VertexID==1?3.0:-1.0,gl_VertexID==2?3.0:-1.0);uv=p*0.5+0.5;gl_Position=vec4(p,0.0,1.0);}'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision highp float;uniform sampler2D t;in vec2 uv;out vec4 c;void main(){c=texture(t,uv);}'));
gl.linkProgram(program);
gl.useProgram(program);
const pixels = new Uint8Array(256 * 256 * 4);
for (let i = 0; i < pixels.length; ++i) pixels[i] = (i * 37) & 255;
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 256, 256, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
gl.bindVertexArray(gl.createVertexArray());
window.tumbleline = { frames: 0 };
const frame = () => { gl.drawArrays(gl.TRIANGLES, 0, 3); ++window.tumbleline.frames; requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script></body></html>`;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (path === '/trivial.html') {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(TRIVIAL);
    return;
  }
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
const base = `http://127.0.0.1:${server.address().port}`;
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const browser = await chromium.launch({
  executablePath, headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});

// Further figures of a page: (page, kind) => ({name: value}). Frames per second is the first.
const MEASURES = [
  async (page) => {
    const before = await page.evaluate(() => [window.tumbleline.frames, performance.now()]);
    await page.waitForTimeout(seconds * 1000);
    const after = await page.evaluate(() => [window.tumbleline.frames, performance.now()]);
    return { fps: (after[0] - before[0]) / ((after[1] - before[1]) / 1000) };
  },
  // A one-second stroke of 63 touch moves, sent at a finger's pace (not at the page's):
  // how many of them the page received, and how many samples the stroke took.
  async (page, kind) => {
    if (kind !== 'game') return {};
    const MOVES = 63;
    const points = Array.from({ length: MOVES + 1 }, (_, k) => {
      const t = (k / MOVES) * 0.97 * 2 * Math.PI;
      return { x: (0.5 + 0.26 * Math.cos(t)) * 390, y: (0.62 - 0.13 * Math.sin(t)) * 844 };
    });
    const strokeLines = [];
    page.on('console', (m) => { if (m.text().includes('STROKE SAMPLES: ')) strokeLines.push(m.text()); });
    const cdp = await page.context().newCDPSession(page);
    const send = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
    const before = await page.evaluate(() => window.tumbleline.fingerMoveSamples || 0);
    await send('touchStart', points[0]);
    const sent = [];
    const start = Date.now();
    for (let k = 1; k <= MOVES; ++k) {
      const due = start + (k * 1000) / MOVES;
      if (due > Date.now()) await new Promise((ok) => setTimeout(ok, due - Date.now()));
      sent.push(send('touchMove', points[k]));
    }
    await Promise.all(sent);
    await send('touchEnd', null);
    await page.waitForTimeout(1500);
    const received = (await page.evaluate(() => window.tumbleline.fingerMoveSamples || 0)) - before;
    const taken = strokeLines.length ? strokeLines[strokeLines.length - 1].split('STROKE SAMPLES: ')[1] : 'none';
    return { 'touch moves received': `${received} of ${MOVES} (the stroke took ${taken} samples: the press, the moves, the lift)` };
  },
];

async function measure(path, ratio, kind) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => { if (/render scale/.test(m.text())) lines.push(m.text()); });
  await page.goto(base + path);
  await page.waitForFunction(() => window.tumbleline && window.tumbleline.frames > 0, null, { timeout: 120000, polling: 50 });
  await page.waitForTimeout(settleSeconds * 1000);
  const figures = {};
  for (const m of MEASURES) Object.assign(figures, await m(page, kind));
  if (lines.length) figures['render scale'] = lines[lines.length - 1].replace(/.*render scale /, '');
  await context.close();
  return figures;
}

const results = [];
for (const ratio of ratios) {
  const game = await measure('/', ratio, 'game');
  const trivial = await measure('/trivial.html', ratio, 'trivial');
  results.push({ ratio, game, trivial });
  console.log(`ratio ${ratio}: game ${game.fps.toFixed(1)} fps, trivial page ${trivial.fps.toFixed(1)} fps, ` +
              `game / trivial ${(game.fps / trivial.fps).toFixed(2)}`);
  for (const [name, value] of Object.entries(game))
    if (name !== 'fps') console.log(`  game ${name}: ${value}`);
}
await browser.close();
server.close();
