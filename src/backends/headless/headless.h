// Headless platform parts: an in-memory settings store, a captured log, a seeded random source
// with a queue of scripted values, silent audio, and scripted stand-ins for the ads SDK and the
// HTTP client. They serve tests, the headless driver and simulation, as one HeadlessParts
// (at the end), which is where a new part's headless version joins them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/audio.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/platform_parts.h"
#include "platform/random.h"
#include "platform/settings_store.h"

namespace souk {

// The in-memory store. For tests it can refuse writes (as a full disk or a locked file would)
// and hold submitted groups on their way (as a store waiting for its file does) until released.
class MemoryStore : public SettingsStore {
 public:
  std::int32_t get_int(std::string_view key, std::int32_t fallback) override;
  std::string get_text(std::string_view key, std::string_view fallback) override;
  std::optional<StoreValue> find(std::string_view key) override;
  std::vector<std::int32_t> read_ints(const std::vector<std::string>& keys,
                                      std::int32_t fallback) override;
  bool set_int(std::string_view key, std::int32_t value) override;
  bool set_text(std::string_view key, std::string_view value) override;
  bool write_group(const std::vector<StoreWrite>& writes) override;
  WriteTicket submit_group(std::vector<StoreWrite> writes) override;
  std::optional<StoreProblem> outcome(WriteTicket ticket) override;
  StoreProblem last_problem() const override { return last_problem_; }
  std::optional<std::string> take_moved_aside() override;
  std::vector<std::pair<std::string, StoreValue>> entries() override;

  // From now on every write is refused for `problem`; StoreProblem::None keeps writes again.
  void refuse_writes(StoreProblem problem) { refusing_ = problem; }
  // While on, submitted groups wait (an empty one is kept at once); switching it off applies
  // them in order.
  void hold_groups(bool on);
  std::size_t held_groups() const { return held_.size(); }
  // What `take_moved_aside` hands out once, as an on-disk store reports a file it set aside.
  void set_moved_aside(std::string path) { moved_aside_ = std::move(path); }
  // Logs values of the wrong type that integer reads meet; none when unset.
  Log* log = nullptr;

 private:
  struct Held {
    WriteTicket ticket;
    std::vector<StoreWrite> writes;
  };
  const StoreValue* lookup(std::string_view key) const;
  void settle(WriteTicket ticket, const std::vector<StoreWrite>& writes);

  std::map<std::string, StoreValue, std::less<>> values_;
  StoreProblem refusing_ = StoreProblem::None;
  StoreProblem last_problem_ = StoreProblem::None;
  bool holding_ = false;
  std::deque<Held> held_;
  std::map<WriteTicket, StoreProblem> outcomes_;
  WriteTicket last_ticket_ = 0;
  std::optional<std::string> moved_aside_;
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Keeps every line; also hands each to `echo` when one is set.
class CapturedLog : public Log {
 public:
  void write(LogLevel level, std::string_view text) override;
  const std::vector<LogLine>& lines() const { return lines_; }
  std::function<void(const LogLine&)> echo;

 private:
  std::vector<LogLine> lines_;
};

// Writes each line to standard error with its level.
class StderrLog : public Log {
 public:
  void write(LogLevel level, std::string_view text) override;
};

// mt19937 seeded by `seed`, mapped onto [a, b) without modulo bias, so that a seed gives the
// same draws on every machine. Queued values are returned first; a queued value outside the
// range of the draw that takes it is recorded in `queue_error` and the draw returns a.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::uint32_t seed = 1) : engine_(seed) {}
  int range(int a, int b) override;
  void reseed(std::uint32_t seed) { engine_.seed(seed); }
  void queue(int value) { queued_.push_back(value); }
  std::size_t queued() const { return queued_.size(); }
  std::optional<std::string> queue_error;

 private:
  std::mt19937 engine_;
  std::deque<int> queued_;
};

class SilentAudio : public Audio {
 public:
  void play(std::string_view clip) override { played.emplace_back(clip); }
  void set_muted(bool m) override { muted = m; }
  void set_volume(int percent) override { volume = percent < 0 ? 0 : percent > 100 ? 100 : percent; }
  std::vector<std::string> played;  // every clip asked for, muted or not
  bool muted = false;
  int volume = 100;
};

// The scripted ads SDK: loads succeed at once while the placement's fill is on, and fail
// otherwise. `finish_rewarded` plays the callbacks of the video on screen from another thread
// and returns once they have been delivered.
class ScriptedAds : public AdsSdk {
 public:
  enum class Placement { Rewarded, Interstitial, Banner };
  void set_fill(Placement p, bool on);
  // The video on screen ends: rewarded (rewarded then closed callbacks) or skipped (closed only).
  // Returns false when no video is on screen.
  bool finish_rewarded(bool rewarded);
  std::function<void(const std::string&)> on_call;  // every call the game makes, for the trace

  void initialize(const std::string& app_id) override;
  void subscribe_rewarded(RewardedVideoListener* listener) override;
  void unsubscribe_rewarded(RewardedVideoListener* listener) override;
  void load_rewarded(const std::string& unit_id) override;
  bool rewarded_loaded() override;
  void show_rewarded() override;
  void create_banner(const std::string& unit_id) override;
  void load_banner() override;
  void create_interstitial(const std::string& unit_id) override;
  void load_interstitial() override;
  bool interstitial_loaded() override;
  void show_interstitial() override;

  bool rewarded_on_screen() const { return rewarded_showing_; }
  bool interstitial_on_screen() const { return interstitial_showing_; }
  bool banner_loaded() const { return banner_loaded_; }

 private:
  void called(const std::string& what) {
    if (on_call) on_call(what);
  }
  std::mutex mutex_;
  std::vector<RewardedVideoListener*> listeners_;
  bool fill_rewarded_ = false, fill_interstitial_ = false, fill_banner_ = false;
  bool rewarded_loaded_ = false, rewarded_showing_ = false;
  bool interstitial_created_ = false, interstitial_loaded_ = false, interstitial_showing_ = false;
  bool banner_created_ = false, banner_loaded_ = false;
};

// The scripted HTTP client: every fetch answers with the current scripted response, ready from
// the next poll on. By default: status 200 with the body `online_body`.
class ScriptedHttp : public HttpClient {
 public:
  explicit ScriptedHttp(std::string online_body) { respond(200, std::move(online_body)); }
  void respond(int status, std::string body);
  void offline();
  std::unique_ptr<HttpFetch> get(const std::string& url, int max_chars) override;
  int fetches() const { return fetches_; }

 private:
  HttpResult answer_;
  int fetches_ = 0;
};

// A probe page that passes the connectivity check of the built-in configuration: its marker
// first.
std::string default_online_body();

// Parts of a user's own that take the place of the headless ones (a test's recording store, the
// on-disk store, a probe that hangs, a log that only counts); null keeps the headless one.
struct ReplacedParts {
  SettingsStore* store = nullptr;
  Log* log = nullptr;
  HttpClient* http = nullptr;
};

// One whole set of headless parts, owned together: what the tests' harness, the benchmarks, the
// fuzz targets and the script driver run an application on. The parts are public, for the user
// to script them (queue dice, fill adverts, answer the probe) and to look at what they kept.
// The random source starts from seed 1 (`random.reseed` for another); the probe answers online
// with `online_body`.
struct HeadlessParts {
  explicit HeadlessParts(std::string online_body = default_online_body()) : http(std::move(online_body)) {}
  HeadlessParts(const HeadlessParts&) = delete;
  HeadlessParts& operator=(const HeadlessParts&) = delete;

  // What an application is given: these parts, with the replaced ones in their places.
  PlatformParts parts(const ReplacedParts& replaced = {}) {
    return {replaced.store ? *replaced.store : store, random, replaced.log ? *replaced.log : log,
            audio, ads, replaced.http ? *replaced.http : http};
  }

  CapturedLog log;
  MemoryStore store;
  ScriptedRandom random{1};
  SilentAudio audio;
  ScriptedAds ads;
  ScriptedHttp http;
};

}  // namespace souk
