// Where the player decides, the amounts are on the panel: what is owed and what for, whether a
// sale covers the debt, the prison fine, and how short the money is for a city. In either
// interface language.
#include "screen/scene.h"

#include <string>
#include <vector>

#include "match/board.h"
#include "screen/city_dialog.h"
#include "screen/prison_dialog.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Each case builds its own Harness, writes the human's money straight into PlayerMoney[0], opens
// the panel or dialog through its controller or a real roll, and compares the displayed text with
// a literal. Where the language varies, its code goes into the store before start_match, so the
// match begins in that language. The amounts come from the balance at the moment of opening, so
// money and ownership have to be set first. Seat 0 is the person throughout.
struct Language {
  const char* code;
  bool arabic;
};
// The flag picks the expected string, while the code is what goes into the store. A further
// language would need more than this bool, because the tests choose between just two literals.
constexpr Language kLanguages[] = {{"eng", false}, {"ara", true}};

// The human rolls onto square 1 (london, seat 2's) with too little money for its rent.
void roll_into_rent_debt(Harness& h) {
  // Both entries are needed: a square counts as owned only while its sold flag is set, and the
  // owner entry says by whom.
  h.game().is_country_sold[1] = true;
  h.game().CountryOwner[1] = 2;
  h.scene().show_sold_label(1, 2);
  // London's rent of 37 is more than the 10 in hand, so the balance ends at 10 - 37 = -27, the 27
  // that the panel names.
  h.game().PlayerMoney[0] = 10;  // the rent is 37
  h.random.queue(1);
  h.press("btn_play");
}

TEST(Amounts, TheForcedPaymentSaysWhatIsOwedAndForWhat) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.code);
    Harness h;
    h.store.set_text("Language_Code", l.code);
    h.start_match();
    h.wait(3.6);
    // The debt comes from a real roll here, so the reason shown comes from the rent the game
    // itself charged, not from an event made up by the test.
    roll_into_rent_debt(h);
    ASSERT_TRUE(h.shown("forcepayPanel"));
    EXPECT_EQ(h.text("txt_owed"), l.arabic ? "عليك 27: إيجار للاعب 2." : "You owe 27: the rent to Player 2.");
  }
}

// What the debt is for is the person's own last payment of the turn: what other seats pay while
// the forced payment is up is theirs.
TEST(Amounts, TheDebtIsForThePersonsOwnPaymentNotAnotherSeats) {
  // The first field of each event is the seat that pays. The last two cases check the order:
  // another seat's later payment leaves the person's reason standing, while a new roll by the
  // person clears it.
  const struct {
    const char* what;
    std::vector<MatchEvent> events;
    const char* owed;
  } cases[] = {
      {"the person's rent", {RentPaid{0, 2, 1, 37}}, "You owe 30: the rent to Player 2."},
      {"the person's tax", {TaxDrawn{0, 8, 5}}, "You owe 30: a tax."},
      {"the person's fine", {FinePaid{0, 200}}, "You owe 30: the prison fine."},
      {"another seat's rent", {RentPaid{3, 2, 1, 37}}, "You owe 30."},
      {"another seat's tax", {TaxDrawn{4, 8, 5}}, "You owe 30."},
      {"another seat's fine", {FinePaid{2, 200}}, "You owe 30."},
      {"the person's tax, then another's rent", {TaxDrawn{0, 8, 5}, RentPaid{3, 1, 2, 10}}, "You owe 30: a tax."},
      {"the person's rent, then a new roll", {RentPaid{0, 2, 1, 37}, Rolled{0, 3}}, "You owe 30."},
  };
  // A new harness for each case, since a reason remembered from the case before would hide a
  // missing one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.start_match();
    for (const MatchEvent& e : c.events) h.scene().match_events().emit(e);
    // The balance is set apart from the events, so the 30 in the text must come from the money and
    // not from the 37, 5 or 200 carried by an event.
    h.game().PlayerMoney[0] = -30;
    h.scene().sell_panel().no_money_sell_something_me();
    EXPECT_EQ(h.text("txt_owed"), c.owed);
  }
}

TEST(Amounts, EachCityInTheSellPanelSaysWhetherItsSaleCoversTheDebt) {
  // The sale brings three quarters of the price, 50 * 3 / 4 = 37 rounded down. A balance of -37
  // ends at exactly 0 and still counts as covered; -50 ends at -13, so 13 stay owed.
  const struct {
    std::int32_t money;
    int city;  // canberra sells for 37
    const char* english;
    const char* arabic;
  } cases[] = {
      {-20, 2, "This sale covers your debt of 20.", "هذا البيع يغطي دينك (20)."},
      {-37, 2, "This sale covers your debt of 37.", "هذا البيع يغطي دينك (37)."},
      {-50, 2, "After this sale you still owe 13.", "بعد هذا البيع يبقى عليك 13."},
  };
  for (const Language& l : kLanguages) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(l.code) + " " + std::to_string(c.money));
      Harness h;
      h.store.set_text("Language_Code", l.code);
      h.start_match();
      h.game().is_country_sold[c.city] = true;
      h.game().CountryOwner[c.city] = 0;
      h.game().PlayerMoney[0] = c.money;
      h.scene().sell_panel().no_money_sell_something_me();
      // Goes through the control on the forced-payment panel, so the text is checked on the path a
      // person takes to the sell panel.
      h.press("btn_opensellpan_force");
      EXPECT_EQ(h.text("txt_sell_covers"), l.arabic ? c.arabic : c.english);
      EXPECT_EQ(h.text("txt_btnnextinsell"), l.arabic ? "التالي" : "Next");
      EXPECT_EQ(h.text("txt_btnclosesell"), l.arabic ? "إغلاق" : "Close");
    }
  }
}

TEST(Amounts, ThePrisonDialogSaysTheFineAndTheMoney) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.code);
    Harness h;
    h.store.set_text("Language_Code", l.code);
    h.start_match();
    // Less than the fine of 200, which shows that the dialog states both figures even when the
    // person cannot pay.
    h.game().PlayerMoney[0] = 50;
    h.scene().prison_dialog().Show_myInprison_dialog();
    EXPECT_EQ(h.text("txt_prison_fine"), l.arabic ? "الغرامة 200، ومعك 50." : "The fine is 200; you have 50.");
  }
}

TEST(Amounts, TheCityDialogShowsTheShortfallOnlyWhenTheMoneyIsShort) {
  // Taken from the board table, so the boundary cases follow the price. With 150 they are 151,
  // which is enough, and 150, which is one short.
  const std::int32_t price = square_price(14, false);  // moscow
  // A null text marks the case whose figure is worked out below; the case with enough money checks
  // only that the label is hidden.
  const struct {
    std::int32_t money;
    bool shown;
    const char* english;
  } cases[] = {
      {price + 1, false, ""},
      {price, true, "1 short"},
      {20, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    Harness h;
    h.start_match();
    h.game().PlayerMoney[0] = c.money;
    h.scene().city_dialog().open_country_dialog_action(0, 14);
    EXPECT_EQ(h.shown("txt_buy_short"), c.shown);
    if (c.english && c.shown) {
      EXPECT_EQ(h.text("txt_buy_short"), c.english);
    } else if (!c.english) {
      // The shortfall is counted up to price + 1, because a purchase must leave at least 1: with
      // 20 in hand and a price of 150 it is 131, not 130.
      EXPECT_EQ(h.text("txt_buy_short"), std::to_string(price + 1 - 20) + " short");
    }
    EXPECT_TRUE(h.element("cou_btnbuy").shown()) << "Buy stays: its own toast tells the refusal";
  }
  // The boundary case once more in Arabic, with money equal to the price and so 1 short.
  Harness ar;
  ar.store.set_text("Language_Code", "ara");
  ar.start_match();
  ar.game().PlayerMoney[0] = price;
  ar.scene().city_dialog().open_country_dialog_action(0, 14);
  EXPECT_EQ(ar.text("txt_buy_short"), "ينقصك 1");
}

}  // namespace
}  // namespace souk
