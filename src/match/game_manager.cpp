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

void GameManager::Mode_Arab_Intra(SettingsStore& store) const {
  store.submit_group({StoreWrite{"is_arab_mode", is_arab_mode ? 1 : 0}});
}

}  // namespace souk
