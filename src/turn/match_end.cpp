// The end of a match: a computer seat dropping out, the win when the last one has gone, the loss
// when the human gives up, the result panel, the high score and the restart.
#include <string>

#include "platform/log.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/scene.h"

namespace souk {

void Scene::Ai_player_lost(int player_nu) {
  GameManager& gm = game();
  if (player_nu < 1 || player_nu >= kSeats) {
    services_.log.error("error player:" + std::to_string(player_nu));
    return;
  }
  // A seat counts once: a second bankruptcy of a seat already out must not bring the win closer.
  if (gm.player_in_prison[player_nu]) return;
  gm.player_in_prison[player_nu] = true;
  toast("Player " + std::to_string(player_nu) + " Lost", 3.0f);
  ++Lost_players_nu;
  if (Lost_players_nu >= gm.number_of_players_1_6 - 1) win_action();
}

void Scene::win_action() {
  Update_UI(txt_result, arabic_interface() ? "مبروك الفوز" : "You Win!");
  setScore(game().PlayerScore[0]);
  result_panel->show();
}

void Scene::Loss_action() {
  const GameManager& gm = game();
  std::string standings;
  for (int i = 1; i < gm.number_of_players_1_6 && i < kSeats; ++i)
    standings += "Player " + std::to_string(i) + " : " + std::to_string(gm.PlayerMoney[i]) + "\n";
  const std::string heading = arabic_interface() ? "لقد خسرت\n" : "You Lost!\n";
  Update_UI(txt_result, heading + standings);
  setScore(gm.PlayerScore[0]);
  result_panel->show();
}

void Scene::load_result_panel(std::string_view result) {
  const bool arabic = arabic_interface();
  Update_UI(txtresult_exit, arabic ? "خروج" : "Exit");
  Update_UI(txtresult_restart, arabic ? "اللعب مرة اخرى" : "Restart");
  Update_UI(txt_result, result);
  result_panel->show();
}

void Scene::setScore(std::int32_t score) {
  SettingsStore& store = services_.store;
  if (store.get_int("HighScore", 0) < score) store.set_int("HighScore", score);
}

void Scene::Restart() {
  services_.store.set_int("is_saved", 0);
  services_.host.load_screen(kGameScreen);
}

}  // namespace souk
