/*
 * Checks the state of a turn as saved text and as a flow of phases, and the text form of a
 * decision. A turn keeps its phase and pending decision, with a debt as a flag laid over them.
 * Both texts must read back equal, and the readers return nothing for a value out of range or a
 * decision that does not fit.
 */
#include "match/turn.h"

#include <gtest/gtest.h>

#include <string>

namespace souk {
namespace {

// The defaults suit a turn of seat 0 without debt, where seat 1 plays next.
Turn turn_of(Phase phase, int seat, Pending pending, int next = 1, bool debt = false) {
  Turn t;
  t.phase = phase;
  t.seat = seat;
  t.pending = pending;
  t.next_seat = next;
  t.debt = debt;
  return t;
}

TEST(TurnText, EveryPhaseThatCanBeSavedComesBackWhole) {
  // The rows include the limits: draws of 20 and of 0, and a next seat of 6, one past the last
  // seat, which is valid while passing.
  const Turn turns[] = {
      Turn{},
      turn_of(Phase::Deciding, 0, {DecisionKind::BuyOrPass, 7}),
      turn_of(Phase::Deciding, 0, {DecisionKind::BuyOrPass, 7}, 1, true),
      turn_of(Phase::Deciding, 0, {DecisionKind::CloseLuck, 13, 20, false}),
      turn_of(Phase::Deciding, 0, {DecisionKind::CloseLuck, 18, 0, true}, 1, true),
      turn_of(Phase::Passing, 4, {}, 4),
      turn_of(Phase::Passing, 5, {}, 6),
      turn_of(Phase::InPrison, 0, {DecisionKind::PayFineOrStay}),
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(turn_to_text(t));
    const auto back = turn_from_text(turn_to_text(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
  }
  // In order: version, phase, seat, next seat, decision, square, draw, the luck flag, the debt
  // flag and the rotation. The debt shows only as the 1 before the last figure; the phase is still
  // Deciding.
  EXPECT_EQ(turn_to_text(turn_of(Phase::Deciding, 0, {DecisionKind::BuyOrPass, 7}, 1, true)),
            "1 Deciding 0 1 BuyOrPass 7 0 0 1 0");
}

TEST(TurnText, WhatIsNoSavedTurnIsRefused) {
  const char* texts[] = {
      "",
      "1",
      "2 Rolling 0 1 Roll 0 0 0 0 3",          // another version
      "1 Rolling 0 1 Roll 0 0 0 0 3 extra",    // more than a turn
      "1 Rolling 6 1 Roll 0 0 0 0 3",          // no such seat
      "1 Rolling -1 1 Roll 0 0 0 0 3",
      "1 Deciding 0 1 BuyOrPass 26 0 0 0 3",   // no such square
      "1 Deciding 0 1 Roll 7 0 0 0 3",         // the phase does not wait for that
      "1 Rolling 0 1 BuyOrPass 7 0 0 0 3",
      "1 Deciding 0 1 CloseLuck 13 21 0 0 3",  // no such draw
      "1 Deciding 0 1 CloseLuck 13 -1 0 0 3",
      "1 Passing 3 7 None 0 0 0 0 3",          // no seat 7 to play next
      "1 Passing 3 0 None 0 0 0 0 3",
      "1 Over 0 1 None 0 0 0 0 3",             // a finished match is never continued
      "1 Paying 0 1 PayDebtOrSell 0 0 0 0 3",  // a debt is a flag on its phase
      "1 Rolling 0 1 Roll 0 0 2 0 3",          // flags are 0 or 1
      "1 Rolling 0 1 Roll 0 0 0 x 3",
      "1 Rolling 0 1 Roll 0 0 0 0 -1",      // no rotation before the first
      "1 Rolling 99999999999 1 Roll 0 0 0 0 3",
      "1 Sleeping 0 1 Roll 0 0 0 0 3",
  };
  for (const char* text : texts) EXPECT_FALSE(turn_from_text(text)) << '"' << text << '"';
}

// await_debt leaves the phase and the pending decision untouched and only covers them, so
// debt_paid can bring back the offer of square 7 as it was.
TEST(TurnFlow, TheDebtWaitsAboveThePhaseAndGivesItBackOncePaid) {
  Turn t;
  await_decision(t, 0, Pending{DecisionKind::BuyOrPass, 7});
  await_debt(t);
  EXPECT_EQ(t.current_phase(), Phase::Paying);
  EXPECT_EQ(t.waiting_for().kind, DecisionKind::PayDebtOrSell);
  debt_paid(t);
  EXPECT_EQ(t.current_phase(), Phase::Deciding);
  EXPECT_EQ(t.waiting_for(), (Pending{DecisionKind::BuyOrPass, 7}));
  await_debt(t);
  // The match ends here with a debt still open: Over must outrank the debt, or the game would go
  // on asking for payment.
  end_match(t);
  EXPECT_EQ(t.current_phase(), Phase::Over);
  EXPECT_EQ(t.waiting_for().kind, DecisionKind::None) << "nothing is waited for once the match is over";
  // The rotation that was running when the match ended hands the turn back: still over.
  await_roll(t, 0);
  // None of these calls may reopen a finished match, so callers need not check for the end before
  // each one.
  begin_passing(t);
  await_fine(t, 0);
  await_debt(t);
  EXPECT_EQ(t.current_phase(), Phase::Over);
}

TEST(DecisionText, ADecisionIsAPlainValueTheDriverCanWriteAndRead) {
  const Decision decisions[] = {
      {0, DecisionKind::Roll, Choice::Roll, 0},
      {3, DecisionKind::BuyOrPass, Choice::Buy, 0},
      {0, DecisionKind::PayDebtOrSell, Choice::SellCity, 17},
      {5, DecisionKind::PayFineOrStay, Choice::GiveUp, 0},
  };
  for (const Decision& d : decisions) {
    const auto back = decision_from_text(to_text(d));
    ASSERT_TRUE(back) << to_text(d);
    EXPECT_EQ(*back, d);
  }
  EXPECT_EQ(to_text(decisions[2]), "0 PayDebtOrSell SellCity 17");
  // Refused in turn: a choice that does not answer the decision, a seat past 5, a square past 25,
  // a missing field and a seat that is no number.
  for (const char* text : {"0 Roll Buy 0", "6 Roll Roll 0", "0 BuyOrPass Buy 26", "0 Buy", "x Roll Roll 0"})
    EXPECT_FALSE(decision_from_text(text)) << text;
}

}  // namespace
}  // namespace souk
