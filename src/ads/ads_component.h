// The advert placements of a screen (z_Ads) and the money label it keeps fresh after a reward
// (z_fixBug). The layout places both on elements; the game screen reaches z_Ads through its
// element Ads_obj.
//
// z_Ads, when its screen is created: initialises the SDK, subscribes to the shared rewarded
// video, and requests the rewarded video, the banner and the interstitial. The SDK may call back
// from any thread; the callbacks are only queued there and are applied on the frame loop, in the
// order they arrived, in the input step of the next frame. A component unsubscribes when it is
// destroyed, so a reward is paid once, by the component of the screen that is open.
//
// Each reward pays the human 220, rewrites its money label, opens a 25-second window in which
// z_fixBug rewrites that label every frame, and shows the notice "+220" for 4 seconds. After
// every showing of the video, rewarded or not, the next one is requested. The interstitial and
// the banner are requested once per start of the component.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "screen/component.h"

namespace souk {

class Scene;

class z_fixBug : public Component {
 public:
  // Binds txt_myMoney (the element txt_mymoney). Starts disabled: it runs only inside the
  // refresh windows that z_Ads opens.
  z_fixBug(Services& services, ElementTree& tree, Element& element);
  ~z_fixBug() override;

  // Writes the stored "diamond_count", or else the human's money, into txt_myMoney.
  void on_frame() override;

  // The z_fixBug placed on `element`, or null.
  static z_fixBug* on(const Element& element);

  Element* txt_myMoney;
};

class z_Ads : public Component {
 public:
  static constexpr std::int32_t kReward = 220;
  static constexpr float kNoticeSeconds = 4.0f;
  static constexpr float kRefreshWindowSeconds = 25.0f;

  // Binds the elements below by name; throws LayoutError when one is missing.
  // `scene`: the game screen's controller, whose events the reward is told to; null on the menu.
  z_Ads(Services& services, ElementTree& tree, Element& element, Scene* scene);
  // Unsubscribes from the SDK first, so that no callback can reach a component that is going.
  ~z_Ads() override;

  void on_create() override;       // SDK set-up and the three requests
  void apply_callbacks() override;  // the SDK's callbacks, on the frame loop
  void add_operations(OperationTable& ops) override;  // the test panels' controls

  // The z_Ads placed on `element`, or null.
  static z_Ads* on(const Element& element);

  // --- requests and showings ---
  void RequestRewardedVideo();
  void RequestBanner();
  void RequestInterstitial();
  void Show_intrastatial();  // shows the interstitial when one is loaded; else nothing
  void Show_Video_Reward();  // shows the rewarded video when one is loaded; else "No Video Now"

  // --- what the SDK's callbacks do, once they are on the frame loop ---
  void HandleRewardedVideoRewarded();
  void HandleRewardedVideoClosed();

  // --- timed routines ---
  Routine Set_Nu_of_Diamonds(std::string text);  // the notice with `text` for 4 s
  Routine Show_No_Video_Now();
  Routine co_fixbug_obj();  // the 25-second refresh window of z_fixBug on fixbug_obj

  // --- test panels, standing in for the network's adverts ---
  void test_After_Video();  // the reward without the refresh window
  void close_video_test();
  void close_intra_test();

  // --- element references (bound by these names) ---
  Element* txt_myMoney;            // txt_mymoney
  Element* btnpay;                 // btn_pay_force
  Element* logdiamondPanel;
  Element* txtlogdiamond;
  Element* fixbug_obj;
  Element* show_intra_test_panel;
  Element* show_video_test_panel;

 private:
  Scene* scene_;  // null on a screen without a match
  enum class AdEvent { Rewarded, Closed };

  // Takes the SDK's callbacks on whatever thread they come and keeps them, in arrival order,
  // until the frame loop collects them.
  class CallbackInbox : public RewardedVideoListener {
   public:
    void on_rewarded() override { add(AdEvent::Rewarded); }
    void on_closed() override { add(AdEvent::Closed); }
    std::vector<AdEvent> take();

   private:
    void add(AdEvent event);
    std::mutex mutex_;
    std::vector<AdEvent> events_;
  };

  void pay_reward();  // money + 220 and the money label
  void start_notice(std::string text);
  // Runs frame by frame from a showing until its closed callback has been applied, so that a
  // frame loop that sleeps until its next routine is due still comes round to the callbacks.
  Routine wait_for_video_end();

  CallbackInbox inbox_;
  bool subscribed_ = false;
  bool video_showing_ = false;
};

}  // namespace souk
