// A settings store that reports every write it passes on: the driver turns the reports into
// `store` trace events. Reads go straight through.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace souk {

class TracingStore : public SettingsStore {
 public:
  // `why` is the occasion a group written as play goes on was given (submit_group_because),
  // empty for every other write.
  using WriteObserver =
      std::function<void(const std::string& key, const StoreValue& value, std::string_view why)>;

  explicit TracingStore(SettingsStore& inner) : inner_(inner) {}

  // Called once for every key written, after the inner store has kept it; a group reports each
  // of its writes, in order, once the whole group has been kept: a submitted group as it is
  // submitted when the inner store keeps it at once, else when its outcome is first polled.
  // Failed writes are not reported.
  WriteObserver on_write;

  std::int32_t get_int(std::string_view key, std::int32_t fallback) override;
  std::string get_text(std::string_view key, std::string_view fallback) override;
  std::optional<StoreValue> find(std::string_view key) override;
  std::vector<std::int32_t> read_ints(const std::vector<std::string>& keys,
                                      std::int32_t fallback) override;
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  WriteTicket submit_group(std::vector<StoreWrite> writes) override;
  WriteTicket submit_group_because(std::vector<StoreWrite> writes, std::string_view why) override;
  std::optional<StoreProblem> outcome(WriteTicket ticket) override;
  StoreProblem last_problem() const override { return inner_.last_problem(); }
  std::optional<std::string> take_moved_aside() override { return inner_.take_moved_aside(); }
  std::vector<std::pair<std::string, StoreValue>> entries() override;

 private:
  struct Unreported {
    std::vector<StoreWrite> writes;
    std::string why;
  };
  void report(const std::string& key, const StoreValue& value, std::string_view why = {}) const {
    if (on_write) on_write(key, value, why);
  }
  void report(const std::vector<StoreWrite>& writes, std::string_view why = {}) const {
    for (const auto& w : writes) report(w.key, w.value, why);
  }
  WriteTicket submit(std::vector<StoreWrite> writes, std::string_view why);
  SettingsStore& inner_;
  std::map<WriteTicket, Unreported> unreported_;  // submitted, outcome not yet seen
};

}  // namespace souk
