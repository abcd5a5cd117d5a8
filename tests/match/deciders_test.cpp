/*
 * Checks what a computer seat decides when faced with a purchase, a debt or a prison fine. Each
 * row sets up a fresh GameManager with seat 2's money and cities, hands it to computer_decision
 * with the pending question, and compares the whole returned Decision.
 */
#include "match/deciders.h"

#include <gtest/gtest.h>

#include <vector>

#include "match/board.h"

namespace souk {
namespace {

// The computer seats' policy, decision by decision, in plain values.
TEST(ComputerDecider, BuysWhenItKeepsItsReserveSellsItsLowestCityAndPaysTheFine) {
  // With a price of 300, 401 leaves 101 and buys, while 400 leaves exactly 100 and passes: the
  // seat must keep more than its reserve. The debt row lists its cities out of order, so picking 7
  // shows the lowest is chosen, not the first.
  const struct {
    const char* what;
    std::int32_t money;
    std::vector<int> owned;  // by seat 2
    Pending pending;
    Decision expected;
  } cases[] = {
      // Square 5 costs 300; the reserve is 100.
      {"more than the reserve left", 401, {}, {DecisionKind::BuyOrPass, 5}, {2, DecisionKind::BuyOrPass, Choice::Buy, 5}},
      {"the reserve exactly", 400, {}, {DecisionKind::BuyOrPass, 5}, {2, DecisionKind::BuyOrPass, Choice::Pass, 5}},
      {"a city sold already", 5000, {5}, {DecisionKind::BuyOrPass, 5}, {2, DecisionKind::BuyOrPass, Choice::Pass, 5}},
      {"a debt: the lowest city", -50, {14, 7, 23}, {DecisionKind::PayDebtOrSell}, {2, DecisionKind::PayDebtOrSell, Choice::SellCity, 7}},
      {"a debt and nothing to sell", -50, {}, {DecisionKind::PayDebtOrSell}, {2, DecisionKind::PayDebtOrSell, Choice::GiveUp, 0}},
      {"the prison", -10, {}, {DecisionKind::PayFineOrStay}, {2, DecisionKind::PayFineOrStay, Choice::Pay, 0}},
  };
  for (const auto& c : cases) {
    GameManager gm;
    gm.PlayerMoney[2] = c.money;
    for (int q : c.owned) {
      // Ownership takes both entries, the sold flag and the owner.
      gm.is_country_sold[static_cast<std::size_t>(q)] = true;
      gm.CountryOwner[static_cast<std::size_t>(q)] = 2;
    }
    EXPECT_EQ(computer_decision(gm, 2, c.pending), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace souk
