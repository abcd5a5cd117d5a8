#include "backends/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include "backends/common/aside_stamp.h"
#include "backends/common/utf8_prefix.h"
#include "backends/common/whole_number.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace souk {
namespace fs = std::filesystem;

namespace {

// No value the game writes comes near this; the reading connection refuses anything longer
// before it reads it (SQLITE_LIMIT_LENGTH), so a damaged value costs no time and no memory.
constexpr int kMostValueBytes = 64 * 1024;
// The open sequence runs before the frame loop and may wait this long for the file.
constexpr int kBusyTimeoutMs = 1000;
// Reads on the frame loop wait at most about a frame: in write-ahead-log mode they only meet a
// lock while another connection sets the log up.
constexpr int kReadTimeoutMs = 16;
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

// A stored value as read: a value of this store, or what was found instead.
struct ColumnValue {
  std::optional<StoreValue> value;
  std::string damage;  // what the column held when it is no value of this store
};

// An integer that fits, or a text; anything else (a real that is not whole, a blob, NULL, a
// 64-bit number put there by hand) is not a value of this store.
ColumnValue column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(statement, column);
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max())
        return {std::nullopt, "the number " + std::to_string(number) + ", beyond 32 bits"};
      return {StoreValue{static_cast<std::int32_t>(number)}, {}};
    }
    case SQLITE_TEXT:
      return {StoreValue{column_text(statement, column)}, {}};
    case SQLITE_FLOAT: {
      // 5000.0, as a hand-edited file or another tool may write a number: a whole number in
      // range is the integer it means.
      const double number = sqlite3_column_double(statement, column);
      if (std::trunc(number) != number || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max())
        return {std::nullopt, "the real number " + std::to_string(number)};
      return {StoreValue{static_cast<std::int32_t>(number)}, {}};
    }
    case SQLITE_NULL:
      return {std::nullopt, "NULL"};
    default:
      return {std::nullopt,
              "a blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes"};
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
  sqlite3_stmt* begin_read = nullptr;
  Verdict verdict = Verdict::Usable;
  std::string reason;
  std::string warning;

  Attempt() = default;
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;
  ~Attempt() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&select, &upsert, &all, &begin, &commit, &rollback, &begin_read}) {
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
         prepare(a, "SELECT key FROM kv ORDER BY key", &a.all) &&
         prepare(a, "BEGIN IMMEDIATE", &a.begin) && prepare(a, "COMMIT", &a.commit) &&
         prepare(a, "ROLLBACK", &a.rollback) && prepare(a, "BEGIN", &a.begin_read);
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
// opens it: SQLite would take a sibling -journal for a hot journal and delete it. So is one far
// too large, unread.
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
  if (size > SqliteStore::kMaxFileBytes) {
    reason = "it is " + std::to_string(size) + " bytes, more than a store ever holds (" +
             std::to_string(SqliteStore::kMaxFileBytes) + ")";
    return Verdict::NotAStore;
  }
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

bool exists_any(const std::string& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const char* sibling : kSiblings)
    if (fs::exists(fs::symlink_status(base + sibling, ec))) return true;
  return false;
}

// A name for the set-aside file that neither it nor any of its siblings would overwrite.
std::string free_aside_name(const std::string& path) {
  const std::string base = path + ".damaged-" + aside_stamp();
  if (!exists_any(base)) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string candidate = base + "-" + std::to_string(n);
    if (!exists_any(candidate)) return candidate;
  }
  return {};
}

// Renames without ever replacing an existing file.
bool rename_no_replace(const std::string& from, const std::string& to, std::string& error) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
  }
#endif  // else (a browser's file system) only the check below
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

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

// Copies every key of the open connection `from` into a new file at `to` (one that is there is
// replaced). False, with `error` set, when it could not be written whole.
bool copy_store(sqlite3* from, const std::string& to, std::string& error) {
  std::error_code ec;
  fs::remove(to, ec);
  fs::remove(to + "-journal", ec);
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(to.c_str(), &copy,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(copy, kBusyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", from, "main");
    if (!backup) {
      rc = sqlite3_errcode(copy);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  if (rc != SQLITE_OK) error = "copying it to " + to + ": " + describe(copy, rc);
  const int closed = sqlite3_close_v2(copy);
  if (rc == SQLITE_OK && closed != SQLITE_OK) {
    rc = closed;
    error = "closing the copy " + to + ": " + sqlite3_errstr(closed);
  }
  if (rc != SQLITE_OK) fs::remove(to, ec);
  return rc == SQLITE_OK;
}

// Why SQLite refused a write, in the player's terms.
StoreProblem problem_of(sqlite3* db, int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return StoreProblem::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreProblem::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return StoreProblem::ReadOnly;
    case SQLITE_IOERR:
      switch (sqlite3_system_errno(db)) {
        case ENOSPC:
        case EDQUOT:
          return StoreProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
          return StoreProblem::ReadOnly;
        default:
          return StoreProblem::Failed;
      }
    default:
      return StoreProblem::Failed;
  }
}

// Holds the data directory for this program: an exclusive flock on the directory itself, so
// that nothing is created in it. Returns the descriptor, or -1 with `error` and `busy` set.
int lock_directory(const std::string& dir, std::string& error, bool& busy) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the data directory " + dir + ": " + std::strerror(errno);
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  busy = errno == EWOULDBLOCK;
  error = busy ? "Souk is already running with the data directory " + dir
               : "cannot lock the data directory " + dir + ": " + std::strerror(errno);
  ::close(fd);
  return -1;
}

}  // namespace

// --- the writer ---

struct SqliteStore::Writer {
  struct Job {
    WriteTicket ticket;
    std::vector<StoreWrite> writes;
  };
  struct Result {
    StoreProblem problem = StoreProblem::None;
    std::string failure;  // the log line, for the caller's thread
    bool collected = false;
  };

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  std::string path;

  std::mutex mutex;
  std::mutex connection;            // held while a group is written, by whichever thread
  std::condition_variable wake;     // a job came, or the store closes
  std::condition_variable settled;  // a job has its result
  std::deque<Job> queue;            // waiting and being written, oldest first
  std::map<WriteTicket, Result> results;
  WriteTicket last_ticket = 0;
  bool stopping = false;
  bool threaded = true;  // else each job is written as it is submitted
  std::thread thread;

  ~Writer() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    for (sqlite3_stmt* s : {upsert, begin, commit, rollback}) sqlite3_finalize(s);
    if (db) sqlite3_close_v2(db);
  }

  std::chrono::milliseconds wait{5000};
  std::atomic<bool> leaving{false};  // a group that meets a held file is refused at once
  std::chrono::steady_clock::time_point busy_since;  // of the lock being waited for

  // SQLite's busy time-out, one that a store on its way out can cut short.
  static int on_busy(void* self, int count) {
    auto* w = static_cast<Writer*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) w->busy_since = now;
    if (w->leaving.load() || now - w->busy_since >= w->wait) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 1 : 5));
    return 1;
  }

  bool open(const std::string& file, std::chrono::milliseconds wait, std::string& error) {
    if (!connect(file, wait, error)) return false;
    if (threaded) thread = std::thread([this] { run(); });
    return true;
  }

  // The connection and its statements, on `file`; closes any earlier connection first without
  // touching the files beside it (its log may belong to a file that has since taken its name).
  bool connect(const std::string& file, std::chrono::milliseconds wait, std::string& error) {
    disconnect();
    path = file;
    this->wait = wait;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_handler(db, &Writer::on_busy, this);
      rc = run_once(db, "PRAGMA synchronous = NORMAL");
    }
    const auto prepare_one = [&](const char* sql, sqlite3_stmt** out) {
      if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    };
    prepare_one("INSERT INTO kv(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                &upsert);
    prepare_one("BEGIN IMMEDIATE", &begin);
    prepare_one("COMMIT", &commit);
    prepare_one("ROLLBACK", &rollback);
    if (rc != SQLITE_OK) {
      error = "the writer's connection: " + describe(db, rc);
      return false;
    }
    return true;
  }

  void disconnect() {
    for (sqlite3_stmt** s : {&upsert, &begin, &commit, &rollback}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_close_v2(db);
    }
    db = nullptr;
  }

  WriteTicket submit(std::vector<StoreWrite> writes) {
    WriteTicket ticket;
    if (writes.empty()) {
      // Nothing to write, so nothing to wait for, even behind groups still waiting for the file.
      std::lock_guard lock(mutex);
      ticket = ++last_ticket;
      results[ticket] = Result{};
      return ticket;
    }
    if (!threaded) {
      ticket = ++last_ticket;
      results[ticket] = write(writes);
      return ticket;
    }
    {
      std::lock_guard lock(mutex);
      ticket = ++last_ticket;
      queue.push_back(Job{ticket, std::move(writes)});
    }
    wake.notify_one();
    return ticket;
  }

  // The newest value a waiting or running job writes to `key`.
  std::optional<StoreValue> pending(std::string_view key) {
    std::lock_guard lock(mutex);
    for (auto job = queue.rbegin(); job != queue.rend(); ++job)
      for (auto w = job->writes.rbegin(); w != job->writes.rend(); ++w)
        if (w->key == key) return w->value;
    return std::nullopt;
  }

  void wait_for(WriteTicket ticket) {
    std::unique_lock lock(mutex);
    settled.wait(lock, [&] { return results.count(ticket) > 0; });
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      if (queue.empty()) return;  // closing, and every group is written
      // Only this thread removes jobs, so the front one stays put while it is written.
      const Job& job = queue.front();
      lock.unlock();
      Result result;
      {
        std::lock_guard writing(connection);
        result = write(job.writes);
      }
      lock.lock();
      results[job.ticket] = std::move(result);
      queue.pop_front();
      settled.notify_all();
    }
  }

  Result step_failed(sqlite3_stmt* statement, std::string what) {
    const int rc = sqlite3_extended_errcode(db);
    Result result{problem_of(db, rc), "settings store " + path + ": " + std::move(what) + ": " +
                                          describe(db, rc)};
    sqlite3_reset(statement);
    if (!sqlite3_get_autocommit(db)) {
      sqlite3_step(rollback);
      sqlite3_reset(rollback);
    }
    return result;
  }

  Result write(const std::vector<StoreWrite>& writes) {
    if (writes.empty()) return {};
    if (sqlite3_step(begin) != SQLITE_DONE) return step_failed(begin, "could not begin a save");
    sqlite3_reset(begin);
    for (const auto& w : writes) {
      const bool ok = bind_text(upsert, 1, w.key) == SQLITE_OK &&
                      bind_value(upsert, 2, w.value) == SQLITE_OK &&
                      sqlite3_step(upsert) == SQLITE_DONE;
      if (!ok) {
        Result failed = step_failed(upsert, "save of " + std::to_string(writes.size()) +
                                                " keys failed at \"" + w.key + "\", nothing saved");
        sqlite3_clear_bindings(upsert);
        return failed;
      }
      sqlite3_reset(upsert);
      sqlite3_clear_bindings(upsert);
    }
    if (sqlite3_step(commit) != SQLITE_DONE)
      return step_failed(commit, "could not commit a save of " + std::to_string(writes.size()) +
                                     " keys, nothing saved");
    sqlite3_reset(commit);
    return {};
  }
};

// --- opening ---

SqliteOpenResult SqliteStore::open(const std::string& dir, Log& log) {
  return open(dir, log, Options{});
}

SqliteOpenResult SqliteStore::open(const std::string& dir, Log& log, Options options) {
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
  // Before anything is read: a second program on the directory must touch nothing.
  const int dir_lock = lock_directory(dir, result.error, result.already_running);
  if (dir_lock < 0) return result;
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{dir_lock};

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

  auto writer = std::make_unique<Writer>();
  writer->threaded = options.writer_thread;
  std::string writer_error;
  writer->wait = options.write_wait;
  if (!writer->open(path, options.write_wait, writer_error)) return cannot_open(writer_error);
  sqlite3_busy_timeout(attempt->db, kReadTimeoutMs);
  sqlite3_limit(attempt->db, SQLITE_LIMIT_LENGTH, kMostValueBytes);

  Statements statements{attempt->select, attempt->all, attempt->begin_read, attempt->commit};
  sqlite3* db = attempt->db;
  attempt->select = attempt->all = attempt->begin_read = attempt->commit = nullptr;
  attempt->db = nullptr;
  result.store.reset(new SqliteStore(db, statements, path, log, std::move(writer), dir_lock));
  unlock.fd = -1;
  result.store->file_ = file_identity(path);
  result.store->answer_at_once_ = options.answer_at_once;
  if (!result.moved_aside.empty()) result.store->moved_aside_ = result.moved_aside;
  return result;
}

SqliteStore::SqliteStore(sqlite3* db, Statements statements, std::string path, Log& log,
                         std::unique_ptr<Writer> writer, int dir_lock)
    : db_(db),
      statements_(statements),
      path_(std::move(path)),
      log_(log),
      writer_(std::move(writer)),
      dir_lock_(dir_lock) {}

SqliteStore::~SqliteStore() {
  writer_.reset();  // every submitted group is written first
  for (sqlite3_stmt* s : {statements_.select, statements_.all, statements_.begin_read,
                          statements_.commit})
    sqlite3_finalize(s);
  sqlite3_close_v2(db_);
  if (dir_lock_ >= 0) ::close(dir_lock_);
}

// --- reads ---

std::optional<StoreValue> SqliteStore::read(std::string_view key) {
  sqlite3_stmt* s = statements_.select;
  ResetOnExit reset(s);
  bind_text(s, 1, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    ColumnValue read = column_value(s, 0);
    if (!read.value)
      log_.error("damaged store value: \"" + std::string(key) + "\" holds " + read.damage +
                 ", read as missing");
    return std::move(read.value);
  }
  if ((rc & 0xff) == SQLITE_TOOBIG) {
    log_.error("damaged store value: \"" + std::string(key) + "\" holds more than " +
               std::to_string(kMostValueBytes) + " bytes, read as missing");
  } else if (rc != SQLITE_DONE) {
    log_failure("could not read \"" + std::string(key) + "\"");
  }
  return std::nullopt;
}

std::optional<StoreValue> SqliteStore::find(std::string_view key) {
  if (auto waiting = writer_->pending(key)) return waiting;
  return read(key);
}

std::int32_t SqliteStore::int_of(std::string_view key, const std::optional<StoreValue>& value,
                                 std::int32_t fallback) {
  if (!value) return fallback;
  if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
  const std::string& text = std::get<std::string>(*value);
  if (const auto number = whole_number(text)) return *number;
  log_.error("damaged store value: \"" + std::string(key) + "\" holds the text " +
             quoted_prefix(text) + ", not a whole number");
  return fallback;
}

std::int32_t SqliteStore::get_int(std::string_view key, std::int32_t fallback) {
  return int_of(key, find(key), fallback);
}

std::string SqliteStore::get_text(std::string_view key, std::string_view fallback) {
  auto value = find(key);
  if (value)
    if (auto* text = std::get_if<std::string>(&*value)) return std::move(*text);
  return std::string(fallback);
}

std::vector<std::int32_t> SqliteStore::read_ints(const std::vector<std::string>& keys,
                                                 std::int32_t fallback) {
  std::vector<std::int32_t> out;
  out.reserve(keys.size());
  // One read transaction: every key from the same committed state, at the cost of one.
  const bool grouped = sqlite3_step(statements_.begin_read) == SQLITE_DONE;
  sqlite3_reset(statements_.begin_read);
  for (const auto& key : keys) out.push_back(get_int(key, fallback));
  if (grouped) {
    sqlite3_step(statements_.commit);
    sqlite3_reset(statements_.commit);
  }
  return out;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::entries() {
  std::vector<std::string> keys;
  {
    sqlite3_stmt* s = statements_.all;
    ResetOnExit reset(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) keys.push_back(column_text(s, 0));
    if (rc != SQLITE_DONE) log_failure("could not list the keys");
  }
  // Each value on its own, so that one that is too large to read costs only itself.
  std::vector<std::pair<std::string, StoreValue>> out;
  for (std::string& key : keys)
    if (auto value = read(key)) out.emplace_back(std::move(key), std::move(*value));
  return out;
}

std::optional<std::string> SqliteStore::take_moved_aside() {
  std::optional<std::string> path = std::move(moved_aside_);
  moved_aside_.reset();
  return path;
}

// --- writes ---

void SqliteStore::log_failure(std::string_view what) {
  log_.error("settings store " + path_ + ": " + std::string(what) + ": " +
             describe(db_, sqlite3_extended_errcode(db_)));
}

WriteTicket SqliteStore::submit_group(std::vector<StoreWrite> writes) {
  const WriteTicket ticket = writer_->submit(std::move(writes));
  if (answer_at_once_) writer_->wait_for(ticket);
  return ticket;
}

std::optional<StoreProblem> SqliteStore::outcome(WriteTicket ticket) {
  std::string failure;
  StoreProblem problem;
  {
    std::lock_guard lock(writer_->mutex);
    auto it = writer_->results.find(ticket);
    if (it == writer_->results.end()) {
      for (const auto& job : writer_->queue)
        if (job.ticket == ticket) return std::nullopt;
      return StoreProblem::Failed;
    }
    problem = it->second.problem;
    if (!it->second.collected) {
      it->second.collected = true;
      failure = it->second.failure;
    }
  }
  if (!failure.empty()) {
    log_.error(failure);
    failure.clear();
  }
  if (problem == StoreProblem::None) problem = keep_file_at_path();
  if (problem != StoreProblem::None) last_problem_ = problem;
  return problem;
}

bool SqliteStore::write_group(const std::vector<StoreWrite>& writes) {
  // With nothing waiting on the worker the caller writes the group itself, sparing the two
  // thread switches; otherwise it queues behind the waiting groups, keeping their order.
  std::unique_lock writing(writer_->connection);
  WriteTicket ticket = 0;
  {
    std::lock_guard lock(writer_->mutex);
    if (writer_->queue.empty()) ticket = ++writer_->last_ticket;
  }
  if (ticket == 0) {
    writing.unlock();
    ticket = writer_->submit(writes);
    writer_->wait_for(ticket);
    return outcome(ticket) == StoreProblem::None;
  }
  Writer::Result result = writer_->write(writes);
  writing.unlock();
  {
    std::lock_guard lock(writer_->mutex);
    writer_->results[ticket] = std::move(result);
  }
  return outcome(ticket) == StoreProblem::None;
}

void SqliteStore::stop_waiting_for_file() { writer_->leaving = true; }

bool SqliteStore::set_int(std::string_view key, std::int32_t value) {
  return write_group({StoreWrite{std::string(key), value}});
}

bool SqliteStore::set_text(std::string_view key, std::string_view value) {
  return write_group({StoreWrite{std::string(key), std::string(value)}});
}

// The file went away under the game (deleted, or another put in its place) while the open
// connections still hold it: what they hold is written to the path again, and the store goes on
// with that file. Nothing the store acknowledged lives only in a file that no longer has a name.
StoreProblem SqliteStore::keep_file_at_path() {
  const std::optional<FileIdentity> now = file_identity(path_);
  if (!file_ || now == file_) return StoreProblem::None;
  std::lock_guard writing(writer_->connection);  // no group is written meanwhile
  const std::string fresh = path_ + ".new";
  std::string error;
  const auto refuse = [&](const std::string& why) {
    log_.error("settings store " + path_ + " went away while the game ran and could not be " +
               "written again: " + why);
    std::error_code ec;
    fs::remove(fresh, ec);
    return StoreProblem::Failed;
  };
  if (!copy_store(db_, fresh, error)) return refuse(error);
  std::string aside;
  if (now) {
    // Another file took the name: it is kept, as an unreadable store would be.
    aside = move_aside(path_, error);
    if (aside.empty()) return refuse(error);
  } else {
    // The deleted file's log and shared memory, whose contents the copy holds: a log left
    // beside the new file would be played into it.
    std::error_code ec;
    for (const char* sibling : kSiblings) fs::remove(path_ + sibling, ec);
  }
  std::error_code ec;
  fs::rename(fresh, path_, ec);
  if (ec) return refuse("renaming " + fresh + ": " + ec.message());

  Attempt reopened;
  try_open(path_, reopened);
  if (reopened.verdict != Verdict::Usable) return refuse(reopened.reason);
  if (!writer_->connect(path_, writer_->wait, error)) return refuse(error);
  sqlite3_busy_timeout(reopened.db, kReadTimeoutMs);
  sqlite3_limit(reopened.db, SQLITE_LIMIT_LENGTH, kMostValueBytes);
  for (sqlite3_stmt* s : {statements_.select, statements_.all, statements_.begin_read,
                          statements_.commit})
    sqlite3_finalize(s);
  // The old file is nameless now: closing must not checkpoint or delete anything by its name.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db_);
  db_ = reopened.db;
  statements_ = Statements{reopened.select, reopened.all, reopened.begin_read, reopened.commit};
  reopened.select = reopened.all = reopened.begin_read = reopened.commit = nullptr;
  reopened.db = nullptr;
  file_ = file_identity(path_);
  log_.warning("settings store " + path_ + (now ? " was replaced" : " was deleted") +
               " while the game ran; wrote everything it held to a new file there" +
               (aside.empty() ? std::string() : " and moved the other file aside as " + aside));
  return StoreProblem::None;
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
