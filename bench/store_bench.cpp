// A save and a load of a whole match on the on-disk store, each against the bare SQLite floor
// of the same work in the same run: the same keys and values through one prepared statement,
// in one transaction, on a file with the same schema, journal and synchronous mode.
//
// BM_FramesDuringLockedSave: "Save and Exit" while another connection holds the file's write
// lock; the frames of the game go on while the store waits, and the worst of them (from the
// press until the main menu is up, the lock let go half a second in) is set against the median.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_app.h"
#include "floors.h"
#include "backends/sqlite/sqlite_store.h"
#include "match/match_record.h"

namespace souk::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpRotations = 4;  // a match with owners, as a person would save it

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "souk-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An in-memory store that keeps the keys read since `reads.clear()` and the last group written.
class RecordingStore : public MemoryStore {
 public:
  std::int32_t get_int(std::string_view key, std::int32_t fallback) override {
    reads.emplace_back(key);
    return MemoryStore::get_int(key, fallback);
  }
  std::optional<StoreValue> find(std::string_view key) override {  // the story's text
    reads.emplace_back(key);
    return MemoryStore::find(key);
  }
  bool write_group(const std::vector<StoreWrite>& writes) override {
    last_group = writes;
    return MemoryStore::write_group(writes);
  }
  std::vector<std::string> reads;
  std::vector<StoreWrite> last_group;
};

bool reach_mid_game(BenchApp& b) {
  if (!b.start_match()) return false;
  for (int i = 0; i < kWarmUpRotations; ++i) {
    b.scene()->Pass_the_turn();
    if (!b.run_until_human_turn()) return false;
  }
  b.settle();
  return true;
}

// What one save writes and one load reads, taken from the game itself on an in-memory store.
struct MatchKeys {
  std::vector<StoreWrite> writes;
  std::vector<std::string> reads;
};

bool capture_match_keys(MatchKeys& out) {
  RecordingStore store;
  BenchApp b(&store);
  if (!reach_mid_game(b)) return false;
  b.scene()->save_current_state();
  store.reads.clear();
  b.scene()->load_current_state();
  out.writes = store.last_group;
  out.reads = store.reads;
  return !out.writes.empty() && !out.reads.empty();
}

// The on-disk store in a temporary directory, with a mid-game match on the game screen.
struct DiskMatch {
  TempDir dir;
  CapturedLog store_log;  // outlives the store
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<BenchApp> app;
  bool answer_at_once = false;  // each group written before submit_group returns

  bool open() {
    if (dir.path().empty()) return false;
    SqliteStore::Options options;
    options.write_wait = std::chrono::milliseconds(60000);  // the lock is let go long before
    options.answer_at_once = answer_at_once;
    store = SqliteStore::open(dir.path(), store_log, options).store;
    if (!store) return false;
    app = std::make_unique<BenchApp>(store.get());
    return reach_mid_game(*app);
  }
  bool quiet() const { return store_log.lines().empty() && app->log.lines().empty(); }
};

void BM_SaveMatch(benchmark::State& state) {
  DiskMatch m;
  if (!m.open()) return state.SkipWithError("no on-disk store with a match");
  Scene& scene = *m.app->scene();
  for (auto _ : state) {
    ++m.app->game().Oil;  // every save changes a value, as a real one does
    scene.save_current_state();
  }
  if (!m.quiet()) state.SkipWithError("the store logged a failure");
}
BENCHMARK(BM_SaveMatch);

void BM_LoadMatch(benchmark::State& state) {
  DiskMatch m;
  if (!m.open()) return state.SkipWithError("no on-disk store with a match");
  Scene& scene = *m.app->scene();
  scene.save_current_state();
  for (auto _ : state) {
    scene.load_current_state();
    // The glides the load started end before the next load, as they would on a screen that
    // runs its frames; left running, the next load's moves would pay for stopping them.
    state.PauseTiming();
    m.app->settle();
    state.ResumeTiming();
  }
  if (!m.quiet()) state.SkipWithError("the store logged a failure");
}
BENCHMARK(BM_LoadMatch);

// The match kept at the end of a rotation (`keep_as_play_goes_on`) on the on-disk store. With
// the writer thread, as the window runs it: what the frame loop pays, the match's keys built and
// handed over (the worker's write is waited for untimed, between iterations). Answered at once:
// the whole write, until the store has kept it.
void BM_KeepAtRotationEnd(benchmark::State& state) {
  DiskMatch m;
  m.answer_at_once = state.range(0) == 1;
  if (!m.open()) return state.SkipWithError("no on-disk store with a match");
  Scene& scene = *m.app->scene();
  std::int32_t fence = 0;
  for (auto _ : state) {
    ++m.app->game().Oil;
    scene.keep_as_play_goes_on();
    if (m.answer_at_once) continue;
    state.PauseTiming();
    m.store->set_int("bench_fence", ++fence);  // queued behind the match: kept once it is
    m.app->frames(1);                           // the game hears the answer
    state.ResumeTiming();
  }
  if (m.store->get_int("Oil", -1) != m.app->game().Oil) state.SkipWithError("the match was not kept");
  if (!m.quiet()) state.SkipWithError("the store logged a failure");
}
BENCHMARK(BM_KeepAtRotationEnd)->ArgName("answered_at_once")->Arg(0)->Arg(1);

// The story's text of a match of `state.range(0)` rotations, as each save writes it: six seats
// a rotation, each rolling, moving and buying or paying rent now and then (a played match tells
// about 20 events a rotation).
void BM_EncodeStory(benchmark::State& state) {
  MatchRecord record;
  for (std::int64_t r = 0; r < state.range(0); ++r) {
    for (int s = 0; s < kSeats; ++s) {
      const int face = 1 + static_cast<int>((r + s) % 6), to = static_cast<int>((r * 7 + s * 3) % kSquares);
      record.events.insert(record.events.end(), {TurnBegan{s}, Rolled{s, face}, Moved{s, 0, to}});
      if ((r + s) % 2 == 0) record.events.push_back(Bought{s, to, 120});
    }
  }
  std::size_t bytes = 0;
  for (auto _ : state) bytes = encode_match_record(record).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeStory)->Arg(100)->Arg(500);

// Another connection that takes the file's write lock and holds it until let go, as a second
// program writing the same file would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& file) {
    ok_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  }
  ~LockHolder() {
    let_go();
    sqlite3_close_v2(db_);
  }
  bool take() { return ok_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  void let_go() {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

void BM_FramesDuringLockedSave(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr Micros kDisplayFrame = 16667;  // a 60 Hz display
  constexpr int kLockedFrames = 30;        // half a second of frames before the lock goes
  constexpr int kMostFrames = 2000;
  DiskMatch m;
  if (!m.open()) return state.SkipWithError("no on-disk store with a match");
  LockHolder other(m.store->path());
  std::vector<double> frame_us, worst_us, menu_load_us;
  for (auto _ : state) {
    if (!m.app->scene() && !m.app->start_match()) return state.SkipWithError("no game screen");
    ++m.app->game().Oil;
    if (!other.take()) return state.SkipWithError("the other connection could not lock the file");
    m.app->app().run_frame(kDisplayFrame, FrameInput{.back = true});  // the back key: the dialog
    FrameInput save;
    save.presses = {"btn_saveexit"};
    double worst = 0;
    for (int f = 0; f < kMostFrames && m.app->app().current_screen() == kGameScreen; ++f) {
      if (f == kLockedFrames) other.let_go();
      const auto start = Clock::now();
      m.app->app().run_frame(kDisplayFrame, f == 0 ? save : FrameInput{});
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      // The last frame builds the main menu's screen from its layout: a screen load, not the
      // store; it is counted apart.
      if (m.app->app().current_screen() == kGameScreen) {
        frame_us.push_back(us);
        worst = std::max(worst, us);
      } else {
        menu_load_us.push_back(us);
      }
      // Paced as the display paces the window's frames: the store's wait is real time.
      std::this_thread::sleep_until(start + std::chrono::microseconds(kDisplayFrame));
    }
    other.let_go();
    worst_us.push_back(worst);
    if (m.app->app().current_screen() != kMainMenuScreen)
      return state.SkipWithError("the save did not end on the main menu");
    if (m.store->get_int("is_saved", 0) != 1) return state.SkipWithError("the match was not saved");
    m.app->frames(1);
  }
  if (frame_us.empty()) return;
  std::sort(frame_us.begin(), frame_us.end());
  std::sort(worst_us.begin(), worst_us.end());
  const double median = frame_us[frame_us.size() / 2];
  const double worst = worst_us[worst_us.size() / 2];  // the median save's worst frame
  state.counters["median_frame_us"] = median;
  state.counters["worst_frame_us"] = worst;
  state.counters["x_median"] = median > 0 ? worst / median : 0;
  state.counters["frames"] = static_cast<double>(frame_us.size());
  std::sort(menu_load_us.begin(), menu_load_us.end());
  if (!menu_load_us.empty()) state.counters["menu_load_us"] = menu_load_us[menu_load_us.size() / 2];
  if (!m.quiet()) state.SkipWithError("the store or the game logged a failure");
}
BENCHMARK(BM_FramesDuringLockedSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- the bare SQLite floor ---

// A database file set up as the store sets up its own, with the statements the floor needs.
class BareDatabase {
 public:
  explicit BareDatabase(const std::string& dir) {
    const std::string path = dir + "/bare.sqlite3";
    ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK &&
          exec("PRAGMA journal_mode = WAL") && exec("PRAGMA synchronous = NORMAL") &&
          exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID") &&
          prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                  &upsert) &&
          prepare("SELECT value FROM kv WHERE key = ?1", &select) &&
          prepare("BEGIN IMMEDIATE", &begin_write) && prepare("BEGIN", &begin_read) &&
          prepare("COMMIT", &commit);
  }
  ~BareDatabase() {
    for (sqlite3_stmt* s : {upsert, select, begin_write, begin_read, commit}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
  }
  BareDatabase(const BareDatabase&) = delete;
  BareDatabase& operator=(const BareDatabase&) = delete;

  bool ok() const { return ok_; }

  static bool step_done(sqlite3_stmt* s) {
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
  }

  // One transaction of every write, as a save is.
  bool write(const std::vector<StoreWrite>& writes) {
    if (!step_done(begin_write)) return false;
    for (const StoreWrite& w : writes) {
      sqlite3_bind_text(upsert, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
      if (const auto* number = std::get_if<std::int32_t>(&w.value))
        sqlite3_bind_int64(upsert, 2, *number);
      else
        sqlite3_bind_text(upsert, 2, std::get<std::string>(w.value).data(),
                          static_cast<int>(std::get<std::string>(w.value).size()), SQLITE_STATIC);
      if (!step_done(upsert)) return false;
    }
    return step_done(commit);
  }

  // Every key read once, their sum returned; in one read transaction when `one_transaction`.
  std::int64_t read(const std::vector<std::string>& keys, bool one_transaction) {
    if (one_transaction) step_done(begin_read);
    std::int64_t sum = 0;
    for (const std::string& key : keys) {
      sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(select) == SQLITE_ROW) sum += sqlite3_column_int64(select, 0);
      sqlite3_reset(select);
    }
    if (one_transaction) step_done(commit);
    return sum;
  }

  sqlite3_stmt *upsert = nullptr, *select = nullptr, *begin_write = nullptr, *begin_read = nullptr,
               *commit = nullptr;

 private:
  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool prepare(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

// The position of "Oil" among the writes: the floor changes it on every save, as the game does.
std::int32_t* oil_value(std::vector<StoreWrite>& writes) {
  for (StoreWrite& w : writes)
    if (w.key == "Oil") return std::get_if<std::int32_t>(&w.value);
  return nullptr;
}

void BM_SaveFloor(benchmark::State& state) {
  MatchKeys keys;
  if (!capture_match_keys(keys)) return state.SkipWithError("the game's save could not be captured");
  TempDir dir;
  BareDatabase db(dir.path());
  std::int32_t* oil = oil_value(keys.writes);
  if (!db.ok() || !oil) return state.SkipWithError("no bare database");
  for (auto _ : state) {
    ++*oil;
    if (!db.write(keys.writes)) {
      state.SkipWithError("a bare write failed");
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(keys.writes.size());
}
BENCHMARK(BM_SaveFloor);

void load_floor(benchmark::State& state, bool one_transaction) {
  MatchKeys keys;
  if (!capture_match_keys(keys)) return state.SkipWithError("the game's load could not be captured");
  TempDir dir;
  BareDatabase db(dir.path());
  if (!db.ok() || !db.write(keys.writes)) return state.SkipWithError("no bare database");
  for (auto _ : state) benchmark::DoNotOptimize(db.read(keys.reads, one_transaction));
  state.counters["keys"] = static_cast<double>(keys.reads.size());
}

// The same reads, each in a transaction of its own, as the store's get_int runs them.
void BM_LoadFloorPerRead(benchmark::State& state) { load_floor(state, false); }
BENCHMARK(BM_LoadFloorPerRead);
// The same reads in one read transaction: the least a load can cost.
void BM_LoadFloor(benchmark::State& state) { load_floor(state, true); }
BENCHMARK(BM_LoadFloor);

[[maybe_unused]] const bool registered = register_floor("BM_SaveMatch", "BM_SaveFloor", 1.2) &&
                                         register_floor("BM_LoadMatch", "BM_LoadFloor", 1.5) &&
                                         register_floor("BM_LoadMatch", "BM_LoadFloorPerRead");

}  // namespace

}  // namespace souk::bench
