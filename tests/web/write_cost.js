// What the page's thread pays for a write of the match as play goes on (a measurement, not a
// test: it fails only when it cannot measure). A phone (390 x 844 at 3x) with the CPU 4x slower,
// as the other browser measures; a new match played through the page's mirrored buttons (the
// screen reader's, pressed by the page itself: no pixels read) into a few rotations, buying
// nothing. Prints one JSON object:
//
// - play: every write of the match the game made as play went on (the end of the person's turn,
//   the end of each rotation); for each, the time of the persisted copy's start on the page's
//   thread (page.js `persist`: the store file's entries put in one IndexedDB transaction), the
//   whole frame that made the write against the median of the frames that drew and made none,
//   and the time from the write until the browser committed its copy;
// - direct: the same write (the match and its flag, one group: the page's hide hands the store
//   exactly this group) made on its own between frames, once the play control is back and the
//   copy before it is committed, timed around the call: the match's keys built, the page's store
//   file rewritten, the copy started; and the time until the copy was committed;
// - floor_until_committed: a bare IndexedDB transaction of the store file's size (3 128 bytes
//   when this was written) in a database of its own, made from an animation frame after each
//   roll and after each write on its own, and the time until the browser said it was committed.
//
// Medians with the least and the most, and the machine's load (`uptime`) before and after.
//
//   tests/web/run_web_test.sh write_cost.js
//
//   SOUK_ROTATIONS  rotations to play (default 8: twice as many writes)
//   SOUK_WRITES     writes made on their own (default 20)
//   SOUK_CPU_SLOWDOWN  the CPU throttling rate (default 4; 1 for none)
'use strict';
const { execSync } = require('child_process');
const { chromium } = require('playwright-core');

const [url] = process.argv.slice(2);
const ROTATIONS = Number(process.env.SOUK_ROTATIONS || 8);
const WRITES = Number(process.env.SOUK_WRITES || 20);
const SLOWDOWN = Number(process.env.SOUK_CPU_SLOWDOWN || 4);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const uptime = () => execSync('uptime').toString().trim();
const round = (v, d = 2) => (v === null || v === undefined ? null : Number(v.toFixed(d)));
function spread(v) {
  if (!v.length) return null;
  const s = [...v].sort((a, b) => a - b);
  return { median: round(s[Math.floor(s.length / 2)]), least: round(s[0]), most: round(s[s.length - 1]), n: s.length };
}

async function poll(seconds, what, condition) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await condition();
    if (got) return got;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await new Promise(r => setTimeout(r, 50));
  }
}

// Before the page's own scripts: every read-write transaction of IndexedDB, when it was made and
// when the browser committed it (listeners added beside the page's own handlers).
function watchTransactions() {
  window.soukTransactions = [];
  const make = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode) {
    const t = make.apply(this, arguments);
    if (mode === 'readwrite') {
      const r = { db: this.name, made: performance.now(), committed: null, aborted: false };
      window.soukTransactions.push(r);
      t.addEventListener('complete', () => { r.committed = performance.now(); });
      t.addEventListener('abort', () => { r.aborted = true; });
    }
    return t;
  };
}

// Once the page is up: each persisted copy asked for, with the time its start took on the
// page's thread and the frame it was asked in (the frame's time is pushed when the frame ends).
function watchCopies() {
  const page = Module.soukPage, persist = page.persist;
  window.soukCopies = [];
  page.persist = function () {
    const at = performance.now();
    const n = persist.apply(this, arguments);
    window.soukCopies.push({ n, at, ms: performance.now() - at, frame: page.frames.length });
    return n;
  };
}

// The time from `at` until the copy that holds what was written then was committed: the first
// transaction made at or after it.
function committedAfter(transactions, at) {
  const t = transactions.find(r => r.db !== PROBE_DB && r.made >= at);
  return t && t.committed !== null ? t.committed - at : null;
}

// The floor of a copy: the same number of bytes put in one transaction of a database of its own,
// from an animation frame (as the game's frames run), and the time until it was committed.
const PROBE_DB = 'souk-write-probe';
function openProbe(name) {
  return new Promise((done, failed) => {
    const req = indexedDB.open(name);
    req.onupgradeneeded = () => req.result.createObjectStore('files');
    req.onsuccess = () => { window.soukProbeDb = req.result; done(); };
    req.onerror = () => failed(String(req.error));
  });
}
function probeCopy(bytes) {
  return new Promise(done => requestAnimationFrame(() => {
    const at = performance.now();
    const t = window.soukProbeDb.transaction(['files'], 'readwrite');
    t.objectStore('files').put({ contents: new Uint8Array(bytes), timestamp: Date.now() }, '/probe');
    t.commit();
    t.oncomplete = () => done(performance.now() - at);
  }));
}

const controls = page => page.evaluate(() =>
  [...document.querySelectorAll('#souk-controls button')].map(b => b.getAttribute('data-element')));
const press = (page, element) => page.evaluate(e => {
  const b = [...document.querySelectorAll('#souk-controls button')].find(x => x.getAttribute('data-element') === e);
  if (b) b.click();
  return !!b;
}, element);

// Answers whatever the person's turn asks, buying nothing, until the play control is back.
const ANSWERS = ['advert_close', 'cou_btnpassturn', 'btn_closeluck', 'btn_prisonleave', 'btn_pay_force'];
async function untilPlayBack(page) {
  return poll(120, 'the play control back', async () => {
    const shown = await controls(page);
    if (shown.includes('btn_result_exit')) throw new Error('the match ended before the rotations were played');
    if (shown.includes('btn_play') && !shown.includes('advert_close')) return true;
    const answer = ANSWERS.find(e => shown.includes(e));
    if (answer) {
      await press(page, answer);
      await poll(10, `${answer} taken`, async () => !(await controls(page)).includes(answer));
    }
    return false;
  });
}

(async () => {
  const loadBefore = uptime();
  const browser = await chromium.launch({
    executablePath: process.env.SOUK_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(watchTransactions);
    const page = await context.newPage();
    page.on('pageerror', e => console.error(`page error: ${e.message}`));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOWDOWN });
    await page.goto(`${url.replace(/\/$/, '')}/souk.html?seed=3`);
    await poll(60, 'the start-up', () => page.evaluate(() =>
      !!(window.Module && Module.soukPage && Module.soukPage.startupDone)));
    await page.evaluate(watchCopies);
    await page.evaluate(openProbe, PROBE_DB);
    const probes = { play: [], idle: [] };

    await poll(20, 'the menu\'s Play', async () => (await controls(page)).includes('btn_start'));
    await press(page, 'btn_start');
    await untilPlayBack(page);
    // From here on, every copy is one of the writes as play goes on.
    await page.evaluate(() => { window.soukCopies = []; Module.soukPage.frames = []; });
    // Two writes a rotation: as the person's turn ends and as the turn comes back.
    const copies = () => page.evaluate(() => window.soukCopies.length);
    for (let rolls = 0; (await copies()) < 2 * ROTATIONS; rolls++) {
      if (rolls >= 3 * ROTATIONS) throw new Error(`${await copies()} writes in ${rolls} of the person's turns`);
      await press(page, 'btn_play');
      await poll(10, 'the roll taken', async () => !(await controls(page)).includes('btn_play'));
      probes.play.push(await page.evaluate(probeCopy, 3128));
      await untilPlayBack(page);
    }
    await poll(10, 'the last copy committed', () => page.evaluate(() =>
      window.soukTransactions.every(t => t.committed !== null || t.aborted)));
    const played = await page.evaluate(() => ({
      copies: window.soukCopies, transactions: window.soukTransactions, frames: Module.soukPage.frames,
    }));
    const writeFrames = new Set(played.copies.map(c => c.frame));
    const otherDrawn = played.frames.filter((f, i) => f[1] && !writeFrames.has(i)).map(f => f[0]);

    // The same write on its own, between frames, each after the copy before it was committed.
    const direct = [];
    for (let i = 0; i < WRITES; i++) {
      await poll(10, 'no copy on its way', () => page.evaluate(() => !Module.soukPage.pending()));
      const w = await page.evaluate(() => {
        const copies = window.soukCopies.length;
        const at = performance.now();
        Module._souk_page_keep_match();
        const ms = performance.now() - at;
        const copy = window.soukCopies[copies];
        return { at, ms, copy_start_ms: copy ? copy.ms : null };
      });
      w.commit_ms = await poll(10, 'the write\'s copy committed', () => page.evaluate(
        ([at, probe]) => {
          const t = window.soukTransactions.find(r => r.db !== probe && r.made >= at);
          return t && t.committed !== null && t.committed - at;
        }, [w.at, PROBE_DB]));
      direct.push(w);
      probes.idle.push(await page.evaluate(probeCopy, 3128));
    }
    // What each copy writes: the files of the page's data folder.
    const storeBytes = await page.evaluate(() => {
      try {
        return FS.readdir(Module.soukPage.dataDir).filter(n => n !== '.' && n !== '..')
          .map(n => FS.stat(Module.soukPage.dataDir + '/' + n)).filter(s => FS.isFile(s.mode))
          .reduce((sum, s) => sum + s.size, 0);
      } catch (e) { return null; }
    });
    await context.close();

    console.log(JSON.stringify({
      cpu_slowdown: SLOWDOWN,
      rotations: ROTATIONS,
      store_bytes: storeBytes,
      play: {
        writes: played.copies.length,
        first_frame_with_write_ms: played.frames[played.copies[0].frame] ? round(played.frames[played.copies[0].frame][0]) : null,
        copy_start_ms: spread(played.copies.map(c => c.ms)),
        frame_with_write_ms: spread(played.copies.map(c => played.frames[c.frame]).filter(Boolean).map(f => f[0])),
        frame_drawn_without_write_ms: spread(otherDrawn),
        until_committed_ms: spread(played.copies.map(c => committedAfter(played.transactions, c.at)).filter(v => v !== null)),
      },
      direct: {
        writes: direct.length,
        on_the_page_thread_ms: spread(direct.map(w => w.ms)),
        of_which_copy_start_ms: spread(direct.map(w => w.copy_start_ms).filter(v => v !== null)),
        until_committed_ms: spread(direct.map(w => w.commit_ms)),
      },
      floor_until_committed_ms: { play: spread(probes.play), idle: spread(probes.idle) },
      load_before: loadBefore,
      load_after: uptime(),
    }, null, 1));
  } finally {
    await browser.close();
  }
})().catch(e => { console.error(e); process.exit(1); });
