// The settings store on disk: one SQLite file, `settings.sqlite3`, in the data directory.
//
// The file holds one table, kv(key, value), whose untyped value column holds an integer or a
// text. A read of a missing key returns the caller's default. Anything this store never writes
// (a blob, a real that is not a whole number, NULL, a 64-bit number put there by hand, a value
// over 64 KB, which is refused before it is read) is logged as damaged and reads as missing; an
// integer read takes a text or a real that is exactly a whole 32-bit number, and logs any other
// text as damaged. A log line quotes at most the first characters of a bad text. A group of writes is one transaction, so a crash or a
// kill at any instant leaves either the whole group or none of it. The journal is a write-ahead
// log with synchronous=NORMAL: a group costs about as much as the bare upserts, and a power cut
// may lose the last groups but never mixes two of them.
//
// Writes run on a worker thread with a connection of its own, one group after another in the
// order submitted; the caller's thread only reads (the write-ahead log lets it read while
// another connection writes). When another program holds the file, the worker waits for it, up
// to `Options::write_wait`, and the group is then refused as busy; the thread that submitted it
// never waits. Reads see a submitted group's values until the group is refused. The worker's
// failures are logged on the caller's thread, when their outcome is collected.
//
// One program per data directory: the store holds an exclusive lock on the directory itself
// (flock) for as long as it is open; a second store on the same directory, in this program or
// another, is refused at open with `already_running` set, before it reads or writes anything.
//
// Opening never loses what the person saved: a file that is not a readable store (garbage,
// damaged pages, another program's database) is moved aside under a new name together with its
// -wal, -shm and -journal siblings, one log line names the new name, and an empty store takes
// its place. A directory that cannot be created or written is an error for the caller to show.
// A file larger than `kMaxFileBytes` is set aside so too, before anything of it is read: the
// integrity check would read every byte of it, seconds at a start for a file grown huge by
// damage.
//
// A group is acknowledged only while the file at the path is the one the store has open: when the
// file was deleted or replaced while the game ran, the next acknowledgement first writes
// everything the open file holds to a new file at the path (a file found there is moved aside as
// an unreadable one is) and goes on with it; when that cannot be done, the group is refused.
//
// Every operation is called from one thread (the frame loop). The log given to `open` must
// outlive the store. Destroying the store lets the worker finish every group submitted first.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace souk {

// Which file a path names (device and inode): a file deleted or replaced under the store's feet
// no longer has the identity the store opened.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class SqliteStore;

struct SqliteOpenResult {
  std::unique_ptr<SqliteStore> store;  // null when the store could not be opened
  std::string error;                   // why not, one line for the person; empty on success
  std::string moved_aside;             // where an unreadable file was moved, when one was
  bool already_running = false;        // another store holds the data directory
};

class SqliteStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite3";
  // Far more than the store can come to hold: a store holds a few KB, and even about a hundred
  // keys each at the most a value may be (64 KB) come to some 6 MB. An integrity check of this
  // much still takes well under a second from a cold disk.
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

  struct Options {
    // How long a write waits for a file that another program holds before it is refused.
    std::chrono::milliseconds write_wait{5000};
    // `submit_group` waits for the group's answer, as a run on a virtual clock needs to: what
    // it does then never depends on how fast the worker was.
    bool answer_at_once = false;
    // false: no worker; each group is written at once on the caller's thread (a browser page,
    // which has no threads and no other program on its file).
    bool writer_thread = true;
  };

  // Opens (creating when missing, with its parent directories) `<dir>/settings.sqlite3`.
  // Throws nothing.
  static SqliteOpenResult open(const std::string& dir, Log& log);
  static SqliteOpenResult open(const std::string& dir, Log& log, Options options);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t get_int(std::string_view key, std::int32_t fallback) override;
  std::string get_text(std::string_view key, std::string_view fallback) override;
  std::optional<StoreValue> find(std::string_view key) override;
  std::vector<std::int32_t> read_ints(const std::vector<std::string>& keys,
                                      std::int32_t fallback) override;
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  WriteTicket submit_group(std::vector<StoreWrite> writes) override;
  std::optional<StoreProblem> outcome(WriteTicket ticket) override;
  StoreProblem last_problem() const override { return last_problem_; }
  std::optional<std::string> take_moved_aside() override;
  std::vector<std::pair<std::string, StoreValue>> entries() override;

  const std::string& path() const { return path_; }
  // From now on a group that finds the file held by another program is refused as busy at once,
  // instead of waiting up to `Options::write_wait` for it: a game on its way out must not wait
  // long on a file someone else holds. A group that finds the file free is kept as ever.
  void stop_waiting_for_file();

  struct Writer;  // the worker thread, its connection and its queue

 private:
  struct Statements {  // of the reading connection
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* begin_read = nullptr;
    sqlite3_stmt* commit = nullptr;
  };

  SqliteStore(sqlite3* db, Statements statements, std::string path, Log& log,
              std::unique_ptr<Writer> writer, int dir_lock);

  std::optional<StoreValue> read(std::string_view key);
  std::int32_t int_of(std::string_view key, const std::optional<StoreValue>& value,
                      std::int32_t fallback);
  void log_failure(std::string_view what);
  // None while the file at the path is the open one, or once it has been written again there;
  // else why it could not be.
  StoreProblem keep_file_at_path();

  sqlite3* db_;
  Statements statements_;
  std::string path_;
  Log& log_;
  std::unique_ptr<Writer> writer_;
  int dir_lock_;
  std::optional<FileIdentity> file_;  // of the file at the path when it was opened
  bool answer_at_once_ = false;
  StoreProblem last_problem_ = StoreProblem::None;
  std::optional<std::string> moved_aside_;
};

// Where the store lives unless the command line says otherwise: `$XDG_DATA_HOME/souk`, else
// `$HOME/.local/share/souk`; empty when neither variable is set.
std::string default_data_dir();

}  // namespace souk
