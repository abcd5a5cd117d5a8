// The settings store: the only data kept between runs (saved match, high score, the board and
// language choices). String keys; each value is a 32-bit integer or a text.
//
// Reads name a default, returned for a missing key and for a key that holds the other type.
// Writes of one group go through `write_group`, which applies all of them or none: a crash at
// any instant leaves the store as it was before the group or as it is after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace souk {

using StoreValue = std::variant<std::int32_t, std::string>;

struct StoreWrite {
  std::string key;
  StoreValue value;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) = 0;
  virtual std::string get_text(std::string_view key, std::string_view fallback) = 0;
  // The stored value, or nothing for a missing key.
  virtual std::optional<StoreValue> find(std::string_view key) = 0;

  // Single writes. Return false when the store could not keep the value (the store logs why).
  virtual bool set_int(std::string_view key, std::int32_t value) = 0;
  virtual bool set_text(std::string_view key, std::string_view value) = 0;

  // Applies every write of the group together, in order. Returns false, with nothing applied,
  // when the group could not be kept.
  virtual bool write_group(const std::vector<StoreWrite>& writes) = 0;

  // Every key and value, sorted by key (for dumps and tests).
  virtual std::vector<std::pair<std::string, StoreValue>> entries() = 0;
};

}  // namespace souk
