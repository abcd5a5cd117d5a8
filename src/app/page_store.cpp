/*
 * Opens the page's settings store, first carrying over the values of an SQLite store if one is
 * still waiting. The old files are deleted after the new store has opened with those values, so a
 * failure on the way leaves them for another try.
 */
#include "app/page_store.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "backends/sqlite/sqlite_store.h"

namespace souk {

namespace fs = std::filesystem;

web::PageFileOpen open_page_store(const std::string& dir, Log& log) {
  if (!holds_unmoved_sqlite_store(dir)) return web::PageFileStore::open(dir, log);
  const fs::path old_file = fs::path(dir) / SqliteStore::kFileName;

  web::PageFileStore::Entries earlier;
  std::string moved_aside;
  {
    SqliteStore::Options options;
    // The old store is just read here, so it needs no writer thread.
    options.writer_thread = false;
    SqliteOpenResult old = SqliteStore::open(dir, log, options);
    if (!old.store) {
      web::PageFileOpen failed;
      failed.error = old.error;
      return failed;
    }
    earlier = old.store->entries();
    moved_aside = std::move(old.moved_aside);
  }  // closed, so that its files can go
  web::PageFileOpen opened = web::PageFileStore::open(dir, log, &earlier);
  if (!opened.store) {
    opened.error += " (the saved games stay in " + old_file.string() + ")";
    return opened;
  }
  // Errors are ignored: side files may be absent, and a leftover is not moved again once the page
  // store exists.
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(old_file.string() + suffix, ec);
  log.warning("settings store: moved " + std::to_string(earlier.size()) + " values from " +
              old_file.string() + " into " + web::PageFileStore::kFileName);
  // (No page store was there to be set aside: only the SQLite store can have been.)
  if (!moved_aside.empty()) {
    // Copied before the next line moves the string away.
    opened.moved_aside = moved_aside;
    opened.store->set_moved_aside(std::move(moved_aside));
  }
  return opened;
}

}  // namespace souk
