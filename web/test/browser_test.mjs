// The web build played in a real browser: headless Chromium on a phone's landscape viewport
// with touch, driven by puppeteer-core. It taps through the title, the opening's skip and the
// menu to Level_1_1 by screen position, plays the level's recorded clear as taps on the jump
// button (with a second finger resting on the screen), checks the clear, reloads and finds the
// progress read back from the browser's storage, and measures the frame times.
//
//   node web/test/browser_test.mjs [BUILD_DIR [OUT_DIR]]
//
// BUILD_DIR defaults to build/web, OUT_DIR (screenshots, the exported save, the figures) to
// BUILD_DIR/test. CHROMIUM names the browser (default /usr/bin/chromium).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const outDir = path.resolve(process.argv[3] || path.join(buildDir, 'test'));
const require = createRequire(path.join(buildDir, 'npm/'));
const puppeteer = require('puppeteer-core');
fs.mkdirSync(outDir, { recursive: true });

// A 16:9 phone held sideways. The game's canvas is 1600 x 900 at this shape, so a canvas
// point is half a CSS pixel here.
const viewport = { width: 800, height: 450, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const scale = viewport.width / 1600;
const at = (x, y) => ({ x: x * scale, y: y * scale });

// ---- a static server for the build ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(buildDir, name);
  if (!file.startsWith(buildDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/index.html?nofullscreen`;

const failures = [];
process.on('exit', () => { try { fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n'); } catch (e) {} });
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
});
const page = await browser.newPage();
await page.emulate({
  viewport,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36',
});

// The game's log lines, and the intervals between animation frames once asked for.
let log = [];
page.on('console', (m) => log.push(m.text()));
page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
await page.evaluateOnNewDocument(() => {
  window.__frames = null;
  const tick = (t) => {
    if (window.__frames) window.__frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
});

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
async function waitForLog(pattern, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const i = log.findIndex((l, k) => k >= from && pattern.test(l));
    if (i >= 0) return i;
    await sleep(20);
  }
  return -1;
}
async function tap(x, y) {
  const p = at(x, y);
  await page.touchscreen.tap(p.x, p.y);
}
async function shot(name) {
  await page.screenshot({ path: path.join(outDir, name) });
}
async function loadPage() {
  log = [];
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
}

// ---- first visit: a new player ----
await loadPage();
check(await waitForLog(/Can not find save file/, 20000) >= 0, 'a first visit starts without a save');
await sleep(3500);
await shot('web-title.png');
await tap(800, 450); // the title
await sleep(3500);
await tap(1450, 80); // the opening's skip
await sleep(800);
await tap(630, 600); // "skip?" answered yes
await sleep(2700);
await shot('web-menu.png');
await tap(370, 570); // play
await sleep(1000);
await tap(500, 490); // stage 1
await sleep(1000);
await tap(280, 510); // level 1-1, and again to open it
await sleep(500);
await tap(280, 510);
await sleep(800);
const started = log.length;
await tap(800, 630); // start

const recording = fs.readFileSync(path.join(root, 'tests/levels/inputs/Level_1_1.txt'), 'utf8')
  .split('\n').map((l) => l.trim()).filter((l) => /^[0-9.]+ jump$/.test(l)).map((l) => parseFloat(l));
check(recording.length > 10, `the recorded clear has ${recording.length} jumps`);
await page.waitForFunction(() => Module.goldleafScene === 'Level_1_1', { timeout: 20000, polling: 50 });
check(true, 'Level_1_1 loads');

// The level's recorded clear, its jumps as taps on the jump button at the times of the
// scene's own clock (the recording's times count from the scene's first frame). A second
// finger rests on the right of the screen the whole level: the jump button must still take
// every tap.
const rest = at(1300, 450);
const jumpAt = at(160, 740);
const resting = process.env.GOLDLEAF_NO_REST ? null : await page.touchscreen.touchStart(rest.x, rest.y);
await page.evaluate(() => { window.__frames = []; });
let late = 0;
let shotInPlay = false;
for (let i = 0; i < recording.length; ++i) {
  const t = recording[i];
  // Less than a frame early: the tap lands in the frame that ends at or after its time.
  await page.waitForFunction((t) => Module.goldleafSceneTime >= t - 0.012, { timeout: 60000, polling: 'raf' }, t);
  const finger = await page.touchscreen.touchStart(jumpAt.x, jumpAt.y);
  await finger.end();
  late = Math.max(late, (await page.evaluate(() => Module.goldleafSceneTime)) - t);
  // The picture of play, where the next jump is far enough away for a screenshot's time.
  if (i + 1 < recording.length && recording[i + 1] - t > 2 && t > 8 && !shotInPlay) {
    await shot('web-level.png');
    shotInPlay = true;
  }
}
console.log(`taps sent at most ${(late * 1000).toFixed(0)} ms after their time`);
if (resting) await resting.end();
const cleared = await waitForLog(/최고기록갱신|New best|clear/i, 20000, started);
const frames = await page.evaluate(() => window.__frames.slice());
const memory = await page.evaluate(() => ({
  jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0,
  wasmHeap: Module.HEAP8 ? Module.HEAP8.length : 0,
}));
check(cleared >= 0, 'Level_1_1 is cleared by the recorded taps');
await sleep(6000);
await shot('web-clear.png');
await tap(800, 780); // the clear window's OK
await sleep(1500);
const syncs = await page.evaluate(() => Module.goldleafSyncs);
check(syncs > 0, `the data folder was written back to the browser's storage (${syncs} times)`);

// The save as the browser stored it, for the desktop's inspector.
const saveBytes = await page.evaluate(() => {
  const dir = '/libsdl/Brindle/Goldleaf/';
  const bytes = Module.FS.readFile(dir + 'goldleaf_0.dat');
  let s = '';
  for (const b of bytes) s += String.fromCharCode(b);
  return btoa(s);
});
fs.writeFileSync(path.join(outDir, 'goldleaf_0.dat'), Buffer.from(saveBytes, 'base64'));

// ---- a reload: the progress is read back ----
await sleep(1000);
fs.writeFileSync(path.join(outDir, 'console-first.log'), log.join('\n') + '\n');
await loadPage();
await waitForLog(/Load Slot|save file/i, 20000);
check(!log.some((l) => /Can not find save file/.test(l)), 'after a reload the save is found');
const reread = await page.evaluate(() => {
  const bytes = Module.FS.readFile('/libsdl/Brindle/Goldleaf/goldleaf_0.dat');
  let s = '';
  for (const b of bytes) s += String.fromCharCode(b);
  return btoa(s);
});
check(reread === saveBytes, 'after a reload the save file is the one written before');
await sleep(3000);
await shot('web-reload.png');

// The phone's back gesture reaches the game as its back key, and the page stays.
const before = page.url();
await tap(800, 450); // past the title, to the menu
await sleep(3500);
await page.goBack().catch(() => {});
await sleep(1500);
check(page.url() === before && (await page.evaluate(() => !!Module.calledRun)), 'the back gesture stays in the game');
await shot('web-back.png');

// Other phones: a longer screen is letterboxed by the game's own layout, and a phone held
// upright is asked to turn.
await page.setViewport({ ...viewport, width: 844, height: 390 });
await sleep(1500);
await shot('web-wide.png');
await page.setViewport({ ...viewport, width: 390, height: 844, isLandscape: false });
await sleep(1000);
check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
  'held upright, the page asks to turn the phone');
await shot('web-portrait.png');

// ---- figures ----
const intervals = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
const pct = (p) => intervals.length ? intervals[Math.min(intervals.length - 1, Math.floor(p * intervals.length))] : NaN;
const figures = {
  frames: intervals.length,
  p50_ms: +pct(0.5).toFixed(2),
  p99_ms: +pct(0.99).toFixed(2),
  worst_ms: +(intervals[intervals.length - 1] || NaN).toFixed(2),
  js_heap_mb: +(memory.jsHeap / 1048576).toFixed(1),
  wasm_heap_mb: +(memory.wasmHeap / 1048576).toFixed(1),
};
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
console.log(`frame time in Level_1_1: p50 ${figures.p50_ms} ms, p99 ${figures.p99_ms} ms over ${figures.frames} frames; ` +
  `memory: JS heap ${figures.js_heap_mb} MB, module heap ${figures.wasm_heap_mb} MB`);

await browser.close();
server.close();
if (failures.length) {
  console.log(`browser test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('browser test: passed');
