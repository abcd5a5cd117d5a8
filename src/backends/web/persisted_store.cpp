/*
 * Wraps another settings store: reads go straight to it, while writes go to it first and then
 * start a copy through the Persistence. Submitted groups wait in a map under this store's own
 * tickets, and no callback moves them on: they advance only inside submit_group, outcome and
 * unanswered, so a caller has to keep asking. Both write paths record their failures in
 * last_problem_, which a later success does not reset.
 */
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

std::vector<std::int32_t> PersistedStore::read_ints(const std::vector<std::string>& keys,
                                                    std::int32_t fallback) {
  return inner_->read_ints(keys, fallback);
}

std::optional<std::string> PersistedStore::take_moved_aside() { return inner_->take_moved_aside(); }

std::vector<std::pair<std::string, StoreValue>> PersistedStore::entries() {
  return inner_->entries();
}

StoreProblem PersistedStore::copy_problem() const {
  // A substring search, so a reason such as "QuotaExceededError: no room" gives DiskFull. No
  // reason at all gives Failed, like any other text.
  const std::optional<std::string> why = persistence_.failure();
  return why && why->find("QuotaExceeded") != std::string::npos ? StoreProblem::DiskFull
                                                                 : StoreProblem::Failed;
}

bool PersistedStore::refuse_while_uncopied() {
  const std::optional<std::string> why = persistence_.failure();
  if (!why) return false;
  // The earlier writes are only in the page: this one would not be kept either. Trying the copy
  // again lets the next write through once the browser takes it.
  log_.error("settings store: the browser did not keep the saved data (" + *why +
             "); write refused");
  // Taken before persist() starts another copy, so that it describes the failure just logged.
  last_problem_ = copy_problem();
  persistence_.persist();
  return true;
}

bool PersistedStore::set_int(std::string_view key, std::int32_t value) {
  return write_group({StoreWrite{std::string(key), value}});
}

bool PersistedStore::set_text(std::string_view key, std::string_view value) {
  return write_group({StoreWrite{std::string(key), std::string(value)}});
}

bool PersistedStore::write_group(const std::vector<StoreWrite>& writes) {
  if (refuse_while_uncopied()) return false;
  if (!inner_->write_group(writes)) {
    last_problem_ = inner_->last_problem();
    return false;
  }
  persistence_.persist();
  return true;
}

WriteTicket PersistedStore::submit_group(std::vector<StoreWrite> writes) {
  // The first ticket is 1, which leaves 0 free to mean no ticket.
  const WriteTicket ticket = ++last_ticket_;
  Group& group = groups_[ticket];
  if (writes.empty()) {  // nothing that a copy would have to hold
    group.answer = StoreProblem::None;
    return ticket;
  }
  // Even after a failed copy: this group's own copy tells whether the browser takes it now.
  group.inner = inner_->submit_group(std::move(writes));
  advance(group);
  return ticket;
}

void PersistedStore::advance(Group& group) {
  if (group.answer) return;
  // Zero means that no copy has started, so this relies on persist() giving numbers above 0. Once
  // the number is set, later calls skip the page file's step and only ask about the copy; one call
  // can pass through both steps.
  if (group.copy == 0) {
    const std::optional<StoreProblem> written = inner_->outcome(group.inner);
    if (!written) return;
    if (*written != StoreProblem::None) {
      group.answer = *written;
      last_problem_ = *written;
      return;
    }
    // In the page's file now: the copy that starts now holds it.
    group.copy = persistence_.persist();
  }
  const std::optional<bool> copied = persistence_.persisted(group.copy);
  if (!copied) return;
  if (*copied) {
    group.answer = StoreProblem::None;
    return;
  }
  log_.error("settings store: the browser did not keep a save (" +
             persistence_.failure().value_or("no reason given") + ")");
  group.answer = copy_problem();
  last_problem_ = *group.answer;
}

bool PersistedStore::unanswered() {
  bool any = false;
  for (auto& [ticket, group] : groups_) {
    advance(group);
    // advance() stands outside the || so that the groups after the first unanswered one are moved
    // on too.
    any = any || !group.answer;
  }
  return any;
}

std::optional<StoreProblem> PersistedStore::outcome(WriteTicket ticket) {
  auto it = groups_.find(ticket);
  // An unknown ticket gets a final answer, because an empty one would keep a polling caller
  // waiting for good. Answered groups stay in the map, so asking twice gives the same result.
  if (it == groups_.end()) return StoreProblem::Failed;
  advance(it->second);
  return it->second.answer;
}

}  // namespace souk::web
