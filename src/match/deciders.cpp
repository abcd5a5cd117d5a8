/*
 * Answers a pending question for a computer seat with a plain Decision, reading the match without
 * changing it.
 */
#include "match/deciders.h"

#include "match/rules.h"

namespace souk {

Decision computer_decision(const GameManager& gm, int seat, const Pending& pending) {
  Decision d{seat, pending.kind, Choice::Pass, pending.square};
  switch (pending.kind) {
    case DecisionKind::BuyOrPass: {
      // A square already sold keeps the Pass set above, whatever the policy says.
      const bool free = !gm.is_country_sold[static_cast<std::size_t>(pending.square)];
      if (free && rules::computer_buys(gm, seat, pending.square)) d.choice = Choice::Buy;
      break;
    }
    case DecisionKind::PayDebtOrSell: {
      const int city = rules::lowest_city_of(gm, seat);
      d.choice = city >= 0 ? Choice::SellCity : Choice::GiveUp;
      // GiveUp carries square 0 instead of the negative no-city result.
      d.square = city >= 0 ? city : 0;
      break;
    }
    case DecisionKind::PayFineOrStay: d.choice = Choice::Pay; break;
    case DecisionKind::Roll: d.choice = Choice::Roll; break;
    case DecisionKind::CloseLuck:
    case DecisionKind::None: break;
  }
  return d;
}

}  // namespace souk
