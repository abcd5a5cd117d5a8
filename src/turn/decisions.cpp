// Decisions: what the seat on turn chose, as a plain value, checked against what the turn waits
// for and carried out through the same operations as the panels' controls.
#include <string>

#include "platform/log.h"
#include "screen/city_dialog.h"
#include "screen/prison_dialog.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"

namespace souk {

bool Scene::decide_now(Choice choice, int square) {
  const Turn& turn = game().turn;
  const Pending waiting = turn.waiting_for();
  // A city dialog's decision names its city; a sale from the sell panel names the one on display.
  return decide(Decision{turn.seat, waiting.kind, choice, choice == Choice::SellCity ? square : waiting.square});
}

std::optional<std::string> Scene::why_refused(const Decision& d) const {
  const Turn& turn = game().turn;
  const Pending waiting = turn.waiting_for();
  if (handing_off()) return "the device is on its way to seat " + std::to_string(turn.seat) + " (the hand-off card is up)";
  if (d.seat == turn.seat && d.kind == waiting.kind && offers(d.kind, d.choice) && game().is_person(d.seat))
    return std::nullopt;
  return "the match waits for seat " + std::to_string(turn.seat) + "'s " + std::string(decision_kind_name(waiting.kind));
}

bool Scene::decide(const Decision& d) {
  if (why_refused(d)) {
    services_.log.error("decision refused: " + to_text(d));
    return false;
  }
  tree_.notify([&](ScreenObserver& o) { o.on_decision(d); });
  switch (d.choice) {
    case Choice::Roll: My_Play_Action(); break;
    case Choice::Buy: city_dialog().Buy_country_Action(); break;
    case Choice::Sell: city_dialog().Sell_current_country_Action(); break;
    case Choice::Pass:
      if (d.kind == DecisionKind::CloseLuck) close_luck();
      else Pass_the_turn();
      break;
    case Choice::Pay:
      if (d.kind == DecisionKind::PayFineOrStay) prison_dialog().Leave_Prison();
      else sell_panel().force_pay_Action();
      break;
    case Choice::WatchAdvert: sell_panel().force_watchAd_Action(); break;
    case Choice::SellCity:
      country_in_sellPanel = d.square;
      sell_panel().sell_in_panel();
      break;
    case Choice::GiveUp: sell_panel().force_lose_Action(); break;
  }
  return true;
}

}  // namespace souk
