#include "backends/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace souk {

// --- MemoryStore ---

std::int32_t MemoryStore::get_int(std::string_view key, std::int32_t fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return fallback;
}

std::string MemoryStore::get_text(std::string_view key, std::string_view fallback) {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(fallback);
}

std::optional<StoreValue> MemoryStore::find(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryStore::set_int(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemoryStore::set_text(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemoryStore::write_group(const std::vector<StoreWrite>& writes) {
  for (const auto& w : writes) values_.insert_or_assign(w.key, w.value);
  return true;
}

std::vector<std::pair<std::string, StoreValue>> MemoryStore::entries() {
  return {values_.begin(), values_.end()};
}

// --- logs ---

void CapturedLog::write(LogLevel level, std::string_view text) {
  lines_.push_back(LogLine{level, std::string(text)});
  if (echo) echo(lines_.back());
}

void StderrLog::write(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(text.size()), text.data());
}

// --- ScriptedRandom ---

int ScriptedRandom::range(int a, int b) {
  if (b <= a) return a;
  if (!queued_.empty()) {
    const int v = queued_.front();
    queued_.pop_front();
    if (v < a || v >= b) {
      if (!queue_error)
        queue_error = "queued random value " + std::to_string(v) + " is outside the draw [" +
                      std::to_string(a) + ", " + std::to_string(b) + ")";
      return a;
    }
    return v;
  }
  const std::uint32_t span = static_cast<std::uint32_t>(b - a);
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
    listeners = listeners_;
  }
  // A real SDK calls back from its own thread; so does this one, and the caller waits for it.
  std::thread sdk_thread([listeners, rewarded] {
    for (auto* l : listeners)
      if (rewarded) l->on_rewarded();
    for (auto* l : listeners) l->on_closed();
  });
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
  HttpResult r = answer_;
  r.body = first_chars(r.body, max_chars);
  return std::make_unique<ReadyFetch>(std::move(r));
}

}  // namespace souk
