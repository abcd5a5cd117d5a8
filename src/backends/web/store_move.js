// The page part of the one-time move of an earlier page's SQLite saves into the page's store
// (app/web_store_move_main.cpp), built as a module of its own (SoukStoreMove) that page.js
// loads only when the browser's database needs it. Before the program runs, the database is
// read into /data; after the move, /data is written back to it, in one transaction (the new
// store in, the SQLite files out), and Module.onMoved is told: '' when the database holds the
// move, else why not (then nothing in the database changed, and the next start tries again),
// and where a damaged earlier store was set aside, when one was.
'use strict';
var kMoveBound = 5000;  // ms: a database that has stopped answering counts as a failed move
var moveTold = false;
var movedAside = '';
function soukMoveDone(why) {
  if (moveTold) return;
  moveTold = true;
  Module.onMoved(why, why ? '' : movedAside);
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('souk-store-move');
  FS.syncfs(true, function (err) {
    // Without the saved copy read, there is nothing to move: the program is not run.
    if (err) soukMoveDone('the browser\'s saved copy could not be read: ' + err);
    else removeRunDependency('souk-store-move');
  });
});
// Called by the program once the move is made in /data, or with why it could not be, and where
// it set a damaged earlier store aside ('' for nowhere).
function soukStoreMoved(error, aside) {
  if (error) return soukMoveDone(error);
  movedAside = aside;
  setTimeout(function () { soukMoveDone('the browser did not keep the moved saves in time'); }, kMoveBound);
  FS.syncfs(false, function (err) { soukMoveDone(err ? 'the browser did not keep the moved saves: ' + err : ''); });
}
