// Plays the browser build in headless Chromium: real touches through the menus and level 1, a
// reload that must keep the progress, the stored solutions through the test hook, and the picture
// against the desktop's. Usage: node play.js URL OUTDIR DESKTOPDIR (see scripts/web/test.sh).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out, desktop] = process.argv.slice(2);
const W = 540, H = 960;  // the canvas shows the 1080 x 1920 reference at half scale
const failures = [];
let checks = 0;
function check(ok, what) {
  checks++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function openPage(browser, args) {
  const page = await browser.newPage();
  await page.setViewport({ width: W, height: H, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('page error: ' + e.message));
  page.cdp = await page.target().createCDPSession();
  if (args !== undefined) await page.goto(`${url}?args=${encodeURIComponent(args)}`);
  return page;
}

async function waitLog(page, pattern, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const hit = page.log.find((l) => pattern.test(l));
    if (hit) return hit;
    await sleep(50);
  }
  return null;
}

// Widgets of the running scene, from the page's hook.
async function uiMap(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._pf_ui_map())));
}
async function widget(page, p) {
  return (await uiMap(page)).find((w) => w.path === p);
}
const toPage = (x, y) => ({ x: (x * W) / 1080, y: (y * H) / 1920 });

async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ ...toPage(p.x, p.y), id: 1 })),
  });
}
async function tap(page, x, y) {
  await touch(page, 'touchStart', [{ x, y }]);
  await sleep(60);
  await touch(page, 'touchEnd', []);
}
async function tapWidget(page, p) {
  const w = await widget(page, p);
  if (!w) return false;
  const [x, y, wd, ht] = w.rect;
  await tap(page, x + wd / 2, y + ht / 2);
  return true;
}
// A swipe from a to b in steps, one finger, about 60 ms from press to release.
async function swipe(page, a, b, steps = 6) {
  await touch(page, 'touchStart', [a]);
  for (let i = 1; i <= steps; i++) {
    await sleep(10);
    await touch(page, 'touchMove', [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps }]);
  }
  await touch(page, 'touchEnd', []);
}
async function shot(page, name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

// Mean channel difference (0-255) and share of pixels off by more than 48, of two PNG files.
async function compare(page, a, b) {
  const data = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
  return page.evaluate(async (da, db) => {
    const load = (src) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = src; });
    const [ia, ib] = await Promise.all([load(da), load(db)]);
    const w = Math.min(ia.width, ib.width), h = Math.min(ia.height, ib.height);
    const px = (img) => { const c = document.createElement('canvas'); c.width = w; c.height = h;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0, w, h); return g.getImageData(0, 0, w, h).data; };
    const pa = px(ia), pb = px(ib);
    let sum = 0, off = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let m = 0;
      for (let c = 0; c < 3; c++) { const d = Math.abs(pa[i + c] - pb[i + c]); sum += d; m = Math.max(m, d); }
      if (m > 48) off++;
    }
    return { mean: sum / ((pa.length / 4) * 3), off: off / (pa.length / 4), sameSize: ia.width === ib.width && ia.height === ib.height };
  }, data(a), data(b));
}

function quantile(v, q) {
  const s = [...v].sort((x, y) => x - y);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
}

// Taps the entrance's start button until it answers (the loading panel may still cover it), then
// expects the level and takes a picture of it.
async function pressStart(page, level, when, picture) {
  for (let i = 0; i < 20 && !page.log.some((l) => /StartGame按钮被点击/.test(l)); i++) {
    await tapWidget(page, 'UI_Canvas/EntrancePanel/startBtn');
    await sleep(400);
  }
  check(!!(await waitLog(page, new RegExp(`event SET_LEVEL_TEXT \\[${level}\\]`), 5000)), `start plays level ${level}${when}`);
  await sleep(1200);
  await shot(page, picture);
}

async function playByTouch(browser, figures) {
  const page = await openPage(browser, '--log-events');
  check(!!(await waitLog(page, /event INIT_UI/, 30000)), 'the game starts in the page');
  figures.firstFrameMs = await page.evaluate(() => Module.pfStats.firstFrame);
  await sleep(500);
  await shot(page, '1-loading');
  // The start button sits under the loading panel for its 4 s: a tap there does nothing yet.
  const start = 'UI_Canvas/EntrancePanel/startBtn';
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  figures.audioBeforeTouch = await audioState();
  // Headless Chromium lets audio start without a gesture, so only the state after the touch is
  // checked; on a phone the page's first touch resumes it.
  check(await tapWidget(page, start), 'the start button is in the widget map');
  await sleep(800);
  check(!page.log.some((l) => /StartGame按钮被点击/.test(l)), 'a tap through the loading panel does not start');
  const audio = await audioState();
  figures.audioAfterTouch = audio;
  check(audio === 'running', `audio runs after the first touch (${audio})`);
  await sleep(4000);
  await shot(page, '2-entrance');
  await pressStart(page, 1, '', '3-level1');
  const before = page.log.length;
  await page.evaluate(() => { Module.pfStats.stepMs = []; });
  // Level 1's stored solution, as one finger.
  const sol = JSON.parse(fs.readFileSync(path.join(__dirname, '../../assets/solutions/level1.json')));
  const down = sol.events.find((e) => e.type === 'down'), up = sol.events.find((e) => e.type === 'up');
  await swipe(page, down, up);
  check(!!(await waitLog(page, /event SET_TIPSBTN_HIDE/, 3000)), 'the swipe cuts the plank');
  await sleep(300);
  await shot(page, '4-cut');
  check(!!(await waitLog(page, /event SET_GAME_SUCCEED/, 20000)), 'the level is won');
  let panel = null;
  for (let i = 0; i < 60 && !panel; i++) {
    panel = (await uiMap(page)).find((w) => w.path.startsWith('UI_Canvas/SucceedPanel/') && w.active);
    if (!panel) await sleep(100);
  }
  check(!!panel, 'the level-complete panel appears');
  await sleep(1500);
  await shot(page, '5-level-complete');
  // A turn to landscape: the canvas follows the screen and the picture letterboxes.
  await page.setViewport({ width: H, height: W, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await sleep(600);
  const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(turned[0] === H && turned[1] === W, `the canvas follows a turn to landscape (${turned})`);
  await shot(page, '5b-landscape');
  await page.setViewport({ width: W, height: H, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await sleep(600);
  const steps = await page.evaluate(() => Module.pfStats.stepMs);
  figures.frameMs = { frames: steps.length, median: quantile(steps, 0.5), p95: quantile(steps, 0.95), max: Math.max(...steps) };
  check(!page.log.slice(before).some((l) => /page error|Aborted/.test(l)), 'no page error while playing');

  // Every write has reached IndexedDB: a reload keeps the progress.
  for (let i = 0; i < 100 && !(await page.evaluate(() => Module.pfStoreIdle() && Module.pfStats.syncs > 0)); i++) await sleep(50);
  check(await page.evaluate(() => Module.pfStats.syncs > 0 && Module.pfStats.syncErrors === 0), 'the progress went to IndexedDB');
  page.log = [];
  await page.reload();
  check(!!(await waitLog(page, /event INIT_UI/, 30000)), 'the game starts again after a reload');
  check(!!(await waitLog(page, /event SET_STARTS_COUNT \[1, 3, 3\]/, 5000)), 'the entrance counts 3 stars after the reload');
  await sleep(4800);
  await shot(page, '6-reload-entrance');
  await pressStart(page, 2, ' after the reload', '7-level2');
  fs.writeFileSync(path.join(out, 'touch-log.txt'), page.log.join('\n') + '\n');
  await page.close();
}

// The stored solutions through the hook, against the desktop's result lines, exactly: both builds
// run the same float trigonometry (src/base/PortableMath.cpp), so a replay is bit for bit the same.
function parseResult(line) {
  const m = /^level (\d+): (won, (\d+) stars|not won), (\d+) frames$/.exec(line || '');
  return m && { won: m[2] !== 'not won', stars: m[3] ? +m[3] : 0, frames: +m[4] };
}
async function replays(browser, figures) {
  const lines = JSON.parse(fs.readFileSync(path.join(desktop, 'results.json')));
  const page = await openPage(browser);
  const exact = [], differ = [];
  for (const [level, want] of Object.entries(lines)) {
    page.log = [];
    await page.goto(`${url}?args=${encodeURIComponent(`--headless --level ${level} --prefs /tmp/replay.sqlite --input /assets/src/solutions/level${level}.json`)}`);
    const got = await waitLog(page, new RegExp(`^level ${level}: `), 60000);
    if (got === want) {
      exact.push(level);
      continue;
    }
    const a = parseResult(got), b = parseResult(want);
    const delta = a && b ? ` (${a.frames - b.frames > 0 ? '+' : ''}${a.frames - b.frames} frames)` : '';
    differ.push(level);
    check(false, `level ${level} in the browser: "${got}", on the desktop: "${want}"${delta}`);
  }
  const total = Object.keys(lines).length;
  figures.replays = { total, exact: exact.length, differ };
  check(total === 30, `the desktop replayed all 30 stored solutions (${total})`);
  check(exact.length === total,
    `${exact.length} of ${total} stored solutions give the desktop's result line exactly; differing: ${differ.join(', ') || 'none'}`);
  await page.close();
}

// Chosen frames against the desktop's headless screenshots at the same places.
async function pictures(browser, figures) {
  figures.picture = {};
  // A fresh store each, as the desktop's: the touch run before has won level 1.
  const cases = [
    { name: 'entrance', args: '--prefs /tmp/picture.sqlite', waitMs: 5500, desktop: 'entrance.png' },
    { name: 'level1', args: '--level 1 --prefs /tmp/picture.sqlite', waitMs: 1500, desktop: 'level1.png' },
  ];
  for (const c of cases) {
    const page = await openPage(browser, c.args);
    await waitLog(page, /start-up|INIT_UI|level/, 5000);
    for (let i = 0; i < 200 && (await page.evaluate(() => Module.pfStats.firstFrame < 0)); i++) await sleep(50);
    await sleep(c.waitMs);
    const mine = await shot(page, `picture-${c.name}`);
    const d = await compare(page, mine, path.join(desktop, c.desktop));
    figures.picture[c.name] = d;
    // Tolerance: WebGL filtering of sprite edges and text antialiasing differ from the software
    // rasteriser by a pixel at edges (1.5 mean, 1.3% of pixels measured); a wrong scale, place or
    // missing picture is far above it.
    check(d.sameSize && d.mean < 3 && d.off < 0.02,
      `picture of ${c.name} matches the desktop's (mean difference ${d.mean.toFixed(2)}, ${(d.off * 100).toFixed(2)}% pixels off)`);
    await page.close();
  }
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(out, 'profile-')),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const figures = {};
  try {
    const only = process.env.WEB_TEST_ONLY || 'touch,replays,pictures';
    if (only.includes('touch')) await playByTouch(browser, figures);
    if (only.includes('pictures')) await pictures(browser, figures);
    if (only.includes('replays')) await replays(browser, figures);
  } catch (e) {
    check(false, 'the run stopped: ' + e.stack);
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
  console.log(`${checks - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
})();
