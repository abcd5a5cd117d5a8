// The page's side of the game (linked in front of the game's code): the loading screen, the
// persisted file system, the back button, the one sound context, the service worker, and the
// notes the page shows around the canvas.
Module.soukPage = (function () {
  var page = {
    loadFailure: null,     // why the saved copy could not be read at start
    earlierSetAside: null, // where the mover set an earlier version's damaged store aside
    persistFailure: null,  // why the last copy failed; null once one succeeds
    again: false,          // a copy was asked for while one was on its way
    dataDir: '/data',      // where the store's files are (browser_page.h: kDataDir)
    mount: null,           // its mount, once mounted
    firstFrameAt: null,    // performance.now() when the first frame was on screen
    startupDone: false,    // the start-up's work after the first frame is done too
    frames: [],            // the latest frames: [ms on the page's thread, drew (0 or 1)]
    ended: false,
    alreadyOpen: false,    // another page of this browser has the game
    language: soukLanguage.code,  // the interface language the page speaks (shell.html)
    updated: false,        // this start is the first of a new version (told once)
    progress: 0,           // the loading bar, 0 to 1
    audioContexts: 0       // sound contexts made (one for the page's life)
  };
  var words = function () { return soukWords[page.language] || soukWords.eng; };

  // --- the loading screen ---
  // The bar: the program's and the data's bytes as they arrive (most of the wait on a slow
  // network), then the start-up's steps (the saved games read back, the program compiled and
  // started) until the first frame.
  var loaded = { wasm: 0, data: 0, startup: 0 };
  var mostDependencies = 0;
  function showProgress() {
    var files = soukSite.files;
    var w = files['souk.wasm'].bytes, d = files['souk.data'] ? files['souk.data'].bytes : 0;
    var download = (loaded.wasm * w + loaded.data * d) / (w + d);
    var share = Math.max(page.progress, Math.min(1, 0.85 * download + 0.15 * loaded.startup));
    page.progress = share;
    // The download calls this for every piece that arrives (hundreds): the page is touched only
    // when what it shows changes, which keeps a slow phone's thread for compiling the program.
    var box = document.getElementById('souk-loading');
    if (!box) return;
    var label = box.querySelector('.caption');
    if (download >= 1) label.setAttribute('data-text', 'starting');
    var shown = { width: (100 * share).toFixed(1) + '%', text: words()[label.getAttribute('data-text')] };
    if (shown.width === shownProgress.width && shown.text === shownProgress.text) return;
    shownProgress = shown;
    box.querySelector('.fill').style.width = shown.width;
    box.setAttribute('aria-valuenow', String(Math.round(100 * share)));
    label.textContent = shown.text;
  }
  var shownProgress = { width: null, text: null };
  // The program arrives in thousands of small pieces on a slow network: the bar follows them
  // once a frame, not once a piece.
  var progressPlanned = false;
  function showProgressSoon() {
    if (progressPlanned) return;
    progressPlanned = true;
    requestAnimationFrame(function () { progressPlanned = false; showProgress(); });
  }
  // The data package tells its bytes as "Downloading data... (loaded/total)".
  Module.setStatus = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m && +m[2] > 0) loaded.data = Math.min(1, +m[1] / +m[2]);
    showProgress();
  };
  Module.monitorRunDependencies = function (left) {
    mostDependencies = Math.max(mostDependencies, left);
    if (mostDependencies > 0) loaded.startup = Math.max(loaded.startup, 1 - left / mostDependencies);
    if (left === 0) loaded.data = 1;
    showProgress();
  };
  page.loadingFailed = function (why) {
    console.error('souk: the game could not be loaded: ' + why);
    var box = document.getElementById('souk-loading');
    if (box) box.hidden = true;
    page.tell(words().failed);
  };
  // The program is compiled as it arrives, its bytes counted on the way for the bar.
  Module.instantiateWasm = function (imports, receive) {
    var total = soukSite.files['souk.wasm'].bytes, got = 0;
    fetch(Module.locateFile('souk.wasm', ''), { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      var body = response;
      if (response.body && typeof TransformStream === 'function') {
        body = new Response(response.body.pipeThrough(new TransformStream({
          transform: function (chunk, out) {
            got += chunk.byteLength;
            loaded.wasm = Math.min(1, got / total);
            showProgressSoon();
            out.enqueue(chunk);
          }
        })), { headers: { 'Content-Type': 'application/wasm' } });
      }
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(body, imports);
      return body.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (made) {
      loaded.wasm = 1;
      showProgress();
      receive(made.instance, made.module);
    }, function (e) {
      page.loadingFailed(e && e.message ? e.message : String(e));
    });
    return {};
  };

  // --- the interface language ---
  // From the game: the language it stores (its code, "eng" or "ara"), whenever it may have
  // changed. The page keeps a copy for its own words at the next start, before the game runs.
  page.languageChosen = function (code) {
    if (!soukWords[code]) return;
    try { localStorage.setItem('souk-language', code); } catch (e) {}
    if (code === page.language) return;
    page.language = code;
    soukSpeak(code);
  };

  // --- one sound context for the page's life ---
  // SDL makes a sound context each time it opens its device and closes it each time it closes
  // the device, and the game closes the device whenever it has been quiet a while (a device
  // left open costs the page a callback for every buffer of silence). A context made after
  // the first touch without one of its own would start suspended, and every one of them asks
  // the browser for an audio stream of its own. So SDL is handed the page's one context every
  // time it asks: closing it only suspends it, and the next opening resumes it. A touch, click
  // or key resumes it too, should the browser have held it back until then.
  var sound = { context: null, closed: false };
  function resumeSound() {
    var ctx = sound.context;
    if (ctx && !sound.closed && ctx.state === 'suspended' && ctx.resume) ctx.resume().catch(function () {});
  }
  Module.SDL2 = Module.SDL2 || {};
  Object.defineProperty(Module.SDL2, 'audioContext', {
    configurable: true,
    get: function () {
      if (!sound.context) {
        var Make = window.AudioContext || window.webkitAudioContext;
        if (!Make) return undefined;
        sound.context = new Make();
        page.audioContexts++;
        sound.context.close = function () {
          sound.closed = true;
          return sound.context.suspend();
        };
      } else if (sound.closed) {
        // Asked for again after a close: SDL is opening its device once more.
        sound.closed = false;
        var active = navigator.userActivation ? navigator.userActivation.hasBeenActive : true;
        if (active) resumeSound();
      }
      return sound.context;
    },
    set: function (ignored) {}  // SDL forgets it after a close; the page keeps it
  });
  page.soundContext = function () { return sound.context; };
  // The browser's first sound context in a session is one long call (about 35 ms on a phone 4x
  // slower): made once the loading screen is painted, while the program downloads, rather than
  // in a task after the game's first frame.
  requestAnimationFrame(function () { setTimeout(function () { void Module.SDL2.audioContext; }, 0); });
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, true);
  });

  page.cString = function (text) {
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  };

  // The persisted copy. The files of /data go into the browser's database in one transaction,
  // in the form the file system's own sync reads back at start (IDBFS: one entry a path). The
  // page writes it itself rather than through FS.syncfs(false): that sync never calls back when
  // the browser refuses the space (the transaction aborts and nothing listens), and it reads the
  // database before it writes, so a page that is closing dies before its copy is even begun.
  // Every request here is made at once and committed at once; the browser finishes a committed
  // transaction after the page has gone.
  //
  // Copies are numbered as asked for; a copy holds every copy asked for before it started. One
  // is on its way at a time, and what is asked meanwhile goes in the next. A copy that the
  // browser has not answered within kCopyBound counts as failed for everyone waiting on it,
  // so that nothing waits for ever on a database that has stopped answering; should it succeed
  // later, it is kept all the same.
  var kCopyBound = 2500;  // ms
  var asked = 0, kept = 0, failedUpTo = 0;
  var current = null;      // the copy on its way, until it answers or its time is up
  var storedKeys = {};     // every entry the database may hold (deleting one it lacks is harmless)

  function unanswered(upTo) {
    if (upTo <= kept) return;
    if (upTo > failedUpTo) failedUpTo = upTo;
    if (!page.persistFailure)
      page.persistFailure = 'the browser did not answer within ' + kCopyBound / 1000 + ' s';
  }

  function describe(err) {
    if (!err) return 'no reason given';
    if (err.name && err.message) return err.name + ': ' + err.message;
    return String(err.name || err.message || err);
  }

  function settle(copy, why) {
    if (copy.answered) return;
    copy.answered = true;
    clearTimeout(copy.timer);
    if (why === null) {
      if (copy.upTo > kept) kept = copy.upTo;
      if (kept >= failedUpTo) page.persistFailure = null;
    } else if (copy.upTo > kept) {
      if (copy.upTo > failedUpTo) failedUpTo = copy.upTo;
      page.persistFailure = why;
    }
    finish(copy);
  }

  // The copy no longer holds up the next one: it answered, or its time is up.
  function finish(copy) {
    if (current !== copy) return;
    current = null;
    if (page.again) copyNow();
  }

  // The database connection is given up and opened again when a copy fails, and when the
  // browser closes it (the person cleared the site's storage: the database is gone with
  // everything it held). A database found without the store's file is written afresh: the
  // match in play first handed to the store, then every file of /data.
  page.reopened = 0;  // connections opened again (for the test)
  // While the browser is still deleting the database, a connection opened at once may be to the
  // one going away: the page opens it a little later, and again until a connection of its own
  // finds the database there.
  var kReopenPause = 300, kReopenTries = 10;  // ms, times
  function watch(db) {
    db.onclose = function () {
      if (IDBFS.dbs[page.dataDir] !== db) return;
      delete IDBFS.dbs[page.dataDir];
      reopenAfterClose(1);
    };
  }
  function reopenAfterClose(tries) {
    setTimeout(function () {
      reopen(function (err) {
        if (err) return console.error('souk: the saved games\' database could not be opened again: ' + err);
        whenKept(function () {
          databaseThere(function (there) {
            if (!there && tries < kReopenTries) reopenAfterClose(tries + 1);
          });
        });
      }, true);
    }, kReopenPause);
  }
  // Calls `then` once no copy is on its way.
  function whenKept(then) {
    if (!current && !page.again) return then();
    setTimeout(function () { whenKept(then); }, 50);
  }
  // Whether the database exists, asked on a connection of its own that creates nothing.
  function databaseThere(answer) {
    var told = false, tell = function (v) { if (!told) { told = true; answer(v); } };
    var req = IDBFS.indexedDB().open(page.dataDir);
    req.onupgradeneeded = function (e) { e.target.transaction.abort(); tell(false); };
    req.onsuccess = function () { req.result.close(); tell(true); };
    req.onerror = function (e) { e.preventDefault(); tell(false); };
  }
  // `cleared`: the browser closed the connection, and the database may be gone with its files.
  function reopen(done, cleared) {
    if (IDBFS.dbs[page.dataDir]) try { IDBFS.dbs[page.dataDir].close(); } catch (ignored) {}
    delete IDBFS.dbs[page.dataDir];
    IDBFS.getDB(page.dataDir, function (err, db) {
      if (err) return done(describe(err));
      page.reopened++;
      watch(db);
      var keys;
      try {
        keys = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).count();
      } catch (e) { return done(describe(e)); }
      keys.onsuccess = function () {
        if (keys.result === 0 && (cleared || Object.keys(storedKeys).length > 0)) {
          storedKeys = {};
          writeAfresh();
        }
        done(null);
      };
      keys.onerror = function () { done(describe(keys.error)); };
    });
  }
  function writeAfresh() {
    if (!page.ended && Module._souk_page_keep_match) Module._souk_page_keep_match();
    page.persist();
  }

  function copyNow() {
    var copy = { upTo: asked, answered: false, retried: false };
    page.again = false;
    current = copy;
    copy.timer = setTimeout(function () {
      unanswered(copy.upTo);
      finish(copy);
    }, kCopyBound);
    write(copy);
  }

  // A copy that fails is tried once more on a connection opened again.
  function failed(copy, why) {
    if (copy.answered || copy.retried) return settle(copy, why);
    copy.retried = true;
    reopen(function (err) {
      if (err) settle(copy, why + '; opened again: ' + err);
      else if (!copy.answered) write(copy);
    });
  }

  function write(copy) {
    var db = IDBFS.dbs[page.dataDir], transaction;
    try {
      if (!db) throw new Error('the browser\'s database for the saved games is not open');
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var local = null;
      IDBFS.getLocalSet(page.mount, function (err, set) { if (err) throw err; local = set.entries; });
      Object.keys(local).forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          // The file's bytes alone: a view into the file system's larger buffer would be
          // stored whole, and the quota counted on room the file does not use.
          if (entry.contents) entry.contents = new Uint8Array(entry.contents);
          store.put(entry, path);
          storedKeys[path] = true;
        });
      });
      var gone = Object.keys(storedKeys).filter(function (path) { return !local[path]; });
      gone.forEach(function (path) { store.delete(path); });
      if (transaction.commit) transaction.commit();
    } catch (e) {
      if (transaction) try { transaction.abort(); } catch (ignored) {}
      failed(copy, describe(e));
      return;
    }
    transaction.oncomplete = function () {
      gone.forEach(function (path) { delete storedKeys[path]; });
      settle(copy, null);
    };
    // A refused request aborts the transaction, and a refused commit (the quota) too.
    transaction.onabort = function () { failed(copy, describe(transaction.error)); };
  }

  page.persist = function () {
    asked++;
    if (current) page.again = true;
    else copyNow();
    var n = asked;
    // Counted from the ask, so that a copy waiting behind a slow one is bounded as well.
    setTimeout(function () { unanswered(n); }, kCopyBound);
    return asked;
  };

  // 0 while copy n is on its way, 1 once it is kept, 2 when it failed.
  page.persisted = function (n) {
    if (kept >= n) return 1;
    if (failedUpTo >= n) return 2;
    return 0;
  };

  // Whether closing now would lose something: a copy on its way, or the game's own writes
  // (a group the store has not answered, the pause of Save and Exit).
  page.pending = function () {
    if (current || page.again) return true;
    return !!(Module._souk_page_writes_pending && Module._souk_page_writes_pending());
  };

  // Told as the first frame is drawn: it is on the screen by the next animation frame.
  page.firstFrame = function () {
    requestAnimationFrame(function () { page.firstFrameAt = performance.now(); });
    loaded.startup = 1;
    showProgress();
    var note = document.getElementById('souk-loading');
    if (note) note.hidden = true;
    tellOfUpdate();
    keepOffline();
  };

  // --- offline play and updates ---
  // The service worker keeps this version's files once the game has shown itself (not before:
  // its downloads would compete with the game's own). A new version is found on a later visit,
  // while this one plays, by the connectivity probe, which names the newest worker (sw.js tells
  // the page); the page registers it, it keeps its files, and it starts next time: that start
  // says so, once. The worker's name changes with each version, so the browser may answer its
  // own check for a new worker from its cache (updateViaCache): a visit with nothing new asks
  // the server for nothing but the probe.
  page.worker = null;  // the registration, once made
  function register(worker) {
    return navigator.serviceWorker.register(worker, { updateViaCache: 'all' });
  }
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !soukSite.worker) return;
    register(soukSite.worker).then(function (registration) {
      page.worker = registration;
    }, function (e) {
      console.warn('souk: no offline play in this browser: ' + (e && e.message ? e.message : e));
    });
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', function (e) {
      if (!e.data || typeof e.data.soukWorker !== 'string' || !soukSite.worker) return;
      register(e.data.soukWorker).catch(function (err) {
        console.warn('souk: the new version could not be fetched: ' + (err && err.message ? err.message : err));
      });
    });
    navigator.serviceWorker.startMessages();
  }
  function tellOfUpdate() {
    var last = null;
    try {
      last = localStorage.getItem('souk-version');
      localStorage.setItem('souk-version', soukSite.version);
    } catch (e) { return; }
    if (last && last !== soukSite.version) {
      page.updated = true;
      if (!page.alreadyOpen) page.tell(words().updated);
    }
  }

  page.frameTook = function (ms, drew) {
    if (page.frames.length >= 4000) page.frames.splice(0, 2000);
    page.frames.push([ms, drew]);
  };

  page.tell = function (line) {
    var box = document.getElementById('souk-notice');
    if (!box) { console.warn(line); return; }
    box.querySelector('.text').textContent = line;
    box.hidden = false;
  };
  (function () {
    var close = document.querySelector('#souk-notice .close');
    if (close) close.addEventListener('click', function () {
      document.getElementById('souk-notice').hidden = true;
    });
  })();

  // Saves an earlier version of the page kept with SQLite (its settings.sqlite3, and no store of
  // the page's own yet) are moved by a small program of their own (app/web_store_move_main.cpp),
  // loaded only then, so that the game carries no SQLite. It reads and writes the database
  // itself; the game reads it again afterwards. Should the move fail (no network to load it,
  // say), the database is as it was, and the game, finding the SQLite store still there, says
  // so instead of starting over an empty store.
  // (The same question as app/page_store.h's holds_unmoved_sqlite_store, asked before the game.)
  function needsMove() {
    var at = function (name) { return FS.analyzePath(page.dataDir + '/' + name).exists; };
    return at('settings.sqlite3') && !at('settings.souk');
  }
  var kMoveWait = 30000;  // ms: a mover that never answers (stopped loading, say) counts as failed
  function moveEarlierStore(done) {
    var finished = false;
    var finish = function (why, aside) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (why) console.error('souk: the saves of the earlier version were not moved: ' + why);
      else if (aside) page.earlierSetAside = aside;
      done();
    };
    var timer = setTimeout(function () { finish('its program did not answer'); }, kMoveWait);
    var script = document.createElement('script');
    script.src = soukSite.files['souk_store_move.js'].url;
    script.onerror = function () { finish('its program could not be loaded'); };
    script.onload = function () {
      SoukStoreMove({
        locateFile: function (name) { var f = soukSite.files[name]; return f ? f.url : name; },
        print: Module.print, printErr: Module.printErr, onMoved: finish
      }).then(null, function (e) { finish('its program stopped: ' + e); });
    };
    document.head.appendChild(script);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(page.dataDir);
    page.mount = FS.mount(IDBFS, {}, page.dataDir).mount;
    addRunDependency('souk-saved-copy');
    function read() {
      FS.syncfs(true, function (err) {
        if (!err && needsMove()) return moveEarlierStore(function () { FS.syncfs(true, readDone); });
        readDone(err);
      });
    }
    function readDone(err) {
      if (err) page.loadFailure = describe(err);
      // What was read is what the database holds.
      else IDBFS.getLocalSet(page.mount, function (e, set) {
        if (!e) Object.keys(set.entries).forEach(function (path) { storedKeys[path] = true; });
      });
      if (IDBFS.dbs[page.dataDir]) watch(IDBFS.dbs[page.dataDir]);
      removeRunDependency('souk-saved-copy');
    }
    // One game per browser: each page keeps its own copy of the store in memory, and a second
    // one writing its copy over the first's would lose a save. The page that holds the lock
    // plays; another says so and waits, and starts once the first has closed.
    if (!(navigator.locks && navigator.locks.request)) { read(); return; }
    var granted = false;
    var waiting = setTimeout(function () {
      if (granted) return;
      page.alreadyOpen = true;
      var note = document.getElementById('souk-loading');
      if (note) note.hidden = true;
      page.tell('Souk is already open in another tab or window of this browser. ' +
                'Close it there and the game starts here.');
    }, 1000);
    navigator.locks.request('souk-store', function () {
      granted = true;
      clearTimeout(waiting);
      if (page.alreadyOpen) {
        page.alreadyOpen = false;
        var box = document.getElementById('souk-notice');
        if (box) box.hidden = true;
      }
      read();
      return new Promise(function () {});  // held for as long as the page lives
    });
  });

  // A page that is hidden may be ended without a word (phones do), and one that is closing
  // will not run again: the match in play is saved as Save and Exit saves it, and the copy
  // goes out at once. Reloading or coming back to the address continues it.
  function keep() {
    if (page.ended || !Module._souk_page_keep_match) return;
    Module._souk_page_keep_match();
    page.persist();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keep();
  });
  window.addEventListener('pagehide', keep);
  window.addEventListener('beforeunload', function (e) {
    if (page.ended || !page.pending()) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // The back button (a phone's back key) is the game's back key while the game runs: entries of
  // our own are kept in front of the page's in the history, and going back over them counts as
  // one press each. Two while a match is open, so that a back opens the exit dialog and a second
  // closes it without leaving; one on the menu, where the back key leaves the page (page.leave).
  // Chromium's back button skips entries that a page added without the person's doing, so they
  // are topped up on every touch, click or key as well as after each back.
  var depth = 1;  // entries wanted in front
  var at = 0;     // which of ours is the current entry; 0 is the page's own
  function stateIndex(state) {
    return state && typeof state.souk === 'number' ? state.souk : 0;
  }
  function arm() {
    if (page.ended || !(window.history && history.pushState)) return;
    while (at < depth) history.pushState({ souk: ++at }, '');
  }
  if (window.history && history.replaceState) history.replaceState({ souk: 0 }, '');
  // (The events that count as the person's doing: a touch counts as it ends.)
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, arm, true);
  });
  window.addEventListener('popstate', function (e) {
    var to = stateIndex(e.state), back = to < at;
    at = to;
    if (page.ended) return;
    if (back && Module._souk_page_back) Module._souk_page_back();
    arm();
  });
  // From the game: a match is open (the game screen) or not.
  page.playing = function (open) {
    depth = open ? 2 : 1;
    arm();
  };
  // From the game: the back key on the menu. The page goes back past its own entries to what
  // came before it; when nothing did, the browser goes nowhere and the menu stays.
  page.leave = function () {
    history.go(-(at + 1));
  };
  // A closed game keeps no entries: the next back leaves the page, as the person expects.
  function unwind() {
    if (at > 0) history.go(-at);
  }

  // --- the mirror for a screen reader ---
  // The canvas says nothing to a screen reader: the game hands the page the controls that can be
  // pressed now, named in the interface language, and the page keeps a button for each in
  // #souk-controls (in the reading order, focusable, in the Tab order), and it tells what
  // happens (the log's sentences, a dialog's words) in the live region #souk-story. A button
  // pressed (a click, Enter or Space) is the control pressed. The keys pressed on the buttons are
  // the page's (the game's own keyboard play answers them on the canvas), and Tab from nowhere
  // in particular goes to them.
  var mirror = { buttons: {}, next: null, rtl: false };
  var kStoryLines = 40;  // the live region keeps the latest few
  page.mirror = {
    begin: function (rtl) { mirror.next = []; mirror.rtl = rtl; },
    add: function (element, name, selected, preferred) {
      mirror.next.push({ element: element, name: name, selected: selected, preferred: preferred });
    },
    end: function () { showButtons(mirror.next, mirror.rtl); mirror.next = null; },
    announce: function (line) {
      var story = document.getElementById('souk-story');
      if (!story) return;
      var p = document.createElement('p');
      p.textContent = line;
      story.appendChild(p);
      while (story.childNodes.length > kStoryLines) story.removeChild(story.firstChild);
    }
  };
  function showButtons(list, rtl) {
    var box = document.getElementById('souk-controls');
    if (!box) return;
    var access = document.getElementById('souk-access');
    access.lang = rtl ? 'ar' : 'en';
    access.dir = rtl ? 'rtl' : 'ltr';
    var focused = document.activeElement && document.activeElement.parentNode === box
      ? document.activeElement.getAttribute('data-element') : null;
    var kept = {};
    list.forEach(function (c) {
      var b = mirror.buttons[c.element];
      if (!b) {
        b = document.createElement('button');
        b.type = 'button';
        b.setAttribute('data-element', c.element);
        b.addEventListener('click', function () {
          // (The game frees the copy.)
          if (Module._souk_page_press) Module._souk_page_press(page.cString(c.element));
        });
      }
      if (b.textContent !== c.name) b.textContent = c.name;
      if (c.selected) b.setAttribute('aria-pressed', 'true');
      else b.removeAttribute('aria-pressed');
      kept[c.element] = b;
    });
    Object.keys(mirror.buttons).forEach(function (element) {
      if (!kept[element]) box.removeChild(mirror.buttons[element]);
    });
    // In the reading order, moving only what is out of place (a button moved loses the focus).
    var place = box.firstChild;
    list.forEach(function (c) {
      var b = kept[c.element];
      if (b === place) place = place.nextSibling;
      else box.insertBefore(b, place);
    });
    mirror.buttons = kept;
    // The focused button gone (its dialog closed): the focus goes to the control a person most
    // likely wants now, else the first, so that it is not lost to the page's body.
    if (focused && !kept[focused]) {
      var to = list.filter(function (c) { return c.preferred; })[0] || list[0];
      if (to) kept[to.element].focus();
    }
    // Moving the focused button to its place may have taken the focus from it.
    else if (focused && document.activeElement !== kept[focused]) kept[focused].focus();
  }
  (function () {
    var box = document.getElementById('souk-controls');
    if (!box) return;
    ['keydown', 'keyup', 'keypress'].forEach(function (type) {
      box.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    // Tab with nothing focused goes to the buttons (the game takes the keys that reach the
    // window, Tab among them, for its own focus on the canvas).
    window.addEventListener('keydown', function (e) {
      if (e.key !== 'Tab') return;
      var at = document.activeElement;
      if (!at || at === document.body || at === document.documentElement) e.stopPropagation();
    }, true);
  })();

  // --- a name typed on a phone ---
  // The canvas cannot bring up a phone's keyboard: while the game has a field taking text, the
  // page keeps an input of its own focused (#souk-typing, made here, one pixel, unseen), holding
  // what the field holds. Every change to it (a key, a word the keyboard suggests, a character
  // composed) goes to the game as the characters erased from its end and the text typed after
  // them, code point by code point, as the field erases; the input keeps its keys to itself but
  // Enter, Escape and Tab, which the game's keyboard play answers. A tap while the game waits for
  // typing focuses it again (a phone lets the keyboard come up only in answer to a tap).
  var typing = { box: null, wanted: false, last: '' };
  function typingBox() {
    if (typing.box) return typing.box;
    var box = document.createElement('input');
    box.type = 'text';
    box.id = 'souk-typing';
    box.autocomplete = 'off';
    box.maxLength = 20;
    box.setAttribute('autocapitalize', 'words');
    box.setAttribute('aria-hidden', 'true');
    box.tabIndex = -1;
    // 16px keeps a phone from zooming the page to the input.
    box.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;' +
      'padding:0;margin:0;font-size:16px;background:transparent;color:transparent;';
    box.addEventListener('input', function () {
      var was = Array.from(typing.last), now = Array.from(box.value), same = 0;
      while (same < was.length && same < now.length && was[same] === now[same]) ++same;
      typing.last = box.value;
      var added = now.slice(same).join('');
      // (The game frees the copy.)
      if (Module._souk_page_type) Module._souk_page_type(was.length - same, page.cString(added));
    });
    ['keydown', 'keyup', 'keypress'].forEach(function (type) {
      box.addEventListener(type, function (e) {
        if (e.key !== 'Enter' && e.key !== 'Escape' && e.key !== 'Tab') e.stopPropagation();
      });
    });
    document.body.appendChild(box);
    typing.box = box;
    return box;
  }
  page.typing = function (on, text) {
    typing.wanted = on;
    var box = typingBox();
    if (on) {
      box.value = text;
      typing.last = text;
      box.focus({ preventScroll: true });
    } else {
      box.blur();
    }
  };
  window.addEventListener('pointerup', function () {
    if (typing.wanted && document.activeElement !== typing.box) typing.box.focus({ preventScroll: true });
  });

  page.end = function () {
    page.ended = true;
    showButtons([], mirror.rtl);  // nothing of the game can be pressed any more
    var note = document.getElementById('souk-ended');
    if (note) note.hidden = false;
    unwind();
  };
  return page;
})();
