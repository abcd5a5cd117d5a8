// The forced-payment panel and the sell panel it opens.
#include "screen/scene.h"

#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Follows the human out of debt: in_debt sets the balance and raises the forced-payment panel,
// whose controls open the sell panel, try to pay, or give up. The sell panel keeps the square on
// display in country_in_sellPanel; Next moves it upward, and a sale closes the panel and opens it
// again from the lowest city left. The two panels are independent, so closing or emptying the sell
// panel leaves the forced-payment panel up. Cities must be given before the sell panel is opened,
// since it picks its first one then.
class SellPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    h.start_match();
    h.take_log();
  }
  void give_human(int square) {
    h.game().is_country_sold[square] = true;
    // Owner 0 is the human, but also what an unsold square can hold, so the sold flag above is
    // what makes the city theirs.
    h.game().CountryOwner[square] = 0;
    h.scene().show_sold_label(square, 0);
  }
  // The roll left the human in debt and the forced-payment panel is up.
  void in_debt(std::int32_t money) {
    // The balance may also be zero or positive: the panel opens all the same, which the test of
    // the pay control relies on.
    h.game().PlayerMoney[0] = money;
    h.scene().sell_panel().no_money_sell_something_me();
  }
  Harness h;
};

// The cities are given as 14, then 2, and shown as 2, then 14. Their worth is the sale value, 37
// and 112, not the price.
TEST_F(SellPanel, WalksTheHumansCitiesInSquareOrderWithoutWrapping) {
  give_human(14);
  give_human(2);
  // Square 9 lies between the two, so Next would stop there if it looked at the sold flag alone.
  h.game().is_country_sold[9] = true;  // a computer seat's city is never offered
  h.game().CountryOwner[9] = 3;
  in_debt(-50);
  h.press("btn_opensellpan_force");
  EXPECT_TRUE(h.shown("Panelsell"));
  EXPECT_TRUE(h.shown("forcepayPanel"));
  EXPECT_EQ(h.scene().country_in_sellPanel, 2);
  EXPECT_EQ(h.text("txttitlesell"), "canberra");
  EXPECT_EQ(h.text("txtworth"), "37");
  EXPECT_EQ(h.element("imgcountrysell").picture(), h.scene().inter_country_Sprites[2]);

  h.press("btn_nextinsell");
  EXPECT_EQ(h.scene().country_in_sellPanel, 14);
  EXPECT_EQ(h.text("txttitlesell"), "moscow");
  EXPECT_EQ(h.text("txtworth"), "112");

  // Past the last city the search finds nothing and must leave the display as it was, so that Sell
  // still acts on the city the person sees.
  h.press("btn_nextinsell");
  EXPECT_EQ(h.text("txttoast"), "No More Cities");
  EXPECT_EQ(h.scene().country_in_sellPanel, 14);
  EXPECT_EQ(h.text("txttitlesell"), "moscow");
  EXPECT_TRUE(h.shown("Panelsell"));
  // One default frame short of the toast's 3 seconds; the single frame after it takes the toast
  // down. This pins the length to one frame.
  h.wait(3.0 - 0.02);
  EXPECT_TRUE(h.shown("taostpanel"));
  h.frames(1);
  EXPECT_FALSE(h.shown("taostpanel"));
}

TEST_F(SellPanel, SellingReopensThePanelOnTheLowestCityLeft) {
  give_human(2);
  give_human(14);
  in_debt(-50);
  h.press("btn_opensellpan_force");
  // Moves on to square 14 before selling, so the return to square 2 shows that the panel starts
  // its search over instead of going on from 14.
  h.press("btn_nextinsell");
  h.press("btn_sellinpanel");
  // -50 + 112 = 62. The debt is gone, yet the panel opens again, because that depends on cities
  // left and not on the balance.
  EXPECT_EQ(h.game().PlayerMoney[0], 62);
  EXPECT_EQ(h.text("txt_mymoney"), "62");
  EXPECT_FALSE(h.game().is_country_sold[14]);
  EXPECT_EQ(h.game().CountryOwner[14], 0);
  EXPECT_FALSE(h.shown("lbls[14]"));
  EXPECT_TRUE(h.shown("lbls[2]"));
  EXPECT_EQ(h.text("txttoast"), "City number 14 is sold for 112");
  EXPECT_TRUE(h.shown("Panelsell"));
  EXPECT_EQ(h.scene().country_in_sellPanel, 2);
  EXPECT_EQ(h.text("txttitlesell"), "canberra");
  // A sale ends with the panel visible, as it was before, so only the recorded changes show that
  // it closed in between.
  const auto panel = h.recorder->matching(" Panelsell");
  ASSERT_GE(panel.size(), 2u);
  EXPECT_TRUE(panel[panel.size() - 2].ends_with("hide Panelsell")) << "closed by the sale";
  EXPECT_TRUE(panel.back().ends_with("show Panelsell")) << "and reopened";
}

// After the sale the panel tries to reopen, finds no city and puts its own toast over the one for
// the sale. The balance of 27 does not close the forced payment by itself.
TEST_F(SellPanel, SellingTheLastCityClosesThePanelWithNothingToSell) {
  give_human(2);
  in_debt(-10);
  h.press("btn_opensellpan_force");
  h.press("btn_sellinpanel");
  EXPECT_EQ(h.game().PlayerMoney[0], 27);
  EXPECT_FALSE(h.shown("Panelsell"));
  EXPECT_EQ(h.text("txttoast"), "Nothing To Sell");
  EXPECT_TRUE(h.shown("forcepayPanel")) << "only the pay control closes it";
}

TEST_F(SellPanel, NothingToSellLeavesThePanelClosed) {
  in_debt(-10);
  h.press("btn_opensellpan_force");
  EXPECT_FALSE(h.shown("Panelsell"));
  EXPECT_EQ(h.text("txttoast"), "Nothing To Sell");
}

TEST_F(SellPanel, SellDoesNothingWhenTheCityOnDisplayIsNoLongerTheHumans) {
  give_human(2);
  in_debt(-10);
  h.press("btn_opensellpan_force");
  // Takes the city away while it is on display. Sell must check ownership again at the press, or
  // the person would be paid 37 for a city they no longer have.
  h.game().is_country_sold[2] = false;
  h.press("btn_sellinpanel");
  EXPECT_EQ(h.game().PlayerMoney[0], -10);
  EXPECT_TRUE(h.shown("Panelsell"));
  EXPECT_FALSE(h.shown("taostpanel"));
}

TEST_F(SellPanel, CloseHidesOnlyTheSellPanel) {
  give_human(2);
  in_debt(-10);
  h.press("btn_opensellpan_force");
  h.press("btn_closesell");
  EXPECT_FALSE(h.shown("Panelsell"));
  EXPECT_TRUE(h.shown("forcepayPanel"));
  EXPECT_TRUE(h.game().owns(0, 2));
}

// Zero is enough for the human, whereas a computer seat at zero goes into liquidation.
TEST_F(SellPanel, PayClosesTheForcedPaymentPanelFromZeroUp) {
  const struct {
    std::int32_t money;
    bool closes;
  } cases[] = {{-1, false}, {0, true}, {5, true}};
  for (const auto& c : cases) {
    in_debt(c.money);
    // 150 frames of 0.02 are 3 seconds. Without them the toast raised in the -1 case would still
    // be up when the next case expects none.
    h.frames(150);  // let an earlier toast run out
    h.press("btn_pay_force");
    EXPECT_EQ(h.shown("forcepayPanel"), !c.closes) << c.money;
    EXPECT_EQ(h.shown("taostpanel"), !c.closes) << c.money;
    if (!c.closes) {
      EXPECT_EQ(h.text("txttoast"), "not enough money");
    }
    EXPECT_EQ(h.game().PlayerMoney[0], c.money) << "paying moves no money";
  }
}

TEST_F(SellPanel, GivingUpShowsTheLoss) {
  in_debt(-80);
  h.press("btn_lose_force");
  EXPECT_TRUE(h.shown("result_panel"));
  // A search limited to position 0 tests for a prefix; what follows the first line of the result
  // is left open.
  EXPECT_EQ(h.text("txt_result").rfind("You Lost!\n", 0), 0u);
}

}  // namespace
}  // namespace souk
