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
// 2b. Saves an earlier version of the page kept with SQLite (a store file put into the browser's
//    database before the page starts): while the program that moves them cannot be loaded, the
//    page says so, does not start the game, and the database is unchanged; once it can, the
//    page moves them into its own store, and the database holds that store with every value and
//    no SQLite file.
// 2c. An earlier version's SQLite store that cannot be read: set aside, and the menu (and the
//    screen reader's live region) says where, once. The browser's storage under a match: a copy
//    whose database connection closed opens it again and is kept; the site's storage cleared
//    through the DevTools protocol mid-match is written afresh with the match, and Save and
//    Exit after it continues the same match on reload.
// 3. Arabic and the Arab board, chosen on the menu: the captions are drawn joined, as the
//    browser itself joins the same word in the same font; the game's captions and board differ
//    from the English world board's; a refused save is told in other words than the English.
//    Exit, then the back key on the menu: the page goes back to what came before it.
// 4. A phone, touch only, at its pixel density: the canvas is sharp (drawn at device pixels),
//    taps play a turn; the browser's back button opens the exit dialog, a second back closes it,
//    a third opens it again, and the page is still the game's, in the same document.
//    Without the page's shape pinned, the same phone gets the tall layouts: drawn and pressed
//    by touch where they put the menu's Play and the game's play control; a whole match is
//    played there by touch to its result panel.
// 4b. Back on the menu of a phone: the page goes back to the address before the game; in a page
//    whose history begins with the game, the back key and the back button leave the menu alive,
//    and Play deals. A screen reader's match (Chromium's accessibility tree, through the
//    DevTools protocol): the loading bar's name and the page's words about the game; the menu's
//    named buttons, in Tab order, the chosen language told, Arabic names read right to left;
//    a whole match played by focusing the mirrored buttons and pressing Enter, its story told
//    in the live region.
// 4c. A finished match is never continued: a continued match played by touch to its end, the
//    flag cleared in the browser's database; reloaded, or hidden and closed, on the result panel,
//    the menu offers "Play" and deals a new match.
// 5. No network (the probe of the page's own server fails): the menu's offline panel offers
//    Play offline; pressed, the panel goes and a match starts and plays.
// 6. The loading screen (logo, name, bar) speaks the language the game stored, else the
//    browser's (a table of locales and stored choices).
// 7. A phone's hands: zoom is not switched off; the page's own controls (the notes', Play
//    again, and the screen reader's buttons as a keyboard's focus shows them) are at least
//    44 x 44 CSS px; with a notch and a home bar (DevTools' safe-area
//    override) the canvas and the notes keep clear of both; one sound context for the page's
//    life, running after the first touch and kept when the game closes and reopens its sound
//    device; no console error on a normal load.
// 8. Installed, in a profile of its own: the service worker controls the page and keeps the
//    game's files; the manifest and its icons (sizes, the maskable one's safe circle, the
//    opaque apple-touch-icon, the favicon); Chromium's installability check reports nothing;
//    the first visit's bytes on the wire, file by file (the server's log), the big files sent as
//    Brotli; a repeat visit asks the server for the connectivity probe alone, once. Offline after that one visit, the page starts from the worker's copy and Play
//    offline starts a match. A new version published on the server: the next visit runs the old
//    one and fetches the new one in the background, the start after runs the new one and says
//    so, once.
// 9. First frames of a first visit on two throttled phone networks with the CPU 4x slower,
//    against the minimal SDL page (printed, never asserted); the loading bar rose step by step.
'use strict';
const fs = require('fs');
const os = require('os');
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

// A structure file as it is; a shape's geometry file laid over the structure it names (its
// canvas, board and banner, and per element its rect, radius and font size).
function readLayout(file) {
  const doc = JSON.parse(fs.readFileSync(path.join(layoutDir, file), 'utf8'));
  if (!doc.shape_of) return doc;
  const structure = readLayout(doc.shape_of);
  for (const part of ['canvas', 'board', 'banner']) if (part in doc) structure[part] = doc[part];
  const byName = new Map();
  (function walk(e) { byName.set(e.name, e); for (const c of e.children || []) walk(c); })(structure.root);
  for (const [name, place] of Object.entries(doc.elements || {})) {
    const e = byName.get(name);
    if ('rect' in place) e.rect = place.rect;
    if ('radius' in place) (e.style = e.style || {}).radius = place.radius;
    if ('font_size' in place) e.label.size = place.font_size;
  }
  return structure;
}

// The rows the game turns in an interface read right to left (ElementTree::set_right_to_left):
// the children marked with one "mirror" name swap sides within the span they cover, a lone one
// or a row inside an element with a label about the parent's middle. Rects are relative to the
// parent, so descendants move with their element.
function mirrorRows(e) {
  const rows = new Map();
  for (const c of e.children || []) if (c.mirror) rows.set(c.mirror, [...(rows.get(c.mirror) || []), c]);
  for (const members of rows.values()) {
    let left = Math.min(...members.map(c => c.rect[0]));
    let right = Math.max(...members.map(c => c.rect[0] + c.rect[2]));
    if (members.length === 1 || e.label) [left, right] = [0, (e.rect || [0, 0, 0, 0])[2]];
    for (const c of members) c.rect = [left + right - c.rect[2] - c.rect[0], ...c.rect.slice(1)];
  }
  for (const c of e.children || []) mirrorRows(c);
}

function loadLayout(file, rightToLeft = false) {
  const doc = readLayout(file);
  if (rightToLeft) mirrorRows(doc.root);
  const elements = new Map();
  (function walk(e, ox, oy) {
    const r = e.rect;
    const x = r ? ox + r[0] : ox, y = r ? oy + r[1] : oy;
    elements.set(e.name, { name: e.name, x, y, w: r ? r[2] : 0, h: r ? r[3] : 0, fill: (e.style || {}).fill, control: !!e.control });
    for (const c of e.children || []) walk(c, x, y);
  })(doc.root, 0, 0);
  return { canvas: doc.canvas || [540, 960], controls: [...elements.values()].filter(e => e.control), get(name) {
    const e = elements.get(name);
    if (!e) throw new Failure(`no element ${name} in ${file}`);
    return e;
  } };
}
const menu = loadLayout('menu.json');
const game = loadLayout('game.json');
// Where things are in the Arabic interface.
const menuRtl = loadLayout('menu.json', true);
const gameRtl = loadLayout('game.json', true);

// --- a page with the game ---

class Screen {
  // `shapeMenu`: the menu layout of the shape the page draws in (the portrait one unless told).
  constructor(page, width, height, shapeMenu = menu) {
    this.page = page;
    const [cw, ch] = shapeMenu.canvas;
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
  showsControl(image, e) { return this.controlPoints(image, e).some(Boolean); }
  // Whether it shows at every one of those points: not merely a control of its colour near it.
  showsWhole(image, e) { return this.controlPoints(image, e).every(Boolean); }
  controlPoints(image, e) {
    const points = [[0.08, 0.5], [0.92, 0.5], [0.5, 0.12]];
    return points.map(([fx, fy]) => near(this.pixel(image, e.x + e.w * fx, e.y + e.h * fy), e.fill, 14));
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

// --- the browser's storage ---

// Puts a file into the database the page's file system is kept in (Emscripten's IDBFS, at the
// page's data directory), as an earlier page's copy left it. The page at `page` is of the game's
// origin and has not started the game.
async function putStoredFile(page, filePath, bytes) {
  await page.evaluate(({ filePath, bytes }) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction(['FILE_DATA'], 'readwrite');
      t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) }, filePath);
      t.oncomplete = () => { open.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }), { filePath, bytes: [...bytes] });
}

// Every path the database holds, with its bytes (null for a folder); nothing when there is no
// database (none is made: the page's own must make it, with its store).
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    let none = false;
    open.onupgradeneeded = () => { none = true; open.transaction.abort(); };
    open.onerror = e => { e.preventDefault(); if (none) resolve({}); else reject(open.error); };
    open.onsuccess = () => {
      const out = {};
      const cursor = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { open.result.close(); resolve(out); return; }
        out[c.key] = c.value.contents ? [...new Uint8Array(c.value.contents)] : null;
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  }));
}

// The entries of the page's store file (backends/web/page_file_store.h): key -> number or text.
function pageStoreEntries(bytes) {
  const b = Buffer.from(bytes);
  check(b.subarray(0, 8).toString('latin1') === 'SOUK-KV1', 'the page store file does not begin with its mark');
  let at = 8;
  const u32 = () => { const v = b.readUInt32LE(at); at += 4; return v; };
  const text = () => { const n = u32(); const s = b.subarray(at, at + n).toString('utf8'); at += n; return s; };
  const out = {};
  for (let n = u32(); n > 0; n--) {
    const kind = b[at++];
    const key = text();
    out[key] = kind === 1 ? b.readInt32LE((at += 4) - 4) : text();
  }
  return out;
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
  // The notice's box below the "Saving…" sign, which lies over its top: the sign coming is no
  // notice.
  const problem = game.get('txt_save_problem'), sign = game.get('saving_sign');
  const below = { x: problem.x, y: sign.y + sign.h, w: problem.w, h: problem.y + problem.h - (sign.y + sign.h) };
  const told = await poll(bound, 'the refused save told on the exit dialog', async () => {
    const shot = await screen.shot('refused');
    if (screen.differs(asking, shot, below) > 0.02 &&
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
// game shows an interstitial now and then): 56 CSS px square, 16 in from the top right corner
// of the canvas, whatever the canvas's scale.
function adCloseOn(screen, layout) {
  const k = 1 / screen.scale;  // canvas pixels per CSS px
  return { x: layout.canvas[0] - 72 * k, y: 16 * k, w: 56 * k, h: 56 * k };
}
// Closes a covering advert by a touch off the close control's middle, 21 CSS px down and in
// towards the canvas: a close of at least 44 px takes it, a smaller one would not.
async function closeAdvert(screen, layout) {
  const c = screen.centre(adCloseOn(screen, layout));
  await screen.page.touchscreen.tap(c.x - 21, c.y + 21);
}
// Where the page's note (`#souk-notice`) lies when it tells the update, against every control
// of `layouts` as drawn on `screen`: the controls it covers, and its box.
async function noteOver(screen, layouts) {
  const box = await screen.page.evaluate(() => {
    const note = document.getElementById('souk-notice');
    const was = note.hidden;
    Module.soukPage.tell(soukWords[Module.soukPage.language].updated);
    const r = note.getBoundingClientRect();
    note.hidden = was;
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const covered = [];
  for (const layout of layouts)
    for (const e of layout.controls) {
      const a = screen.at(e.x, e.y), b = screen.at(e.x + e.w, e.y + e.h);
      if (a.x < box.right && box.left < b.x && a.y < box.bottom && box.top < b.y) covered.push(e.name);
    }
  return { covered, box };
}
// A covering advert is a flat picture: the drawn board shows tens of thousands of colours.
const advertCovers = (screen, image) => screen.colours(image, boardArea) < 5000;

async function boardShown(screen, layout = game) {
  return poll(10, 'the board', async () => {
    const image = await screen.shot('board');
    // The loading cover is one flat colour; the drawn board has tens of thousands.
    return screen.colours(image, boardArea) > 5000 && screen.showsControl(image, layout.get('btn_play')) && image;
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
        await press(screen, adCloseOn(screen, game), how);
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

// Plays a whole match by touch in `layout`'s shape, as a player who buys nothing and gives up
// at the first debt, until the result panel offers Exit and Restart; returns the rolls it took
// and the adverts it closed.
async function playToTheEnd(screen, layout, bound) {
  const board = layout.get('board'), play = layout.get('btn_play');
  const answers = ['cou_btnpassturn', 'btn_closeluck', 'btn_prisonleave', 'btn_lose_force'].map(n => layout.get(n));
  const result = ['btn_result_exit', 'btn_result_restart'].map(n => layout.get(n));
  const done = { rolls: 0, adverts: 0 };
  await poll(bound, 'the match played to its end', async () => {
    const image = await screen.shot('to-the-end');
    if (result.every(e => screen.showsControl(image, e))) return true;
    if (screen.colours(image, board) < 5000) {
      await closeAdvert(screen, layout);
      done.adverts++;
      return false;
    }
    // Shown whole: in the wide layouts the city dialog's Done lies where Play is drawn, in its
    // colour, and either shows at one point when the other is up.
    const answer = answers.find(e => screen.showsWhole(image, e));
    if (answer) {
      await press(screen, answer, 'touch');
    } else if (screen.showsWhole(image, play)) {
      await press(screen, play, 'touch');
      done.rolls++;
    }
    return false;
  });
  return done;
}

// Opens the exit dialog and returns a shot of it once it has come in whole: its fade-in over,
// two shots in a row alike on its card (a shot within the fade shows the board through it).
async function exitDialog(screen, open) {
  await open();
  const card = game.get('panelexit_card');
  let last = null;
  return poll(5, 'the exit dialog', async () => {
    const image = await screen.shot('exit');
    const settled = last && screen.differs(last, image, card) === 0;
    last = image;
    return settled && screen.showsControl(image, game.get('btn_saveexit')) && image;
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

// --- the site as served: the files, the server's log, the throttled network ---

const site = {
  dir: process.env.SOUK_WEB_SITE,            // the folder the game's server serves (a copy)
  log: process.env.SOUK_WEB_ACCESS_LOG,      // its log: a line of JSON for each answer
  minimal: process.env.SOUK_WEB_MINIMAL,     // the minimal SDL page's server
  sizes: process.env.SOUK_WEB_SIZES,         // the build's own sizes of the files
};
const launchArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                    '--disable-component-update', '--disable-sync'];
const chromiumPath = process.env.SOUK_CHROMIUM || '/usr/bin/chromium';
const firstFrameShown = () => !!(window.Module && Module.soukPage && Module.soukPage.firstFrameAt !== null);

// The answers the server logged from byte `from` of its log on; `end` is where the log ends now.
function served(from = 0) {
  const text = fs.existsSync(site.log) ? fs.readFileSync(site.log, 'utf8') : '';
  return { end: text.length, answers: text.slice(from).split('\n').filter(Boolean).map(l => JSON.parse(l)) };
}
// Waits until the server has answered nothing for `quiet` ms (what a visit asks for is done).
async function serverQuiet(seconds, quiet = 1500) {
  let last = served().end, since = Date.now();
  await poll(seconds, 'the server falling quiet', async () => {
    const now = served().end;
    if (now !== last) { last = now; since = Date.now(); }
    return Date.now() - since >= quiet;
  });
}

// The phone's networks of the figures, through Chromium's own throttling, with the CPU 4x slower.
const NETWORKS = [
  { name: '9 Mbit/s, 60 ms', latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 },
  { name: 'slow 4G, 1.6 Mbit/s, 150 ms', latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
];
const CPU_SLOWDOWN = 4;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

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
// The longest task that ended after the first frame was on screen, in ms (0 when none was over
// 50 ms), once the game says that its start-up's work after that frame is done.
async function longestTaskAfterFirstFrame(page) {
  await poll(120, 'the start-up\'s work after the first frame', () =>
    page.evaluate(() => Module.soukPage.startupDone));
  // (The browser reports a task after it has ended: one more turn of the page's tasks.)
  return page.evaluate(() => new Promise(done => setTimeout(() => {
    const after = window.soukLongTasks.filter(([start, ms]) => start + ms > Module.soukPage.firstFrameAt);
    done(Math.round(Math.max(0, ...after.map(([, ms]) => ms))));
  }, 0)));
}

// A first visit (nothing cached) on a throttled network and CPU: the time from the navigation's
// start to the first frame on screen, by the page's own clock, and the loading bar's values as
// it showed them, and the longest task after the first frame (the game's page only).
async function throttledFirstFrame(browser, address, network, firstFrameAt, game = false) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(watchLongTasks);
  await context.addInitScript(() => {
    window.soukBar = [];
    document.addEventListener('DOMContentLoaded', () => {
      const box = document.getElementById('souk-loading');
      if (!box) return;
      new MutationObserver(() => {
        const v = +box.getAttribute('aria-valuenow');
        if (window.soukBar[window.soukBar.length - 1] !== v) window.soukBar.push(v);
      }).observe(box, { attributes: true, attributeFilter: ['aria-valuenow'] });
    });
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: network.latency,
    downloadThroughput: network.downloadThroughput, uploadThroughput: network.uploadThroughput });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  await page.goto(address, { waitUntil: 'commit' });
  await poll(120, `the first frame of ${address} on ${network.name}`, () => page.evaluate(firstFrameAt).then(t => t !== null));
  const out = { ms: await page.evaluate(firstFrameAt), bar: await page.evaluate(() => window.soukBar) };
  if (game) out.longestTask = await longestTaskAfterFirstFrame(page);
  await context.close();
  return out;
}

const median = v => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// What the page's own controls and notes are, with the notes shown: each control's box.
async function pageControls(page) {
  return page.evaluate(() => {
    const shown = [];
    for (const id of ['souk-notice', 'souk-ended']) {
      const e = document.getElementById(id);
      if (e.hidden) { e.hidden = false; shown.push(e); }
    }
    // The mirror's buttons as they show while one has the keyboard's focus.
    const first = document.querySelector('#souk-controls button');
    if (first) first.focus();
    const boxes = [...document.querySelectorAll('button, a[href], [role=button], input, select')]
      .map(e => { const r = e.getBoundingClientRect(); return { what: e.id || e.className || e.textContent.trim(), w: r.width, h: r.height, top: r.top, bottom: r.bottom }; });
    if (first) first.blur();
    for (const e of shown) e.hidden = true;
    return boxes;
  });
}

// The site's versions: the next one is the same files with another version in the page and the
// worker (as a new build that changed only them would be); the server sends it uncompressed.
function publishVersion(from, to) {
  const kept = {};
  // The worker under its version's name, as a new build writes it, and named by the probe.
  const worker = path.join(site.dir, `sw.${to}.js`);
  fs.writeFileSync(worker, fs.readFileSync(path.join(site.dir, `sw.${from}.js`), 'utf8').split(from).join(to));
  for (const name of ['souk.html', 'sw.js', 'probe.txt']) {
    const file = path.join(site.dir, name);
    const text = fs.readFileSync(file, 'utf8');
    check(text.includes(from), `${name} does not carry the build's version ${from}`);
    kept[name] = {};
    for (const ext of ['', '.br', '.gz']) kept[name][ext] = fs.readFileSync(file + ext);
    fs.writeFileSync(file, text.split(from).join(to));
    for (const ext of ['.br', '.gz']) fs.rmSync(file + ext, { force: true });
  }
  // Puts the first version back as it was built.
  return () => {
    for (const name in kept) for (const ext in kept[name]) fs.writeFileSync(path.join(site.dir, name) + ext, kept[name][ext]);
    fs.rmSync(worker);
  };
}

// What the page's service worker keeps: the cache names of the origin, and whether the cache of
// `version` holds each of `names`.
async function workerCache(page, version, names) {
  return page.evaluate(async ([version, names]) => {
    const keys = await caches.keys();
    const cache = await caches.open('souk-' + version);
    const held = await Promise.all(names.map(async n => !!(await cache.match(new URL(n, location.href).href))));
    return { keys, missing: names.filter((n, i) => !held[i]) };
  }, [version, names]);
}

// --- the parts of a page that no earlier part visits ---

// The browser's storage failing under a match: a copy whose connection has gone is tried again
// on a new one; the site's storage cleared by the person mid-match is written afresh from the
// match in memory, and the saves after it are kept.
async function storageTakenAway(browser, address) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const screen = new Screen(page, 540, 960);
  await open(page, address);
  await press(screen, menu.get('btn_start'));
  await boardShown(screen);
  await playOpening(screen, 'mouse', 0, {});

  // The page's connection closed under it: the copy of the match kept (as the page's hide
  // keeps it) reopens the database and is kept.
  const retried = await page.evaluate(() => {
    IDBFS.dbs[Module.soukPage.dataDir].close();
    Module._souk_page_keep_match();
    return Module.soukPage.persist();
  });
  const answer = await poll(10, 'the copy after the connection closed answering', () => page.evaluate(
    n => Module.soukPage.persisted(n), retried));
  check(answer === 1, `a copy on a closed connection failed (${await page.evaluate(() => Module.soukPage.persistFailure)})`);
  await poll(10, "the browser's database holding the page's files after the copy on a new connection", async () =>
    !(await page.evaluate(() => Module.soukPage.pending())) && copyMatchesFiles(page));
  check(await page.evaluate(() => Module.soukPage.reopened) === 1, 'the copy did not open the database again');
  say('a copy whose database connection had closed opened it again and was kept');

  // The person clears the site's storage mid-match: the match in play is written afresh.
  const played = await screen.shot('before-clear');
  const cdp = await context.newCDPSession(page);
  const reopenedBefore = await page.evaluate(() => Module.soukPage.reopened);
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(page.url()).origin, storageTypes: 'all' });
  await poll(10, 'the database opened again after the clearing', () => page.evaluate(n =>
    Module.soukPage.reopened > n, reopenedBefore));
  const afresh = await poll(15, 'the cleared database written afresh with the match', async () => {
    const files = await storedFiles(page);
    return files['/data/settings.souk'] && pageStoreEntries(files['/data/settings.souk']).is_saved === 1 && files;
  });
  // The saves after it are kept: Save and Exit, then a reload continues the same match.
  await exitDialog(screen, () => page.keyboard.press('Escape'));
  await press(screen, game.get('btn_saveexit'));
  await poll(10, 'the main menu after Save and Exit', async () =>
    screen.showsControl(await screen.shot('saved-after-clear'), menu.get('btn_start')));
  await poll(10, 'the copy after Save and Exit kept', () => page.evaluate(() =>
    !Module.soukPage.pending() && Module.soukPage.persistFailure === null));
  check(await copyMatchesFiles(page), "the browser's database does not hold the files saved after the clearing");
  await open(page);
  await press(screen, menu.get('btn_start'));
  const continued = await boardShown(screen);
  const same = screen.differs(played, continued, playerCard);
  check(same < 0.01, `the match continued after the clearing is not the one played (card differs ${same})`);
  check(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
  say(`the site's storage cleared mid-match: the database written afresh (${Object.keys(afresh).length} entries, the match saved), Save and Exit kept after it, and the reload continued the same match`);
  await context.close();
}

// An earlier version's SQLite store that cannot be read: the mover sets it aside, and the menu
// says so (as for the page's own damaged store), once.
async function earlierStoreSetAside(browser, address) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const screen = new Screen(page, 540, 960);
  await page.goto(`${url.replace(/\/$/, '')}/probe.txt`);  // the game's origin, not the game
  await putStoredFile(page, '/data/settings.sqlite3', Buffer.alloc(8192, 'not a database, damaged '));
  await open(page, address);
  const notice = menu.get('txt_menu_notice');
  // The notice's ink (its words drawn in their own red) where the menu otherwise shows nothing.
  const ink = image => screen.region(image, notice).filter(p => near(p, [156, 38, 34], 16)).length;
  const told = await poll(10, 'the menu telling that the earlier saves were set aside', async () => {
    const n = ink(await screen.shot('earlier-aside'));
    return n > 30 && n;
  });
  const files = Object.keys(await storedFiles(page));
  const aside = files.filter(f => f.startsWith('/data/settings.sqlite3') && f !== '/data/settings.sqlite3');
  check(aside.length === 1 && !files.includes('/data/settings.sqlite3'),
        `after the move the database holds ${files.join(', ')}`);
  const heard = await axStory(page);
  check(heard.some(l => l.includes(aside[0])), `the set-aside was not told to a screen reader: ${heard.join(' | ')}`);
  await open(page);
  const again = ink(await screen.shot('earlier-aside-again'));
  check(again < told / 10, `the set-aside was told again on the next start (${again} px of notice, ${told} the first time)`);
  say(`an earlier version's damaged store: set aside as ${aside[0]}, told on the menu (${told} px of notice), once`);
  await context.close();
}

// Back on the menu, as on any web page: the page goes back to what came before it; with nothing
// before it the menu stays alive and plays.
async function backOnTheMenu(browser, address) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const before = `${url.replace(/\/$/, '')}/probe.txt`;
  await page.goto(before);
  await open(page, address);
  await page.tap('body', { position: { x: 5, y: 5 } });  // the person's doing: the page's entries count
  await page.goBack();
  await poll(10, 'the page going back to what came before it', () => page.url() === before);
  say('back on the menu: the page went back to the address before it');
  await page.close();

  // A page whose history begins with the game (a new tab opened on it; a page of the test's
  // own begins with an empty one).
  const opener = await context.newPage();
  await opener.goto(before);
  const [alone] = await Promise.all([context.waitForEvent('page'), opener.evaluate(a => { window.open(a); }, address)]);
  const only = new Screen(alone, 390, 844);
  await poll(20, 'the first frame', () => alone.evaluate(firstFrameShown));
  check(await alone.evaluate(() => history.length) <= 2, 'the new page has history before the game');
  for (const back of [() => alone.keyboard.press('Escape'), () => alone.goBack()]) {
    await back();
    await new Promise(r => setTimeout(r, 500));  // (nothing to wait for: whatever a back does is done by then)
    const state = await alone.evaluate(() => ({ ended: !document.getElementById('souk-ended').hidden, url: location.href }));
    check(!state.ended && state.url === address, `a back on the menu with no history ended the game or left (${JSON.stringify(state)})`);
  }
  await press(only, menu.get('btn_start'), 'touch');
  await boardShown(only);
  say('back on the menu with nothing before it (the back key and the back button): the menu stayed alive, and Play dealt a match');
  await context.close();
}

// --- a name typed on a phone ---

// The name field of the table-setup page brings up the phone's own keyboard (the page's input
// has the focus), what the keyboard types and erases reaches the field a character at a time,
// and the table started is kept with its names.
async function nameTypedOnAPhone(browser, address) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await open(page, address);
  const screen = new Screen(page, 390, 844);
  const field = () => page.evaluate(() => {
    const b = document.querySelector('#souk-controls button[data-element="btn_table_name[0]"]');
    return b && b.textContent;
  });
  await press(screen, menu.get('btn_new_match'), 'touch');
  await poll(10, 'the table-setup page', async () => (await field()) !== null);
  await press(screen, menu.get('btn_table_name[0]'), 'touch');
  await poll(10, "the page's input focused for the phone's keyboard",
    () => page.evaluate(() => document.activeElement && document.activeElement.id === 'souk-typing'));
  await page.keyboard.insertText('Layla');
  await poll(10, 'the name typed', async () => (await field()) === 'Layla');
  await page.keyboard.press('Backspace');
  await poll(10, 'a Latin letter erased', async () => (await field()) === 'Layl');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.insertText('ليلى');
  await page.keyboard.press('Backspace');
  await poll(10, 'an Arabic letter erased whole', async () => (await field()) === 'ليل');
  await press(screen, menu.get('btn_table_name[0]'), 'touch');
  await poll(10, "the page's input let go once the name is done",
    () => page.evaluate(() => !document.activeElement || document.activeElement.id !== 'souk-typing'));
  await press(screen, menu.get('btn_table_start'), 'touch');
  await boardShown(screen);
  const kept = (await persistedEntries(page)).souk_last_table;
  check(kept === '1;p6:ليلc0:c0:c0:c0:c0:', `the table kept is ${JSON.stringify(kept)}`);
  say("a name typed on a phone: its own keyboard's text and Backspace reached the field, by character, and the table was kept");
  await context.close();
}

// --- several people at one phone ---

// Layla, Omar and Sara share a phone with two computer seats: the table set up by touch, the
// names typed with the phone's own keyboard, then a whole match played through the mirrored
// buttons alone (each hand-off card taken, rolls, dialogs answered, adverts closed), the page
// reloaded twice on the way and the match continued on the card of the person whose turn it
// was; the story names everyone and nobody is "You".
async function severalPeopleAtOnePhone(browser, address) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  await open(page, address.replace(`seed=${SEED}`, 'seed=77'));
  const screen = new Screen(page, 390, 844);
  const names = ['Layla', 'Omar', 'Sara'];
  await press(screen, menu.get('btn_new_match'), 'touch');
  await poll(10, 'the table-setup page', () => page.evaluate(() => !!document.querySelector('#souk-controls button[data-element="btn_table_start"]')));
  await press(screen, menu.get('btn_table_fewer'), 'touch');
  for (let seat = 0; seat < names.length; ++seat) {
    if (seat > 0) await press(screen, menu.get(`btn_table_kind[${seat}]`), 'touch');
    await press(screen, menu.get(`btn_table_name[${seat}]`), 'touch');
    await poll(10, "the page's input focused for the phone's keyboard",
      () => page.evaluate(() => document.activeElement && document.activeElement.id === 'souk-typing'));
    await page.keyboard.insertText(names[seat]);
    await press(screen, menu.get(`btn_table_name[${seat}]`), 'touch');
  }
  await press(screen, menu.get('btn_table_start'), 'touch');

  let cdp = await context.newCDPSession(page);
  await cdp.send('Accessibility.enable');
  const done = { rolls: 0, cards: 0, answers: 0, adverts: 0, reopened: [] };
  const told = [];  // the live region's lines, gathered before each reload and at the end
  const answers = ['Done', 'Exit prison and Pay', 'End Game'];
  const card = buttons => buttons.find(b => / turn\b/.test(b.name) && /Tap when ready|take your seat back/.test(b.name));
  await poll(600, 'the match of three people played to its end through the mirror', async () => {
    const buttons = await axButtons(cdp);
    const has = name => buttons.find(b => b.name === name);
    if (has('Exit') && has('Restart')) return true;
    // Twice on the way the page is reloaded, as a phone that closed the tab and came back.
    if (done.reopened.length < 2 && done.rolls >= 8 + 12 * done.reopened.length) {
      await new Promise(r => setTimeout(r, 300));  // (the hide keeps the match whatever the moment)
      told.push(...await axStory(page));
      await open(page);
      const turn = ((await persistedEntries(page)).souk_turn || '').split(' ');
      cdp = await context.newCDPSession(page);
      await cdp.send('Accessibility.enable');
      const again = await poll(10, 'the menu offering to continue', async () => (await axButtons(cdp)).find(b => b.name === 'Continue match'));
      await axPress(cdp, page, again);
      // A person's turn reopens on their card; a rotation of the computer seats plays on.
      if (turn[1] !== 'Passing') {
        const first = await poll(10, 'the card of the seat on turn', async () => card(await axButtons(cdp)));
        const want = `${names[Number(turn[2])]}'s turn`;
        check(first.name.includes(want), `the continued match opened on "${first.name}", not ${want}`);
      }
      done.reopened.push(turn.slice(1, 3).join(' '));
      return false;
    }
    const advert = has('Close the advert');
    const handOff = card(buttons);
    const answer = answers.map(has).find(Boolean);
    if (advert) { if (await axPress(cdp, page, advert)) done.adverts++; }
    else if (handOff) { if (await axPress(cdp, page, handOff)) done.cards++; }
    else if (answer) { if (await axPress(cdp, page, answer)) done.answers++; }
    else if (has('Play')) { if (await axPress(cdp, page, has('Play'))) done.rolls++; }
    return false;
  });
  check(done.reopened.length === 2 && done.cards >= 3, `the match was reopened ${done.reopened.length} times and ${done.cards} cards taken`);
  told.push(...await axStory(page));
  const story = told;
  check(names.every(n => story.some(l => l.includes(`${n} rolled`))), `the story does not name every person: ${story.slice(-6).join(' | ')}`);
  // The story's sentences and our toasts name people; the luck panel's own words ("You win")
  // speak to whoever holds the phone, as they do in a match of one person.
  const you = /\bYou (rolled|Pay|paid|bought|sold|got|won the match|lost the match)\b/;
  check(!story.some(l => you.test(l)), `the story of several people says "You": ${story.filter(l => you.test(l)).slice(0, 3).join(' | ')}`);
  check(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
  say(`three people and two computer seats on a phone: a whole match through the mirrored buttons (${done.rolls} rolls, ${done.cards} hand-off cards, ${done.answers} dialogs answered, ${done.adverts} adverts closed), reopened twice (${done.reopened.join(', ')}) on the right person's card`);
  await context.close();
}

// --- a finished match is never continued ---

// What the menu's start control says, as the mirror names it: "Continue match" while a saved
// match waits, else "Play".
async function startCaption(page) {
  return poll(10, "the menu's start control", () => page.evaluate(() => {
    const b = document.querySelector('#souk-controls button[data-element="btn_start"]');
    return b && b.textContent;
  }));
}

// The entries of the page's store as the browser's database holds them, once no copy is on
// its way.
async function persistedEntries(page) {
  await poll(10, 'the copy on its way answering', () => page.evaluate(() => !Module.soukPage.pending()));
  const file = (await storedFiles(page))['/data/settings.souk'];
  check(file, "the browser's database holds no store file");
  return pageStoreEntries(file);
}

// Plays until the play control is the mirror's (a match dealt and on the person's turn).
const onTurn = page => poll(20, 'the play control', () => page.evaluate(() =>
  !!document.querySelector('#souk-controls button[data-element="btn_play"]')));

// Play pressed on a menu that offers nothing to continue: a new match, kept (as the page's hide
// keeps it) at the starting money.
async function dealsNew(page, screen, layout) {
  const caption = await startCaption(page);
  check(caption === 'Play', `the menu offers "${caption}" after a finished match`);
  await press(screen, layout.get('btn_start'), 'touch');
  await onTurn(page);
  await page.evaluate(() => { Module._souk_page_keep_match(); Module.soukPage.persist(); });
  const dealt = await persistedEntries(page);
  check(dealt.is_saved === 1, 'the new match was not kept');
  check(dealt.money0 === 300, `Play after a finished match did not deal a new one (money ${dealt.money0})`);
}

// A continued match played to its end (given up at the first debt): the browser's database
// holds the saved-match flag cleared (the keys stay) before anything can go; the page reloaded,
// or hidden and closed on the result panel, starts on the menu with "Play", which deals a new
// match.
async function finishedMatchForgotten(browser, address) {
  const context = await browser.newContext(PHONE);
  const tallMenu = loadLayout('menu-tall.json'), tallGame = loadLayout('game-tall.json');
  // A seed whose match a player who buys nothing loses within a few rotations, in the tall shape.
  const lost = address.replace('&shape=portrait', '').replace(`seed=${SEED}`, 'seed=55');
  const prompts = [];
  const watch = p => p.on('dialog', d => { prompts.push(d.type()); d.accept().catch(() => {}); });
  let page = await context.newPage();
  watch(page);
  let screen = new Screen(page, PHONE.viewport.width, PHONE.viewport.height, tallMenu);
  await open(page, lost);
  await press(screen, tallMenu.get('btn_start'), 'touch');
  await onTurn(page);

  // `waitForCopy`: until the browser's database has answered the copy after the end.
  const playContinuedToTheEnd = async waitForCopy => {
    await open(page);
    check(await startCaption(page) === 'Continue match', 'the menu does not offer the match in play');
    await press(screen, tallMenu.get('btn_start'), 'touch');
    await onTurn(page);
    const played = await playToTheEnd(screen, tallGame, 400);
    if (!waitForCopy) return played;
    const entries = await persistedEntries(page);
    check(entries.is_saved === 0, `the browser's database holds the finished match as saved (is_saved ${entries.is_saved})`);
    check(entries.money0 !== undefined, "the finished match's keys went with its flag");
    return played;
  };

  // Reloaded on the result panel.
  const first = await playContinuedToTheEnd(true);
  await open(page);
  await dealsNew(page, screen, tallMenu);
  say(`a continued match played to its end (${first.rolls} rolls): the database held its flag cleared; the reload offered "Play" and dealt a new match`);

  // Hidden, then closed, on the result panel at once (leaving, should the page ask).
  await playContinuedToTheEnd(false);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event('pagehide'));
  });
  await page.close({ runBeforeUnload: true });
  await poll(10, 'the page closing on the result panel', () => page.isClosed());
  page = await context.newPage();
  watch(page);
  screen = new Screen(page, PHONE.viewport.width, PHONE.viewport.height, tallMenu);
  await open(page, lost);
  await dealsNew(page, screen, tallMenu);
  say(`a continued match played to its end, the page hidden and closed at once on the result panel (asking ${prompts.length} times): the next page offered "Play" and dealt a new match`);
  await context.close();
}

// --- the page as a screen reader reads it (Chromium's accessibility tree) ---

// The tree's nodes that are not ignored: role, name, and the DOM node behind each.
async function axNodes(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter(n => !n.ignored).map(n => ({
    role: n.role && n.role.value, name: n.name ? n.name.value : '', dom: n.backendDOMNodeId,
    focusable: (n.properties || []).some(p => p.name === 'focusable' && p.value.value),
    pressed: ((n.properties || []).find(p => p.name === 'pressed') || { value: {} }).value.value,
  }));
}
const axButtons = async cdp => (await axNodes(cdp)).filter(n => n.role === 'button');
// The live region's text, as the tree holds it.
async function axStory(page) {
  return page.evaluate(() => [...document.querySelectorAll('#souk-story p')].map(p => p.textContent));
}
// Presses a button as a keyboard or screen reader does: focused, then Enter. False when the
// button went (its dialog closed) between the tree's reading and the press.
async function axPress(cdp, page, button) {
  try {
    await cdp.send('DOM.focus', { backendNodeId: button.dom });
  } catch (e) {
    if (/not focusable|No node|Could not find node/i.test(e.message)) return false;
    throw e;
  }
  await page.keyboard.press('Enter');
  return true;
}

// A whole match played through the mirrored buttons alone, found and pressed through the
// accessibility tree, as a player who cannot see the screen plays it: buys nothing, leaves
// prison paying, and gives up at the first debt.
async function screenReaderPlays(browser, address) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Accessibility.enable');
  await page.goto(address.replace(`seed=${SEED}`, 'seed=55'), { waitUntil: 'domcontentloaded' });
  const loading = await axNodes(cdp);
  const bar = loading.find(n => n.role === 'progressbar');
  check(bar && bar.name === 'Loading Souk', `the progress bar's name: ${JSON.stringify(bar)}`);
  check(loading.some(n => n.role === 'heading' && n.name === 'Souk') &&
        loading.some(n => n.role === 'StaticText' && /property-trading board game/.test(n.name)),
        'the page does not say what the game is');
  await poll(20, 'the first frame', () => page.evaluate(firstFrameShown));
  const named = async want => poll(10, `the buttons ${want.join(', ')}`, async () => {
    const buttons = await axButtons(cdp);
    return want.every(w => buttons.some(b => b.name === w && b.focusable)) && buttons;
  });
  // The menu: named buttons in the reading order, the language chosen among them.
  let buttons = await named(['Play', 'English', 'العربية', 'World board', 'Arab board']);
  check(buttons.find(b => b.name === 'English').pressed === 'true', 'the chosen language is not told as chosen');
  // Tab goes from one to the next, in the tree's order.
  await cdp.send('DOM.focus', { backendNodeId: buttons[0].dom });
  await page.keyboard.press('Tab');
  const second = await page.evaluate(() => document.activeElement.textContent);
  check(second === buttons[1].name, `Tab from "${buttons[0].name}" went to "${second}", not "${buttons[1].name}"`);
  // In Arabic: the buttons' names and direction follow.
  await axPress(cdp, page, buttons.find(b => b.name === 'العربية'));
  buttons = await named(['العب', 'English']);
  const dirAr = await page.evaluate(() => { const a = document.getElementById('souk-access'); return [a.lang, a.dir]; });
  check(dirAr[0] === 'ar' && dirAr[1] === 'rtl', `the mirror in Arabic reads ${dirAr.join(' ')}`);
  await axPress(cdp, page, buttons.find(b => b.name === 'English'));
  buttons = await named(['Play']);
  say(`screen reader, menu: ${buttons.length} named buttons (${buttons.map(b => b.name).join(', ')}); Tab goes through them in order; Arabic names, right to left`);

  await axPress(cdp, page, buttons.find(b => b.name === 'Play'));
  const done = { rolls: 0, adverts: 0, answers: 0 };
  const answers = ['Done', 'Exit prison and Pay', 'End Game'];
  await poll(400, 'the match played to its end through the mirror', async () => {
    buttons = await axButtons(cdp);
    const has = name => buttons.find(b => b.name === name);
    if (has('Exit') && has('Restart')) return true;
    const advert = has('Close the advert');
    const answer = answers.map(has).find(Boolean);
    if (advert) { if (await axPress(cdp, page, advert)) done.adverts++; }
    else if (answer) { if (await axPress(cdp, page, answer)) done.answers++; }
    else if (has('Play')) { if (await axPress(cdp, page, has('Play'))) done.rolls++; }
    return false;
  });
  const story = await axStory(page);
  const log = (await axNodes(cdp)).find(n => n.role === 'log');
  check(log && log.name === 'What happens', `the live region: ${JSON.stringify(log)}`);
  check(story.some(l => /^You rolled/.test(l)) && story.some(l => /^Player \d/.test(l)) &&
        story.some(l => /You (won|lost) the match/.test(l)),
        `the live region did not tell the match: ${story.slice(-6).join(' | ')}`);
  check(errors.length === 0, `errors on the page: ${errors.join('; ')}`);
  say(`screen reader: a whole match through the mirrored buttons alone (${done.rolls} rolls, ${done.answers} dialogs answered, ${done.adverts} adverts closed); the live region told it, last: "${story[story.length - 1]}"`);
  await context.close();
}

async function main() {
  const browser = await chromium.launch({
    executablePath: process.env.SOUK_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  // The portrait layouts, whose geometry the test measures against, whatever the viewport.
  const address = `${url.replace(/\/$/, '')}/souk.html?seed=${SEED}&shape=portrait`;
  const figures = {};
  // SOUK_WEB_ONLY=part,... runs only those of the parts below that stand alone (while one is
  // being worked on): storage, earlier, back, reader, finished.
  const parts = { storage: storageTakenAway, earlier: earlierStoreSetAside, back: backOnTheMenu, reader: screenReaderPlays,
                  finished: finishedMatchForgotten };
  const only = (process.env.SOUK_WEB_ONLY || '').split(',').filter(Boolean);
  if (only.length) {
    try {
      for (const name of only) await parts[name](browser, address);
    } finally {
      await browser.close();
    }
    say('passed (only ' + only.join(', ') + ')');
    return;
  }
  try {
    // ================= desktop size, mouse =================
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const errors = [], consoleErrors = [];
    const watch = p => {
      p.on('pageerror', e => { errors.push(e.message); console.error(e.stack); });
      p.on('console', m => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    };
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
    // A normal load says nothing as an error (the game's own log lines are logs).
    check(consoleErrors.length === 0, `console errors on a normal load: ${consoleErrors.join('; ')}`);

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

    // ================= saves an earlier page kept with SQLite =================
    {
      const oldStore = process.env.SOUK_WEB_OLD_STORE;
      check(oldStore && fs.existsSync(oldStore), 'no SQLite store to start from (SOUK_WEB_OLD_STORE)');
      const oldContext = await browser.newContext({ viewport: { width: 540, height: 960 } });
      const oldPage = await oldContext.newPage();
      const oldErrors = [];
      oldPage.on('pageerror', e => oldErrors.push(e.message));
      await oldPage.goto(`${url.replace(/\/$/, '')}/probe.txt`);  // the game's origin, not the game
      await putStoredFile(oldPage, '/data/settings.sqlite3', fs.readFileSync(oldStore));
      // The program that moves them cannot be had (no network, say): the game says so instead of
      // starting over an empty store, and the database keeps the SQLite store as it was.
      await oldPage.route(/souk_store_move\./, route => route.abort());
      await oldPage.goto(address);
      await poll(20, 'the page saying the earlier saves were not moved', () => oldPage.evaluate(() =>
        !document.getElementById('souk-notice').hidden &&
        /could not be moved/.test(document.getElementById('souk-notice').textContent)));
      check(await oldPage.evaluate(() => Module.soukPage.firstFrameAt === null), 'the game started without the earlier saves');
      const unmoved = await storedFiles(oldPage);
      check('/data/settings.sqlite3' in unmoved && !('/data/settings.souk' in unmoved),
            `after the failed move the database holds ${Object.keys(unmoved).join(', ')}`);
      await oldPage.unroute(/souk_store_move\./);
      oldErrors.length = 0;
      // The next start can load it: the saves are moved, and the game starts on them.
      await open(oldPage, address);
      const moved = await poll(10, 'the page store in the database and the SQLite store gone', async () => {
        const files = await storedFiles(oldPage);
        return files['/data/settings.souk'] && !('/data/settings.sqlite3' in files) ? files : null;
      });
      const entries = pageStoreEntries(moved['/data/settings.souk']);
      check(entries.HighScore === 4321 && entries.Language_Code === 'eng' && entries.souk_muted === 1,
            `the moved store holds ${JSON.stringify(entries)}`);
      check(oldErrors.length === 0, `errors on the page: ${oldErrors.join('; ')}`);
      say(`an earlier page's SQLite store: kept and told while its mover could not be loaded; then moved into the page's store (${Object.keys(entries).length} values), the SQLite file gone from the database`);
      await oldContext.close();
    }

    await earlierStoreSetAside(browser, address);
    await storageTakenAway(browser, address);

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
    // The page keeps a copy of the chosen language, for its loading screen next time.
    await poll(5, "the page's copy of the chosen language", () =>
      arPage.evaluate(() => localStorage.getItem('souk-language') === 'ara'));
    await press(ar, menuRtl.get('btn_board_arab'));
    await press(ar, menuRtl.get('btn_start'));
    const boardAr = await boardShown(ar, gameRtl);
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

    // Leaving: Exit goes to the menu; the back key there goes back to what came before the
    // game's page (the empty page a test's page begins with), as a web page's back does.
    await press(ar, game.get('btn_exit'));
    await poll(10, 'the main menu after Exit', async () =>
      ar.showsControl(await ar.shot('left'), menu.get('btn_start')));
    await arPage.keyboard.press('Escape');
    await poll(10, 'the back key on the menu going back', () => arPage.url() === 'about:blank');
    say('Exit went to the menu; the back key there went back to the page before the game');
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

    await backOnTheMenu(browser, address);
    await nameTypedOnAPhone(browser, address);
    await severalPeopleAtOnePhone(browser, address);

    // ================= the same phone, in the shape the game picks for it =================
    // Unpinned, a 390 x 844 phone gets the tall layouts (their text at least 12 CSS px there):
    // the controls are drawn, and pressed by touch, where those layouts put them.
    const tallContext = await browser.newContext({
      viewport: phone, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const tallPage = await tallContext.newPage();
    const tallMenu = loadLayout('menu-tall.json'), tallGame = loadLayout('game-tall.json');
    const tall = new Screen(tallPage, phone.width, phone.height, tallMenu);
    await open(tallPage, address.replace('&shape=portrait', ''));
    await poll(10, 'the tall menu', async () => tall.showsControl(await tall.shot('tall-menu'), tallMenu.get('btn_start')));
    await press(tall, tallMenu.get('btn_start'), 'touch');
    const tallBoard = await poll(10, 'the tall board', async () => {
      const image = await tall.shot('tall-board');
      return tall.colours(image, tallGame.get('board')) > 5000 && tall.showsControl(image, tallGame.get('btn_play')) && image;
    });
    await press(tall, tallGame.get('btn_play'), 'touch');
    await poll(10, 'the roll after a tap on the tall play control', async () =>
      tall.differs(tallBoard, await tall.shot('tall-roll'), tallGame.get('board')) > 0.01);
    say(`phone ${phone.width} x ${phone.height} unpinned: the tall layouts, drawn and pressed by touch where they put the controls`);
    // A whole match to its end, by touch (a seed whose match a player who buys nothing loses
    // within a few rotations).
    await open(tallPage, address.replace('&shape=portrait', '').replace(`seed=${SEED}`, 'seed=55'));
    await poll(10, 'the tall menu again', async () => tall.showsControl(await tall.shot('tall-menu'), tallMenu.get('btn_start')));
    await press(tall, tallMenu.get('btn_start'), 'touch');
    const whole = await playToTheEnd(tall, tallGame, 400);
    check(whole.rolls > 0, 'the match ended without a roll');
    say(`phone: a whole match played by touch to its result panel in ${whole.rolls} rolls (${whole.adverts} adverts closed)`);
    const tallNote = await noteOver(tall, [tallMenu, tallGame]);
    check(tallNote.covered.length === 0, `the update note covers controls of the tall layouts: ${tallNote.covered.join(', ')}`);
    await tallContext.close();

    // ================= a phone held sideways =================
    // 844 x 390 gets the wide layouts: a whole match by touch, every advert closed by a touch
    // off its close control's middle (the close keeps 56 CSS px here too), and the update note
    // clear of every control.
    const sideways = { width: 844, height: 390 };
    const sideContext = await browser.newContext({
      viewport: sideways, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const sidePage = await sideContext.newPage();
    const wideMenu = loadLayout('menu-wide.json'), wideGame = loadLayout('game-wide.json');
    const side = new Screen(sidePage, sideways.width, sideways.height, wideMenu);
    await open(sidePage, address.replace('&shape=portrait', '').replace(`seed=${SEED}`, 'seed=55'));
    await poll(10, 'the wide menu', async () => side.showsControl(await side.shot('wide-menu'), wideMenu.get('btn_start')));
    const sideNote = await noteOver(side, [wideMenu, wideGame]);
    check(sideNote.covered.length === 0, `the update note covers controls of the wide layouts: ${sideNote.covered.join(', ')}`);
    await press(side, wideMenu.get('btn_start'), 'touch');
    const sideWhole = await playToTheEnd(side, wideGame, 400);
    check(sideWhole.rolls > 0, 'the sideways match ended without a roll');
    check(whole.adverts + sideWhole.adverts > 0, 'no advert came up in either phone match to close');
    say(`phone ${sideways.width} x ${sideways.height}: the wide layouts, a whole match by touch in ${sideWhole.rolls} rolls, ` +
        `${whole.adverts + sideWhole.adverts} adverts closed upright and sideways by a touch 21 px off the close's middle; ` +
        `the update note (${Math.round(tallNote.box.bottom)} px high upright, ${Math.round(sideNote.box.bottom)} sideways) covers no control`);
    await sideContext.close();
    await screenReaderPlays(browser, address);
    await finishedMatchForgotten(browser, address);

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

    // ================= the loading screen's language =================
    // Before the game runs, the page speaks the language the game last stored (its copy in the
    // page's storage), else the browser's.
    const loadingCases = [
      { locale: 'ar-EG', stored: null, want: 'ara' },
      { locale: 'en-GB', stored: null, want: 'eng' },
      { locale: 'en-GB', stored: 'ara', want: 'ara' },
      { locale: 'ar-EG', stored: 'eng', want: 'eng' },
    ];
    for (const c of loadingCases) {
      const langContext = await browser.newContext({ viewport: { width: 540, height: 960 }, locale: c.locale });
      if (c.stored) await langContext.addInitScript(code => localStorage.setItem('souk-language', code), c.stored);
      const langPage = await langContext.newPage();
      await langPage.goto(address, { waitUntil: 'domcontentloaded' });
      const shown = await langPage.evaluate(() => ({
        lang: document.documentElement.lang, dir: document.documentElement.dir,
        name: document.querySelector('#souk-loading .name').textContent,
        logo: document.querySelector('#souk-loading img').getAttribute('src'),
        bar: !!document.querySelector('#souk-loading .bar .fill'),
      }));
      const words = await langPage.evaluate(code => soukWords[code], c.want);
      check(shown.name === words.name && shown.lang === (c.want === 'ara' ? 'ar' : 'en') &&
            shown.dir === (c.want === 'ara' ? 'rtl' : 'ltr') && shown.bar && /\.png$/.test(shown.logo),
            `the loading screen for ${c.locale} with ${c.stored || 'nothing'} stored is not in ${c.want}: ${JSON.stringify(shown)}`);
      await langContext.close();
    }
    say(`the loading screen (logo, name, bar) speaks the stored language, else the browser's: ${loadingCases.length} cases`);

    // ================= a phone's hands =================
    const handsContext = await browser.newContext(PHONE);
    // Every sound context the page makes, whoever makes it.
    await handsContext.addInitScript(() => {
      const Real = window.AudioContext;
      window.soukContextsMade = 0;
      window.AudioContext = function (...args) { window.soukContextsMade++; return new Real(...args); };
      window.AudioContext.prototype = Real.prototype;
    });
    const handsPage = await handsContext.newPage();
    const handsErrors = [];
    handsPage.on('console', m => { if (m.type() === 'error') handsErrors.push(m.text()); });
    handsPage.on('pageerror', e => handsErrors.push(e.message));
    // A notch and a home bar: the canvas and the page's notes keep clear of both.
    const handsCdp = await handsContext.newCDPSession(handsPage);
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    await handsCdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    const safe = { ...PHONE.viewport, height: PHONE.viewport.height - insets.top - insets.bottom };
    const hands = new Screen(handsPage, safe.width, safe.height);
    hands.offY += insets.top;
    await open(handsPage, address);
    const viewport = await handsPage.evaluate(() => document.querySelector('meta[name=viewport]').content);
    check(/viewport-fit=cover/.test(viewport) && !/user-scalable\s*=\s*(no|0)/.test(viewport) &&
          !/maximum-scale\s*=\s*1(\.0*)?\b/.test(viewport), `the viewport switches zoom off or ignores the safe areas: ${viewport}`);
    const controls = await pageControls(handsPage);
    check(controls.length >= 2, `the page's own controls were not found: ${JSON.stringify(controls)}`);
    const small = controls.filter(c => c.w < 44 || c.h < 44);
    check(small.length === 0, `controls of the page under 44 x 44 CSS px on the phone: ${JSON.stringify(small)}`);
    const handsNote = await noteOver(hands, [menu, game]);
    check(handsNote.covered.length === 0, `the update note covers controls of the portrait layouts: ${handsNote.covered.join(', ')}`);
    say(`phone: the page's ${controls.length} controls are at least 44 x 44 CSS px (${controls.map(c => `${c.w.toFixed(0)} x ${c.h.toFixed(0)}`).join(', ')}); zoom allowed (${viewport})`);

    // One sound context for the page's life: suspended until the first touch, running after it,
    // the same one when the game opens its sound device again after closing it.
    const sound = () => handsPage.evaluate(() => {
      const ctx = Module.soukPage.soundContext();
      return { made: window.soukContextsMade, state: ctx ? ctx.state : null, open: !!(Module.SDL2 && Module.SDL2.audio) };
    });
    await press(hands, menu.get('btn_start'), 'touch');
    await boardShown(hands);
    await poll(10, 'the sound context running after the first touch', async () => (await sound()).state === 'running');
    await poll(15, 'the sound device closed once quiet', async () => !(await sound()).open);
    const closed = await sound();
    await playOpening(hands, 'touch', 0, {});
    await poll(10, 'the sound device open again for the next sound', async () => (await sound()).open);
    const reopened = await sound();
    check(reopened.made === 1 && reopened.state === 'running' && closed.made === 1,
          `the page made ${reopened.made} sound contexts (after the close: ${closed.made}), the last ${reopened.state}`);
    say(`phone: one sound context (${reopened.made} made), running after the first touch, kept across the sound device's close and reopening`);
    check(handsErrors.length === 0, `console errors on the phone's normal load: ${handsErrors.join('; ')}`);
    say('phone: no console error on a normal load and a turn');

    const canvasBox = await handsPage.evaluate(() => {
      const b = Module.canvas.getBoundingClientRect();
      return { top: b.top, bottom: b.bottom, left: b.left, right: b.right, w: Module.canvas.width, h: Module.canvas.height };
    });
    check(canvasBox.top === insets.top && canvasBox.bottom === PHONE.viewport.height - insets.bottom &&
          canvasBox.left === 0 && canvasBox.right === PHONE.viewport.width &&
          canvasBox.h === safe.height * PHONE.deviceScaleFactor && canvasBox.w === safe.width * PHONE.deviceScaleFactor,
          `the canvas does not keep to the safe area: ${JSON.stringify(canvasBox)}`);
    const under = controls.filter(c => c.top < insets.top || c.bottom > PHONE.viewport.height - insets.bottom);
    check(under.length === 0, `controls of the page under the safe areas: ${JSON.stringify(under)}`);
    say(`phone with a notch and a home bar (insets ${insets.top} and ${insets.bottom} px): the canvas from ${canvasBox.top} to ${canvasBox.bottom} px at ${canvasBox.w} x ${canvasBox.h} pixels, the notes clear of both`);
    await handsContext.close();

    // ================= installed, then offline, then updated =================
    // A profile of its own (an incognito context cannot install anything).
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'souk-profile-'));
    const installed = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath, args: launchArgs, ...PHONE });
    try {
      const appPage = installed.pages()[0] || await installed.newPage();
      const appErrors = [];
      appPage.on('console', m => { if (m.type() === 'error') appErrors.push(m.text()); });
      appPage.on('pageerror', e => appErrors.push(e.message));
      const from = served().end;
      await open(appPage, address);
      const build = await appPage.evaluate(() => ({ version: soukSite.version, files: soukSite.files, worker: soukSite.worker }));
      // (A program the page loads only when it needs it is left to the network.)
      const gameFiles = ['souk.html', ...Object.values(build.files).filter(f => !f.on_demand).map(f => f.url)];
      await poll(30, 'the service worker controlling the page', () => appPage.evaluate(() => !!navigator.serviceWorker.controller));
      await poll(30, "the worker keeping the game's files", async () => (await workerCache(appPage, build.version, gameFiles)).missing.length === 0);
      say(`first visit: the service worker (${build.worker}) controls the page and keeps its ${gameFiles.length} files for version ${build.version}`);

      // The manifest and the icons, as the browser reads them.
      const manifest = await appPage.evaluate(async () => {
        const r = await fetch(document.querySelector('link[rel=manifest]').href);
        return { json: await r.json(), type: r.headers.get('content-type') };
      });
      const m = manifest.json;
      check(manifest.type.startsWith('application/manifest+json'), `the manifest is served as ${manifest.type}`);
      check(m.name === 'Souk' && m.display === 'standalone' && m.start_url && /^#[0-9a-f]{6}$/i.test(m.theme_color) &&
            /^#[0-9a-f]{6}$/i.test(m.background_color), `the manifest lacks what an installed app needs: ${JSON.stringify(m)}`);
      // The game has layouts for either way up: an installed one turns with the phone.
      check(m.orientation === undefined || m.orientation === 'any', `the manifest holds the game to one orientation: ${m.orientation}`);
      const icon = file => png.decode(fs.readFileSync(path.join(site.dir, file)));
      const sizes = new Set();
      for (const i of m.icons) {
        const image = icon(i.src);
        check(i.sizes === `${image.width}x${image.height}`, `the icon ${i.src} is ${image.width} x ${image.height}, not ${i.sizes}`);
        sizes.add(`${i.sizes} ${i.purpose}`);
        if (i.purpose !== 'maskable') continue;
        // Full to its edges, the logo inside the circle that every launcher's mask keeps.
        const at = (x, y) => Array.from(image.rgba.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 4));
        const ground = at(0, 0);
        let outside = 0, clear = 0;
        for (let y = 0; y < image.height; y++)
          for (let x = 0; x < image.width; x++) {
            const p = at(x, y);
            if (p[3] !== 255) clear++;
            const r = Math.hypot(x + 0.5 - image.width / 2, y + 0.5 - image.height / 2);
            if (r > 0.4 * image.width && !near(p, ground, 2)) outside++;
          }
        check(clear === 0 && outside === 0, `the maskable icon has ${clear} clear pixels and ${outside} of the logo outside the safe circle`);
      }
      check(['192x192 any', '512x512 any', '512x512 maskable'].every(s => sizes.has(s)), `the manifest's icons: ${[...sizes].join(', ')}`);
      const links = await appPage.evaluate(() => ({
        apple: document.querySelector('link[rel=apple-touch-icon]').getAttribute('href'),
        favicon: document.querySelector('link[rel=icon]').getAttribute('href'),
      }));
      const apple = icon(links.apple), favicon = icon(links.favicon);
      let appleClear = 0;
      for (let i = 3; i < apple.rgba.length; i += 4) if (apple.rgba[i] !== 255) appleClear++;
      check(apple.width === 180 && apple.height === 180 && appleClear === 0, `the apple-touch-icon is ${apple.width} x ${apple.height} with ${appleClear} clear pixels`);
      check(favicon.width === 32 && favicon.height === 32, `the favicon is ${favicon.width} x ${favicon.height}`);
      const appCdp = await installed.newCDPSession(appPage);
      let installErrors = null;
      await poll(30, 'no installability errors', async () => {
        installErrors = (await appCdp.send('Page.getInstallabilityErrors')).installabilityErrors;
        return installErrors.length === 0;
      }).catch(e => { throw new Failure(`${e.message}: ${JSON.stringify(installErrors)}`); });
      say(`manifest: ${m.name}, ${m.display}, start ${m.start_url}, icons ${[...sizes].join(', ')}, apple-touch-icon 180 and favicon 32 px; Chromium's installability check reports nothing`);

      // What the first visit cost on the wire: every answer of the server, the service worker's
      // and the install check's included.
      await serverQuiet(30);
      const answers = served(from).answers;
      const byFile = new Map();
      for (const a of answers) {
        const name = a.path.split('?')[0].replace(/^\//, '') || 'souk.html';
        const e = byFile.get(name) || { requests: 0, wire: 0, coding: new Set(), status: new Set() };
        e.requests++;
        e.wire += a.headers + a.body;
        // A 304 (the worker checking for a new version) carries no body, so no coding.
        if (a.status !== 304) e.coding.add(a.coding || 'identity');
        e.status.add(a.status);
        byFile.set(name, e);
      }
      const built = JSON.parse(fs.readFileSync(site.sizes, 'utf8'));
      const wireTotal = [...byFile.values()].reduce((t, e) => t + e.wire, 0);
      say('first visit on the wire (headers and bodies as the server sent them; the build\'s sizes beside):');
      for (const [name, e] of [...byFile].sort((a, b) => b[1].wire - a[1].wire)) {
        const b = built[name] || {};
        console.log(`  ${name.padEnd(40)} ${String(e.wire).padStart(8)} B  ${[...e.coding].join('/').padEnd(8)} ` +
                    `x${e.requests} (${[...e.status].join('/')})  built ${b.bytes}, gzip ${b.gzip}, brotli ${b.brotli}`);
        if (/\.(wasm|js|data|html)$/.test(name))
          check(e.coding.has('br') && e.coding.size === 1, `${name} went out as ${[...e.coding].join('/')}, not Brotli`);
      }
      console.log(`  ${'all'.padEnd(40)} ${String(wireTotal).padStart(8)} B in ${answers.length} answers`);
      figures.first_visit_wire_bytes = wireTotal;
      figures.first_visit_files = Object.fromEntries([...byFile].map(([n, e]) => [n, e.wire]));
      // The game's data is a package of its own, loaded by the page: the program's script names
      // none of its files, so that a change of the data leaves the script and the program as
      // they were (an update sends the data and the page alone).
      const script = fs.readdirSync(site.dir).find(n => /^souk\.[0-9a-f]{12}\.js$/.test(n));
      const scriptText = fs.readFileSync(path.join(site.dir, script), 'utf8');
      check(!scriptText.includes('/souk/layout') && !scriptText.includes('DejaVuSans'),
            `the program's script ${script} carries the data's files`);
      check(appErrors.length === 0, `console errors on the first visit: ${appErrors.join('; ')}`);

      // A repeat visit asks the server for the connectivity probe alone, once: the page and its
      // files come from the worker, the browser's check for a new worker from its cache.
      const repeatFrom = served().end;
      await open(appPage, address);
      await poll(10, 'the probe answered', () => served(repeatFrom).answers.some(a => a.path.startsWith('/probe.txt')));
      await serverQuiet(30, 4000);
      const repeat = served(repeatFrom).answers.map(a => `${a.path} ${a.status}`);
      check(repeat.length === 1 && repeat[0].startsWith('/probe.txt'), `a repeat visit asked for ${repeat.length}: ${repeat.join(', ')}`);
      figures.repeat_visit_requests = repeat.length;
      say(`a repeat visit asked the server for ${repeat.join(', ')} alone`);

      // Offline after that one visit: the page starts from the worker's copy, the probe fails,
      // and Play offline starts a match.
      await installed.setOffline(true);
      const offlineMs = await open(appPage);
      const app = new Screen(appPage, PHONE.viewport.width, PHONE.viewport.height);
      const playOff = menu.get('btn_play_offline');
      await poll(15, 'the offline panel on the menu, offline', async () => app.showsControl(await app.shot('installed-offline'), playOff));
      await press(app, playOff, 'touch');
      await poll(5, 'the menu after Play offline', async () => {
        const shot = await app.shot('installed-offline-menu');
        return !app.showsControl(shot, playOff) && app.showsControl(shot, menu.get('btn_start'));
      });
      await press(app, menu.get('btn_start'), 'touch');
      await boardShown(app);
      const offPlayed = await playOpening(app, 'touch', 0, {});
      say(`offline after one visit: the page started from the worker's copy (first frame ${offlineMs} ms), Play offline, and a match played ${offPlayed.rolls} roll`);
      await installed.setOffline(false);

      // A new version on the server: the page that opens next is still this one, the new one is
      // fetched meanwhile, and the start after that is the new one, which says so once.
      const next = `${build.version}next`;
      const restore = publishVersion(build.version, next);
      try {
        await open(appPage);
        const second = await appPage.evaluate(() => ({ version: soukSite.version, updated: Module.soukPage.updated }));
        check(second.version === build.version && !second.updated, `the visit after the new version was published: ${JSON.stringify(second)}`);
        await poll(60, 'the new version kept in the background, the old one let go', async () => {
          const c = await workerCache(appPage, next, gameFiles);
          return c.missing.length === 0 && !c.keys.includes(`souk-${build.version}`);
        });
        await open(appPage);
        const third = await appPage.evaluate(() => ({
          version: soukSite.version, updated: Module.soukPage.updated,
          told: !document.getElementById('souk-notice').hidden && document.querySelector('#souk-notice .text').textContent,
          words: soukWords[Module.soukPage.language].updated,
        }));
        check(third.version === next && third.updated && third.told === third.words, `the start after the update: ${JSON.stringify(third)}`);
        await open(appPage);
        const fourth = await appPage.evaluate(() => ({ updated: Module.soukPage.updated, notice: !document.getElementById('souk-notice').hidden }));
        check(!fourth.updated && !fourth.notice, `the update was told again on the next start: ${JSON.stringify(fourth)}`);
        say(`a new version: the next visit ran ${build.version} and fetched ${next} in the background; the start after played it and said "${third.told}" once`);
      } finally {
        restore();
      }
    } finally {
      await installed.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }

    // ================= first frames on a phone's networks =================
    // A first visit (nothing kept) with the CPU 4x slower, on each network, against the
    // plainest SDL page built the same way; measured here, reported, never a pass or a fail.
    const minimalAddress = `${site.minimal.replace(/\/$/, '')}/souk_minimal.html`;
    const RUNS = 3;
    figures.throttled = {};
    for (const network of NETWORKS) {
      const game = [], floor = [], longest = [];
      let bar = [];
      for (let i = 0; i < RUNS; i++) {
        const g = await throttledFirstFrame(browser, address, network,
          () => (window.Module && Module.soukPage ? Module.soukPage.firstFrameAt : null), true);
        game.push(g.ms);
        longest.push(g.longestTask);
        if (g.bar.length > bar.length) bar = g.bar;
        floor.push((await throttledFirstFrame(browser, minimalAddress, network, () => window.soukMinimal ? window.soukMinimal.firstFrameAt : null)).ms);
      }
      const row = { game_ms: Math.round(median(game)), minimal_ms: Math.round(median(floor)),
                    game_runs: game.map(Math.round), minimal_runs: floor.map(Math.round),
                    longest_task_after_first_frame_ms: median(longest), longest_task_runs: longest };
      row.ratio = Number((row.game_ms / row.minimal_ms).toFixed(2));
      figures.throttled[network.name] = row;
      say(`first frame, ${network.name}, CPU ${CPU_SLOWDOWN}x slower, phone: the game ${row.game_ms} ms (${row.game_runs.join(', ')}), ` +
          `the minimal SDL page ${row.minimal_ms} ms (${row.minimal_runs.join(', ')}): ${row.ratio}x; ` +
          `the longest task after the first frame ${row.longest_task_after_first_frame_ms} ms (${longest.join(', ')})`);
      // The loading bar was fed as the files came: it rose through values between empty and full.
      const between = bar.filter(v => v > 0 && v < 100);
      check(between.length >= 3 && bar.every((v, i) => i === 0 || v >= bar[i - 1]),
            `the loading bar did not rise step by step on ${network.name}: ${bar.join(' ')}`);
    }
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
