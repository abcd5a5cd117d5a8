// The settings store on disk: one SQLite file, `settings.sqlite3`, in the data directory.
//
// The file holds one table, kv(key, value), whose untyped value column holds an integer or a
// text. A read of a missing key, or of a key that holds the other type (or anything this store
// never writes, such as a real number), returns the caller's default. A group of writes is one
// transaction, so a crash or a kill at any instant leaves either the whole group or none of it.
// The journal is a write-ahead log with synchronous=NORMAL: a group costs about as much as the
// bare upserts, and a power cut may lose the last groups but never mixes two of them.
//
// Opening never loses what the person saved: a file that is not a readable store (garbage,
// damaged pages, another program's database) is moved aside under a new name together with its
// -wal, -shm and -journal siblings, one log line names the new name, and an empty store takes
// its place. A directory that cannot be created or written is an error for the caller to show.
//
// Used from one thread (the frame loop). The log given to `open` must outlive the store.
#pragma once

#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace souk {

class SqliteStore;

struct SqliteOpenResult {
  std::unique_ptr<SqliteStore> store;  // null when the store could not be opened
  std::string error;                   // why not, one line for the person; empty on success
  std::string moved_aside;             // where an unreadable file was moved, when one was
};

class SqliteStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite3";

  // Opens (creating when missing, with its parent directories) `<dir>/settings.sqlite3`.
  // Throws nothing.
  static SqliteOpenResult open(const std::string& dir, Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t get_int(std::string_view key, std::int32_t fallback) override;
  std::string get_text(std::string_view key, std::string_view fallback) override;
  std::optional<StoreValue> find(std::string_view key) override;
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  std::vector<std::pair<std::string, StoreValue>> entries() override;

  const std::string& path() const { return path_; }

 private:
  struct Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
  };

  SqliteStore(sqlite3* db, Statements statements, std::string path, Log& log);

  bool upsert(std::string_view key, const StoreValue& value);
  bool run(sqlite3_stmt* statement);
  void roll_back_if_open();
  void log_failure(std::string_view what);

  sqlite3* db_;
  Statements statements_;
  std::string path_;
  Log& log_;
};

// Where the store lives unless the command line says otherwise: `$XDG_DATA_HOME/souk`, else
// `$HOME/.local/share/souk`; empty when neither variable is set.
std::string default_data_dir();

}  // namespace souk
