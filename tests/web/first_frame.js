// The throttled first frame alone (a measurement, not a test: it fails only when it cannot
// measure): first visits with nothing cached on a phone (390 x 844 at 3x) with the CPU 4x slower
// at 9 Mbit/s and 60 ms, the game against the minimal SDL page, alternating, and the median of
// each, of the start-up's own share (from the last of the program's files arriving to the first
// frame) and of the longest task on the page's thread after the first frame. Quicker than the whole browser test when start-up work is being tried.
//
//   tests/web/run_web_test.sh first_frame.js
//
//   SOUK_RUNS      first visits of each page (default 7)
//   SOUK_PROFILE   a file: one more visit of the game under Chromium's sampling profiler, kept
//                  there as a .cpuprofile (DevTools opens it), and the functions that took the
//                  most of it printed (self time and, for the game's own, time inclusive); a
//                  build linked with --profiling-funcs names the game's functions
//   SOUK_CHROMIUM_ARGS  more command-line switches for Chromium, split at spaces (to try an
//                  engine setting, say --js-flags=--no-liftoff, against the same build)
'use strict';
const fs = require('fs');
const { chromium } = require('playwright-core');

const [url] = process.argv.slice(2);
const minimalUrl = `${process.env.SOUK_WEB_MINIMAL.replace(/\/$/, '')}/souk_minimal.html`;
const RUNS = Number(process.env.SOUK_RUNS || 7);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const NETWORK = { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };
const median = v => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// The tasks over 50 ms on the page's thread, as the browser reports them, from the page's start.
function watchLongTasks() {
  window.soukLongTasks = [];
  if (!window.PerformanceObserver) return;
  try {
    new PerformanceObserver(list => {
      for (const e of list.getEntries()) window.soukLongTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) {}
}

// The longest task that ended after the first frame was on screen (0 when none was over 50 ms),
// once the game's start-up work after that frame is done; the minimal page has none to wait for.
async function longestTaskAfter(page, firstFrameAt) {
  const deadline = Date.now() + 120000;
  while (!(await page.evaluate(() => !window.Module || !Module.soukPage || Module.soukPage.startupDone))) {
    if (Date.now() > deadline) throw new Error('the start-up\'s work after the first frame never ended');
    await new Promise(r => setTimeout(r, 50));
  }
  return page.evaluate(at => new Promise(done => setTimeout(() => {
    const after = window.soukLongTasks.filter(([start, ms]) => start + ms > at);
    done(Math.round(Math.max(0, ...after.map(([, ms]) => ms))));
  }, 0)), await page.evaluate(firstFrameAt));
}

async function visit(browser, address, firstFrameAt, profile) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(watchLongTasks);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, ...NETWORK });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (profile) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await page.goto(address, { waitUntil: 'commit' });
  const deadline = Date.now() + 120000;
  let ms = null;
  while ((ms = await page.evaluate(firstFrameAt)) === null) {
    if (Date.now() > deadline) throw new Error(`no first frame of ${address}`);
    await new Promise(r => setTimeout(r, 50));
  }
  const longest = await longestTaskAfter(page, firstFrameAt);
  let taken = null;
  if (profile) taken = (await cdp.send('Profiler.stop')).profile;
  // The start-up's own share: from the last of the program's files arriving to the first frame.
  const arrived = await page.evaluate(() => Math.max(0, ...performance.getEntriesByType('resource')
    .filter(r => /\.(wasm|data|js)$/.test(new URL(r.name).pathname) && !/sw\.js$/.test(r.name))
    .map(r => r.responseEnd)));
  await context.close();
  return { ms, after: ms - arrived, longest, profile: taken };
}

// Self and inclusive time per function name, from a sampled profile.
function summarise(profile) {
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const dt = new Map();
  profile.samples.forEach((id, i) => dt.set(id, (dt.get(id) || 0) + (profile.timeDeltas[i] || 0) / 1000));
  const self = new Map(), inclusive = new Map();
  for (const [id, ms] of dt) {
    const name = byId.get(id).callFrame.functionName || '(anonymous)';
    self.set(name, (self.get(name) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const n = byId.get(at).callFrame.functionName || '(anonymous)';
      if (seen.has(n)) continue;
      seen.add(n);
      inclusive.set(n, (inclusive.get(n) || 0) + ms);
    }
  }
  const top = (m, k) => [...m].sort((a, b) => b[1] - a[1]).slice(0, k).map(([n, ms]) => `  ${ms.toFixed(0).padStart(6)} ms  ${n}`).join('\n');
  return `self:\n${top(self, 25)}\ninclusive:\n${top(inclusive, 60)}`;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.SOUK_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync',
           ...(process.env.SOUK_CHROMIUM_ARGS || '').split(' ').filter(Boolean)],
  });
  try {
    const gameAt = () => (window.Module && Module.soukPage ? Module.soukPage.firstFrameAt : null);
    const minimalAt = () => (window.soukMinimal ? window.soukMinimal.firstFrameAt : null);
    const game = [], floor = [], after = [], floorAfter = [], longest = [];
    for (let i = 0; i < RUNS; i++) {
      const g = await visit(browser, url, gameAt), m = await visit(browser, minimalUrl, minimalAt);
      game.push(g.ms);
      after.push(g.after);
      longest.push(g.longest);
      floor.push(m.ms);
      floorAfter.push(m.after);
    }
    console.log(JSON.stringify({
      game_ms: Math.round(median(game)), minimal_ms: Math.round(median(floor)),
      game_after_files_ms: Math.round(median(after)), minimal_after_files_ms: Math.round(median(floorAfter)),
      game_runs: game.map(Math.round), minimal_runs: floor.map(Math.round),
      longest_task_after_first_frame_ms: median(longest), longest_task_runs: longest,
    }));
    if (process.env.SOUK_PROFILE) {
      const { ms, profile } = await visit(browser, url, gameAt, true);
      fs.writeFileSync(process.env.SOUK_PROFILE, JSON.stringify(profile));
      console.log(`profiled visit: first frame ${Math.round(ms)} ms\n${summarise(profile)}`);
    }
  } finally {
    await browser.close();
  }
})().catch(e => { console.error(e); process.exit(1); });
