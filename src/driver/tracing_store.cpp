/*
 * Wraps another settings store and tells an observer about writes that succeeded. Direct writes
 * report as soon as the inner store returns true. Submitted groups may settle later, so their
 * contents wait in a map under their ticket until a call to outcome finds them settled. A group
 * whose outcome is not polled again is therefore not reported.
 */
#include "driver/tracing_store.h"

namespace souk {

std::int32_t TracingStore::get_int(std::string_view key, std::int32_t fallback) {
  return inner_.get_int(key, fallback);
}

std::string TracingStore::get_text(std::string_view key, std::string_view fallback) {
  return inner_.get_text(key, fallback);
}

std::optional<StoreValue> TracingStore::find(std::string_view key) { return inner_.find(key); }

std::vector<std::int32_t> TracingStore::read_ints(const std::vector<std::string>& keys,
                                                  std::int32_t fallback) {
  return inner_.read_ints(keys, fallback);
}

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
  report(writes);
  return true;
}

WriteTicket TracingStore::submit(std::vector<StoreWrite> writes, std::string_view why) {
  // The inner store takes the vector by move, so the report needs its own copy, made beforehand.
  std::vector<StoreWrite> copy = writes;
  const WriteTicket ticket = why.empty() ? inner_.submit_group(std::move(writes))
                                         : inner_.submit_group_because(std::move(writes), why);
  const std::optional<StoreProblem> settled = inner_.outcome(ticket);
  // No outcome yet means the group is kept for later. A group that has already failed is neither
  // kept nor reported; the caller learns of it through the ticket.
  if (!settled)
    unreported_.emplace(ticket, Unreported{std::move(copy), std::string(why)});
  else if (*settled == StoreProblem::None)
    report(copy, why);
  return ticket;
}

WriteTicket TracingStore::submit_group(std::vector<StoreWrite> writes) { return submit(std::move(writes), {}); }

WriteTicket TracingStore::submit_group_because(std::vector<StoreWrite> writes, std::string_view why) {
  return submit(std::move(writes), why);
}

std::optional<StoreProblem> TracingStore::outcome(WriteTicket ticket) {
  const std::optional<StoreProblem> settled = inner_.outcome(ticket);
  if (!settled) return settled;
  // The entry is erased on success and on failure alike, so polling the same ticket again does not
  // report the group twice.
  if (auto it = unreported_.find(ticket); it != unreported_.end()) {
    if (*settled == StoreProblem::None) report(it->second.writes, it->second.why);
    unreported_.erase(it);
  }
  return settled;
}

std::vector<std::pair<std::string, StoreValue>> TracingStore::entries() { return inner_.entries(); }

}  // namespace souk
