// A settings store that reports every write it passes on: the driver turns the reports into
// `store` trace events. Reads go straight through.
#pragma once

#include <functional>
#include <string>

#include "platform/settings_store.h"

namespace souk {

class TracingStore : public SettingsStore {
 public:
  using WriteObserver = std::function<void(const std::string& key, const StoreValue& value)>;

  explicit TracingStore(SettingsStore& inner) : inner_(inner) {}

  // Called once for every key written, after the inner store has kept it; a group reports each
  // of its writes, in order, once the whole group has been kept. Failed writes are not reported.
  WriteObserver on_write;

  std::int32_t get_int(std::string_view key, std::int32_t fallback) override;
  std::string get_text(std::string_view key, std::string_view fallback) override;
  std::optional<StoreValue> find(std::string_view key) override;
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  std::vector<std::pair<std::string, StoreValue>> entries() override;

 private:
  void report(const std::string& key, const StoreValue& value) const {
    if (on_write) on_write(key, value);
  }
  SettingsStore& inner_;
};

}  // namespace souk
