#include "backends/local_ads/local_ads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace souk::sdl {
namespace {

// Time that moves only when the test says so.
class ManualClock : public AdClock {
 public:
  Micros now() const override { return now_.load(); }
  void advance(Micros by) { now_ += by; }

 private:
  std::atomic<Micros> now_{1'000'000};
};

class LinesLog : public Log {
 public:
  void write(LogLevel, std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// Records each callback with the thread it came on.
class RecordingListener : public RewardedVideoListener {
 public:
  void on_rewarded() override { add("rewarded"); }
  void on_closed() override { add("closed"); }
  std::vector<std::string> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::thread::id> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  void add(const char* what) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(what);
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> threads_;
};

constexpr Micros kLoad = 500'000;
constexpr Micros kVideo = 5'000'000;

// Every behaviour holds the same with the network's own worker thread and with the frame loop
// doing its work (the browser page, which has no threads).
class LocalAdsTest : public ::testing::TestWithParam<AdWorker> {
 protected:
  LocalAdsTest() { ads.subscribe_rewarded(&listener); }
  ~LocalAdsTest() override { ads.unsubscribe_rewarded(&listener); }

  void pass(Micros t) {
    clock.advance(t);
    ads.settle();
  }
  void load_rewarded_video() {
    ads.load_rewarded("unit");
    pass(kLoad);
    ASSERT_TRUE(ads.rewarded_loaded());
  }

  ManualClock clock;
  LinesLog log;
  std::atomic<int> wakes{0};
  LocalAdNetwork ads{log, [this] { ++wakes; }, AdTiming{kLoad, kLoad, kVideo}, clock, 1, GetParam()};
  RecordingListener listener;
};

struct Placement {
  const char* name;
  std::function<void(LocalAdNetwork&)> load;
  std::function<bool(LocalAdNetwork&)> loaded;
};

TEST_P(LocalAdsTest, EachPlacementLoadsAfterItsDelayAndTheWorkerWakesTheWindow) {
  const std::vector<Placement> placements = {
      {"rewarded", [](LocalAdNetwork& a) { a.load_rewarded("r"); },
       [](LocalAdNetwork& a) { return a.rewarded_loaded(); }},
      {"interstitial",
       [](LocalAdNetwork& a) {
         a.create_interstitial("i");
         a.load_interstitial();
       },
       [](LocalAdNetwork& a) { return a.interstitial_loaded(); }},
      {"banner",
       [](LocalAdNetwork& a) {
         a.create_banner("b");
         a.load_banner();
       },
       [](LocalAdNetwork& a) { return a.view().banner; }},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    p.load(ads);
    pass(kLoad - 1);
    EXPECT_FALSE(p.loaded(ads));
    const int wakes_before = wakes.load();
    pass(1);
    // The worker finished the load by itself, before anyone asked.
    EXPECT_GT(wakes.load(), wakes_before);
    EXPECT_TRUE(p.loaded(ads));
  }
  EXPECT_TRUE(log.lines.empty());
}

// The close control of a covering advert keeps its size on the screen: 56 window points (CSS px)
// square, 16 in from the top right corner of the canvas, whatever the canvas's scale.
TEST(LocalAdsPlacesTest, TheCloseControlKeepsItsSizeOnTheScreen) {
  const struct {
    const char* what;
    Vec2 canvas;
    float canvas_per_point;
    Rect expected;
  } cases[] = {
      {"at the canvas's own size", {540, 960}, 1, {540 - 72, 16, 56, 56}},
      {"a phone held sideways", {1800, 800}, 1800.0f / 844, {1800 - 72 * 1800.0f / 844, 16 * 1800.0f / 844, 56 * 1800.0f / 844, 56 * 1800.0f / 844}},
      {"drawn larger than the canvas", {1600, 900}, 0.5f, {1600 - 36, 8, 28, 28}},
      {"no measure", {540, 960}, 0, {540 - 72, 16, 56, 56}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect r = ad_close_control(c.canvas, c.canvas_per_point);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.w, c.expected.w);
    EXPECT_FLOAT_EQ(r.h, c.expected.h);
    const float points = c.canvas_per_point > 0 ? r.w / c.canvas_per_point : r.w;
    EXPECT_GE(points, 44) << "a finger's size on the screen";
  }
}

TEST(LocalAdsDelayTest, ALoadEndsWithinTheGivenRangeOfDelays) {
  ManualClock clock;
  LinesLog log;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    LocalAdNetwork ads(log, {}, AdTiming{500'000, 1'500'000, kVideo}, clock, seed);
    ads.load_rewarded("r");
    clock.advance(499'999);
    EXPECT_FALSE(ads.rewarded_loaded()) << "seed " << seed;
    clock.advance(1'000'001);
    EXPECT_TRUE(ads.rewarded_loaded()) << "seed " << seed;
  }
}

TEST_P(LocalAdsTest, AVideoWatchedToItsEndEarnsThenClosesFromTheNetworksThread) {
  load_rewarded_video();
  ads.show_rewarded();
  EXPECT_FALSE(ads.rewarded_loaded());  // used up by the showing
  EXPECT_TRUE(ads.covers_screen());
  EXPECT_TRUE(ads.needs_frames());

  pass(kVideo - 1);
  EXPECT_TRUE(listener.calls().empty());
  const AdView running = ads.view();
  EXPECT_EQ(running.seconds_left, 1);
  EXPECT_FALSE(running.earned);
  EXPECT_GT(running.watched, 0.99f);

  const int wakes_before = wakes.load();
  pass(1);
  EXPECT_EQ(listener.calls(), std::vector<std::string>{"rewarded"});
  EXPECT_GT(wakes.load(), wakes_before);
  EXPECT_FALSE(ads.needs_frames());
  EXPECT_TRUE(ads.covers_screen());  // until the person closes it
  EXPECT_TRUE(ads.view().earned);

  ads.close_pressed();
  ads.settle();
  EXPECT_EQ(listener.calls(), (std::vector<std::string>{"rewarded", "closed"}));
  for (std::thread::id t : listener.threads()) {
    if (GetParam() == AdWorker::OwnThread)
      EXPECT_NE(t, std::this_thread::get_id());
    else
      EXPECT_EQ(t, std::this_thread::get_id());
  }
  EXPECT_FALSE(ads.covers_screen());
  EXPECT_TRUE(log.lines.empty());
}

TEST_P(LocalAdsTest, AVideoClosedEarlyOnlyCloses) {
  load_rewarded_video();
  ads.show_rewarded();
  pass(kVideo / 2);
  ads.close_pressed();
  ads.settle();
  EXPECT_EQ(listener.calls(), std::vector<std::string>{"closed"});
  EXPECT_FALSE(ads.covers_screen());
  pass(2 * kVideo);
  EXPECT_EQ(listener.calls(), std::vector<std::string>{"closed"});
}

TEST_P(LocalAdsTest, ACloseAtTheVeryEndStillEarnsBeforeItCloses) {
  load_rewarded_video();
  ads.show_rewarded();
  clock.advance(kVideo);  // the worker has not been told yet
  ads.close_pressed();
  ads.settle();
  EXPECT_EQ(listener.calls(), (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_P(LocalAdsTest, ShowingWhatHasNotLoadedDoesNothingButWarn) {
  ads.show_rewarded();
  ads.create_interstitial("i");
  ads.show_interstitial();
  ads.settle();
  EXPECT_FALSE(ads.covers_screen());
  EXPECT_TRUE(listener.calls().empty());
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_P(LocalAdsTest, AnInterstitialIsShownAtMostOncePerLoad) {
  ads.create_interstitial("i");
  ads.load_interstitial();
  pass(kLoad);
  ads.show_interstitial();
  EXPECT_TRUE(ads.covers_screen());
  EXPECT_FALSE(ads.interstitial_loaded());
  EXPECT_EQ(ads.view().cover, AdView::Cover::Interstitial);
  EXPECT_FALSE(ads.needs_frames());  // nothing moves on it
  ads.close_pressed();
  EXPECT_FALSE(ads.covers_screen());

  ads.show_interstitial();
  EXPECT_FALSE(ads.covers_screen());
  EXPECT_EQ(log.lines.size(), 1u);

  ads.load_interstitial();
  pass(kLoad);
  ads.show_interstitial();
  EXPECT_TRUE(ads.covers_screen());
  ads.close_pressed();
  ads.settle();
  EXPECT_TRUE(listener.calls().empty());  // the rewarded video's listeners hear nothing of it
}

TEST_P(LocalAdsTest, OnlyOneAdvertCoversTheScreenAtATime) {
  load_rewarded_video();
  ads.create_interstitial("i");
  ads.load_interstitial();
  pass(kLoad);
  ads.show_rewarded();
  ads.show_interstitial();
  EXPECT_EQ(ads.view().cover, AdView::Cover::Rewarded);
  EXPECT_TRUE(ads.interstitial_loaded());  // kept for later
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_P(LocalAdsTest, ANewBannerTakesTheOldOnesPlaceOnlyOnceItHasLoaded) {
  ads.create_banner("b");
  ads.load_banner();
  pass(kLoad);
  const AdView first = ads.view();
  ASSERT_TRUE(first.banner);

  ads.create_banner("b");
  ads.load_banner();
  pass(kLoad - 1);
  const AdView between = ads.view();
  EXPECT_TRUE(between.banner);
  EXPECT_EQ(between.banner_advert, first.banner_advert);
  pass(1);
  const AdView second = ads.view();
  EXPECT_TRUE(second.banner);
  EXPECT_NE(second.banner_advert, first.banner_advert);
}

TEST_P(LocalAdsTest, TheNextVideoLoadsWhileOneIsOnScreen) {
  load_rewarded_video();
  ads.show_rewarded();
  ads.load_rewarded("unit");
  pass(kLoad);
  EXPECT_TRUE(ads.rewarded_loaded());
  EXPECT_TRUE(ads.covers_screen());
}

// A listener that notices being called after it was unsubscribed.
class GuardedListener : public RewardedVideoListener {
 public:
  void on_rewarded() override { called(); }
  void on_closed() override { called(); }
  std::atomic<bool> unsubscribed{false};
  std::atomic<int> late_calls{0};

 private:
  void called() {
    // Stay a moment inside the callback, so that unsubscribing often meets a delivery.
    for (int i = 0; i < 20; ++i) std::this_thread::yield();
    if (unsubscribed.load()) ++late_calls;
  }
};

INSTANTIATE_TEST_SUITE_P(Workers, LocalAdsTest,
                         ::testing::Values(AdWorker::OwnThread, AdWorker::FrameLoop),
                         [](const ::testing::TestParamInfo<AdWorker>& info) {
                           return info.param == AdWorker::OwnThread ? "OwnThread" : "FrameLoop";
                         });

TEST(LocalAdsFrameLoopTest, NothingHappensBetweenPumpsAndTheNextDeadlineIsKnown) {
  ManualClock clock;
  LinesLog log;
  RecordingListener listener;
  int wakes = 0;
  LocalAdNetwork ads(log, [&wakes] { ++wakes; }, AdTiming{kLoad, kLoad, kVideo}, clock, 1,
                     AdWorker::FrameLoop);
  ads.subscribe_rewarded(&listener);
  EXPECT_EQ(ads.time_to_next_deadline(), std::nullopt);

  ads.load_rewarded("r");
  ads.pump();
  EXPECT_EQ(ads.time_to_next_deadline(), kLoad);
  clock.advance(kLoad - 100);
  EXPECT_EQ(ads.time_to_next_deadline(), 100);
  clock.advance(100);
  EXPECT_EQ(ads.time_to_next_deadline(), 0);
  EXPECT_EQ(wakes, 0);
  ads.pump();
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(ads.rewarded_loaded());

  ads.show_rewarded();
  ads.pump();
  EXPECT_EQ(ads.time_to_next_deadline(), kVideo);
  clock.advance(2 * kVideo);
  // Run out, but undelivered until the frame loop comes round.
  EXPECT_TRUE(listener.calls().empty());
  ads.pump();
  EXPECT_EQ(listener.calls(), std::vector<std::string>{"rewarded"});
  EXPECT_EQ(ads.time_to_next_deadline(), std::nullopt);
  ads.unsubscribe_rewarded(&listener);
}

TEST(LocalAdsUnsubscribeTest, NoListenerIsCalledOnceUnsubscribeHasReturned) {
  LinesLog log;
  // Loads and videos take no time, so every showing sends its callbacks at once.
  LocalAdNetwork ads(log, {}, AdTiming{0, 0, 0});
  std::vector<std::unique_ptr<GuardedListener>> listeners;
  for (int round = 0; round < 1000; ++round) {
    GuardedListener& listener = *listeners.emplace_back(std::make_unique<GuardedListener>());
    ads.subscribe_rewarded(&listener);
    ads.load_rewarded("r");
    ASSERT_TRUE(ads.rewarded_loaded());
    ads.show_rewarded();
    ads.close_pressed();  // rewarded and closed are on their way
    ads.unsubscribe_rewarded(&listener);
    listener.unsubscribed = true;
  }
  ads.settle();
  int late = 0;
  for (const auto& listener : listeners) late += listener->late_calls.load();
  EXPECT_EQ(late, 0);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace souk::sdl
