#include "backends/web/persisted_store.h"

#include <utility>

namespace souk::web {

PersistedStore::PersistedStore(std::unique_ptr<SettingsStore> inner, Persistence& persistence,
                               Log& log)
    : inner_(std::move(inner)), persistence_(persistence), log_(log) {}

std::int32_t PersistedStore::get_int(std::string_view key, std::int32_t fallback) {
  return inner_->get_int(key, fallback);
}

std::string PersistedStore::get_text(std::string_view key, std::string_view fallback) {
  return inner_->get_text(key, fallback);
}

std::optional<StoreValue> PersistedStore::find(std::string_view key) { return inner_->find(key); }

std::vector<std::pair<std::string, StoreValue>> PersistedStore::entries() {
  return inner_->entries();
}

template <typename Write>
bool PersistedStore::write(Write&& apply) {
  if (const std::optional<std::string> why = persistence_.failure()) {
    // The earlier writes are still only in the page: this one would not be kept either. Trying
    // the copy again lets the next write through once the browser takes it.
    log_.error("store: the browser did not keep the saved data (" + *why + "); write refused");
    persistence_.persist();
    return false;
  }
  if (!apply()) return false;
  persistence_.persist();
  return true;
}

bool PersistedStore::set_int(std::string_view key, std::int32_t value) {
  return write([&] { return inner_->set_int(key, value); });
}

bool PersistedStore::set_text(std::string_view key, std::string_view value) {
  return write([&] { return inner_->set_text(key, value); });
}

bool PersistedStore::write_group(const std::vector<StoreWrite>& writes) {
  return write([&] { return inner_->write_group(writes); });
}

}  // namespace souk::web
