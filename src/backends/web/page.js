// The page's side of the game (linked in front of the game's code): the persisted file system,
// the back button, and the notes the page shows around the canvas.
Module.soukPage = (function () {
  var page = {
    loadFailure: null,     // why the saved copy could not be read at start
    persistFailure: null,  // why the last copy failed; null once one succeeds
    syncing: false,        // a copy is on its way
    again: false,          // something was written while it was
    firstFrameAt: null,    // performance.now() when the first frame was on screen
    frames: [],            // the latest frames: [ms on the page's thread, drew (0 or 1)]
    ended: false,
    alreadyOpen: false     // another page of this browser has the game
  };

  page.cString = function (text) {
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  };

  // Copies are numbered as asked for; a sync holds every copy asked for before it started.
  var asked = 0, kept = 0, failedUpTo = 0;
  function sync() {
    page.syncing = true;
    page.again = false;
    var upTo = asked;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) {
        page.persistFailure = String(err && err.message || err);
        failedUpTo = upTo;
      } else {
        page.persistFailure = null;
        kept = upTo;
      }
      if (page.again) sync();
    });
  }

  page.persist = function () {
    asked++;
    if (page.syncing) page.again = true;
    else sync();
    return asked;
  };

  // 0 while copy n is on its way, 1 once it is kept, 2 when it failed.
  page.persisted = function (n) {
    if (kept >= n) return 1;
    if (failedUpTo >= n) return 2;
    return 0;
  };

  page.pending = function () { return page.syncing || page.again; };

  page.firstFrame = function () {
    page.firstFrameAt = performance.now();
    var note = document.getElementById('souk-loading');
    if (note) note.hidden = true;
  };

  page.frameTook = function (ms, drew) {
    if (page.frames.length >= 4000) page.frames.splice(0, 2000);
    page.frames.push([ms, drew]);
  };

  page.end = function () {
    page.ended = true;
    var note = document.getElementById('souk-ended');
    if (note) note.hidden = false;
  };

  page.tell = function (line) {
    var box = document.getElementById('souk-notice');
    if (!box) { console.warn(line); return; }
    box.textContent = line;
    box.hidden = false;
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('souk-saved-copy');
    function read() {
      FS.syncfs(true, function (err) {
        if (err) page.loadFailure = String(err && err.message || err);
        removeRunDependency('souk-saved-copy');
      });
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

  // Phones end hidden pages without asking: the copy goes out as the page is hidden.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') page.persist();
  });
  window.addEventListener('pagehide', function () { page.persist(); });
  window.addEventListener('beforeunload', function (e) {
    if (!page.pending()) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // The back button (a phone's back key) is the game's back key while the game runs: an entry of
  // our own is kept in front in the history, and going back to it counts as one press. Browsers
  // skip entries that a page adds without the person's doing, so it is added on a touch, a
  // click or a key, and again on the next one after each back.
  var armed = false;
  function arm() {
    if (armed || page.ended || !(window.history && history.pushState)) return;
    history.pushState({ souk: true }, '');
    armed = true;
  }
  // (The events that count as the person's doing: a touch counts as it ends.)
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, arm, true);
  });
  window.addEventListener('popstate', function () {
    if (!armed || page.ended) return;
    armed = false;
    if (Module._souk_page_back) Module._souk_page_back();
  });
  return page;
})();
