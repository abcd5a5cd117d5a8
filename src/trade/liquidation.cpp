// A computer seat in debt sells its cities back to the bank, lowest square first, until its
// money is no longer negative; a seat that has nothing to sell, or is still in debt when the
// attempts run out, drops out of the match.
#include <string>

#include "match/board.h"
#include "match/deciders.h"
#include "match/rules.h"
#include "platform/log.h"
#include "screen/scene.h"

namespace souk {

namespace {

bool is_computer_seat(int seat) { return seat >= 1 && seat < kSeats; }

constexpr float kFirstSalePause = 0.1f;
constexpr float kNextSalePause = 0.05f;
// Attempts after the first: more than there are cities, so a seat that can pay always gets there.
constexpr int kMoreAttempts = Last_Country + 1;

}  // namespace

bool Scene::Ai_try_sell_country(int player_nu) {
  if (!is_computer_seat(player_nu)) {
    services_.log.error("error player:" + std::to_string(player_nu));
    return false;
  }
  GameManager& gm = game();
  const Decision d = computer_decision(gm, player_nu, Pending{DecisionKind::PayDebtOrSell});
  if (d.choice != Choice::SellCity) return false;
  const int square = d.square;

  const std::int32_t sale = rules::sell_city(gm, player_nu, square, match_events_);
  set_nu(txt_playersMoney[player_nu - 1], gm.PlayerMoney[player_nu]);
  hide_sold_label(square);
  const std::string sold =
      "Player " + std::to_string(player_nu) + " Sold City number " + std::to_string(square);
  toast(sold + " for " + std::to_string(sale), 2.0f);
  services_.log.warning(sold);
  return true;
}

Routine Scene::Ai_player_bankrupted(int Player_nu) {
  if (!is_computer_seat(Player_nu)) {
    services_.log.error("error player:" + std::to_string(Player_nu));
    co_return;
  }
  // One liquidation per seat: a bankruptcy while the last one still sells starts nothing.
  if (liquidation_running(Player_nu)) co_return;

  const bool sold_first = Ai_try_sell_country(Player_nu);
  co_await pause_seconds(kFirstSalePause);
  if (!sold_first) {
    Ai_player_lost(Player_nu);
    co_return;
  }
  if (game().PlayerMoney[Player_nu] >= 0) co_return;

  for (int attempt = 0; attempt < kMoreAttempts && game().PlayerMoney[Player_nu] < 0; ++attempt) {
    Ai_try_sell_country(Player_nu);
    co_await pause_seconds(kNextSalePause);
  }
  if (game().PlayerMoney[Player_nu] < 0) Ai_player_lost(Player_nu);
}

bool Scene::liquidation_running(int seat) const {
  return seat >= 0 && seat < kSeats && routines_.running(liquidation_[seat]);
}

void Scene::start_liquidation(int seat) {
  if (!is_computer_seat(seat)) {
    services_.log.error("error player:" + std::to_string(seat));
    return;
  }
  if (!liquidation_running(seat)) liquidation_[seat] = routines_.start(Ai_player_bankrupted(seat));
}

}  // namespace souk
