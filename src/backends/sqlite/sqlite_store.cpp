#include "backends/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace souk {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// A key the game never uses: the write probe at open inserts and deletes it in one transaction.
constexpr const char* kProbeKey = "\x01souk-write-probe";
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

// What an attempt to open the file found.
enum class Verdict {
  Usable,
  NotAStore,   // garbage, damaged, or another program's database: move it aside
  Unusable,    // the directory or the file cannot be written, or the disk fails: an error
};

bool is_damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Ends a cached statement's run so that it holds no read lock and no bound text.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// A statement used once, during the open.
class OneOff {
 public:
  ~OneOff() { sqlite3_finalize(statement); }
  sqlite3_stmt* statement = nullptr;
};

int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind NULL, which the table refuses: an empty text is "".
  const char* bytes = text.data() ? text.data() : "";
  return sqlite3_bind_text64(statement, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int bind_value(sqlite3_stmt* statement, int index, const StoreValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value))
    return sqlite3_bind_int64(statement, index, *number);
  return bind_text(statement, index, std::get<std::string>(value));
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* bytes = sqlite3_column_text(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

// An integer that fits, or a text; anything else (a real, a blob, a 64-bit number put there by
// hand) is not a value of this store.
std::optional<StoreValue> column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(statement, column);
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return StoreValue{static_cast<std::int32_t>(number)};
    }
    case SQLITE_TEXT:
      return StoreValue{column_text(statement, column)};
    default:
      return std::nullopt;
  }
}

// An open connection while the open checks run; closed unless handed over to the store.
struct Attempt {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* all = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  Verdict verdict = Verdict::Usable;
  std::string reason;
  std::string warning;

  Attempt() = default;
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;
  ~Attempt() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&select, &upsert, &all, &begin, &commit, &rollback}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  bool fail(int rc, std::string what) {
    verdict = is_damage(rc) ? Verdict::NotAStore : Verdict::Unusable;
    reason = std::move(what) + ": " + describe(db, rc);
    return false;
  }
  bool not_a_store(std::string what) {
    verdict = Verdict::NotAStore;
    reason = std::move(what);
    return false;
  }
  bool unusable(std::string what) {
    verdict = Verdict::Unusable;
    reason = std::move(what);
    return false;
  }
};

bool prepare(Attempt& a, const char* sql, sqlite3_stmt** out) {
  const int rc = sqlite3_prepare_v3(a.db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  if (rc == SQLITE_OK) return true;
  // A plain error here means the kv table has columns other than key and value.
  if (rc == SQLITE_ERROR) return a.not_a_store("a kv table of another shape: " + describe(a.db, rc));
  return a.fail(rc, "preparing the statements");
}

// Runs a statement of the open sequence that gives no rows, or whose rows do not matter.
int run_once(sqlite3* db, const char* sql) {
  OneOff s;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s.statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.statement)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A damaged page shows here; a garbage file already fails to prepare.
bool passes_quick_check(Attempt& a) {
  OneOff s;
  int rc = sqlite3_prepare_v2(a.db, "PRAGMA quick_check", -1, &s.statement, nullptr);
  if (rc != SQLITE_OK) return a.fail(rc, "quick_check");
  std::string problem;
  while ((rc = sqlite3_step(s.statement)) == SQLITE_ROW) {
    const std::string line = column_text(s.statement, 0);
    if (line != "ok" && problem.empty()) problem = line;
  }
  if (rc != SQLITE_DONE) return a.fail(rc, "quick_check");
  if (!problem.empty()) return a.not_a_store("damaged: " + problem);
  return true;
}

// A new file has no tables; a store has kv. A database with other tables and no kv belongs to
// someone else and is left untouched.
bool holds_only_a_store(Attempt& a) {
  OneOff s;
  int rc = sqlite3_prepare_v2(a.db,
                              "SELECT count(*), coalesce(sum(name = 'kv'), 0) FROM sqlite_schema "
                              "WHERE type = 'table'",
                              -1, &s.statement, nullptr);
  if (rc != SQLITE_OK) return a.fail(rc, "reading the schema");
  rc = sqlite3_step(s.statement);
  if (rc != SQLITE_ROW) return a.fail(rc, "reading the schema");
  const auto tables = sqlite3_column_int64(s.statement, 0);
  const auto has_kv = sqlite3_column_int64(s.statement, 1) > 0;
  if (tables > 0 && !has_kv) return a.not_a_store("a database without the kv table");
  return true;
}

bool prepare_statements(Attempt& a) {
  return prepare(a, "SELECT value FROM kv WHERE key = ?1", &a.select) &&
         prepare(a,
                 "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &a.upsert) &&
         prepare(a, "SELECT key, value FROM kv ORDER BY key", &a.all) &&
         prepare(a, "BEGIN IMMEDIATE", &a.begin) && prepare(a, "COMMIT", &a.commit) &&
         prepare(a, "ROLLBACK", &a.rollback);
}

// A write that really changes bytes: SQLite skips rewriting a value that did not change, so only
// an insert and a delete prove that the file and its journal take writes.
bool passes_write_probe(Attempt& a) {
  OneOff remove;
  int rc = sqlite3_prepare_v2(a.db, "DELETE FROM kv WHERE key = ?1", -1, &remove.statement,
                              nullptr);
  if (rc != SQLITE_OK) return a.fail(rc, "write probe");
  bool ok = (rc = sqlite3_step(a.begin)) == SQLITE_DONE;
  sqlite3_reset(a.begin);
  if (ok) {
    bind_text(a.upsert, 1, kProbeKey);
    sqlite3_bind_int64(a.upsert, 2, 1);
    ok = (rc = sqlite3_step(a.upsert)) == SQLITE_DONE;
    sqlite3_reset(a.upsert);
    sqlite3_clear_bindings(a.upsert);
  }
  if (ok) {
    bind_text(remove.statement, 1, kProbeKey);
    ok = (rc = sqlite3_step(remove.statement)) == SQLITE_DONE;
  }
  if (ok) {
    ok = (rc = sqlite3_step(a.commit)) == SQLITE_DONE;
    sqlite3_reset(a.commit);
  }
  if (ok) return true;
  const std::string reason = describe(a.db, rc);
  if (!sqlite3_get_autocommit(a.db)) {
    sqlite3_step(a.rollback);
    sqlite3_reset(a.rollback);
  }
  a.verdict = is_damage(rc) ? Verdict::NotAStore : Verdict::Unusable;
  a.reason = "the file cannot be written: " + reason;
  return false;
}

bool use_write_ahead_log(Attempt& a) {
  OneOff s;
  int rc = sqlite3_prepare_v2(a.db, "PRAGMA journal_mode = WAL", -1, &s.statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.statement);
  if (rc != SQLITE_ROW) return a.fail(rc, "journal_mode");
  const std::string mode = column_text(s.statement, 0);
  // Some file systems cannot share memory between processes; the rollback journal that
  // remains is slower but just as atomic, so the store goes on with it.
  if (mode != "wal") a.warning = "journal_mode answered \"" + mode + "\" instead of \"wal\"";
  rc = run_once(a.db, "PRAGMA synchronous = NORMAL");
  if (rc != SQLITE_OK) return a.fail(rc, "synchronous");
  return true;
}

// Runs the whole open sequence; the checks that only read come before the first write, so a
// file that is set aside keeps its bytes.
void try_open(const std::string& path, Attempt& a) {
  int rc = sqlite3_open_v2(path.c_str(), &a.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                           nullptr);
  if (rc != SQLITE_OK) {
    a.fail(rc, "open");
    return;
  }
  sqlite3_busy_timeout(a.db, kBusyTimeoutMs);
  // Until the file has passed, closing must not checkpoint a write-ahead log into it (and so
  // delete the log): a file set aside keeps its bytes and its siblings.
  sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A write-protected file opens read-only without a word; every save would then fail.
  if (sqlite3_db_readonly(a.db, "main") == 1) {
    a.unusable("the file opens read-only");
    return;
  }
  if (!passes_quick_check(a) || !holds_only_a_store(a)) return;
  rc = run_once(a.db, kSchema);
  if (rc != SQLITE_OK) {
    a.fail(rc, "creating the kv table");
    return;
  }
  if (!prepare_statements(a) || !use_write_ahead_log(a) || !passes_write_probe(a)) return;
  sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  a.verdict = Verdict::Usable;
}

// A non-empty file that does not begin like an SQLite database is set aside before SQLite
// opens it: SQLite would take a sibling -journal for a hot journal and delete it.
Verdict check_header(const fs::path& file, std::string& reason) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (!fs::exists(status)) return Verdict::Usable;
  if (!fs::is_regular_file(status)) {
    reason = "it is not a regular file";
    return Verdict::Unusable;
  }
  const auto size = fs::file_size(file, ec);
  if (ec) {
    reason = "cannot read its size: " + ec.message();
    return Verdict::Unusable;
  }
  if (size == 0) return Verdict::Usable;
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char header[sizeof kMagic] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = std::string("cannot read it: ") + std::strerror(errno);
    return Verdict::Unusable;
  }
  in.read(header, sizeof header);
  if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    reason = "not an SQLite database";
    return Verdict::NotAStore;
  }
  return Verdict::Usable;
}

std::string timestamp_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool exists_any(const std::string& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const char* sibling : kSiblings)
    if (fs::exists(fs::symlink_status(base + sibling, ec))) return true;
  return false;
}

// A name for the set-aside file that neither it nor any of its siblings would overwrite.
std::string free_aside_name(const std::string& path) {
  const std::string base = path + ".damaged-" + timestamp_now();
  if (!exists_any(base)) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string candidate = base + "-" + std::to_string(n);
    if (!exists_any(candidate)) return candidate;
  }
  return {};
}

// Renames without ever replacing an existing file.
bool rename_no_replace(const std::string& from, const std::string& to, std::string& error) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
  }
  // A file system without the no-replace rename: the name was checked free just before.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) {
    error = "cannot move " + from + ": " + to + " exists";
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Moves the file and its -wal, -shm and -journal siblings to a new name, all of them: a journal
// left behind would be played into the empty store that comes next. Returns the new name, or
// empty with `error` set.
std::string move_aside(const std::string& path, std::string& error) {
  const std::string aside = free_aside_name(path);
  if (aside.empty()) {
    error = "no free name to move " + path + " aside";
    return {};
  }
  if (!rename_no_replace(path, aside, error)) return {};
  std::error_code ec;
  for (const char* sibling : kSiblings) {
    const std::string from = path + sibling;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    if (!rename_no_replace(from, aside + sibling, error)) return {};
  }
  return aside;
}

}  // namespace

// --- opening ---

SqliteOpenResult SqliteStore::open(const std::string& dir, Log& log) {
  SqliteOpenResult result;
  if (dir.empty()) {
    result.error = "no data directory for the settings store (set XDG_DATA_HOME or HOME, or "
                   "give --data-dir)";
    return result;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    result.error = "cannot create the data directory " + dir + ": " + ec.message();
    return result;
  }
  if (!fs::is_directory(dir, ec)) {
    result.error = "the data directory " + dir + " is not a directory";
    return result;
  }
  const std::string path = (fs::path(dir) / kFileName).string();
  const auto cannot_open = [&](const std::string& why) {
    result.error = "cannot open the settings store " + path + ": " + why;
    return std::move(result);
  };

  std::string reason;
  Verdict verdict = check_header(path, reason);
  if (verdict == Verdict::Unusable) return cannot_open(reason);
  auto attempt = std::make_unique<Attempt>();
  if (verdict == Verdict::Usable) {
    try_open(path, *attempt);
    verdict = attempt->verdict;
    reason = attempt->reason;
    if (verdict == Verdict::Unusable) return cannot_open(reason);
  }
  if (verdict == Verdict::NotAStore) {
    attempt->close();
    std::string error;
    result.moved_aside = move_aside(path, error);
    if (result.moved_aside.empty()) return cannot_open(reason + "; " + error);
    log.warning("settings store " + path + " is not readable (" + reason + "); moved it aside as " +
                result.moved_aside + " and started an empty store");
    attempt = std::make_unique<Attempt>();
    try_open(path, *attempt);
    if (attempt->verdict != Verdict::Usable) return cannot_open(attempt->reason);
  }
  if (!attempt->warning.empty()) log.warning("settings store " + path + ": " + attempt->warning);

  Statements statements{attempt->select, attempt->upsert, attempt->all,
                        attempt->begin,  attempt->commit, attempt->rollback};
  sqlite3* db = attempt->db;
  attempt->select = attempt->upsert = attempt->all = nullptr;
  attempt->begin = attempt->commit = attempt->rollback = nullptr;
  attempt->db = nullptr;
  result.store.reset(new SqliteStore(db, statements, path, log));
  return result;
}

SqliteStore::SqliteStore(sqlite3* db, Statements statements, std::string path, Log& log)
    : db_(db), statements_(statements), path_(std::move(path)), log_(log) {}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* s : {statements_.select, statements_.upsert, statements_.all,
                          statements_.begin, statements_.commit, statements_.rollback})
    sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

// --- reads ---

std::optional<StoreValue> SqliteStore::find(std::string_view key) {
  sqlite3_stmt* s = statements_.select;
  ResetOnExit reset(s);
  bind_text(s, 1, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return column_value(s, 0);
  if (rc != SQLITE_DONE) log_failure("could not read \"" + std::string(key) + "\"");
  return std::nullopt;
}

std::int32_t SqliteStore::get_int(std::string_view key, std::int32_t fallback) {
  const auto value = find(key);
  if (value)
    if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
  return fallback;
}

std::string SqliteStore::get_text(std::string_view key, std::string_view fallback) {
  auto value = find(key);
  if (value)
    if (auto* text = std::get_if<std::string>(&*value)) return std::move(*text);
  return std::string(fallback);
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::entries() {
  std::vector<std::pair<std::string, StoreValue>> out;
  sqlite3_stmt* s = statements_.all;
  ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (auto value = column_value(s, 1)) out.emplace_back(column_text(s, 0), std::move(*value));
  }
  if (rc != SQLITE_DONE) log_failure("could not list the keys");
  return out;
}

// --- writes ---

bool SqliteStore::run(sqlite3_stmt* statement) {
  ResetOnExit reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

bool SqliteStore::upsert(std::string_view key, const StoreValue& value) {
  sqlite3_stmt* s = statements_.upsert;
  ResetOnExit reset(s);
  if (bind_text(s, 1, key) != SQLITE_OK || bind_value(s, 2, value) != SQLITE_OK) return false;
  return sqlite3_step(s) == SQLITE_DONE;
}

void SqliteStore::roll_back_if_open() {
  if (!sqlite3_get_autocommit(db_)) run(statements_.rollback);
}

void SqliteStore::log_failure(std::string_view what) {
  log_.error("settings store " + path_ + ": " + std::string(what) + ": " +
             describe(db_, sqlite3_extended_errcode(db_)));
}

bool SqliteStore::set_int(std::string_view key, std::int32_t value) {
  if (upsert(key, StoreValue{value})) return true;
  log_failure("could not save \"" + std::string(key) + "\"");
  roll_back_if_open();
  return false;
}

bool SqliteStore::set_text(std::string_view key, std::string_view value) {
  if (upsert(key, StoreValue{std::string(value)})) return true;
  log_failure("could not save \"" + std::string(key) + "\"");
  roll_back_if_open();
  return false;
}

bool SqliteStore::write_group(const std::vector<StoreWrite>& writes) {
  if (writes.empty()) return true;
  if (!run(statements_.begin)) {
    log_failure("could not begin a save");
    roll_back_if_open();
    return false;
  }
  for (const auto& write : writes) {
    if (!upsert(write.key, write.value)) {
      log_failure("save of " + std::to_string(writes.size()) + " keys failed at \"" + write.key +
                  "\", nothing saved");
      roll_back_if_open();
      return false;
    }
  }
  if (!run(statements_.commit)) {
    log_failure("could not commit a save of " + std::to_string(writes.size()) +
                " keys, nothing saved");
    roll_back_if_open();
    return false;
  }
  return true;
}

// --- where the store lives ---

std::string default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "souk").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "souk").string();
  return {};
}

}  // namespace souk
