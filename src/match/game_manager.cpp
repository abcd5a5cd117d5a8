#include "match/game_manager.h"

#include "platform/settings_store.h"

namespace souk {

void GameManager::clear_lists() {
  for (SeatState& seat : seats) {
    seat.in_prison = false;
    seat.out = false;
  }
  turn = Turn{};
  PlayerScore = {};
  player_pos = {};
  PlayerMoney = {};
  PlayerAssets = {};
  PlayerRotation = {};
  is_country_sold = {};
  CountryOwner = {};
}

bool GameManager::every_computer_seat_out() const {
  if (number_of_players_1_6 < 2 || number_of_players_1_6 > kSeats) return false;
  for (int s = 1; s < number_of_players_1_6; ++s)
    if (!seats[static_cast<std::size_t>(s)].out) return false;
  return true;
}

bool GameManager::prison_flag(int seat) const {
  const auto s = Seat::from(seat);
  if (!s) return false;
  const SeatState& state = this->seat(*s);
  return state.kind == SeatKind::Person ? state.in_prison : state.out;
}

void GameManager::set_prison_flag(int seat, bool flag) {
  const auto s = Seat::from(seat);
  if (!s) return;
  SeatState& state = this->seat(*s);
  (state.kind == SeatKind::Person ? state.in_prison : state.out) = flag;
}

void GameManager::Mode_Arab_Intra(SettingsStore& store) const {
  store.submit_group({StoreWrite{"is_arab_mode", is_arab_mode ? 1 : 0}});
}

}  // namespace souk
