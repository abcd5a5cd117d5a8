/*
 * Simulates an advert provider as a state machine driven by a clock. Operations that depend on
 * time lock mutex_, read the clock and run catch_up before acting, so their answers do not hang on
 * when the worker last ran. Reward and close events queue in outbox_; a round of work, run by the
 * worker thread or by pump, takes them out and calls the listeners with mutex_ released. A
 * listener may take mutex_ while listeners_mutex_ is held, so code holding mutex_ must not take
 * listeners_mutex_.
 */
#include "backends/local_ads/local_ads.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace souk::sdl {

namespace {

class SteadyAdClock : public AdClock {
 public:
  Micros now() const override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  }
};

}  // namespace

const AdClock& steady_ad_clock() {
  static const SteadyAdClock clock;
  return clock;
}

Rect ad_banner_strip(Vec2 canvas) { return Rect{0, 0, canvas.x, kAdBannerHeight}; }

Rect ad_close_control(Vec2 canvas, float canvas_per_point) {
  // Zero, a negative value and NaN all fail this comparison and fall back to 1. On a canvas 540
  // wide, a scale of 1 puts the left edge at 540 - 16 - 56 = 468; a scale of 2 puts it at 540 - 32
  // - 112 = 396.
  const float k = canvas_per_point > 0 ? canvas_per_point : 1;
  const float side = kAdCloseSide * k, margin = kAdCloseMargin * k;
  return Rect{canvas.x - margin - side, margin, side, side};
}

LocalAdNetwork::LocalAdNetwork(Log& log, std::function<void()> wake, AdTiming timing,
                               const AdClock& clock, std::uint32_t seed, AdWorker worker)
    : log_(log),
      wake_(std::move(wake)),
      timing_(timing),
      clock_(clock),
      random_(seed),
      next_advert_(static_cast<int>(random_() % 1000)),
      worker_kind_(worker) {
  // Started in the body, when the members that run_worker reads have been initialised.
  if (worker_kind_ == AdWorker::OwnThread) worker_ = std::thread([this] { run_worker(); });
}

LocalAdNetwork::~LocalAdNetwork() {
  {
    // The flag is set under the lock so that a waiter between testing its condition and sleeping
    // cannot miss it. The lock must be released before the join, because the worker needs it to
    // finish its round.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  worker_cv_.notify_all();
  settled_cv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// --- the SDK's operations ---

void LocalAdNetwork::initialize(const std::string&) {}

void LocalAdNetwork::subscribe_rewarded(RewardedVideoListener* listener) {
  std::lock_guard lock(listeners_mutex_);
  // A listener subscribed twice is kept once, so it hears each callback once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void LocalAdNetwork::unsubscribe_rewarded(RewardedVideoListener* listener) {
  // Waits for a delivery in progress: once this returns, the listener is out of every later one.
  std::lock_guard lock(listeners_mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void LocalAdNetwork::load_rewarded(const std::string&) {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.now();
  catch_up(now);
  start_load(rewarded_, now);
}

bool LocalAdNetwork::rewarded_loaded() {
  std::lock_guard lock(mutex_);
  catch_up(clock_.now());
  return rewarded_.state == Stock::State::Ready;
}

void LocalAdNetwork::show_rewarded() {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.now();
  catch_up(now);
  take_stock(rewarded_, AdView::Cover::Rewarded, "rewarded video", now);
}

void LocalAdNetwork::create_banner(const std::string&) {
  std::lock_guard lock(mutex_);
  banner_created_ = true;
}

void LocalAdNetwork::load_banner() {
  std::lock_guard lock(mutex_);
  if (!banner_created_) {
    log_.warning("ads: banner loaded before it was created");
    return;
  }
  const Micros now = clock_.now();
  // Moves a banner whose delay has run out onto the screen first, which empties the placement;
  // otherwise start_load would ignore this request.
  catch_up(now);
  start_load(banner_, now);
}

void LocalAdNetwork::create_interstitial(const std::string&) {
  std::lock_guard lock(mutex_);
  interstitial_created_ = true;
}

void LocalAdNetwork::load_interstitial() {
  std::lock_guard lock(mutex_);
  if (!interstitial_created_) {
    log_.warning("ads: interstitial loaded before it was created");
    return;
  }
  const Micros now = clock_.now();
  catch_up(now);
  start_load(interstitial_, now);
}

bool LocalAdNetwork::interstitial_loaded() {
  std::lock_guard lock(mutex_);
  catch_up(clock_.now());
  return interstitial_.state == Stock::State::Ready;
}

void LocalAdNetwork::show_interstitial() {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.now();
  catch_up(now);
  take_stock(interstitial_, AdView::Cover::Interstitial, "interstitial", now);
}

// --- the window's side ---

AdView LocalAdNetwork::view() {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.now();
  catch_up(now);
  AdView v;
  v.version = version_;
  v.banner = banner_on_screen_.has_value();
  v.banner_advert = banner_on_screen_.value_or(0);
  if (!cover_) return v;
  v.cover = cover_->kind;
  v.cover_advert = cover_->advert;
  v.cover_age = std::max<Micros>(0, now - cover_->shown_at);
  if (v.cover == AdView::Cover::Rewarded) {
    v.earned = cover_->earned;
    const Micros length = timing_.video_length;
    // A length of zero or less must not reach the division below.
    if (v.earned || length <= 0) {
      v.watched = 1;
    } else {
      v.watched = std::min(1.0f, static_cast<float>(v.cover_age) / static_cast<float>(length));
      // Adding 999,999 before dividing rounds up: with 5,000,000 to run and an age of 1,200,000,
      // 4,799,999 / 1,000,000 gives 4. An unearned video therefore shows at least 1.
      v.seconds_left = static_cast<int>((length - v.cover_age + 999'999) / 1'000'000);
    }
  }
  return v;
}

bool LocalAdNetwork::covers_screen() const {
  std::lock_guard lock(mutex_);
  return cover_.has_value();
}

bool LocalAdNetwork::needs_frames() const {
  std::lock_guard lock(mutex_);
  return cover_ && cover_->kind == AdView::Cover::Rewarded && !cover_->earned;
}

void LocalAdNetwork::close_pressed() {
  std::lock_guard lock(mutex_);
  // A countdown that has just run out earns its reward before the close counts.
  catch_up(clock_.now());
  if (!cover_) return;
  if (cover_->kind == AdView::Cover::Rewarded) {
    outbox_.push_back(Callback::Closed);
    poke_worker();
  }
  cover_.reset();
  changed();
}

void LocalAdNetwork::settle() {
  if (worker_kind_ == AdWorker::FrameLoop) {
    pump();
    return;
  }
  std::unique_lock lock(mutex_);
  // The ticket makes the wait outlast a round already under way. If that round began with
  // settle_asked_ at 4, it ends with settle_done_ at 4, and ticket 5 waits for the next one. The
  // worker must not call this from a callback, as it would wait for itself.
  const std::uint64_t ticket = ++settle_asked_;
  poke_worker();
  settled_cv_.wait(lock, [&] { return settle_done_ >= ticket || stopping_; });
}

// --- state, under mutex_ ---

void LocalAdNetwork::start_load(Stock& stock, Micros now) {
  if (stock.state != Stock::State::Empty) return;
  // The distribution needs its upper bound to be no less than its lower one; a longest_load below
  // shortest_load gives a fixed delay of shortest_load.
  std::uniform_int_distribution<Micros> delay(
      timing_.shortest_load, std::max(timing_.shortest_load, timing_.longest_load));
  stock.state = Stock::State::Loading;
  stock.ready_at = now + delay(random_);
  stock.advert = next_advert_++;
  poke_worker();  // a new deadline
}

// Needs mutex_ held. It only changes state and queues callbacks; delivery is left to work. Calling
// it again with the same time changes nothing more.
void LocalAdNetwork::catch_up(Micros now) {
  for (Stock* stock : {&rewarded_, &interstitial_, &banner_}) {
    if (stock->state == Stock::State::Loading && now >= stock->ready_at) {
      stock->state = Stock::State::Ready;
      changed();
    }
  }
  // The SDK shows a banner as soon as it has loaded.
  if (banner_.state == Stock::State::Ready) {
    banner_on_screen_ = banner_.advert;
    // Emptying the placement lets the next banner load while this one stays up.
    banner_ = Stock{};
  }
  if (cover_ && cover_->kind == AdView::Cover::Rewarded && !cover_->earned &&
      now >= cover_->shown_at + timing_.video_length) {
    // Once set, this keeps the same video from queuing a second reward.
    cover_->earned = true;
    outbox_.push_back(Callback::Rewarded);
    changed();
    poke_worker();
  }
}

// A refused show leaves the stock as it was, so a loaded advert can still be shown later. The log
// is written with mutex_ held, so it must not call back into the network.
void LocalAdNetwork::take_stock(Stock& stock, AdView::Cover kind, const char* what, Micros now) {
  if (cover_) {
    log_.warning(std::string("ads: ") + what + " shown while another advert is on screen");
    return;
  }
  if (stock.state != Stock::State::Ready) {
    log_.warning(std::string("ads: ") + what + " shown before one has loaded");
    return;
  }
  cover_ = Cover{kind, stock.advert, now, false};
  stock = Stock{};
  changed();
  if (kind == AdView::Cover::Rewarded) poke_worker();  // the countdown's end is a deadline
}

std::optional<Micros> LocalAdNetwork::next_deadline() const {
  std::optional<Micros> next;
  const auto consider = [&next](Micros t) {
    if (!next || t < *next) next = t;
  };
  for (const Stock* stock : {&rewarded_, &interstitial_, &banner_})
    if (stock->state == Stock::State::Loading) consider(stock->ready_at);
  if (cover_ && cover_->kind == AdView::Cover::Rewarded && !cover_->earned)
    consider(cover_->shown_at + timing_.video_length);
  return next;
}

void LocalAdNetwork::poke_worker() {
  // The flag outlives the notification, so a poke made while the worker is busy delivering still
  // leads to another round.
  poked_ = true;
  worker_cv_.notify_one();
}

// --- the worker ---

void LocalAdNetwork::work(std::unique_lock<std::mutex>& lock) {
  const std::uint64_t asked = settle_asked_;
  const std::uint64_t version_before = version_;
  // Cleared before the lock can be released, so that pokes from listeners during delivery survive
  // to the next round.
  poked_ = false;
  catch_up(clock_.now());
  const bool screen_changed = version_ != version_before;
  // Taking the whole batch under the lock leaves events queued during delivery for the next round,
  // after these.
  const std::vector<Callback> calls = std::exchange(outbox_, {});
  if (screen_changed || !calls.empty()) {
    // Listeners and the window are called without mutex_, so that they may call back in.
    lock.unlock();
    deliver(calls);
    if (wake_) wake_();
    lock.lock();
  }
  // Uses the count read at the start: a settle asked for during delivery needs a full round of its
  // own.
  settle_done_ = asked;
  settled_cv_.notify_all();
}

void LocalAdNetwork::pump() {
  std::unique_lock lock(mutex_);
  // As the worker does: a round that pokes (a reward earned) is followed by another at once.
  while (!stopping_) {
    work(lock);
    if (!poked_) break;
  }
}

std::optional<Micros> LocalAdNetwork::time_to_next_deadline() const {
  std::lock_guard lock(mutex_);
  // A load just started has poked, so this gives 0 until pump has run; after that the real wait is
  // returned.
  if (poked_ || !outbox_.empty()) return 0;
  const std::optional<Micros> deadline = next_deadline();
  if (!deadline) return std::nullopt;
  return std::max<Micros>(0, *deadline - clock_.now());
}

void LocalAdNetwork::run_worker() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    work(lock);
    if (stopping_ || poked_) continue;
    const auto woken = [this] { return poked_ || stopping_; };
    if (const std::optional<Micros> deadline = next_deadline()) {
      const Micros wait = std::max<Micros>(0, *deadline - clock_.now());
      // The wait runs in real time whatever clock_ is. Waking early is harmless, since the next
      // round reads clock_ again, and a poke cuts the wait short when a nearer deadline appears.
      worker_cv_.wait_for(lock, std::chrono::microseconds(wait), woken);
    } else {
      worker_cv_.wait(lock, woken);
    }
  }
}

void LocalAdNetwork::deliver(const std::vector<Callback>& calls) {
  if (calls.empty()) return;
  std::lock_guard lock(listeners_mutex_);
  // Going by event first means that all listeners hear the reward before one of them hears the
  // close that followed it.
  for (const Callback call : calls) {
    for (RewardedVideoListener* listener : listeners_) {
      if (call == Callback::Rewarded)
        listener->on_rewarded();
      else
        listener->on_closed();
    }
  }
}

}  // namespace souk::sdl
