// The saved match: the keys one save writes, the routine that saves on the way out to the main
// menu, and the load that continues a saved match when the game screen opens.
//
// A save is one group of writes, so the store holds either the whole new match or the whole old
// one. The flag "is_saved" is written on its own two seconds later, and only when the group was
// kept: a flag of 1 always has a complete match behind it.
#include <algorithm>
#include <string>
#include <vector>

#include "match/board.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/scene.h"

namespace souk {

namespace {

constexpr float kSaveSeconds = 2.0f;
constexpr int kFacings = 4;

std::string indexed(const char* prefix, int index) { return prefix + std::to_string(index); }

void add(std::vector<StoreWrite>& writes, std::string key, std::int32_t value) {
  writes.push_back(StoreWrite{std::move(key), value});
}

// Every key of one save, in the order the save writes them.
std::vector<StoreWrite> saved_match_writes(const GameManager& gm, std::int32_t lost_players) {
  std::vector<StoreWrite> writes;
  add(writes, "number_of_players", gm.number_of_players_1_6);
  add(writes, "Oil", gm.Oil);
  add(writes, "Lost_players_nu", lost_players);
  const int seats = std::clamp(gm.number_of_players_1_6, 0, kSeats);
  for (int s = 0; s < seats; ++s) {
    add(writes, indexed("money", s), gm.PlayerMoney[s]);
    add(writes, indexed("assets", s), gm.PlayerAssets[s]);
    add(writes, indexed("score", s), gm.PlayerScore[s]);
    add(writes, indexed("player_pos", s), gm.player_pos[s]);
    add(writes, indexed("PlayerRotation", s), gm.PlayerRotation[s]);
    add(writes, indexed("player_in_prison", s), gm.player_in_prison[s] ? 1 : 0);
  }
  // An unsold square is stored with owner 0, whatever its owner entry still says.
  for (int q = 0; q < kSquares; ++q) {
    const bool sold = gm.is_country_sold[q];
    add(writes, indexed("country_sold", q), sold ? 1 : 0);
    add(writes, indexed("CountryOwner", q), sold ? gm.CountryOwner[q] : 0);
  }
  return writes;
}

bool write_saved_match(const GameManager& gm, std::int32_t lost_players, SettingsStore& store, Log& log) {
  if (store.write_group(saved_match_writes(gm, lost_players))) return true;
  log.error("the match could not be saved");
  return false;
}

bool is_square(std::int32_t value) { return value >= 0 && value <= Last_Country; }

}  // namespace

void Scene::save_current_state() {
  write_saved_match(game(), Lost_players_nu, services_.store, services_.log);
}

Routine Scene::co_save() {
  // The save procedure, with its outcome kept: a refused save must not raise the flag.
  const bool saved = write_saved_match(game(), Lost_players_nu, services_.store, services_.log);
  co_await pause_seconds(kSaveSeconds);
  if (saved) services_.store.set_int("is_saved", 1);
  services_.host.load_screen(kMainMenuScreen);
}

bool Scene::load_current_state() {
  SettingsStore& store = services_.store;
  Log& log = services_.log;
  GameManager& gm = game();

  // Damaged values stop here, so that the rules only ever see seats and squares of the board.
  const std::int32_t seats = store.get_int("number_of_players", 0);
  if (seats < 1 || seats > kSeats) {
    log.error("damaged save: number_of_players " + std::to_string(seats));
    deal_new_match();
    return false;
  }
  gm.number_of_players_1_6 = seats;
  gm.Oil = store.get_int("Oil", 0);
  Lost_players_nu = store.get_int("Lost_players_nu", 0);

  for (int s = 0; s < seats; ++s) {
    gm.PlayerMoney[s] = store.get_int(indexed("money", s), 0);
    gm.PlayerAssets[s] = store.get_int(indexed("assets", s), 0);
    gm.PlayerScore[s] = store.get_int(indexed("score", s), 0);
    const std::int32_t square = store.get_int(indexed("player_pos", s), 0);
    if (!is_square(square))
      log.error("damaged save: " + indexed("player_pos", s) + " " + std::to_string(square));
    gm.player_pos[s] = is_square(square) ? square : 0;
    const std::int32_t facing = store.get_int(indexed("PlayerRotation", s), 0);
    gm.PlayerRotation[s] = facing >= 0 && facing < kFacings ? facing : 0;
    gm.player_in_prison[s] = store.get_int(indexed("player_in_prison", s), 0) == 1;
  }

  for (int q = 0; q < kSquares; ++q) {
    std::int32_t owner = store.get_int(indexed("CountryOwner", q), 0);
    bool sold = store.get_int(indexed("country_sold", q), 0) == 1;
    if (owner < 0 || owner >= seats) {
      log.error("CountryOwner error " + std::to_string(q));
      owner = 0;
      sold = false;
    }
    gm.CountryOwner[q] = owner;
    gm.is_country_sold[q] = sold;
    if (sold) show_sold_label(q, owner);
  }

  set_nu(txt_highscore, store.get_int("HighScore", 0));
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  set_nu(txt_myassets, gm.PlayerAssets[0]);
  set_nu(txt_myscore, gm.PlayerScore[0]);
  set_nu(txtOil, gm.Oil);

  // Every seat of the match is drawn again, dropped out or not; the human's token goes last.
  for (int s = 1; s < seats; ++s) {
    set_nu(txt_playersMoney[s - 1], gm.PlayerMoney[s]);
    txt_playersMoney[s - 1]->show();
    set_nu(txt_playersAssets[s - 1], gm.PlayerAssets[s]);
    txt_playersAssets[s - 1]->show();
    imgs_of_players[s - 1]->show();
    move(s, gm.player_pos[s]);
  }
  move(0, gm.player_pos[0]);
  return true;
}

}  // namespace souk
