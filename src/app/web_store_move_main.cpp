// The browser page's one-time move of an earlier version's saves: the page runs this small
// program of its own (SQLite and the page's file store) only when the browser's database holds
// an SQLite store and no page store, so that the game itself carries no SQLite. Its page part
// (backends/web/store_move.js) reads the database into /data first and, once the move is
// done, writes /data back to it in one transaction and tells the page.
#include <emscripten.h>

#include "app/page_store.h"
#include "backends/headless/headless.h"
#include "backends/web/browser_page.h"

// Hands the outcome to the page part: an empty `error` when the move was made, and where a
// damaged earlier store was set aside (empty for nowhere), for the game to tell on its menu.
EM_JS(void, souk_store_moved, (const char* error, const char* aside), {
  soukStoreMoved(UTF8ToString(error), UTF8ToString(aside));
});

int main() {
  souk::StderrLog log;
  const souk::web::PageFileOpen opened = souk::open_page_store(souk::web::kDataDir, log);
  souk_store_moved(opened.store ? "" : opened.error.c_str(), opened.moved_aside.c_str());
  return 0;
}
