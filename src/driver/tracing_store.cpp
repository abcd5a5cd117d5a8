#include "driver/tracing_store.h"

namespace souk {

std::int32_t TracingStore::get_int(std::string_view key, std::int32_t fallback) {
  return inner_.get_int(key, fallback);
}

std::string TracingStore::get_text(std::string_view key, std::string_view fallback) {
  return inner_.get_text(key, fallback);
}

std::optional<StoreValue> TracingStore::find(std::string_view key) { return inner_.find(key); }

bool TracingStore::set_int(std::string_view key, std::int32_t value) {
  if (!inner_.set_int(key, value)) return false;
  report(std::string(key), value);
  return true;
}

bool TracingStore::set_text(std::string_view key, std::string_view value) {
  if (!inner_.set_text(key, value)) return false;
  report(std::string(key), std::string(value));
  return true;
}

bool TracingStore::write_group(const std::vector<StoreWrite>& writes) {
  if (!inner_.write_group(writes)) return false;
  for (const auto& w : writes) report(w.key, w.value);
  return true;
}

std::vector<std::pair<std::string, StoreValue>> TracingStore::entries() { return inner_.entries(); }

}  // namespace souk
