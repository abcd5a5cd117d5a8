// The browser page's settings store taking over what an earlier version of the page kept in
// SQLite (`settings.sqlite3` in the same directory): the page's own file store
// (backends/web/page_file_store.h) opened with every value the SQLite store held. Used by the
// page's one-time mover (app/web_store_move_main.cpp), so that the game itself carries no SQLite.
#pragma once

#include <filesystem>
#include <string>

#include "backends/sqlite/sqlite_store.h"
#include "backends/web/page_file_store.h"
#include "platform/log.h"

namespace souk {

// Whether `dir` holds an SQLite store and no page store yet: what the move is for, and, found by
// the game at its start, a move that did not happen. (Inline, so that the game, which carries no
// SQLite, asks it without linking the move.)
inline bool holds_unmoved_sqlite_store(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path at(dir);
  return !std::filesystem::exists(at / web::PageFileStore::kFileName, ec) &&
         std::filesystem::exists(std::filesystem::symlink_status(at / SqliteStore::kFileName, ec));
}

// Opens the page's store in `dir`. When the directory holds an SQLite store and no page store
// yet, every value the SQLite store can read becomes the new store's, written at once, and only
// then are the SQLite files removed; should that write fail, the SQLite files stay for the next
// start and the error says so. An unreadable SQLite store is moved aside as the desktop's store
// moves one (its new name is the result's `moved_aside`). Throws nothing.
web::PageFileOpen open_page_store(const std::string& dir, Log& log);

}  // namespace souk
