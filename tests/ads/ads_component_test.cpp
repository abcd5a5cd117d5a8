// The advert placements: set-up, the rewarded video and its reward, the interstitial at the end
// of each rotation, the notices, the label refresh window and the test panels.
#include "ads/ads_component.h"

#include <algorithm>
#include <string>
#include <vector>

#include "screen/result_panel.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;
using Placement = ScriptedAds::Placement;

// --- fixture ---

class Ads : public ::testing::Test {
 protected:
  // Stamps each call with the harness clock, which lets the tests check when a call came as well
  // as how often.
  Ads() : h() {
    h.ads.on_call = [this](const std::string& call) { calls.push_back({call, h.now()}); };
  }
  ~Ads() override { h.ads.on_call = nullptr; }  // the screen's last calls come as the app goes
  std::vector<std::string> call_names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
  }
  int count(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
  }
  std::vector<double> times_of(const std::string& name) const {
    std::vector<double> out;
    for (const auto& c : calls)
      if (c.name == name) out.push_back(c.at);
    return out;
  }
  // A roll left the human at `money`, and the forced-payment panel is up.
  void in_debt(std::int32_t money) {
    // Sets the field and not the label: txt_mymoney goes on showing the dealt 300 until something
    // rewrites it.
    h.game().PlayerMoney[0] = money;
    h.scene().sell_panel().no_money_sell_something_me();
  }
  std::int32_t money() { return h.game().PlayerMoney[0]; }

  struct Call {
    std::string name;
    double at;
  };
  std::vector<Call> calls;  // every SDK call, with the time of its frame
  // Declared after calls, so it is destroyed first, while the list still exists.
  Harness h;
};

TEST_F(Ads, OpeningTheGameScreenSetsUpTheSdkAndRequestsEveryPlacement) {
  // Fills are set before the screen opens, because opening it is what sends the load requests.
  h.ads.set_fill(Placement::Rewarded, true);
  h.ads.set_fill(Placement::Interstitial, true);
  h.ads.set_fill(Placement::Banner, true);
  h.start_match();
  const std::vector<std::string> set_up{"initialize",  "subscribe_rewarded",  "load_rewarded",
                                        "create_banner", "load_banner",       "create_interstitial",
                                        "load_interstitial"};
  // Compares the order too: the SDK is initialised first, and the rewarded callbacks are
  // subscribed before a video is requested.
  EXPECT_EQ(call_names(), set_up);
  EXPECT_TRUE(h.ads.rewarded_loaded());
  EXPECT_TRUE(h.ads.interstitial_loaded());
  EXPECT_TRUE(h.ads.banner_loaded());
}

TEST_F(Ads, RewardIsPaidOnceByTheOpenScreenHoweverOftenItWasOpened) {
  h.ads.set_fill(Placement::Rewarded, true);
  h.start_match();
  for (int i = 0; i < 3; ++i) {
    h.scene().result_panel().Restart();
    h.wait(0.2);
  }
  h.back();
  h.press("btn_exit");
  h.start_match();
  // One start, three restarts and one start after leaving make five subscriptions. The four
  // screens that went each gave theirs up, so one listener is left. A leftover one would pay a
  // second 220 below.
  EXPECT_EQ(count("subscribe_rewarded"), 5);
  EXPECT_EQ(count("unsubscribe_rewarded"), 4);

  in_debt(-150);
  h.press("btn_watchad_force");
  ASSERT_TRUE(h.ads.rewarded_on_screen());
  // Counted while the video is up, so the one extra request found later can only come from its
  // closing.
  const int requests = count("load_rewarded");
  ASSERT_TRUE(h.ads.finish_rewarded(true));
  EXPECT_EQ(money(), -150) << "callbacks wait for the frame loop";
  // The frame delivers the queued callbacks: -150 + 220 = 70.
  h.frames(1);
  EXPECT_EQ(money(), 70);
  EXPECT_EQ(h.text("txt_mymoney"), "70");
  EXPECT_TRUE(h.shown("logdiamondPanel"));
  EXPECT_EQ(h.text("txtlogdiamond"), "+220");
  EXPECT_EQ(count("load_rewarded"), requests + 1) << "the closed callback asks for the next video";
  EXPECT_TRUE(h.shown("forcepayPanel")) << "the debt is settled by the pay control";

  // Leaves time for a late second payment to show itself before the debt is settled.
  h.wait(5);
  EXPECT_EQ(money(), 70);
  h.press("btn_pay_force");
  EXPECT_FALSE(h.shown("forcepayPanel"));
  EXPECT_TRUE(h.take_log().empty());
}

TEST_F(Ads, SkippedVideoPaysNothingAndTheNextIsRequested) {
  h.ads.set_fill(Placement::Rewarded, true);
  h.start_match();
  in_debt(-150);
  h.press("btn_watchad_force");
  const int requests = count("load_rewarded");
  ASSERT_TRUE(h.ads.finish_rewarded(false));
  h.frames(1);
  EXPECT_EQ(money(), -150);
  EXPECT_EQ(h.text("txt_mymoney"), "300") << "untouched since the deal";
  EXPECT_FALSE(h.shown("logdiamondPanel"));
  EXPECT_EQ(count("load_rewarded"), requests + 1);
  EXPECT_TRUE(h.ads.rewarded_loaded());
  // Proves that the video requested after the skipped one can really be shown.
  h.press("btn_watchad_force");
  EXPECT_TRUE(h.ads.rewarded_on_screen());
}

TEST_F(Ads, AVideoOnScreenKeepsTheFrameLoopAwakeUntilItHasClosed) {
  h.ads.set_fill(Placement::Rewarded, true);
  h.start_match();
  in_debt(-150);
  h.wait(1);
  // The loop may sleep when there is no wake time or when it lies in the future; a time at or
  // before now means another frame is due at once.
  EXPECT_FALSE(h.app->next_wake() && *h.app->next_wake() <= h.app->clock().now);
  h.press("btn_watchad_force");
  h.wait(30);
  ASSERT_TRUE(h.app->next_wake());
  EXPECT_LE(*h.app->next_wake(), h.app->clock().now) << "the callbacks may come at any moment";
  ASSERT_TRUE(h.ads.finish_rewarded(false));
  // With the callbacks delivered, nothing keeps the loop awake any more.
  h.frames(2);
  EXPECT_FALSE(h.app->next_wake() && *h.app->next_wake() <= h.app->clock().now);
}

TEST_F(Ads, EachRewardedCallbackPaysOnce) {
  h.ads.set_fill(Placement::Rewarded, true);
  h.start_match();
  in_debt(-500);
  for (int video = 0; video < 2; ++video) {
    h.press("btn_watchad_force");
    ASSERT_TRUE(h.ads.finish_rewarded(true));
    // Without this frame the second press would find no video loaded.
    h.frames(1);  // the closed callback asks for the next video
  }
  // -500 + 440 = -60: still a debt, so the forced-payment panel stays of use for both videos.
  EXPECT_EQ(money(), -500 + 2 * 220);
}

TEST_F(Ads, NoVideoNowNoticeWhenNothingIsLoaded) {
  // No fill is set, so the requests made at the start load nothing.
  h.start_match();
  in_debt(-50);
  h.press("btn_watchad_force");
  const double asked = h.now();
  EXPECT_EQ(count("show_rewarded"), 0);
  EXPECT_TRUE(h.shown("logdiamondPanel"));
  EXPECT_EQ(h.text("txtlogdiamond"), "No Video Now");
  EXPECT_EQ(money(), -50);

  // A second notice does not keep the panel up: the first one's routine hides it on time.
  h.wait(2.0);
  h.press("btn_watchad_force");
  // Stops 0.02 s short of four seconds after the first notice, so that the next single frame
  // crosses the limit. Had the second press restarted the time, the panel would stay for about two
  // seconds more.
  h.wait(asked + 4.0 - h.now() - 0.02);
  EXPECT_TRUE(h.shown("logdiamondPanel"));
  h.frames(1);
  EXPECT_FALSE(h.shown("logdiamondPanel"));
  EXPECT_EQ(money(), -50);
  EXPECT_TRUE(h.shown("forcepayPanel"));
}

TEST_F(Ads, VideoEndingAfterItsScreenHasGonePaysNobody) {
  h.ads.set_fill(Placement::Rewarded, true);
  h.start_match();
  in_debt(-150);
  h.press("btn_watchad_force");
  // Leaves for the main menu with the video still up, so the reward arrives when no game screen is
  // there to take it.
  h.back();
  h.press("btn_exit");
  ASSERT_EQ(h.app->current_screen(), kMainMenuScreen);
  ASSERT_TRUE(h.ads.finish_rewarded(true));
  h.frames(3);
  EXPECT_EQ(money(), -150);
}

TEST_F(Ads, InterstitialIsOfferedAtTheEndOfEachRotationAndShownOncePerScreenStart) {
  h.ads.set_fill(Placement::Interstitial, true);
  h.start_match();
  h.scene().Pass_the_turn();
  // Half a second into the rotation the computer seats are still playing.
  h.wait(0.5);
  EXPECT_TRUE(times_of("show_interstitial").empty()) << "not before the last computer seat";
  h.wait(2.5);
  const auto shown_at = times_of("show_interstitial");
  ASSERT_EQ(shown_at.size(), 1u);
  EXPECT_TRUE(h.ads.interstitial_on_screen());
  const auto back = h.recorder->matching("show PlayPanel");
  ASSERT_FALSE(back.empty());
  // Each recorded line begins with its time, which stod reads; the last match is the play panel's
  // return after the rotation.
  EXPECT_DOUBLE_EQ(shown_at[0], std::stod(back.back())) << "offered as the turn comes back";

  h.scene().Pass_the_turn();
  h.wait(3);
  EXPECT_EQ(count("show_interstitial"), 1) << "no second interstitial on one screen start";

  // A restart counts as a new screen start, so one more interstitial may be shown.
  h.scene().result_panel().Restart();
  h.wait(0.2);
  h.scene().Pass_the_turn();
  h.wait(3);
  EXPECT_EQ(count("show_interstitial"), 2);
}

struct RefreshCase {
  const char* diamond_count;  // null: the key is absent
  bool shows_money;
};

TEST_F(Ads, RefreshWindowKeepsTheMoneyLabelFreshForTwentyFiveSeconds) {
  const RefreshCase cases[] = {{nullptr, true}, {"555", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamond_count ? c.diamond_count : "no diamond_count");
    // Each case gets its own harness, because diamond_count must be in the store before the match
    // starts.
    Harness t;
    if (c.diamond_count) t.store.set_int("diamond_count", std::atoi(c.diamond_count));
    t.ads.set_fill(Placement::Rewarded, true);
    t.start_match();
    // Reads the money at each call, so the expectation follows the values set below; with a stored
    // diamond_count it stays "555".
    auto expected = [&] { return c.shows_money ? std::to_string(t.game().PlayerMoney[0]) : c.diamond_count; };

    t.game().PlayerMoney[0] = 10;
    t.frames(3);
    EXPECT_EQ(t.text("txt_mymoney"), "300") << "no refresh outside a window";

    t.scene().sell_panel().force_watchAd_Action();
    ASSERT_TRUE(t.ads.finish_rewarded(true));
    t.frames(1);
    // The window is measured from the frame that delivered the reward. The first case shows 10 +
    // 220 = 230 here.
    const double rewarded = t.now();
    EXPECT_EQ(t.text("txt_mymoney"), expected());
    t.wait(10);
    t.game().PlayerMoney[0] = 1234;
    t.frames(1);
    EXPECT_EQ(t.text("txt_mymoney"), expected());

    // Ends just before the 25 seconds are up: the next frame still copies 4321 to the label, while
    // the 77 set after it must not appear.
    t.wait(rewarded + 25.0 - t.now() - 0.02);
    t.game().PlayerMoney[0] = 4321;
    t.frames(1);
    EXPECT_EQ(t.text("txt_mymoney"), expected()) << "the last frame of the window";
    const std::string last = t.text("txt_mymoney");
    t.game().PlayerMoney[0] = 77;
    t.frames(2);
    EXPECT_EQ(t.text("txt_mymoney"), last) << "the window has closed";
  }
}

TEST_F(Ads, TestPanelsStandInForTheAdverts) {
  h.start_match();
  // No fill is set, so the reward below comes from the test panel's button alone.
  h.element("show_video_test_panel").show();
  h.press("btn_video_test_reward");
  EXPECT_EQ(money(), 300 + 220);
  EXPECT_EQ(h.text("txt_mymoney"), "520");
  EXPECT_EQ(h.text("txtlogdiamond"), "+220");
  EXPECT_TRUE(h.shown("logdiamondPanel"));
  h.game().PlayerMoney[0] = 1;
  h.frames(2);
  EXPECT_EQ(h.text("txt_mymoney"), "520") << "no refresh window";

  // Hidden by hand, so that its return can only be the work of the close control.
  h.element("btn_pay_force").hide();
  h.press("btn_video_test_close");
  EXPECT_FALSE(h.shown("show_video_test_panel"));
  EXPECT_TRUE(h.shown("btn_pay_force"));

  h.element("show_intra_test_panel").show();
  h.press("btn_intra_test_close");
  EXPECT_FALSE(h.shown("show_intra_test_panel"));
}

}  // namespace
}  // namespace souk
