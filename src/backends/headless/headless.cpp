/*
 * Keeps settings, log lines, random draws, adverts and web answers in memory, so that an
 * application can run without a window, a disk or a network. The parts are driven from two sides:
 * the application calls the platform interface, while the test sets what happens next, such as
 * refused writes, queued numbers or advert fill. Store writes meet in write_group, either directly
 * or through submit_group and settle, which records an outcome for the ticket. Reads by key go
 * through lookup, which also sees groups still held. The adverts guard their loads and shows with
 * a mutex, since their callbacks run on another thread.
 */
#include "backends/headless/headless.h"

#include "backends/common/utf8_prefix.h"
#include "backends/common/whole_number.h"
#include "platform/config.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace souk {

// --- MemoryStore ---

const StoreValue* MemoryStore::lookup(std::string_view key) const {
  // Held groups are searched before values_, newest group and last write first, so a read already
  // sees a submitted value that still waits. With x=1 kept and the groups x=2 and then x=3 held,
  // this finds 3. The pointer is good only until the store next changes.
  for (auto group = held_.rbegin(); group != held_.rend(); ++group)
    for (auto w = group->writes.rbegin(); w != group->writes.rend(); ++w)
      if (w->key == key) return &w->value;
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Text that whole_number accepts counts as an integer. Other text gives the fallback and an error
// line when log is set; a missing key gives the fallback silently.
std::int32_t MemoryStore::get_int(std::string_view key, std::int32_t fallback) {
  const StoreValue* value = lookup(key);
  if (!value) return fallback;
  if (const auto* number = std::get_if<std::int32_t>(value)) return *number;
  const std::string& text = std::get<std::string>(*value);
  if (const auto number = whole_number(text)) return *number;
  if (log)
    log->error("damaged store value: \"" + std::string(key) + "\" holds the text " +
               quoted_prefix(text) + ", not a whole number");
  return fallback;
}

// An integer under the key is not turned into text: the caller gets the fallback, and nothing is
// logged.
std::string MemoryStore::get_text(std::string_view key, std::string_view fallback) {
  if (const StoreValue* value = lookup(key))
    if (const auto* text = std::get_if<std::string>(value)) return *text;
  return std::string(fallback);
}

std::optional<StoreValue> MemoryStore::find(std::string_view key) {
  const StoreValue* value = lookup(key);
  if (!value) return std::nullopt;
  return *value;
}

std::vector<std::int32_t> MemoryStore::read_ints(const std::vector<std::string>& keys,
                                                 std::int32_t fallback) {
  std::vector<std::int32_t> out;
  out.reserve(keys.size());
  for (const auto& key : keys) out.push_back(get_int(key, fallback));
  return out;
}

bool MemoryStore::set_int(std::string_view key, std::int32_t value) {
  return write_group({StoreWrite{std::string(key), value}});
}

bool MemoryStore::set_text(std::string_view key, std::string_view value) {
  return write_group({StoreWrite{std::string(key), std::string(value)}});
}

// Refusal is decided before the first write, so a group is kept whole or not at all. A later write
// to the same key replaces an earlier one, which agrees with the backward search in lookup.
bool MemoryStore::write_group(const std::vector<StoreWrite>& writes) {
  if (refusing_ != StoreProblem::None) {
    last_problem_ = refusing_;
    return false;
  }
  for (const auto& w : writes) values_.insert_or_assign(w.key, w.value);
  return true;
}

void MemoryStore::settle(WriteTicket ticket, const std::vector<StoreWrite>& writes) {
  // Through the virtual write, so that a test's store that refuses in its own way is heard.
  const bool kept = write_group(writes);
  // An overriding write_group may return false without setting last_problem_. Failed is used then,
  // because a recorded None would read as kept.
  if (!kept && last_problem_ == StoreProblem::None) last_problem_ = StoreProblem::Failed;
  outcomes_[ticket] = kept ? StoreProblem::None : last_problem_;
}

WriteTicket MemoryStore::submit_group(std::vector<StoreWrite> writes) {
  const WriteTicket ticket = ++last_ticket_;
  // Nothing to keep, so nothing to hold back or refuse: kept at once, as on disk.
  if (writes.empty())
    outcomes_[ticket] = StoreProblem::None;
  else if (holding_)
    held_.push_back(Held{ticket, std::move(writes)});
  else
    settle(ticket, writes);
  return ticket;
}

void MemoryStore::hold_groups(bool on) {
  holding_ = on;
  if (on) return;
  while (!held_.empty()) {
    // The group leaves the queue before it settles, so the values of a refused group are no longer
    // visible to lookup and reads fall back to what was there before.
    Held group = std::move(held_.front());
    held_.pop_front();
    settle(group.ticket, group.writes);
  }
}

std::optional<StoreProblem> MemoryStore::outcome(WriteTicket ticket) {
  auto it = outcomes_.find(ticket);
  if (it != outcomes_.end()) return it->second;
  for (const auto& group : held_)
    if (group.ticket == ticket) return std::nullopt;
  // A ticket neither settled nor held was not given out by this store. It counts as failed, since
  // nullopt would keep a polling caller waiting for ever.
  return StoreProblem::Failed;
}

std::optional<std::string> MemoryStore::take_moved_aside() {
  std::optional<std::string> path = std::move(moved_aside_);
  // A moved-from optional still holds a string, so without the reset the next call would hand out
  // a path again.
  moved_aside_.reset();
  return path;
}

// Lists the kept values in key order; writes still held are left out.
std::vector<std::pair<std::string, StoreValue>> MemoryStore::entries() {
  return {values_.begin(), values_.end()};
}

// --- logs ---

void CapturedLog::write(LogLevel level, std::string_view text) {
  lines_.push_back(LogLine{level, std::string(text)});
  if (echo) echo(lines_.back());
}

void StderrLog::write(LogLevel level, std::string_view text) {
  // A string_view need not end in a null byte, so the length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(text.size()), text.data());
}

// --- ScriptedRandom ---

int ScriptedRandom::range(int a, int b) {
  // An empty or reversed range takes nothing from the queue or the engine.
  if (b <= a) return a;
  if (!queued_.empty()) {
    const int v = queued_.front();
    queued_.pop_front();
    // The value that does not fit is used up all the same, and only the first such error is kept.
    if (v < a || v >= b) {
      if (!queue_error)
        queue_error = "queued random value " + std::to_string(v) + " is outside the draw [" +
                      std::to_string(a) + ", " + std::to_string(b) + ")";
      return a;
    }
    return v;
  }
  const std::uint32_t span = static_cast<std::uint32_t>(b - a);
  // Draws above limit are thrown away so that the accepted ones divide evenly by span. For span 6,
  // 2^32 leaves a remainder of 4, so limit is 4294967291 and the top 4 values are redrawn; a power
  // of two rejects nothing.
  const std::uint32_t limit = std::mt19937::max() - (std::mt19937::max() % span + 1) % span;
  std::uint32_t x;
  do {
    x = static_cast<std::uint32_t>(engine_());
  } while (x > limit);
  return a + static_cast<int>(x % span);
}

// --- ScriptedAds ---

void ScriptedAds::set_fill(Placement p, bool on) {
  std::lock_guard lock(mutex_);
  (p == Placement::Rewarded ? fill_rewarded_ : p == Placement::Interstitial ? fill_interstitial_ : fill_banner_) = on;
}

bool ScriptedAds::finish_rewarded(bool rewarded) {
  std::vector<RewardedVideoListener*> listeners;
  {
    std::lock_guard lock(mutex_);
    if (!rewarded_showing_) return false;
    rewarded_showing_ = false;
    // The callbacks run on this copy with the lock released, so a listener can call back in, for
    // instance to load the next video.
    listeners = listeners_;
  }
  // A real SDK calls back from its own thread; so does this one, and the caller waits for it.
  std::thread sdk_thread([listeners, rewarded] {
    for (auto* l : listeners)
      if (rewarded) l->on_rewarded();
    for (auto* l : listeners) l->on_closed();
  });
  // The caller must not hold a lock that a listener needs, or this join would not return.
  sdk_thread.join();
  return true;
}

void ScriptedAds::initialize(const std::string&) { called("initialize"); }

void ScriptedAds::subscribe_rewarded(RewardedVideoListener* listener) {
  called("subscribe_rewarded");
  std::lock_guard lock(mutex_);
  listeners_.push_back(listener);
}

void ScriptedAds::unsubscribe_rewarded(RewardedVideoListener* listener) {
  called("unsubscribe_rewarded");
  std::lock_guard lock(mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ScriptedAds::load_rewarded(const std::string&) {
  called("load_rewarded");
  std::lock_guard lock(mutex_);
  // This also overwrites an earlier success: a load with the fill off drops a video that was
  // ready.
  rewarded_loaded_ = fill_rewarded_;
}

bool ScriptedAds::rewarded_loaded() {
  std::lock_guard lock(mutex_);
  return rewarded_loaded_;
}

void ScriptedAds::show_rewarded() {
  called("show_rewarded");
  std::lock_guard lock(mutex_);
  if (!rewarded_loaded_) return;
  // One load pays for one show; a second show does nothing until another load succeeds.
  rewarded_loaded_ = false;
  rewarded_showing_ = true;
}

void ScriptedAds::create_banner(const std::string&) {
  called("create_banner");
  banner_created_ = true;
}

void ScriptedAds::load_banner() {
  called("load_banner");
  std::lock_guard lock(mutex_);
  banner_loaded_ = banner_created_ && fill_banner_;
}

void ScriptedAds::create_interstitial(const std::string&) {
  called("create_interstitial");
  interstitial_created_ = true;
}

void ScriptedAds::load_interstitial() {
  called("load_interstitial");
  std::lock_guard lock(mutex_);
  interstitial_loaded_ = interstitial_created_ && fill_interstitial_;
}

bool ScriptedAds::interstitial_loaded() {
  std::lock_guard lock(mutex_);
  return interstitial_loaded_;
}

void ScriptedAds::show_interstitial() {
  called("show_interstitial");
  std::lock_guard lock(mutex_);
  if (!interstitial_loaded_) return;
  interstitial_loaded_ = false;
  interstitial_showing_ = true;
}

// --- ScriptedHttp ---

namespace {
// The answer is fixed when the fetch is created, and result() copies it, so it can be asked for
// repeatedly.
class ReadyFetch : public HttpFetch {
 public:
  explicit ReadyFetch(HttpResult r) : result_(std::move(r)) {}
  bool ready() override { return true; }
  HttpResult result() override { return result_; }

 private:
  HttpResult result_;
};

// The first `max_chars` UTF-8 characters of `text`.
std::string first_chars(const std::string& text, int max_chars) {
  std::size_t i = 0;
  int chars = 0;
  while (i < text.size() && chars < max_chars) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray byte counts as one
    // character, and a sequence cut off by the end stops there. "aéb" with max_chars 2 keeps 3
    // bytes.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    i = std::min(text.size(), i + len);
    ++chars;
  }
  return text.substr(0, i);
}
}  // namespace

void ScriptedHttp::respond(int status, std::string body) { answer_ = HttpResult{true, status, std::move(body)}; }

void ScriptedHttp::offline() { answer_ = HttpResult{false, 0, {}}; }

std::unique_ptr<HttpFetch> ScriptedHttp::get(const std::string&, int max_chars) {
  ++fetches_;
  // The cut is made on a copy, so a short fetch leaves the scripted body whole for the next one.
  HttpResult r = answer_;
  r.body = first_chars(r.body, max_chars);
  return std::make_unique<ReadyFetch>(std::move(r));
}

// --- HeadlessParts ---

std::string default_online_body() { return Config{}.probe.marker + " souk probe"; }

}  // namespace souk
