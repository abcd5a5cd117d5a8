// The settings store of a browser page: every key and value held in the page's memory, and all
// of them written as one file, `settings.souk`, into the page's file system for each group (the
// page's persisted copy then takes that file to the browser's database, persisted_store.h).
//
// Why not SQLite, as on the desktop: the page has one program on its file, no other process,
// no power cut between a write and its copy, and a copy that is whole or nothing; what SQLite
// adds there is its start-up (its parser, compiler and pager compiled and run on the page's
// thread before the menu can show: about a tenth of the start-up after the files arrive, on a
// phone's first visit at 4x slower) and its bytes (a fifth of the game's program).
//
// The file: an 8-byte mark with the format's version, the number of entries, each entry (its
// kind, its key, its 32-bit integer or its text, lengths before bytes, little-endian), and a
// checksum of all of it. Each group writes the whole file under a new name and renames it over
// the old one, so the file at the path is always one whole state. A group is applied to the
// memory only once its file is written: a refused group changes nothing, and is told as the
// desktop's refusals are (DiskFull when the page's file system is out of room, ReadOnly when it
// cannot be written, else Failed).
//
// Opening never loses what the person saved: a file that is not a whole store (cut short, its
// checksum wrong, another format, larger than any store) is moved aside under a new name with
// one log line, and an empty store takes its place. Reads follow platform/settings_store.h: an
// integer read of a text takes it when it is exactly a whole 32-bit number and logs any other
// text as damaged.
//
// Every operation is called from one thread. The log given to `open` must outlive the store.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace souk::web {

class PageFileStore;

struct PageFileOpen {
  std::unique_ptr<PageFileStore> store;  // null when the store could not be opened
  std::string error;                     // why not, one line for the person; empty on success
  std::string moved_aside;               // where an unreadable file was moved, when one was
};

class PageFileStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.souk";
  // A store file larger than this is damage, judged before it is read.
  static constexpr std::uintmax_t kMostFileBytes = 4 * 1024 * 1024;

  using Entries = std::vector<std::pair<std::string, StoreValue>>;

  // Opens `<dir>/settings.souk`, creating `dir` when missing. When there is no file yet and
  // `adopt` is given (what a store of another form held), the store starts with those entries
  // and writes them at once; an error when they cannot be written. Throws nothing.
  static PageFileOpen open(const std::string& dir, Log& log, const Entries* adopt = nullptr);

  std::int32_t get_int(std::string_view key, std::int32_t fallback) override;
  std::string get_text(std::string_view key, std::string_view fallback) override;
  std::optional<StoreValue> find(std::string_view key) override;
  std::vector<std::int32_t> read_ints(const std::vector<std::string>& keys,
                                      std::int32_t fallback) override;
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  // Writes the group at once: its outcome is known when this returns.
  WriteTicket submit_group(std::vector<StoreWrite> writes) override;
  std::optional<StoreProblem> outcome(WriteTicket ticket) override;
  StoreProblem last_problem() const override { return last_problem_; }
  std::optional<std::string> take_moved_aside() override;
  Entries entries() override;

  // What `take_moved_aside` hands out once: where a file this store replaced was set aside
  // (the caller's, when the store took over from one of another form).
  void set_moved_aside(std::string path) { moved_aside_ = std::move(path); }

 private:
  using Values = std::map<std::string, StoreValue, std::less<>>;
  PageFileStore(std::string path, Log& log, Values values);
  // Writes `values` as the whole file; false, with the problem kept and logged, when it cannot.
  bool write_file(const Values& values);

  std::string path_;
  Log& log_;
  Values values_;
  StoreProblem last_problem_ = StoreProblem::None;
  std::map<WriteTicket, StoreProblem> outcomes_;
  WriteTicket last_ticket_ = 0;
  std::optional<std::string> moved_aside_;
};

}  // namespace souk::web
