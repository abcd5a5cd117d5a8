// Decisions: the seat on turn's choice as a plain value, checked against what the turn waits for
// and carried out as the control would.
#include "screen/scene.h"

#include <string>
#include <vector>

#include "match/board.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

TEST(Decisions, WhatTheTurnDoesNotWaitForIsRefusedAndChangesNothing) {
  const struct {
    const char* what;
    Decision decision;
  } cases[] = {
      {"a roll while the city dialog waits", {0, DecisionKind::Roll, Choice::Roll, 0}},
      {"the dialog's buy for another seat", {3, DecisionKind::BuyOrPass, Choice::Buy, 1}},
      {"a choice the dialog does not offer", {0, DecisionKind::BuyOrPass, Choice::Pay, 1}},
      {"the prison's fine while nobody is held", {0, DecisionKind::PayFineOrStay, Choice::Pay, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.start_match();
    h.random.queue(1);
    ASSERT_TRUE(h.scene().decide(Decision{0, DecisionKind::Roll, Choice::Roll, 0}));
    ASSERT_EQ(h.game().turn.waiting_for(), (Pending{DecisionKind::BuyOrPass, 1}));
    h.take_log();
    const GameManager before = h.game();
    EXPECT_FALSE(h.scene().decide(c.decision));
    EXPECT_EQ(h.take_log(), std::vector<std::string>{"decision refused: " + to_text(c.decision)});
    EXPECT_EQ(h.game().PlayerMoney, before.PlayerMoney);
    EXPECT_EQ(h.game().player_pos, before.player_pos);
    EXPECT_EQ(h.game().is_country_sold, before.is_country_sold);
    EXPECT_EQ(h.game().turn, before.turn);
  }
}

// A whole turn of the person through decisions alone: roll, buy, pass; then, in debt, the sale
// of a named city and the payment.
TEST(Decisions, APersonsTurnIsPlayedThroughDecisionsAlone) {
  Harness h;
  h.start_match();
  h.random.queue(1);  // square 1, a free city of 150
  EXPECT_TRUE(h.scene().decide({0, DecisionKind::Roll, Choice::Roll, 0}));
  EXPECT_TRUE(h.scene().decide({0, DecisionKind::BuyOrPass, Choice::Buy, 1}));
  EXPECT_TRUE(h.game().owns(0, 1));
  EXPECT_EQ(h.game().PlayerMoney[0], neo_Money - 150);
  EXPECT_TRUE(h.scene().decide({0, DecisionKind::BuyOrPass, Choice::Pass, 1}));
  EXPECT_EQ(h.game().turn.phase, Phase::Passing);
  for (int f = 0; f < 500 && h.game().turn.phase == Phase::Passing; ++f) h.frames(1);
  ASSERT_EQ(h.game().turn.phase, Phase::Rolling);

  h.game().PlayerMoney[0] = -50;
  h.scene().sell_panel().no_money_sell_something_me();
  ASSERT_EQ(h.game().turn.waiting_for().kind, DecisionKind::PayDebtOrSell);
  EXPECT_TRUE(h.scene().decide({0, DecisionKind::PayDebtOrSell, Choice::SellCity, 1}));
  EXPECT_FALSE(h.game().owns(0, 1));
  EXPECT_EQ(h.game().PlayerMoney[0], -50 + 112);
  EXPECT_TRUE(h.scene().decide({0, DecisionKind::PayDebtOrSell, Choice::Pay, 0}));
  EXPECT_FALSE(h.game().turn.debt);
  EXPECT_FALSE(h.shown("forcepayPanel"));
}

// The controls decide through the same path, so the driver's trace holds every decision.
TEST(Decisions, APressOfADecidingControlIsTheDecision) {
  Harness h;
  h.start_match();
  h.random.queue(1);
  h.press("btn_play");
  EXPECT_EQ(h.game().turn.waiting_for(), (Pending{DecisionKind::BuyOrPass, 1}));
  h.wait(3.6);  // the dice display covers the dialog's controls
  h.press("cou_btnbuy");
  EXPECT_TRUE(h.game().owns(0, 1));
}

}  // namespace
}  // namespace souk
