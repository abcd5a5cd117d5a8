// Figures of the browser build in headless Chromium (a measurement, not a test: it fails only
// when it cannot measure). Prints one JSON object.
//
//   node web_figures.js URL LAYOUT_DIR OUT_DIR      (tests/web/run_web_test.sh web_figures.js)
//
// - first frame: navigation to the game's first frame on screen, median of 5 fresh launches;
// - frames: the time each frame takes on the page's thread (the game's frame and its drawing
//   commands; the browser rasterises afterwards, elsewhere), while tokens glide after a roll
//   (frames that drew) against frames that ran and had nothing to draw;
// - idle: frames run in 3 s on the board with nothing moving (the loop rests between inputs).
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, layoutDir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const layout = name => {
  const doc = JSON.parse(fs.readFileSync(path.join(layoutDir, name), 'utf8'));
  const found = new Map();
  (function walk(e, ox, oy) {
    const r = e.rect || [0, 0, 0, 0];
    found.set(e.name, { x: ox + r[0] + r[2] / 2, y: oy + r[1] + r[3] / 2 });
    for (const c of e.children || []) walk(c, ox + r[0], oy + r[1]);
  })(doc.root, 0, 0);
  return found;
};
const menu = layout('menu.json'), game = layout('game.json');
const median = v => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : null; };
const round = (v, d = 3) => v === null ? null : Number(v.toFixed(d));

async function launch() {
  return chromium.launch({
    executablePath: process.env.SOUK_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

async function firstFrame(page, address) {
  const start = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.soukPage && Module.soukPage.firstFrameAt !== null,
                             null, { timeout: 20000, polling: 10 });
  return {
    wall_ms: Date.now() - start,
    page_ms: await page.evaluate(() => Module.soukPage.firstFrameAt),  // from navigation start
  };
}

async function main() {
  const address = `${url.replace(/\/$/, '')}/souk.html?seed=3`;
  const out = {};
  const launches = [];
  for (let i = 0; i < 5; i++) {
    const browser = await launch();
    const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
    launches.push(await firstFrame(page, address));
    await browser.close();
  }
  out.first_frame_ms = round(median(launches.map(l => l.page_ms)), 0);
  out.first_frame_wall_ms = median(launches.map(l => l.wall_ms));

  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  await firstFrame(page, address);
  const click = p => page.mouse.click(p.x, p.y);
  await click(menu.get('btn_start'));
  await page.waitForTimeout(3000);  // the loading cover and the banner
  await page.evaluate(() => { Module.soukPage.frames = []; });
  await page.waitForTimeout(3000);
  const idle = await page.evaluate(() => Module.soukPage.frames.length);
  await page.evaluate(() => { Module.soukPage.frames = []; });
  await click(game.get('btn_play'));
  await page.waitForTimeout(4000);  // the dice, the glide, the dialog
  const frames = await page.evaluate(() => Module.soukPage.frames);
  await browser.close();
  const drew = frames.filter(f => f[1]).map(f => f[0]);
  const empty = frames.filter(f => !f[1]).map(f => f[0]);
  out.busy_frame_ms = round(median(drew));
  out.empty_frame_ms = round(median(empty));
  out.busy_frames = drew.length;
  out.empty_frames = empty.length;
  out.busy_x_empty = out.empty_frame_ms ? round(out.busy_frame_ms / out.empty_frame_ms, 1) : null;
  out.idle_frames_in_3s = idle;
  console.log(JSON.stringify(out));
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(out) + '\n');
}

main().catch(e => { console.error(`web figures: ${e.stack}`); process.exit(1); });
