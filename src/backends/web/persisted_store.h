// The settings store in a browser: SQLite in a file system that lives in the page's memory, with
// a persisted copy that the browser keeps (IndexedDB) and that is written after each write group.
//
// A write counts once the persisted copy holds it. The copy is written asynchronously, so a
// write here returns as soon as the page's file has it and starts the copy; when a copy fails
// (the browser refused the space, or keeps no storage for this page), the writes that follow are
// refused, with nothing applied and a log line, until a copy succeeds again. The game then tells
// the person that the save was not kept, as it does for a full disk. While a copy is on its way
// the page asks before it is closed, and a copy is started when it is hidden (phones end hidden
// tabs without asking).
#pragma once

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
  // Starts writing the persisted copy of everything written so far; returns at once.
  virtual void persist() = 0;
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
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  std::vector<std::pair<std::string, StoreValue>> entries() override;

 private:
  template <typename Write>
  bool write(Write&& apply);

  std::unique_ptr<SettingsStore> inner_;
  Persistence& persistence_;
  Log& log_;
};

}  // namespace souk::web
