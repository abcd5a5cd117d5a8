// The settings store in a browser: the page's file store (page_file_store.h) in a file system
// that lives in the page's memory, with a persisted copy that the browser keeps (IndexedDB), written after each write group.
//
// A group counts as kept only once the persisted copy holds it: its outcome stays unknown until
// then, and a copy that fails makes it refused (the browser refused the space: DiskFull; no
// storage for the page, or anything else: Failed), told as a full disk is on the desktop. The
// group stays in the page's file all the same, and the next copy that succeeds keeps it; each
// group's own copy decides its answer, so a save tried again after a failure is kept once the
// browser takes it. The synchronous writes (set-up and tools) cannot wait for a copy: they are
// refused at once, with nothing applied and a log line, while the last copy has failed (and
// try it again), else count once the page's file has them, their copy following.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace souk::web {

// Where the persisted copy is written: the browser's file system sync, or a test's stand-in.
class Persistence {
 public:
  virtual ~Persistence() = default;
  // Starts a copy of everything written so far, or one after the copy on its way; returns at
  // once with the copy's number.
  virtual std::uint64_t persist() = 0;
  // Nothing while copy `n` is on its way; then true when a copy holding it was written, false
  // when it failed.
  virtual std::optional<bool> persisted(std::uint64_t n) const = 0;
  // Why the last finished copy failed; nothing once a copy has succeeded since.
  virtual std::optional<std::string> failure() const = 0;
};

class PersistedStore : public SettingsStore {
 public:
  // `inner` is the store in the page's file system; `persistence` and `log` outlive this store.
  PersistedStore(std::unique_ptr<SettingsStore> inner, Persistence& persistence, Log& log);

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

  // Whether a group handed over is still without its answer (its copy on its way): the page
  // asks before it closes while one is.
  bool unanswered();

 private:
  struct Group {
    WriteTicket inner = 0;           // the page file's ticket; 0 when refused before it
    std::uint64_t copy = 0;          // the copy that holds it, once started
    std::optional<StoreProblem> answer;
  };

  // Refuses a synchronous write because the last copy failed; true when it did.
  bool refuse_while_uncopied();
  // Moves a group on as far as it can go now.
  void advance(Group& group);
  StoreProblem copy_problem() const;

  std::unique_ptr<SettingsStore> inner_;
  Persistence& persistence_;
  Log& log_;
  std::map<WriteTicket, Group> groups_;
  WriteTicket last_ticket_ = 0;
  StoreProblem last_problem_ = StoreProblem::None;
};

}  // namespace souk::web
