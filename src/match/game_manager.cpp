/*
 * Resets the match lists, tests whether the computer seats are all out, and stores the board
 * choice.
 */
#include "match/game_manager.h"

#include "platform/settings_store.h"

namespace souk {

void GameManager::clear_lists() {
  player_in_prison = {};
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
  // Seat 0 is left out, as its flag means something else: with three players only seats 1 and 2
  // are checked.
  for (int s = 1; s < number_of_players_1_6; ++s)
    if (!player_in_prison[static_cast<std::size_t>(s)]) return false;
  return true;
}

void GameManager::Mode_Arab_Intra(SettingsStore& store) const {
  store.submit_group({StoreWrite{"is_arab_mode", is_arab_mode ? 1 : 0}});
}

}  // namespace souk
