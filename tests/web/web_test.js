// The game in headless Chromium, used and checked as a person would: presses where the layout
// puts the controls, screenshots read back as pixels. Every wait polls for a condition, with a
// bound.
//
//   node web_test.js URL LAYOUT_DIR OUT_DIR
//
// 1. Desktop size, mouse: a second page on the game waits until the first closes; the menu
//    opens; Play deals a match on a drawn board; the opening is played (a roll, a city bought,
//    a city passed, until the play control is back after the other seats: a rotation). The page
//    is reloaded in the middle of the match, with no Save and Exit: the menu offers to continue
//    it, and it continues with the same money. Escape opens the exit dialog; Save and Exit while
//    another transaction holds the browser's database busy is told as refused once the copy's
//    time is up, and the copy is kept all the same once the database answers; with the origin's
//    quota cut to nothing through the DevTools protocol, Save and Exit is told as refused (a
//    full disk, other words); with the quota back, Save and Exit tried again saves.
// 2. The page is reloaded: Play continues the saved match (the player's card shows what it did
//    before the save, not a new match's). Closing the page during the pause of Save and Exit
//    asks first (a beforeunload prompt), and the save goes on when the person stays; once it is
//    done, the page closes without asking.
// 3. Arabic and the Arab board, chosen on the menu: the captions are drawn joined, as the
//    browser itself joins the same word in the same font; the game's captions and board differ
//    from the English world board's; a refused save is told in other words than the English.
//    Exit, then the back key on the menu, closes the game.
// 4. A phone, touch only, at its pixel density: the canvas is sharp (drawn at device pixels),
//    taps play a turn; the browser's back button opens the exit dialog, a second back closes it,
//    a third opens it again, and the page is still the game's, in the same document.
// 5. No network (the probe of the page's own server fails): the menu's offline panel offers
//    Play offline; pressed, the panel goes and a match starts and plays.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const png = require('./png');

const [url, layoutDir, outDir] = process.argv.slice(2);
if (!url || !layoutDir || !outDir) {
  console.error('usage: node web_test.js URL LAYOUT_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const SEED = 3;  // any seed; a fixed one makes the opening the same on every run

function say(text) { console.log(`web test: ${text}`); }
class Failure extends Error {}
function check(ok, text) { if (!ok) throw new Failure(text); }

// --- the layout, as the game draws it ---

function loadLayout(file) {
  const doc = JSON.parse(fs.readFileSync(path.join(layoutDir, file), 'utf8'));
  const elements = new Map();
  (function walk(e, ox, oy) {
    const r = e.rect;
    const x = r ? ox + r[0] : ox, y = r ? oy + r[1] : oy;
    elements.set(e.name, { x, y, w: r ? r[2] : 0, h: r ? r[3] : 0, fill: (e.style || {}).fill });
    for (const c of e.children || []) walk(c, x, y);
  })(doc.root, 0, 0);
  return { canvas: doc.canvas || [540, 960], get(name) {
    const e = elements.get(name);
    if (!e) throw new Failure(`no element ${name} in ${file}`);
    return e;
  } };
}
const menu = loadLayout('menu.json');
const game = loadLayout('game.json');

// --- a page with the game ---

class Screen {
  constructor(page, width, height) {
    this.page = page;
    const [cw, ch] = menu.canvas;
    this.scale = Math.min(width / cw, height / ch);
    this.offX = (width - cw * this.scale) / 2;
    this.offY = (height - ch * this.scale) / 2;
    this.shots = 0;
  }
  // A canvas point in page (CSS) pixels.
  at(cx, cy) { return { x: this.offX + cx * this.scale, y: this.offY + cy * this.scale }; }
  centre(e) { return this.at(e.x + e.w / 2, e.y + e.h / 2); }

  async shot(name) {
    const file = path.join(outDir, `${String(++this.shots).padStart(2, '0')}-${name}.png`);
    const buffer = await this.page.screenshot({ path: file, scale: 'css' });
    const image = png.decode(buffer);
    image.name = name;
    return image;
  }
  pixel(image, cx, cy) {
    const p = this.at(cx, cy);
    const i = (Math.round(p.y) * image.width + Math.round(p.x)) * 4;
    return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
  }
  // The pixels of a canvas rectangle, as [r, g, b] triples.
  region(image, e) {
    const a = this.at(e.x, e.y), b = this.at(e.x + e.w, e.y + e.h);
    const out = [];
    for (let y = Math.ceil(a.y); y < Math.floor(b.y); y++)
      for (let x = Math.ceil(a.x); x < Math.floor(b.x); x++) {
        const i = (y * image.width + x) * 4;
        out.push([image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]]);
      }
    return out;
  }
  colours(image, e) { return new Set(this.region(image, e).map(p => p.join(','))).size; }
  // The share of a region's pixels that differ (by more than a little) between two shots.
  differs(a, b, e) {
    const pa = this.region(a, e), pb = this.region(b, e);
    let n = 0;
    for (let i = 0; i < pa.length; i++) if (!near(pa[i], pb[i], 24)) n++;
    return n / pa.length;
  }
  // Whether a control is on top: its own fill shows at points inside it that its caption leaves.
  showsControl(image, e) {
    const points = [[0.08, 0.5], [0.92, 0.5], [0.5, 0.12]];
    return points.some(([fx, fy]) => near(this.pixel(image, e.x + e.w * fx, e.y + e.h * fy), e.fill, 14));
  }
}

function near(a, b, tolerance) {
  return Math.abs(a[0] - b[0]) <= tolerance && Math.abs(a[1] - b[1]) <= tolerance &&
         Math.abs(a[2] - b[2]) <= tolerance;
}

async function poll(seconds, what, condition) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await condition();
    if (got) return got;
    if (Date.now() > end) throw new Failure(`${what}: not within ${seconds} s`);
    await new Promise(r => setTimeout(r, 100));
  }
}

// Opens the game (reloads it without an address) and waits for its first frame; returns the
// time from navigation to it.
async function open(page, address) {
  const start = Date.now();
  if (address) await page.goto(address);
  else await page.reload();
  await poll(20, 'the first frame', () =>
    page.evaluate(() => !!(window.Module && Module.soukPage && Module.soukPage.firstFrameAt !== null)));
  return Date.now() - start;
}

// --- the browser's storage, as it fails ---

// Cuts the quota of the page's origin to `bytes` (nothing restores it), through the DevTools
// protocol: the browser then refuses the database's writes as it does on a full disk.
async function cutQuota(cdp, page, bytes) {
  const origin = new URL(page.url()).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', bytes === undefined ? { origin } : { origin, quotaSize: bytes });
}

// Holds the game's database busy: another connection keeps a write transaction on its store
// open (one request after another) until released, so that the game's copy waits behind it.
async function holdDatabase(page) {
  await page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open(Module.soukPage.dataDir);
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const t = db.transaction(db.objectStoreNames[0], 'readwrite');
      const store = t.objectStore(db.objectStoreNames[0]);
      window.soukHold = { released: false, done: false };
      (function again() { if (!window.soukHold.released) store.count().onsuccess = again; })();
      t.oncomplete = t.onabort = () => { window.soukHold.done = true; db.close(); };
      resolve();
    };
  }));
}
// Whether the browser refuses a small write of the page's origin for its quota (in a database
// of the test's own, beside the game's).
async function quotaRefuses(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('souk-test-quota', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('probe');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result, t = db.transaction('probe', 'readwrite');
      t.objectStore('probe').put(new Uint8Array(1024), Math.random());
      t.oncomplete = () => { db.close(); resolve(false); };
      t.onabort = () => { db.close(); resolve(t.error && t.error.name === 'QuotaExceededError'); };
    };
  }));
}

async function releaseDatabase(page) {
  await page.evaluate(() => { window.soukHold.released = true; });
  await poll(10, 'the held transaction ending', () => page.evaluate(() => window.soukHold.done));
}

// Whether the browser's database holds the page's files as they are now, byte for byte.
async function copyMatchesFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const dir = Module.soukPage.dataDir, fs = Module.FS;
    const opening = indexedDB.open(dir);
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const store = db.transaction(db.objectStoreNames[0]).objectStore(db.objectStoreNames[0]);
      const keys = store.getAllKeys(), values = store.getAll();
      values.onsuccess = () => {
        db.close();
        const stored = new Map(keys.result.map((k, i) => [k, values.result[i]]));
        const files = fs.readdir(dir).filter(n => n !== '.' && n !== '..');
        resolve(files.length > 0 && files.every(n => {
          const entry = stored.get(dir + '/' + n), bytes = fs.readFile(dir + '/' + n);
          if (!entry || !entry.contents || entry.contents.length !== bytes.length) return false;
          return bytes.every((b, i) => entry.contents[i] === b);
        }));
      };
    };
  }));
}

// Presses Save and Exit on the open exit dialog (`asking`, its shot) and waits until the dialog
// tells that the match was not saved and "Saving…" has ended. Returns the time from the press
// to the first shot that showed it, and that shot.
async function refusedSave(screen, asking, bound = 10) {
  const pressed = Date.now();
  let sawSaving = false;
  await press(screen, game.get('btn_saveexit'));
  const told = await poll(bound, 'the refused save told on the exit dialog', async () => {
    const shot = await screen.shot('refused');
    if (screen.differs(asking, shot, game.get('txt_save_problem')) > 0.02 &&
        screen.showsControl(shot, game.get('btn_saveexit'))) return shot;
    sawSaving = sawSaving || screen.differs(asking, shot, game.get('saving_sign')) > 0.02;
    return false;
  });
  const ms = Date.now() - pressed;
  // The pause of Save and Exit is over: nothing on the page is waiting to be written.
  await poll(bound, '"Saving…" ending after the refusal', () => screen.page.evaluate(() => !Module.soukPage.pending()));
  return { ms, told, sawSaving };
}

async function press(screen, e, how = 'mouse') {
  const p = screen.centre(e);
  if (how === 'touch') await screen.page.touchscreen.tap(p.x, p.y);
  else await screen.page.mouse.click(p.x, p.y);
}

const boardArea = game.get('board');
// The local ad network's close control on the advert that covers the screen (between turns the
// game shows an interstitial now and then), at the top right of the canvas.
const adClose = { x: game.canvas[0] - 72, y: 16, w: 56, h: 56 };
// A covering advert is a flat picture: the drawn board shows tens of thousands of colours.
const advertCovers = (screen, image) => screen.colours(image, boardArea) < 5000;

async function boardShown(screen) {
  return poll(10, 'the board', async () => {
    const image = await screen.shot('board');
    // The loading cover is one flat colour; the drawn board has tens of thousands.
    return screen.colours(image, boardArea) > 5000 && screen.showsControl(image, game.get('btn_play')) && image;
  });
}

const playerCard = (() => {
  const m = game.get('txt_mymoney'), a = game.get('txt_myassets'), s = game.get('txt_myscore');
  const x = Math.min(m.x, a.x, s.x), y = Math.min(m.y, a.y, s.y);
  return { x, y, w: Math.max(m.x + m.w, a.x + a.w, s.x + s.w) - x, h: Math.max(m.y + m.h, a.y + a.h, s.y + s.h) - y };
})();

// Presses a dialog's control and waits until the dialog has gone.
async function close(screen, control, how) {
  await press(screen, control, how);
  await poll(5, 'the dialog closing', async () => !screen.showsControl(await screen.shot('closed'), control));
}

// Plays the human seat's turns from the play control until it is back `rotations` times, buying
// the first city offered and passing the next. Returns what happened.
async function playOpening(screen, how, rotations, want) {
  const done = { rolls: 0, bought: false, passed: false };
  const dialogs = [
    ['cou_btnbuy', 'cou_btnpassturn'], ['btn_closeluck'], ['btn_prisonleave'], ['btn_pay_force'],
  ];
  let image = await screen.shot('turn');
  while (done.rolls < rotations + 1 || (want.buy && !done.bought) || (want.pass && !done.passed)) {
    check(done.rolls < 12, `the opening did not buy and pass within 12 rolls (${JSON.stringify(done)})`);
    const before = image;
    await press(screen, game.get('btn_play'), how);
    done.rolls++;
    await poll(5, `roll ${done.rolls} changing the screen`, async () => {
      image = await screen.shot('rolled');
      return screen.differs(before, image, boardArea) > 0.002;
    });
    // Until the play control is back: answer whatever the human's turn asks.
    await poll(60, `the play control back after roll ${done.rolls}`, async () => {
      image = await screen.shot('turn');
      if (screen.showsControl(image, game.get('btn_play'))) return true;
      if (advertCovers(screen, image)) {
        await press(screen, adClose, how);
        done.adverts = (done.adverts || 0) + 1;
        return false;
      }
      for (const controls of dialogs) {
        const shown = controls.map(n => game.get(n)).filter(e => screen.showsControl(image, e));
        if (shown.length === 0) continue;
        if (controls[0] === 'cou_btnbuy') {
          const buy = shown.find(e => e === game.get('cou_btnbuy'));
          const pass = game.get('cou_btnpassturn');
          if (buy && !done.bought && !done.refused) {
            const pressedAt = Date.now();
            await press(screen, buy, how);
            // Bought: the dialog offers to sell it back. A city that costs all the player has is
            // not sold (a notice says so): the player passes it instead.
            done.bought = await poll(5, 'the city dialog after Buy', async () => {
              const after = await screen.shot('bought');
              if (screen.showsControl(after, game.get('cou_btnsell'))) return 'bought';
              return Date.now() - pressedAt > 2500 && 'refused';
            }) === 'bought';
            done.refused = !done.bought;
            if (done.bought) await close(screen, pass, how);
          } else if (screen.showsControl(image, pass)) {
            await close(screen, pass, how);
            done.passed = true;
            done.refused = false;
          }
        } else {
          await close(screen, shown[0], how);
        }
        return false;
      }
      return false;
    });
  }
  return done;
}

async function exitDialog(screen, open) {
  await open();
  return poll(5, 'the exit dialog', async () => {
    const image = await screen.shot('exit');
    return screen.showsControl(image, game.get('btn_saveexit')) && image;
  });
}

// The letter bodies of a caption: connected regions of ink (8-neighbour), ink being darker than
// halfway from the commonest colour (the background) to the darkest, and a body at least a
// quarter the size of the largest (dots and specks are not bodies). Joined Arabic has a body per
// joined group; the same letters set apart have one each.
function letterBodies(image, box) {
  const x0 = Math.round(box.x), y0 = Math.round(box.y), w = Math.round(box.w), h = Math.round(box.h);
  const lum = new Float32Array(w * h);
  const counts = new Map();
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const i = ((y0 + y) * image.width + x0 + x) * 4;
      const l = 0.3 * image.rgba[i] + 0.59 * image.rgba[i + 1] + 0.11 * image.rgba[i + 2];
      lum[y * w + x] = l;
      counts.set(Math.round(l), (counts.get(Math.round(l)) || 0) + 1);
    }
  let background = 0, most = 0;
  for (const [l, n] of counts) if (n > most) { most = n; background = l; }
  const cut = (background + Math.min(...lum)) / 2;
  const seen = new Uint8Array(w * h);
  const sizes = [];
  for (let start = 0; start < w * h; start++) {
    if (seen[start] || lum[start] >= cut) continue;
    let size = 0;
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const p = stack.pop(), px = p % w, py = (p - px) / w;
      size++;
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++) {
          const nx = px + dx, ny = py + dy, q = ny * w + nx;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[q] || lum[q] >= cut) continue;
          seen[q] = 1;
          stack.push(q);
        }
    }
    sizes.push(size);
  }
  const largest = Math.max(0, ...sizes);
  return sizes.filter(n => n >= largest / 4).length;
}

// The browser's own rendering of a word in the same font: its letter bodies.
async function referenceBodies(browser, text, px) {
  const page = await browser.newPage({ viewport: { width: 600, height: 200 } });
  await page.setContent(`<body style="margin:0;background:#fff">
    <span style="font:bold ${px}px 'DejaVu Sans';color:#000;position:absolute;left:20px;top:40px" dir="rtl">${text}</span></body>`);
  const image = png.decode(await page.screenshot());
  await page.close();
  return letterBodies(image, { x: 0, y: 0, w: image.width, h: image.height });
}

async function main() {
  const browser = await chromium.launch({
    executablePath: process.env.SOUK_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const address = `${url.replace(/\/$/, '')}/souk.html?seed=${SEED}`;
  const figures = {};
  try {
    // ================= desktop size, mouse =================
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const errors = [];
    const watch = p => p.on('pageerror', e => { errors.push(e.message); console.error(e.stack); });
    const first = await context.newPage();
    watch(first);
    figures.first_frame_ms = await open(first, address);
    // A second page of the same browser on the game: it says so and waits, so that it cannot
    // write its copy of the store over this one's; it starts once the first has closed.
    const second = await context.newPage();
    watch(second);
    await second.goto(address);
    await poll(10, 'the second page saying the game is open elsewhere', () =>
      second.evaluate(() => Module.soukPage.alreadyOpen &&
                            !document.getElementById('souk-notice').hidden));
    check(await second.evaluate(() => Module.soukPage.firstFrameAt === null),
          'the second page started the game as well');
    await first.close();
    await poll(10, 'the second page starting once the first closed', () =>
      second.evaluate(() => Module.soukPage.firstFrameAt !== null));
    say('a second page of the same browser waits, saying the game is open elsewhere, and starts once the first closes');
    const page = second;
    const screen = new Screen(page, 540, 960);
    const menuShot = await screen.shot('menu');
    check(screen.colours(menuShot, { x: 0, y: 0, w: 540, h: 960 }) > 50, 'the main menu looks blank');
    check(screen.showsControl(menuShot, menu.get('btn_start')), 'no Play control on the main menu');
    say(`menu drawn, first frame ${figures.first_frame_ms} ms after navigation`);

    await press(screen, menu.get('btn_start'));
    const fresh = await boardShown(screen);
    say(`board drawn (${screen.colours(fresh, boardArea)} colours)`);

    const opening = await playOpening(screen, 'mouse', 1, { buy: true, pass: true });
    say(`opening played: ${opening.rolls} rolls, a city bought, a city passed, play control back`);
    const beforeSave = await screen.shot('before-save');
    check(screen.differs(fresh, beforeSave, playerCard) > 0.01, "the player's card did not change in the opening");

    // A match in play when the page goes away is kept: the reload offers to continue it, with
    // the same money, though nobody pressed Save and Exit.
    await open(page);
    const continueMenu = await screen.shot('menu-continue');
    check(screen.differs(menuShot, continueMenu, menu.get('btn_start')) > 0.02,
          'after a reload in the middle of a match the menu does not offer to continue it');
    await press(screen, menu.get('btn_start'));
    const resumed = await boardShown(screen);
    const kept = screen.differs(beforeSave, resumed, playerCard);
    check(kept < 0.01, `the match continued after the reload is not the one left (card differs ${kept})`);
    say(`reloaded in the middle of the match: "Continue match" on the menu, the same card (${(100 * kept).toFixed(2)}% off)`);

    // The browser's database held busy: the copy does not answer, and the save is told as
    // refused once its time is up instead of "Saving…" for ever; when the database answers at
    // last, the copy is kept all the same.
    const cdp = await context.newCDPSession(page);
    const asking = await exitDialog(screen, () => page.keyboard.press('Escape'));
    await holdDatabase(page);
    const stalled = await refusedSave(screen, asking);
    check(stalled.sawSaving, '"Saving…" was never shown while the copy waited');
    await releaseDatabase(page);
    await poll(10, 'the late copy kept', () => page.evaluate(() =>
      Module.soukPage.persistFailure === null && !Module.soukPage.pending()));
    check(await copyMatchesFiles(page), "the browser's database does not hold the page's files after the late copy");
    figures.unanswered_copy_told_ms = stalled.ms;
    say(`a copy the database did not answer: refused save told ${stalled.ms} ms after Save and Exit; kept once the database answered`);

    // The origin's quota cut to nothing: the browser refuses the copy, and it is told as a full
    // disk. Chromium's database keeps the space it last allowed for up to 30 s, so the cut
    // bites once a write of the origin is refused.
    const cutAt = Date.now();
    await cutQuota(cdp, page, 1);
    await poll(60, 'the browser refusing writes under the cut quota', () => quotaRefuses(page));
    const enforcedMs = Date.now() - cutAt;
    const refused = await refusedSave(screen, asking);
    check(screen.differs(stalled.told, refused.told, game.get('txt_save_problem')) > 0.01,
          'a refused quota is told in the same words as a database that did not answer');
    figures.quota_refusal_told_ms = refused.ms;
    say(`the quota cut through DevTools (enforced by the browser ${enforcedMs} ms after the cut): refused save told ${refused.ms} ms after Save and Exit, the game stays`);

    // Tried again once the browser takes it: kept.
    await cutQuota(cdp, page);
    await press(screen, game.get('btn_saveexit'));
    await poll(10, 'the main menu after Save and Exit', async () =>
      screen.showsControl(await screen.shot('saved'), menu.get('btn_start')));
    await poll(10, 'the saved copy written', () => page.evaluate(() => !Module.soukPage.pending()));
    say('with the quota back, Save and Exit went to the menu and the copy was written');

    // ================= reload: the saved match goes on =================
    await open(page);
    await press(screen, menu.get('btn_start'));
    const continued = await boardShown(screen);
    const same = screen.differs(beforeSave, continued, playerCard);
    const unlikeFresh = screen.differs(fresh, continued, playerCard);
    check(same < 0.01 && unlikeFresh > 0.01,
          `after the reload the player's card is not the saved one (differs ${same} from it, ${unlikeFresh} from a new match)`);
    say(`reloaded: the saved match continues (card ${(100 * same).toFixed(2)}% off the saved one)`);

    // Closing during the pause of Save and Exit asks first; staying lets the save finish.
    await cdp.send('Page.enable');
    const prompts = [];
    cdp.on('Page.javascriptDialogOpening', e => prompts.push(e.type));
    page.on('dialog', d => d.dismiss().catch(() => {}));
    await exitDialog(screen, () => page.keyboard.press('Escape'));
    await press(screen, game.get('btn_saveexit'));
    await poll(5, 'the pause of Save and Exit', () => page.evaluate(() => Module.soukPage.pending()));
    await page.close({ runBeforeUnload: true });
    await poll(5, 'the page asking before it closes during the save', () => prompts.includes('beforeunload'));
    check(!page.isClosed(), 'the page closed though the person chose to stay');
    await poll(10, 'the main menu after the save the person stayed for', async () =>
      screen.showsControl(await screen.shot('stayed-saved'), menu.get('btn_start')));
    await poll(10, 'the saved copy written', () => page.evaluate(() => !Module.soukPage.pending()));
    const asked = prompts.length;
    await page.close({ runBeforeUnload: true });
    await poll(10, 'the page closing once nothing is pending', () => page.isClosed());
    check(prompts.length === asked, 'the page asked before closing with nothing pending');
    say('closing during the save pause asked first (beforeunload); once saved, the page closed without asking');
    check(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
    await context.close();

    // ================= Arabic =================
    const arContext = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const arPage = await arContext.newPage();
    const ar = new Screen(arPage, 540, 960);
    await open(arPage, address);
    const lang = menu.get('btn_lang_ara');
    const menuAr = await ar.shot('menu-ar');
    // The button's caption, in a box inside its border.
    const caption = { x: lang.x + 8, y: lang.y + 8, w: lang.w - 16, h: lang.h - 16 };
    const captionPx = ar.at(caption.x, caption.y), captionEnd = ar.at(caption.x + caption.w, caption.y + caption.h);
    const bodies = letterBodies(menuAr, { x: captionPx.x, y: captionPx.y, w: captionEnd.x - captionPx.x, h: captionEnd.y - captionPx.y });
    const joined = await referenceBodies(browser, 'العربية', 22);
    // The same letters with a zero-width non-joiner between each: every one in its lone form.
    const apart = await referenceBodies(browser, 'العربية'.split('').join('\u200c'), 22);
    check(apart > joined, `the reference word set apart (${apart} bodies) is not more broken than joined (${joined})`);
    check(bodies === joined,
          `the Arabic caption looks unjoined: ${bodies} letter bodies; the browser joins it into ${joined}, set apart ${apart}`);
    say(`Arabic caption joined: ${bodies} letter bodies, as the browser joins it (${apart} set apart)`);

    await press(ar, lang);
    await press(ar, menu.get('btn_board_arab'));
    await press(ar, menu.get('btn_start'));
    const boardAr = await boardShown(ar);
    const play = game.get('btn_play');
    check(ar.differs(fresh, boardAr, play) > 0.02, 'the Arabic play caption looks like the English one');
    check(ar.differs(fresh, boardAr, boardArea) > 0.1, 'the Arab board looks like the world board');
    say('the Arabic interface on the Arab board: the play caption and the board differ from the English world board');

    // A refused save is told in the interface language: the same refusal as in English (a
    // copy the database did not answer), other words.
    const askingAr = await exitDialog(ar, () => arPage.keyboard.press('Escape'));
    await holdDatabase(arPage);
    const refusedAr = await refusedSave(ar, askingAr);
    await releaseDatabase(arPage);
    check(ar.differs(stalled.told, refusedAr.told, game.get('txt_save_problem')) > 0.02,
          'the refused save is told in the same words in Arabic as in English');
    say(`in Arabic, a refused save is told ${refusedAr.ms} ms after Save and Exit, not in the English words`);

    // Leaving: the back key on the game screen, Exit, then the back key on the menu ends the
    // game, and the page offers to start it again.
    await press(ar, game.get('btn_exit'));
    await poll(10, 'the main menu after Exit', async () =>
      ar.showsControl(await ar.shot('left'), menu.get('btn_start')));
    await arPage.keyboard.press('Escape');
    await poll(10, 'the page telling that the game has closed', () =>
      arPage.evaluate(() => !document.getElementById('souk-ended').hidden));
    say('Exit went to the menu; the back key there closed the game and the page offers it again');
    await arContext.close();

    // ================= a phone, touch only =================
    const phone = { width: 390, height: 844 };
    const phoneContext = await browser.newContext({
      viewport: phone, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const phonePage = await phoneContext.newPage();
    const ph = new Screen(phonePage, phone.width, phone.height);
    await open(phonePage, address);
    const backing = await phonePage.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(backing[0] === phone.width * 3 && backing[1] === phone.height * 3,
          `the canvas is not drawn at the phone's pixels: ${backing.join(' x ')}`);
    await press(ph, menu.get('btn_start'), 'touch');
    await boardShown(ph);
    const phoneTurn = await playOpening(ph, 'touch', 0, {});
    // The back button: it opens the exit dialog, a second back closes it, a third opens it
    // again; the page never leaves the game's address nor its document.
    await phonePage.evaluate(() => { window.soukSameDocument = true; });
    const dialogShown = async () => ph.showsControl(await ph.shot('back'), game.get('btn_saveexit'));
    for (const [n, open] of [[1, true], [2, false], [3, true]]) {
      await phonePage.goBack();
      await poll(5, `back ${n} ${open ? 'opening' : 'closing'} the exit dialog`, async () => (await dialogShown()) === open);
      const where = await phonePage.evaluate(() => ({ url: location.href, same: window.soukSameDocument === true }));
      check(where.url === address && where.same, `back ${n} left the game's page (now at ${where.url})`);
    }
    await press(ph, game.get('btn_stay'), 'touch');
    await poll(5, 'the exit dialog gone after Stay', async () =>
      !ph.showsControl(await ph.shot('stayed'), game.get('btn_saveexit')));
    say(`phone ${phone.width} x ${phone.height} at 3x: canvas ${backing.join(' x ')}, ${phoneTurn.rolls} roll by touch; the back button opened the exit dialog, a second back closed it, a third opened it, the page still the game's`);
    await phoneContext.close();

    // ================= no network =================
    const offContext = await browser.newContext({ viewport: { width: 540, height: 960 } });
    let probes = 0;
    await offContext.route('**/probe.txt', route => { probes++; return route.abort('internetdisconnected'); });
    const offPage = await offContext.newPage();
    const off = new Screen(offPage, 540, 960);
    await open(offPage, address);
    const playOffline = menu.get('btn_play_offline');
    await poll(10, 'the offline panel on the menu', async () => off.showsControl(await off.shot('offline'), playOffline));
    check(probes > 0, 'the offline panel showed without a probe');
    await press(off, playOffline);
    await poll(5, 'the menu after Play offline', async () => {
      const shot = await off.shot('offline-menu');
      return !off.showsControl(shot, playOffline) && off.showsControl(shot, menu.get('btn_start'));
    });
    await press(off, menu.get('btn_start'));
    await boardShown(off);
    const offTurn = await playOpening(off, 'mouse', 0, {});
    check(!off.showsControl(await off.shot('offline-game'), game.get('btn_play_offline')),
          'the offline panel came back in the match');
    say(`no network (${probes} probes failed): Play offline on the menu's panel, and a match started and played ${offTurn.rolls} roll`);
    await offContext.close();
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures) + '\n');
  say('passed');
}

main().catch(e => {
  console.error(`web test: FAIL: ${e instanceof Failure ? e.message : e.stack}`);
  console.error(`web test: screenshots in ${outDir}`);
  process.exit(1);
});
