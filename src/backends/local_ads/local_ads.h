// The local ad network that serves the window in place of a mobile ads SDK: a banner, an
// interstitial and a rewarded video of made-up products, which the window draws over the game
// (backends/sdl/ad_painter.h) and which take the presses they cover. Nothing here draws or needs
// a window: it is plain C++ with a thread of its own, and builds without SDL.
//
// Loads: every load succeeds after a short delay (0.5 to 1.5 s unless told otherwise). The
// network's own worker thread ends the delay and then calls `wake`, so that a window asleep
// between frames comes round to draw. The is-loaded questions answer at once. A placement holds
// one advert: loading again while one is loading or loaded changes nothing.
//
// Banner: once loaded it stays across the top of the screen (`ad_banner_strip`) for as long as
// the network lives; a banner loaded later replaces it when that one is ready.
//
// Showing: a shown advert is used up; showing again takes another load. One advert covers the
// screen at a time, and while it does, every press and the back key go to it (`close_pressed`).
// The interstitial stays until its close control is pressed. The rewarded video runs a
// countdown (5 s unless told otherwise); when it has run out the video is earned (the rewarded
// callback). Its close control is there all along: pressed before the end, the video is left
// unearned. Closing the video sends the closed callback, earned or not. Showing what has not
// loaded, or while another advert is up, does nothing but write a warning to the log.
//
// Threads: every operation may be called from any thread (the window calls them from the frame
// loop). Callbacks come only from the worker, in the order their causes happened, under the lock
// that subscribe and unsubscribe take: once `unsubscribe_rewarded` has returned, that listener is
// never called again. A listener may call the network from inside a callback, except to
// subscribe or unsubscribe. The destructor stops the worker; nothing is called after it.
//
// Where no thread can be started (a browser page without cross-origin isolation), the network
// runs without a worker: the frame loop calls `pump` each frame, and the callbacks and wakes come
// from there instead, in the same order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "screen/element.h"

namespace souk::sdl {

// The network's sense of time. `now` is called from several threads.
class AdClock {
 public:
  virtual ~AdClock() = default;
  virtual Micros now() const = 0;
};

// The monotonic real clock.
const AdClock& steady_ad_clock();

struct AdTiming {
  Micros shortest_load = 500'000;
  Micros longest_load = 1'500'000;
  Micros video_length = 5'000'000;
};

// What the network has on screen, for drawing.
struct AdView {
  enum class Cover { None, Interstitial, Rewarded };
  // Changes whenever the network's state changes (but not as the countdown runs).
  std::uint64_t version = 0;
  bool banner = false;
  // Which advert is up: every load takes the next number (from a start that the seed picks),
  // and the painter picks the product by it.
  int banner_advert = 0;
  Cover cover = Cover::None;
  int cover_advert = 0;
  Micros cover_age = 0;  // how long the covering advert has been up
  // The rewarded video: the share of it watched (0 to 1), the whole seconds left until the
  // reward (rounded up), and whether it has been earned.
  float watched = 0;
  int seconds_left = 0;
  bool earned = false;
};

// Where the adverts lie on a canvas of the given size (540 x 960 in the layouts).
inline constexpr float kAdBannerHeight = 56;
Rect ad_banner_strip(Vec2 canvas);
// The covering advert's close control, at the top right: a square of kAdCloseSide window points
// (CSS px in a browser) kAdCloseMargin points in from the corner, whatever the canvas's scale,
// so that a finger finds it on a phone held either way up. `canvas_per_point` is canvas
// pixels per window point (1 for a portrait window at the canvas's size); a value that is not
// positive counts as 1.
inline constexpr float kAdCloseSide = 56, kAdCloseMargin = 16;
Rect ad_close_control(Vec2 canvas, float canvas_per_point);

// Who ends the delays and delivers the callbacks.
enum class AdWorker { OwnThread, FrameLoop };

class LocalAdNetwork : public AdsSdk {
 public:
  // `wake` is called from the worker, with no lock held, after it changed what is on screen or
  // delivered callbacks; it must be safe to call from any thread.
  LocalAdNetwork(Log& log, std::function<void()> wake, AdTiming timing = {},
                 const AdClock& clock = steady_ad_clock(), std::uint32_t seed = 1,
                 AdWorker worker = AdWorker::OwnThread);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // AdsSdk. Unit ids and the app id are taken as given: every unit fills.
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

  // --- the window's side ---
  AdView view();
  // An advert covers the screen: presses and the back key are its own.
  bool covers_screen() const;
  // The rewarded video's countdown is running: frames should flow to animate it.
  bool needs_frames() const;
  // The person pressed the covering advert's close control (or the back key).
  void close_pressed();

  // Blocks until the worker has caught up with the clock: every delay and countdown that has
  // run out by the clock's now has ended, and every callback due so far has been delivered.
  // For clocks of one's own (tests), which move without the worker knowing.
  void settle();

  // --- without a worker (AdWorker::FrameLoop) ---
  // Does what the worker would have done by now: ends the delays and the countdown that have run
  // out and delivers the callbacks due.
  void pump();
  // How long until `pump` next has something to do (0: at once); nothing while nothing is due.
  std::optional<Micros> time_to_next_deadline() const;

 private:
  enum class Callback { Rewarded, Closed };
  // An advert in a placement, waiting to be shown.
  struct Stock {
    enum class State { Empty, Loading, Ready };
    State state = State::Empty;
    Micros ready_at = 0;
    int advert = 0;
  };
  struct Cover {
    AdView::Cover kind;
    int advert;
    Micros shown_at;
    bool earned;
  };

  // All under mutex_.
  void start_load(Stock& stock, Micros now);
  // Ends the delays and the countdown that have run out by `now`.
  void catch_up(Micros now);
  // Puts the placement's advert on screen.
  void take_stock(Stock& stock, AdView::Cover kind, const char* what, Micros now);
  std::optional<Micros> next_deadline() const;
  void changed() { ++version_; }
  void poke_worker();

  void run_worker();
  // One round of the worker's work; called with `lock` held, returns with it held.
  void work(std::unique_lock<std::mutex>& lock);
  void deliver(const std::vector<Callback>& calls);

  Log& log_;
  const std::function<void()> wake_;
  const AdTiming timing_;
  const AdClock& clock_;

  mutable std::mutex mutex_;
  std::condition_variable worker_cv_;
  std::condition_variable settled_cv_;
  std::mt19937 random_;
  int next_advert_ = 0;
  bool banner_created_ = false;
  bool interstitial_created_ = false;
  Stock rewarded_, interstitial_, banner_;
  std::optional<int> banner_on_screen_;
  std::optional<Cover> cover_;
  std::vector<Callback> outbox_;
  std::uint64_t version_ = 0;
  bool poked_ = false;
  bool stopping_ = false;
  std::uint64_t settle_asked_ = 0;
  std::uint64_t settle_done_ = 0;

  // Held while callbacks are delivered and while listeners come and go.
  std::mutex listeners_mutex_;
  std::vector<RewardedVideoListener*> listeners_;

  const AdWorker worker_kind_;
  std::thread worker_;  // last: it starts once everything above is ready
};

}  // namespace souk::sdl
