// The city dialog: opening by owner, buying, selling, and the owner marks on the board.
#include "screen/scene.h"

#include "screen/city_dialog.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Drives the city dialog as the human meets it: a test sets who owns a square and how much money
// seat 0 has, opens the dialog, presses its controls, and reads back money, ownership, Oil and the
// mark on the board. Ownership lives in two arrays, a sold flag and an owner entry, and a sale
// clears just the flag. The board marks are separate elements that show_sold_label and
// hide_sold_label change without touching ownership. Most tests share the fixture's one started
// match, so each sets the state it depends on before opening the dialog.
constexpr int kMoscow = 14;    // price 150
constexpr int kCanberra = 2;   // price 50
constexpr int kShanghai = 25;  // price 600

// One started match for each test. Cases within a test run on the same match, so what one case
// leaves behind, such as Oil or a toast, is still there in the next.
class CityDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    h.start_match();
    // Drops what starting the match may have logged, so a later take_log holds just the lines of
    // the test itself.
    h.take_log();
  }
  // The human's token stops on `square` and the dialog opens for it.
  void land_on(int square, std::int32_t money) {
    // The token is placed without a roll, so no turn runs and no rent or draw changes the money
    // before the dialog opens.
    h.game().player_pos[0] = square;
    h.game().PlayerMoney[0] = money;
    h.scene().city_dialog().open_country_dialog_action(0, square);
  }
  // Marks are indexed by square, not by seat: Moscow's is lbls[14] whoever owns it.
  std::string mark(int square) { return "lbls[" + std::to_string(square) + "]"; }
  Harness h;
};

// The sold flag is read before the owner entry. With the flag clear, an entry of 4 left from an
// earlier owner still gives a square that can be bought, and an entry of 0 does not make it the
// human's.
TEST_F(CityDialog, ControlsFollowTheOwnerOfTheSquare) {
  const struct {
    const char* what;
    bool sold;
    int owner;
    bool buy, sell;
  } cases[] = {
      {"unowned", false, 0, true, false},
      {"unowned, former owner a computer seat", false, 4, true, false},
      {"the human's", true, 0, false, true},
      {"a computer seat's", true, 3, false, false},
  };
  for (const auto& c : cases) {
    h.game().is_country_sold[kMoscow] = c.sold;
    h.game().CountryOwner[kMoscow] = c.owner;
    // 300 covers Moscow's 150, so a missing Buy control is due to the owner and not to the money.
    land_on(kMoscow, 300);
    EXPECT_TRUE(h.shown("CountryDialogPanel")) << c.what;
    EXPECT_EQ(h.shown("cou_btnbuy"), c.buy) << c.what;
    EXPECT_EQ(h.shown("cou_btnsell"), c.sell) << c.what;
    EXPECT_TRUE(h.shown("cou_btnpassturn")) << c.what;
  }
}

// Revenue is a quarter of the price, rounded down: 150 / 4 gives 37 and 50 / 4 gives 12.
TEST_F(CityDialog, ShowsNamePricePictureAndRevenueOfTheSquare) {
  const struct {
    int square;
    const char* name;
    const char* price;
    const char* revenue;
  } cases[] = {{kMoscow, "moscow", "150", "37"}, {kCanberra, "canberra", "50", "12"}};
  for (const auto& c : cases) {
    land_on(c.square, 300);
    EXPECT_EQ(h.text("cou_txttitle"), c.name);
    EXPECT_EQ(h.text("cou_txtprice"), c.price);
    EXPECT_EQ(h.text("cou_txtrevenue"), c.revenue);
    EXPECT_EQ(h.element("countryimg").picture(), h.scene().inter_country_Sprites[c.square]);
  }
}

TEST_F(CityDialog, ArabBoardInTheEnglishInterfaceWritesTheArabicNameAsPlainText) {
  // The board and the interface language are separate settings. This flag changes the city's name
  // and picture for the same square number, while the interface stays English.
  h.game().is_arab_mode = true;
  land_on(kMoscow, 300);
  EXPECT_EQ(h.text("cou_txttitle"), "الإسكندرية");
  const Label* title = h.element("cou_txttitle").label();
  // Either having no shaping part or having it switched off will do; both leave the text as
  // written.
  EXPECT_TRUE(!title->shaping || !title->shaping->enabled);
  EXPECT_EQ(h.element("countryimg").picture(), h.scene().arab_country_Sprites[kMoscow]);
}

// The money must exceed the price, so the smallest sum that buys Moscow is 151 and leaves 1;
// exactly 150 is refused and stays whole.
TEST_F(CityDialog, PurchaseNeedsThePricePlusOne) {
  const struct {
    std::int32_t money;
    bool bought;
    std::int32_t money_after;
  } cases[] = {{151, true, 1}, {150, false, 150}};
  for (const auto& c : cases) {
    // The fixture's match is not used here: Oil and the toast would carry over from the first case
    // and spoil the checks for the second.
    Harness fresh;
    fresh.start_match();
    fresh.game().player_pos[0] = kMoscow;
    fresh.game().PlayerMoney[0] = c.money;
    fresh.scene().city_dialog().open_country_dialog_action(0, kMoscow);
    fresh.press("cou_btnbuy");
    EXPECT_EQ(fresh.game().PlayerMoney[0], c.money_after) << c.money;
    EXPECT_EQ(fresh.game().owns(0, kMoscow), c.bought) << c.money;
    EXPECT_EQ(fresh.shown("lbls[14]"), c.bought);
    EXPECT_EQ(fresh.shown("cou_btnbuy"), !c.bought);
    EXPECT_EQ(fresh.shown("cou_btnsell"), c.bought);
    EXPECT_EQ(fresh.game().Oil, 9) << "the press costs one Oil either way";
    EXPECT_EQ(fresh.text("txtOil"), "9");
    if (c.bought) {
      EXPECT_EQ(fresh.text("txt_mymoney"), "1");
      EXPECT_FALSE(fresh.shown("taostpanel"));
    } else {
      EXPECT_EQ(fresh.text("txttoast"), "Not Enough Money");
      EXPECT_TRUE(fresh.shown("taostpanel"));
      // The refusal toast is gone after 2 seconds, sooner than the sell panel's toast, which stays
      // for 3.
      fresh.wait(2.0);
      EXPECT_FALSE(fresh.shown("taostpanel"));
    }
  }
}

// A press costs one Oil before it is known whether the purchase succeeds, and nothing stops at
// zero: ten refusals take 10 down to 0 and the eleventh gives -1.
TEST_F(CityDialog, RefusedPurchasesKeepLoweringOilBelowZero) {
  land_on(kShanghai, 100);
  for (int i = 0; i < 10; ++i) h.press("cou_btnbuy");
  EXPECT_EQ(h.text("txtOil"), "0");
  h.press("cou_btnbuy");
  EXPECT_EQ(h.game().Oil, -1);
  EXPECT_EQ(h.text("txtOil"), "-1");
  EXPECT_EQ(h.game().PlayerMoney[0], 100);
  EXPECT_FALSE(h.game().is_country_sold[kShanghai]);
}

// The money goes 300 - 150 = 150, then + 112 = 262, then - 150 = 112. Oil ends at 8 because the
// two purchases cost one each and the sale costs none.
TEST_F(CityDialog, BuySellBuyInOneVisit) {
  land_on(kMoscow, 300);
  h.press("cou_btnbuy");
  EXPECT_EQ(h.text("txt_mymoney"), "150");
  h.press("cou_btnsell");
  EXPECT_EQ(h.text("txt_mymoney"), "262");
  EXPECT_EQ(h.text("txttoast"), "City number 14 is sold for 112");
  EXPECT_FALSE(h.game().is_country_sold[kMoscow]);
  EXPECT_EQ(h.game().CountryOwner[kMoscow], 0) << "a sale keeps the former owner's entry";
  EXPECT_TRUE(h.shown("cou_btnbuy"));
  EXPECT_FALSE(h.shown("cou_btnsell"));
  h.press("cou_btnbuy");
  EXPECT_EQ(h.game().PlayerMoney[0], 112);
  EXPECT_TRUE(h.game().owns(0, kMoscow));
  EXPECT_EQ(h.game().Oil, 8);
  std::vector<std::string> mark_changes;
  // The recorder also has tint lines for this mark, so just show and hide are kept. Cutting after
  // the first space removes the time: "0.140 show lbls[14]" becomes "show lbls[14]".
  for (const auto& e : h.recorder->matching("lbls[14]"))
    if (e.find("show ") != std::string::npos || e.find("hide ") != std::string::npos)
      mark_changes.push_back(e.substr(e.find(' ') + 1));
  EXPECT_EQ(mark_changes,
            (std::vector<std::string>{"show lbls[14]", "hide lbls[14]", "show lbls[14]"}));
  EXPECT_TRUE(h.shown("CountryDialogPanel"));
  // The human's own sale leaves no log line, unlike a computer seat's, which logs a warning.
  EXPECT_TRUE(h.take_log().empty());
}

// Halves are rounded down: 150 gives 112, 50 gives 37, and 600 divides evenly into 450.
TEST_F(CityDialog, SaleAddsThreeQuartersOfThePrice) {
  const struct {
    int square;
    std::int32_t added;
  } cases[] = {{kMoscow, 112}, {kCanberra, 37}, {kShanghai, 450}};
  for (const auto& c : cases) {
    h.game().is_country_sold[c.square] = true;
    h.game().CountryOwner[c.square] = 0;
    land_on(c.square, 10);
    h.press("cou_btnsell");
    EXPECT_EQ(h.game().PlayerMoney[0], 10 + c.added) << c.square;
    EXPECT_FALSE(h.shown(mark(c.square)));
  }
}

TEST_F(CityDialog, OwnerMarkTakesTheColourOfEachSeat) {
  const struct {
    int seat;
    Rgba tint;
  } cases[] = {{0, {0, 15, 255, 255}},  {1, {125, 255, 95, 255}}, {2, {255, 169, 96, 255}},
               {3, {109, 0, 251, 255}}, {4, {198, 5, 7, 255}},    {5, {255, 210, 14, 255}}};
  for (const auto& c : cases) {
    // A different square for each seat, 4 for seat 0 up to 9 for seat 5, so a tint left by the
    // seat before cannot pass for the right one.
    const int square = 4 + c.seat;
    h.scene().show_sold_label(square, c.seat);
    EXPECT_TRUE(h.shown(mark(square)));
    EXPECT_EQ(h.element(mark(square)).tint(), c.tint) << "seat " << c.seat;
  }
  EXPECT_TRUE(h.take_log().empty());
}

TEST_F(CityDialog, OwnerMarkForAnImpossibleSeatIsLoggedAndShownInItsOldTint) {
  // The seats run from 0 to 5, so these are the first number above the range and the first below
  // it.
  for (const int buyer : {6, -1}) {
    // Gives the mark a known tint and hides it again. The call under test must then show the mark
    // by itself, and the tint that remains is seat 2's.
    h.scene().show_sold_label(kMoscow, 2);
    h.scene().hide_sold_label(kMoscow);
    h.scene().show_sold_label(kMoscow, buyer);
    EXPECT_EQ(h.take_log(), std::vector<std::string>{"error buyer:" + std::to_string(buyer)});
    EXPECT_TRUE(h.shown(mark(kMoscow)));
    EXPECT_EQ(h.element(mark(kMoscow)).tint(), (Rgba{255, 169, 96, 255}));
  }
}

// Hiding changes visibility alone, so a mark shown again without a new tint comes back in the
// colour of its last owner.
TEST_F(CityDialog, HidingAMarkKeepsItsTint) {
  h.scene().show_sold_label(kMoscow, 4);
  h.scene().hide_sold_label(kMoscow);
  EXPECT_FALSE(h.shown(mark(kMoscow)));
  EXPECT_EQ(h.element(mark(kMoscow)).tint(), (Rgba{198, 5, 7, 255}));
}

}  // namespace
}  // namespace souk
