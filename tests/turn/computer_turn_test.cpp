// A computer seat's turn: roll, start bonus, rent, prison fine, draws, purchase and bankruptcy.
#include "screen/scene.h"

#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Plays single turns of a computer seat by starting the A_player_ACTION routine directly, without
// waiting for the seats before it. The first part of the turn runs inside start, and the roll and
// its consequences follow in the next frame, so checks come after one frame. Numbers for the roll
// and any later draw are queued beforehand and used in that order. Results are read from the match
// state, the money labels and the recorded toasts; a match starts with 300 for each seat used
// here.
class ComputerTurnTest : public ::testing::Test {
 protected:
  void SetUp() override { h.start_match(); }

  // Seat `seat` stands on `from`, rolls `roll` (then draws `draws`) and plays its whole turn.
  void play(int seat, int from, int roll, std::vector<int> draws = {}) {
    // The landing square is `from` plus `roll`, so a test picks `from` to reach the square it
    // needs.
    h.game().player_pos[seat] = from;
    h.random.queue(roll);
    for (int d : draws) h.random.queue(d);
    h.scene().routines().start(h.scene().A_player_ACTION(seat));
    h.frames(1);
  }
  // Returns the toasts of the whole test so far, not just of the last turn.
  std::vector<std::string> toasts() { return h.recorder->matching("text txttoast "); }
  // The human has a label of their own, and the other seats share an array that starts with seat
  // 1: seat 4 is at index 3.
  std::string label(int seat) {
    return h.text(seat == 0 ? "txt_mymoney" : "txt_playersMoney[" + std::to_string(seat - 1) + "]");
  }

  Harness h;
};

TEST_F(ComputerTurnTest, TurnLastsOneFrameAndShowsTheRolledFace) {
  h.game().player_pos[3] = 0;
  h.random.queue(6);
  // Started by hand instead of through play(), to look at the state between the start and the next
  // frame.
  const RoutineId id = h.scene().routines().start(h.scene().A_player_ACTION(3));
  EXPECT_TRUE(h.scene().routines().running(id));
  EXPECT_FALSE(h.shown("btn_imgmask_roulo"));
  EXPECT_EQ(h.recorder->matching("sound dice_soundObj").size(), 1u);
  EXPECT_EQ(h.game().player_pos[3], 0);  // the roll waits for the next frame
  h.frames(1);
  EXPECT_FALSE(h.scene().routines().running(id));
  EXPECT_TRUE(h.shown("btn_imgmask_roulo"));
  // Faces count from 1 and pictures from 0, so a 6 shows picture 5.
  EXPECT_EQ(h.element("dice_img_ruolo").picture(), h.scene().dice_Sprites[5]);
  EXPECT_EQ(h.game().player_pos[3], 6);
}

struct BonusCase {
  int from;
  int roll;
  int lands;
};

// The board has 26 squares: 22 + 4 wraps to 0 and 25 + 6 = 31 wraps to 5. Landing exactly on the
// start pays the same as passing it.
TEST_F(ComputerTurnTest, PassingStartPaysAssetsAndAThousandPointsAndNothingElse) {
  int seat = 1;
  for (const auto& c : {BonusCase{22, 4, 0}, BonusCase{25, 6, 5}}) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    play(seat, c.from, c.roll);
    EXPECT_EQ(h.game().player_pos[seat], c.lands);
    // 300 + 100; on square 5 (price 300) that leaves exactly the reserve, so no purchase.
    EXPECT_EQ(h.game().PlayerMoney[seat], 400);
    EXPECT_EQ(label(seat), "400");
    EXPECT_EQ(h.game().PlayerScore[seat], 1000);
    EXPECT_FALSE(h.game().is_country_sold[c.lands]);
    // The next case uses a seat that has not moved yet, with its 300 and a score of 0 still in
    // place.
    ++seat;
  }
  EXPECT_TRUE(toasts().empty());
}

struct PurchaseCase {
  int money;
  int square;
  bool sold_back_by_3;  // owned by seat 3 once, sold since
  bool buys;
  int money_after;
};

// More than 100 must remain: 250 - 150 = 100 is refused, 251 - 150 = 101 buys. The third case buys
// for 50 and leaves 250.
TEST(ComputerPurchase, BuysOnlyWhenMoreThanTheReserveIsLeft) {
  const PurchaseCase cases[] = {
      {250, 1, false, false, 250},
      {251, 1, false, true, 101},
      {300, 2, true, true, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money) + " square " + std::to_string(c.square));
    Harness h;
    h.start_match();
    h.game().PlayerMoney[2] = c.money;
    // Leaves an owner entry without a sold flag, as a sale does. It must neither bar the purchase
    // nor cause rent, and the purchase replaces it with 2.
    if (c.sold_back_by_3) h.game().CountryOwner[c.square] = 3;
    // For square 1 this is the start itself. Leaving it pays no bonus, which is why 251 ends at
    // 101.
    h.game().player_pos[2] = c.square - 1;
    h.random.queue(1);
    h.scene().routines().start(h.scene().A_player_ACTION(2));
    h.frames(1);
    EXPECT_EQ(h.game().PlayerMoney[2], c.money_after);
    EXPECT_EQ(h.game().is_country_sold[c.square], c.buys);
    EXPECT_EQ(h.shown("lbls[" + std::to_string(c.square) + "]"), c.buys);
    if (c.buys) {
      EXPECT_EQ(h.game().CountryOwner[c.square], 2);
      EXPECT_EQ(h.text("txt_playersMoney[1]"), std::to_string(c.money_after));
      EXPECT_EQ(h.text("txttoast"),
                "City number " + std::to_string(c.square) + " sold to Player 2");
    } else {
      EXPECT_TRUE(h.recorder->matching("text txttoast").empty());
    }
  }
}

TEST_F(ComputerTurnTest, RentGoesToTheOwnerWhetherHumanOrComputer) {
  h.game().is_country_sold[7] = true;
  h.game().CountryOwner[7] = 0;
  // Square 7 costs 22: seat 1 goes from 300 to 278, and the human gains the same amount, to 322.
  play(1, 4, 3);
  EXPECT_EQ(h.game().PlayerMoney[1], 278);
  EXPECT_EQ(label(1), "278");
  EXPECT_EQ(h.game().PlayerMoney[0], 322);
  EXPECT_EQ(label(0), "322");
  EXPECT_EQ(h.text("txttoast"), "Player : 1 Pays 22 to Owner Player 0");
  EXPECT_EQ(h.game().CountryOwner[7], 0);

  h.game().is_country_sold[24] = true;
  h.game().CountryOwner[24] = 4;
  // The same with a computer owner: 100 moves from seat 5 to seat 4. With 200 left, the missing
  // second toast shows that a turn which paid rent does not go on to buy.
  play(5, 20, 4);
  EXPECT_EQ(h.game().PlayerMoney[5], 200);
  EXPECT_EQ(h.game().PlayerMoney[4], 400);
  EXPECT_EQ(label(4), "400");
  EXPECT_EQ(h.text("txttoast"), "Player : 5 Pays 100 to Owner Player 4");
  EXPECT_EQ(toasts().size(), 2u);  // one message a turn, no purchase after the rent
}

TEST_F(ComputerTurnTest, OwnCityCostsNothing) {
  h.game().is_country_sold[14] = true;
  h.game().CountryOwner[14] = 3;
  // The seat lands on its own city, so a rent paid to itself would cancel out in the money; the
  // empty toast list is what rules it out.
  play(3, 12, 2);
  EXPECT_EQ(h.game().PlayerMoney[3], 300);
  EXPECT_EQ(h.game().CountryOwner[14], 3);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ComputerTurnTest, PrisonSquareTakesTheFineAndKeepsTheSeatInPlay) {
  // Leaves 800 after the fine of 200, far above the reserve, so the lack of a purchase is due to
  // the square.
  h.game().PlayerMoney[4] = 1000;
  play(4, 17, 2);
  EXPECT_EQ(h.game().PlayerMoney[4], 800);
  EXPECT_EQ(label(4), "800");
  EXPECT_EQ(h.text("txttoast"), "Player : 4 in Prison");
  EXPECT_FALSE(h.game().seats[4].out);
  EXPECT_FALSE(h.game().is_country_sold[19]);  // rich enough, but prison is never bought
}

struct DrawCase {
  int square;
  int drawn;
  int change;
  const char* message;
};

// The drawn number is the amount itself, without scaling: 20 adds 20 on a luck square and takes 20
// on a tax square, and 0 still gives a message.
TEST_F(ComputerTurnTest, LuckAndTaxDrawsAreTheAmountAndBarThePurchase) {
  const DrawCase cases[] = {
      {3, 0, 0, "Luck Player 1 Got:0"},
      {13, 20, 20, "Luck Player 1 Got:20"},
      {8, 0, 0, "Tax Player 1 fined:0"},
      {18, 20, -20, "Tax Player 1 fined:20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Set again for each case because seat 1 plays them all, and high enough that money is no
    // reason for not buying.
    h.game().PlayerMoney[1] = 1000;
    play(1, c.square - 1, 1, {c.drawn});
    EXPECT_EQ(h.game().PlayerMoney[1], 1000 + c.change);
    EXPECT_EQ(label(1), std::to_string(1000 + c.change));
    EXPECT_EQ(h.text("txttoast"), c.message);
    EXPECT_FALSE(h.game().is_country_sold[c.square]);
  }
  // Each turn must use up its roll and its one draw. A number left over would have become the next
  // case's roll and sent the seat elsewhere.
  EXPECT_EQ(h.random.queued(), 0u);
}

struct DebtCase {
  int money;
  int square;     // where the roll of 1 lands
  int money_after;
  bool drops_out;  // owns nothing to sell
};

// A computer seat needs at least 1 to stay solvent: a fine of 200 ruins it at 200 but not at 201.
// Rent is not capped at what the seat has, so 10 - 150 gives -140.
TEST(ComputerBankruptcy, MoneyBelowOneHandsTheSeatToLiquidation) {
  const DebtCase cases[] = {
      {200, 19, 0, true},    // the fine to exactly zero
      {201, 19, 1, false},   // one left: still solvent
      {10, 25, -140, true},  // rent of 150, taken in full
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    Harness h;
    h.start_match();
    // The human owns square 25 in all three cases, but it matters just in the last, where its rent
    // makes the debt.
    h.game().is_country_sold[25] = true;
    h.game().CountryOwner[25] = 0;
    h.game().PlayerMoney[3] = c.money;
    h.game().player_pos[3] = c.square - 1;
    h.random.queue(1);
    h.scene().routines().start(h.scene().A_player_ACTION(3));
    h.frames(1);
    EXPECT_EQ(h.game().PlayerMoney[3], c.money_after);
    EXPECT_EQ(h.text("txt_playersMoney[2]"), std::to_string(c.money_after));
    EXPECT_EQ(h.scene().liquidation_running(3), c.drops_out);
    // The seat has nothing to sell, so it drops out after the first pause of 0.1 seconds. Before
    // that the liquidation is running but the seat still counts as in play.
    h.wait(0.2);
    EXPECT_EQ(h.game().seats[3].out, c.drops_out);
  }
}

}  // namespace
}  // namespace souk
