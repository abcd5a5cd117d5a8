// The human's roll: dice display, start bonus, rent, and what each kind of square opens.
#include "screen/scene.h"

#include <string>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// A dealt match; the human stands on `from` and the next roll shows `roll`.
void roll_from(Harness& h, int from, int roll) {
  // Unlike a computer seat's turn, which needs a frame, the human's roll is applied by the press,
  // so callers can check the outcome straight after this returns.
  h.game().player_pos[0] = from;
  h.random.queue(roll);
  h.press("btn_play");
}

// Asks the element tree instead of shown(), because a control can be visible and still not take a
// press when something lies over it.
bool can_press(Harness& h, const std::string& name) {
  return h.app->screen()->tree().can_press(h.element(name));
}

// Name of the label with a seat's money. The array holds the computer seats only, so seat 1 is at
// index 0.
std::string seat_money(int seat) {
  return seat == 0 ? "txt_mymoney" : "txt_playersMoney[" + std::to_string(seat - 1) + "]";
}

struct RentCase {
  int square;
  // No check uses this value; the rent beside it is a quarter of it without the fraction, such as
  // 110 / 4 = 27.5, charged as 27.
  int price;  // as listed for the square, to read the table by
  int rent;
};

// Goes through twelve cities at different prices. The rent is both taken from the human and
// credited to the owner, and both labels must follow the amounts.
TEST(HumanTurn, RentIsAQuarterOfThePriceMovedToTheOwner) {
  const RentCase cases[] = {{2, 50, 12},   {9, 60, 15},   {7, 90, 22},   {20, 100, 25},
                            {4, 110, 27},  {6, 120, 30},  {1, 150, 37},  {5, 300, 75},
                            {23, 350, 87}, {24, 400, 100}, {21, 500, 125}, {25, 600, 150}};
  int owner = 0;
  for (const auto& c : cases) {
    // Walks through the owners 1, 2, 3, 4, 5 and then 1 again, so that each computer seat is paid
    // at least twice over the table.
    owner = owner % 5 + 1;
    SCOPED_TRACE("square " + std::to_string(c.square) + " owner " + std::to_string(owner));
    Harness h;
    h.start_match();
    h.game().is_country_sold[c.square] = true;
    h.game().CountryOwner[c.square] = owner;
    // Starts one square before the city, so even square 1 is reached from the start square without
    // passing it again and no bonus enters the sums.
    roll_from(h, c.square - 1, 1);

    EXPECT_EQ(h.game().PlayerMoney[0], 300 - c.rent);
    EXPECT_EQ(h.game().PlayerMoney[owner], 300 + c.rent);
    EXPECT_EQ(h.text("txt_mymoney"), std::to_string(300 - c.rent));
    EXPECT_EQ(h.text(seat_money(owner)), std::to_string(300 + c.rent));
    // The human's message has its own wording, with a leading asterisk; a computer seat's reads
    // "Player : 1 Pays 22 to Owner Player 0".
    EXPECT_EQ(h.text("txttoast"), "*You Pay " + std::to_string(c.rent) + " to Owner Player " +
                                      std::to_string(owner));
    EXPECT_TRUE(h.shown("taostpanel"));
    EXPECT_TRUE(h.shown("CountryDialogPanel"));
    // Another seat's city can be neither bought nor sold by the human, so the dialog opens with
    // both controls hidden.
    EXPECT_FALSE(h.shown("cou_btnbuy"));
    EXPECT_FALSE(h.shown("cou_btnsell"));
    // The highest rent in the table, 150, still leaves 150.
    EXPECT_FALSE(h.shown("forcepayPanel"));
    EXPECT_EQ(h.game().player_pos[0], c.square);
  }
}

TEST(HumanTurn, RollShowsTheFaceForThreeAndAHalfSecondsOverThePlayControl) {
  Harness h;
  h.start_match();
  roll_from(h, 0, 4);
  const double rolled = h.now();
  // Pictures count from 0, so a rolled 4 shows picture 3.
  EXPECT_EQ(h.element("img_showrand").picture(), h.scene().dice_Sprites[3]);
  EXPECT_EQ(h.recorder->matching("sound dice_soundObj").size(), 1u);
  EXPECT_TRUE(h.shown("img_mask_rand"));
  EXPECT_FALSE(can_press(h, "btn_play"));
  // One frame short of the 3.5 s; the mask must still be up here and gone after the single frame
  // that follows.
  h.wait(3.5 - 0.02);
  EXPECT_TRUE(h.shown("img_mask_rand"));
  h.frames(1);
  EXPECT_FALSE(h.shown("img_mask_rand"));
  // The clock is a sum of many small steps, so an exact comparison could miss by a rounding error.
  EXPECT_NEAR(h.now() - rolled, 3.5, 1e-9);
}

// The board wraps after square 25: 22 + 4 gives 0, exactly on the start, and 25 + 6 gives 5,
// beyond it. Both count as passing.
struct StartBonusCase {
  int from;
  int roll;
  int lands;
};

TEST(HumanTurn, PassingStartPaysAssetsAndAThousandPoints) {
  for (const auto& c : {StartBonusCase{22, 4, 0}, StartBonusCase{25, 6, 5}}) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    Harness h;
    h.start_match();
    // Set by hand to show that the bonus is this seat's own assets and not a fixed sum: 300 + 130
    // = 430.
    h.game().PlayerAssets[0] = 130;
    roll_from(h, c.from, c.roll);
    EXPECT_EQ(h.game().player_pos[0], c.lands);
    EXPECT_EQ(h.game().PlayerMoney[0], 430);
    EXPECT_EQ(h.game().PlayerScore[0], 1000);
    EXPECT_EQ(h.text("txt_mymoney"), "430");
    EXPECT_EQ(h.text("txt_myscore"), "1000");
    // Square 5 is an unsold city; the start square opens nothing.
    EXPECT_EQ(h.shown("CountryDialogPanel"), c.lands == 5);
    EXPECT_FALSE(h.shown("luckpanel"));
    EXPECT_FALSE(h.shown("waitpanel"));
    // The play panel stays up in both cases, since the roll alone does not pass the turn on.
    EXPECT_TRUE(h.shown("PlayPanel"));
  }
}

// The start square opens no panel whose closing could pass the turn, so the human has to be able
// to roll once more or the match would stand still.
TEST(HumanTurn, LandingOnStartLeavesTheTurnWithTheHumanForAnotherRoll) {
  Harness h;
  h.start_match();
  roll_from(h, 22, 4);
  // The mask over the play control goes after 3.5 s; before that the control takes no press.
  h.wait(3.6);  // the dice display hides again
  EXPECT_TRUE(h.shown("PlayPanel"));
  ASSERT_TRUE(can_press(h, "btn_play"));
  h.random.queue(2);
  h.press("btn_play");
  EXPECT_EQ(h.game().player_pos[0], 2);
  // The second roll leaves from 0, which is not a passing of the start.
  EXPECT_EQ(h.game().PlayerScore[0], 1000);  // no second bonus
  EXPECT_TRUE(h.shown("CountryDialogPanel"));
}

TEST(HumanTurn, OwnCityAndSoldBackCityChargeNothing) {
  // The sold flag decides, and the owner entry counts only while it is up. After a sale the entry
  // keeps the former owner, here seat 2 or the human himself, and the city is on offer again.
  struct Case {
    bool sold;
    int owner;
    bool buy_shown;
  };
  for (const Case c : {Case{true, 0, false}, Case{false, 2, true}, Case{false, 0, true}}) {
    SCOPED_TRACE("sold " + std::to_string(c.sold) + " owner " + std::to_string(c.owner));
    Harness h;
    h.start_match();
    h.game().is_country_sold[14] = c.sold;
    h.game().CountryOwner[14] = c.owner;
    roll_from(h, 10, 4);
    EXPECT_EQ(h.game().PlayerMoney[0], 300);
    // Seat 2 is named as owner in one case and must not be paid for a city it has sold.
    EXPECT_EQ(h.game().PlayerMoney[2], 300);
    EXPECT_TRUE(h.shown("CountryDialogPanel"));
    EXPECT_EQ(h.shown("cou_btnbuy"), c.buy_shown);
    // In these three cases exactly one of the two controls shows: sell for the human's own city,
    // buy for a free one.
    EXPECT_EQ(h.shown("cou_btnsell"), !c.buy_shown);
    EXPECT_FALSE(h.shown("taostpanel"));
  }
}

TEST(HumanTurn, LuckAndTaxSquaresOpenTheLuckPanelWithTheirKind) {
  struct Case {
    int square;
    const char* head;
  };
  for (const Case c : {Case{3, "Luck"}, Case{13, "Luck"}, Case{22, "Luck"}, Case{8, "Tax"},
                       Case{18, "Tax"}}) {
    SCOPED_TRACE(c.square);
    Harness h;
    h.start_match();
    // Two squares back for a roll of 2; the highest target, 22, starts from 20, so no case crosses
    // the start.
    h.game().player_pos[0] = c.square - 2;
    // The order matters: the press takes the first number as the roll and the second as the draw.
    h.random.queue(2);  // the roll
    h.random.queue(5);  // the draw
    h.press("btn_play");
    EXPECT_TRUE(h.shown("luckpanel"));
    EXPECT_EQ(h.text("txt_luck_head"), c.head);
    // The same draw of 5 is added to 300 on a luck square and taken from it on a tax square.
    EXPECT_EQ(h.game().PlayerMoney[0], std::string(c.head) == "Tax" ? 295 : 305);
    EXPECT_FALSE(h.shown("CountryDialogPanel"));
  }
}

// The rent on square 1 is 37. Money of 37 falls to 0 and opens the panel, 38 falls to 1 and does
// not, so the limit is the one a computer seat has for its liquidation.
TEST(HumanTurn, RentDownToZeroAlsoOpensForcedPayment) {
  for (int money : {37, 38}) {
    SCOPED_TRACE(money);
    Harness h;
    h.start_match();
    h.game().PlayerMoney[0] = money;
    h.game().is_country_sold[1] = true;
    h.game().CountryOwner[1] = 3;
    roll_from(h, 0, 1);
    EXPECT_EQ(h.game().PlayerMoney[0], money - 37);
    EXPECT_EQ(h.game().PlayerMoney[3], 337);
    EXPECT_TRUE(h.shown("CountryDialogPanel"));
    EXPECT_EQ(h.shown("forcepayPanel"), money - 37 <= 0);
  }
}

// The rent is not capped at what the human has: from 20 the full 150 is taken, leaving -130, and
// the owner receives all of it, 300 + 150 = 450.
TEST(HumanTurn, RentBelowZeroIsTakenInFull) {
  Harness h;
  h.start_match();
  h.game().PlayerMoney[0] = 20;
  h.game().is_country_sold[25] = true;
  h.game().CountryOwner[25] = 4;
  roll_from(h, 24, 1);
  EXPECT_EQ(h.game().PlayerMoney[0], -130);
  EXPECT_EQ(h.text("txt_mymoney"), "-130");
  EXPECT_EQ(h.game().PlayerMoney[4], 450);
  EXPECT_TRUE(h.shown("forcepayPanel"));
}

TEST(HumanTurn, RentToastStaysEnglishInTheArabicInterface) {
  Harness h;
  // Stored before the match starts, so the interface comes up in Arabic.
  h.store.set_text("Language_Code", "ara");
  h.start_match();
  h.game().is_country_sold[7] = true;
  h.game().CountryOwner[7] = 2;
  roll_from(h, 3, 4);
  EXPECT_EQ(h.text("txttoast"), "*You Pay 22 to Owner Player 2");
  // One recorded write, so the text is not set a second time in the course of the roll.
  EXPECT_EQ(h.recorder->matching("text txttoast *You Pay 22 to Owner Player 2").size(), 1u);
}

}  // namespace
}  // namespace souk
