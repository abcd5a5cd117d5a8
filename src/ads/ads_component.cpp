/*
 * Connects a screen to the advert SDK and turns a watched video into money, a notice and a freshly
 * written label. Both components enter themselves by element address in a registry of their kind
 * when built and leave it when destroyed, so a lookup gives null for an element without one. SDK
 * callbacks only add to a locked inbox; apply_callbacks empties it and runs the handlers, which
 * pay, start the timed routines or request the next video.
 */
#include "ads/ads_component.h"

#include <map>
#include <utility>

#include "match/board.h"
#include "match/game_manager.h"
#include "match/rules.h"
#include "platform/config.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "screen/element.h"
#include "screen/layout.h"
#include "screen/scene.h"

namespace souk {

namespace {

// Which component of a kind sits on which element. Elements carry only the name of their
// component, so the game screen finds its z_Ads, and z_Ads its z_fixBug, through here.
template <class T>
class Placements {
 public:
  void add(const Element& element, T* component) {
    std::lock_guard lock(mutex_);
    by_element_[&element] = component;
  }
  void remove(const Element& element, const T* component) {
    std::lock_guard lock(mutex_);
    auto it = by_element_.find(&element);
    // Erases only its own entry: if a second component was added on the same element, add()
    // replaced the first, and the first one's destructor must not take the second out.
    if (it != by_element_.end() && it->second == component) by_element_.erase(it);
  }
  T* find(const Element& element) {
    std::lock_guard lock(mutex_);
    auto it = by_element_.find(&element);
    return it == by_element_.end() ? nullptr : it->second;
  }

 private:
  std::mutex mutex_;
  std::map<const Element*, T*> by_element_;
};

Placements<z_Ads>& ads_placements() {
  // Built on the first call, so the registry exists before any component enters it, whatever the
  // order in which static objects are set up.
  static Placements<z_Ads> placements;
  return placements;
}

Placements<z_fixBug>& fixbug_placements() {
  static Placements<z_fixBug> placements;
  return placements;
}

}  // namespace

// --- z_fixBug ---

z_fixBug::z_fixBug(Services& services, ElementTree& tree, Element& element)
    : Component(services, tree, element), txt_myMoney(&ElementBinder(tree).label("txt_mymoney")) {
  set_enabled(false);
  fixbug_placements().add(element, this);
}

z_fixBug::~z_fixBug() { fixbug_placements().remove(element_, this); }

z_fixBug* z_fixBug::on(const Element& element) { return fixbug_placements().find(element); }

void z_fixBug::on_frame() {
  const std::int32_t money = services_.store.get_int("diamond_count", services_.game.PlayerMoney[0]);
  const std::string text = std::to_string(money);
  // Rewriting an unchanged label every frame would only flood the screen's observers.
  if (const Label* label = txt_myMoney->label(); label && label->plain == text) return;
  txt_myMoney->set_plain_text(text);
}

// --- z_Ads ---

std::vector<z_Ads::AdEvent> z_Ads::CallbackInbox::take() {
  std::lock_guard lock(mutex_);
  // Leaves an empty queue behind while the lock is held, so a callback that arrives while this
  // batch is being applied is kept for the next take().
  return std::exchange(events_, {});
}

void z_Ads::CallbackInbox::add(AdEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

z_Ads::z_Ads(Services& services, ElementTree& tree, Element& element, Scene* scene)
    : Component(services, tree, element), scene_(scene) {
  const ElementBinder b(tree);
  txt_myMoney = &b.label("txt_mymoney");
  btnpay = &b.one("btn_pay_force");
  logdiamondPanel = &b.one("logdiamondPanel");
  txtlogdiamond = &b.label("txtlogdiamond");
  fixbug_obj = &b.one("fixbug_obj");
  show_intra_test_panel = &b.one("show_intra_test_panel");
  show_video_test_panel = &b.one("show_video_test_panel");
  // Comes last because a binding above may throw: the destructor does not run for a half-built
  // object, and an earlier entry would then stay behind as a dangling pointer.
  ads_placements().add(element, this);
}

z_Ads::~z_Ads() {
  // The SDK holds the inbox's address; once unsubscribe has returned it no longer calls it.
  if (subscribed_) services_.ads.unsubscribe_rewarded(&inbox_);
  ads_placements().remove(element_, this);
}

z_Ads* z_Ads::on(const Element& element) { return ads_placements().find(element); }

void z_Ads::on_create() {
  AdsSdk& sdk = services_.ads;
  sdk.initialize(services_.config.ads.app_id);
  sdk.subscribe_rewarded(&inbox_);
  // Tells the destructor that there is something to unsubscribe; a component destroyed before
  // on_create leaves the SDK alone.
  subscribed_ = true;
  RequestRewardedVideo();
  RequestBanner();
  RequestInterstitial();
}

void z_Ads::apply_callbacks() {
  for (AdEvent event : inbox_.take()) {
    // Anything but Rewarded is taken as Closed, so a third kind of event would need a branch of
    // its own here.
    if (event == AdEvent::Rewarded)
      HandleRewardedVideoRewarded();
    else
      HandleRewardedVideoClosed();
  }
}

void z_Ads::add_operations(OperationTable& ops) {
  // The entries capture this, so they must not be called once the component is destroyed.
  ops["test_After_Video"] = [this] { test_After_Video(); };
  ops["close_video_test"] = [this] { close_video_test(); };
  ops["close_intra_test"] = [this] { close_intra_test(); };
}

void z_Ads::RequestRewardedVideo() { services_.ads.load_rewarded(services_.config.ads.rewarded_unit); }

void z_Ads::RequestBanner() {
  // The unit id goes to the create call and the load call takes none, so the order matters; the
  // interstitial below works the same way.
  services_.ads.create_banner(services_.config.ads.banner_unit);
  services_.ads.load_banner();
}

void z_Ads::RequestInterstitial() {
  services_.ads.create_interstitial(services_.config.ads.interstitial_unit);
  services_.ads.load_interstitial();
}

void z_Ads::Show_intrastatial() {
  if (services_.ads.interstitial_loaded()) services_.ads.show_interstitial();
}

void z_Ads::Show_Video_Reward() {
  if (!services_.ads.rewarded_loaded()) {
    routines_.start(Show_No_Video_Now());
    return;
  }
  services_.ads.show_rewarded();
  // One waiting routine is enough: a further showing before the closed callback has been applied
  // finds the flag set and starts no second one.
  if (!video_showing_) {
    video_showing_ = true;
    routines_.start(wait_for_video_end());
  }
}

Routine z_Ads::wait_for_video_end() {
  while (video_showing_) co_await next_frame();
}

void z_Ads::HandleRewardedVideoRewarded() {
  pay_reward();
  routines_.start(co_fixbug_obj());
  start_notice("+" + std::to_string(kReward));
}

void z_Ads::HandleRewardedVideoClosed() {
  // Lets wait_for_video_end finish at its next check and allows the next showing to start a new
  // one.
  video_showing_ = false;
  RequestRewardedVideo();
}

void z_Ads::pay_reward() {
  GameManager& gm = services_.game;
  // With a scene the money goes to the seat that person() gives and the scene redraws it; without
  // one it goes to seat 0 and the label is written here.
  if (scene_) {
    const int seat = scene_->person();
    rules::pay_reward(gm, seat, kReward, scene_->match_events());
    scene_->show_seat_money(seat);
    return;
  }
  MatchEvents unheard;  // a screen without a match has nobody listening
  rules::pay_reward(gm, 0, kReward, unheard);
  txt_myMoney->set_plain_text(std::to_string(gm.PlayerMoney[0]));
}

void z_Ads::start_notice(std::string text) { routines_.start(Set_Nu_of_Diamonds(std::move(text))); }

// The text is taken by value so that the coroutine frame owns it; a reference could dangle if the
// body ran after the caller had returned.
Routine z_Ads::Set_Nu_of_Diamonds(std::string text) {
  logdiamondPanel->show();
  txtlogdiamond->set_plain_text(text);
  co_await pause_seconds(kNoticeSeconds);
  logdiamondPanel->hide();
}

Routine z_Ads::Show_No_Video_Now() {
  logdiamondPanel->show();
  txtlogdiamond->set_plain_text("No Video Now");
  co_await pause_seconds(kNoticeSeconds);
  logdiamondPanel->hide();
}

Routine z_Ads::co_fixbug_obj() {
  // Looked up when the window opens, not in the constructor, so the layout may create the two
  // components in either order. When there is none, only the refresh is lost: the reward is
  // already paid.
  z_fixBug* fixbug = z_fixBug::on(*fixbug_obj);
  if (!fixbug) {
    services_.log.error("no z_fixBug on " + fixbug_obj->name());
    co_return;
  }
  fixbug->set_enabled(true);
  co_await pause_seconds(kRefreshWindowSeconds);
  fixbug->set_enabled(false);
}

// Goes past the SDK and the inbox, so it neither touches video_showing_ nor requests another
// video.
void z_Ads::test_After_Video() {
  pay_reward();
  start_notice("+" + std::to_string(kReward));
}

void z_Ads::close_video_test() {
  show_video_test_panel->hide();
  btnpay->show();
}

void z_Ads::close_intra_test() { show_intra_test_panel->hide(); }

}  // namespace souk
